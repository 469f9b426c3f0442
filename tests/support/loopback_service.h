#pragma once

#include "kamailio_fixture.h"
#include "test_ca.h"

#include "sandbox_server.h"
#include "util/app_settings.h"
#include "util/preference.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

// The seeded stand-in service and a Kamailio on loopback, with the program's settings file
// pointed at both and a preference store of its own holding the seeded teacher's sign-in.
// For suites that link marvik_app and marvik_sandbox.
class LoopbackService {
public:
    marvik::sandbox::SeedOptions seed;
    KamailioFixture kamailio{QStringLiteral("127.0.0.1")};
    marvik::sandbox::SandboxServer server;

    ~LoopbackService() { Preference::setInstance(nullptr); }

    // extraUsers: more SIP users (number, password) registered on Kamailio. Empty error when it worked.
    QString start(const QList<QPair<QString, QString>> &extraUsers = {}) {
        kamailio.addUser(seed.sipNumber, seed.sipPassword);
        for (const auto &user : extraUsers)
            kamailio.addUser(user.first, user.second);
        if (!kamailio.start())
            return kamailio.error();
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
        for (const QString &path : {m_ca->caCertPath(), kamailio.caCertPath()}) {
            QFile pem(path);
            if (!pem.open(QIODevice::ReadOnly))
                return pem.errorString();
            cas.write(pem.readAll());
        }
        cas.close();
        const QJsonObject config{{"apiBaseUrl", server.baseUrl().toString()},
                                 {"extraCaFile", cas.fileName()},
                                 {"softphoneServerHost", QStringLiteral("softphone.marvik.test")},
                                 {"mediaTestSource", true},
                                 {"stunHosts", QJsonArray{}},
                                 {"iceLocalAddresses", QJsonArray{QStringLiteral("127.0.0.1")}}};
        QFile configFile(m_dir.filePath(QStringLiteral("marvik.json")));
        if (!configFile.open(QIODevice::WriteOnly))
            return configFile.errorString();
        configFile.write(QJsonDocument(config).toJson());
        configFile.close();
        qputenv("MARVIK_CONFIG", configFile.fileName().toUtf8());
        AppSettings::reload();

        m_prefs = std::make_unique<Preference>(m_dir.filePath(QStringLiteral("prefs.ini")));
        Preference::setInstance(m_prefs.get());
        m_prefs->setUserId(seed.userId);
        m_prefs->setUserPassword(seed.password);
        return {};
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestCa> m_ca;
    std::unique_ptr<Preference> m_prefs;
};
