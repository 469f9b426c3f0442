/*
 * Runs a SIP server and the HTTPS sandbox on this machine and points the application's settings
 * and preferences at them. start() works through the steps in order and returns the error text of
 * the first that fails, or an empty string when all succeed.
 */
#include "loopback_service.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

LoopbackService::~LoopbackService() {
    // Clears the global pointer before m_prefs, which it refers to, is destroyed with the members.
    Preference::setInstance(nullptr);
}

QString LoopbackService::start(const QList<QPair<QString, QString>> &extraUsers) {
    kamailio.addUser(seed.sipNumber, seed.sipPassword);
    for (const auto &user : extraUsers)
        kamailio.addUser(user.first, user.second);
    if (!kamailio.start())
        return kamailio.error();
    // The seed takes the running server's address and domain before enableSeededData() passes it
    // to the sandbox.
    seed.sipWssUrl = kamailio.wssUrl().toString();
    seed.sipDomain = kamailio.domain();

    m_ca = TestCa::create();
    if (!m_ca)
        return QStringLiteral("no test CA");
    if (!server.start(m_ca->serverCertPath(), m_ca->serverKeyPath()))
        return server.errorString();
    server.enableSeededData(seed);

    // One file of trusted CAs for the REST client and the SIP WebSocket.
    QFile cas(m_dir.filePath(QStringLiteral("cas.pem")));
    if (!cas.open(QIODevice::WriteOnly))
        return cas.errorString();
    // PEM certificates can simply follow one another in a file, so copying both files whole makes
    // one bundle.
    for (const QString &path : {m_ca->caCertPath(), kamailio.caCertPath()}) {
        QFile pem(path);
        if (!pem.open(QIODevice::ReadOnly))
            return pem.errorString();
        cas.write(pem.readAll());
    }
    // Closing flushes the bundle to disk before its name is handed on in the configuration.
    cas.close();
    const QJsonObject config{
        {QStringLiteral("apiBaseUrl"), server.baseUrl().toString()},
        {QStringLiteral("webBaseUrl"), server.baseUrl().toString() + QStringLiteral("/web")},
        {QStringLiteral("serviceWebUrl"), server.baseUrl().toString()},
        {QStringLiteral("extraCaFile"), cas.fileName()},
        {QStringLiteral("softphoneServerHost"), QStringLiteral("softphone.marvik.test")},
        {QStringLiteral("mediaTestSource"), true},
        {QStringLiteral("stunHosts"), QJsonArray{}},
        {QStringLiteral("iceLocalAddresses"), QJsonArray{QStringLiteral("127.0.0.1")}}};
    QFile configFile(m_dir.filePath(QStringLiteral("marvik.json")));
    if (!configFile.open(QIODevice::WriteOnly))
        return configFile.errorString();
    configFile.write(QJsonDocument(config).toJson());
    configFile.close();
    // The configuration file is complete and closed, and the variable names it, before the
    // settings are reloaded.
    qputenv("MARVIK_CONFIG", configFile.fileName().toUtf8());
    AppSettings::reload();

    m_prefs = std::make_unique<Preference>(m_dir.filePath(QStringLiteral("prefs.ini")));
    Preference::setInstance(m_prefs.get());
    m_prefs->setUserId(seed.userId);
    m_prefs->setUserPassword(seed.password);
    return {};
}
