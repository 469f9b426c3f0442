/*
 * Loads the deployment settings from a JSON file and keeps one copy for the process. current()
 * fills that copy on first use through reload(), which runs configPath(), fromFile() and
 * fromJson(); setCurrent() replaces it directly. Parsing starts from the defaults and overlays the
 * keys that have the right type, so a bad value costs a warning and not the whole file. Problems
 * that make the settings unusable go into fileProblem instead, which unusableReason() reports
 * ahead of a bad address.
 */
#include "util/app_settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <optional>

namespace {

// The one place the process's settings are held. As a function-local static it is built on first
// call, whatever the order of other statics, and it stays empty until reload() or setCurrent()
// fills it.
std::optional<AppSettings> &currentSlot() {
    static std::optional<AppSettings> settings;
    return settings;
}

// The expected text completes the sentence, as in: setting "sipTrace" is not a boolean; the
// default is used. A null list means the caller wants no warnings.
void wrongType(QStringList *warnings, const QString &key, const char *expected) {
    if (warnings)
        warnings->append(QStringLiteral("setting \"%1\" is not %2; the default is used")
                             .arg(key, QLatin1String(expected)));
}

// The readers share one contract: an absent or null key leaves the target untouched without a
// warning, a wrong type leaves it untouched with one. The target therefore has to hold its default
// beforehand.
void readText(const QJsonObject &obj, const QString &key, QString &into, QStringList *warnings) {
    const QJsonValue v = obj.value(key);
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isString())
        return wrongType(warnings, key, "a text");
    into = v.toString();
}

void readBool(const QJsonObject &obj, const QString &key, bool &into, QStringList *warnings) {
    const QJsonValue v = obj.value(key);
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isBool())
        return wrongType(warnings, key, "a boolean");
    into = v.toBool();
}

// Accepts whole numbers from 0 to max. JSON numbers are doubles, so 1.5 is caught by the round
// trip through qint64 (1.0 is not 1.5), while 3000.0 passes as 3000.
void readInt(const QJsonObject &obj, const QString &key, int &into, QStringList *warnings, int max = 600000) {
    const QJsonValue v = obj.value(key);
    if (v.isUndefined() || v.isNull())
        return;
    const double d = v.toDouble(-1);
    // The range tests come before the qint64 conversion, which would be undefined for a value too
    // large for that type.
    if (!v.isDouble() || d < 0 || d > max || d != double(qint64(d))) {
        // Kept in a named variable because constData() points into it and must stay valid during
        // the call.
        const QByteArray expected = "a whole number from 0 to " + QByteArray::number(max);
        return wrongType(warnings, key, expected.constData());
    }
    into = int(d);
}

// Takes the list whole or not at all: ["a", 5] keeps the default, since the target is assigned
// after the loop has accepted the items. An empty array is valid and replaces the default with an
// empty list.
void readList(const QJsonObject &obj, const QString &key, QStringList &into, QStringList *warnings) {
    const QJsonValue v = obj.value(key);
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isArray())
        return wrongType(warnings, key, "a list of texts");
    QStringList list;
    for (const QJsonValue &item : v.toArray()) {
        if (!item.isString())
            return wrongType(warnings, key, "a list of texts");
        list.append(item.toString());
    }
    into = list;
}

void printWarnings(const QStringList &warnings) {
    for (const QString &w : warnings)
        qWarning().noquote() << "marvik settings:" << w;
}

} // namespace

// The reference is to the stored object itself, so a later reload() or setCurrent() changes what
// an earlier caller sees through it.
const AppSettings &AppSettings::current() {
    if (!currentSlot())
        reload();
    return *currentSlot();
}

// The slot is filled even when the file fails; it then holds defaults with fileProblem set, and
// current() does not try the file again by itself.
void AppSettings::reload() {
    QStringList warnings;
    currentSlot() = fromFile(configPath(), &warnings);
    printWarnings(warnings);
}

void AppSettings::setCurrent(const AppSettings &settings) {
    currentSlot() = settings;
}

QString AppSettings::configPath() {
    // A variable that is set but empty counts as not set.
    const QString fromEnv = qEnvironmentVariable("MARVIK_CONFIG");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/marvik.json");
}

// A failed open does not throw or return early with nothing: the caller gets the defaults, and
// fileProblem tells them apart from a file that was read.
AppSettings AppSettings::fromFile(const QString &path, QStringList *warnings) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AppSettings unreadable;
        unreadable.fileProblem = QStringLiteral("cannot read %1 (%2)").arg(path, file.errorString());
        if (warnings)
            warnings->append(unreadable.fileProblem + QStringLiteral("; defaults are used"));
        return unreadable;
    }
    return fromJson(file.readAll(), warnings);
}

AppSettings AppSettings::fromJson(const QByteArray &json, QStringList *warnings) {
    AppSettings s;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Two cases meet here: text that does not parse, and valid JSON of another kind, such as [1],
    // for which the parser reports no error.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        s.fileProblem = QStringLiteral("the settings file is not a JSON object (%1)")
                            .arg(error.error != QJsonParseError::NoError ? error.errorString()
                                                                         : QStringLiteral("not an object"));
        if (warnings)
            warnings->append(s.fileProblem + QStringLiteral("; defaults are used"));
        return s;
    }
    const QJsonObject o = doc.object();
    // Keep this list in step with the reads below: a key that is read but not listed would take
    // effect and still be reported as ignored.
    static const QStringList known{QStringLiteral("apiBaseUrl"),
                                   QStringLiteral("webBaseUrl"),
                                   QStringLiteral("serviceWebUrl"),
                                   QStringLiteral("helpPageUrl"),
                                   QStringLiteral("messengerChannelUrl"),
                                   QStringLiteral("softphoneServerHost"),
                                   QStringLiteral("stunHosts"),
                                   QStringLiteral("installerDownloadUrl"),
                                   QStringLiteral("installerPublisher"),
                                   QStringLiteral("installedUpdaterPath"),
                                   QStringLiteral("attachmentMaxKiB"),
                                   QStringLiteral("sipTrace"),
                                   QStringLiteral("mediaTestSource"),
                                   QStringLiteral("iceGatherTimeoutMs"),
                                   QStringLiteral("iceGatherAfterHostMs"),
                                   QStringLiteral("iceLocalAddresses"),
                                   QStringLiteral("extraCaFile"),
                                   QStringLiteral("replyMaxBytes"),
                                   QStringLiteral("replyMaxValues"),
                                   QStringLiteral("requestDeadlineMs")};
    // A misspelt key would otherwise leave its default in place without a word.
    for (const QString &key : o.keys()) {
        if (!known.contains(key) && warnings)
            warnings->append(QStringLiteral("unknown setting \"%1\" is ignored").arg(key));
    }
    readText(o, QStringLiteral("apiBaseUrl"), s.apiBaseUrl, warnings);
    readText(o, QStringLiteral("webBaseUrl"), s.webBaseUrl, warnings);
    readText(o, QStringLiteral("serviceWebUrl"), s.serviceWebUrl, warnings);
    readText(o, QStringLiteral("helpPageUrl"), s.helpPageUrl, warnings);
    readText(o, QStringLiteral("messengerChannelUrl"), s.messengerChannelUrl, warnings);
    readText(o, QStringLiteral("softphoneServerHost"), s.softphoneServerHost, warnings);
    readList(o, QStringLiteral("stunHosts"), s.stunHosts, warnings);
    readText(o, QStringLiteral("installerDownloadUrl"), s.installerDownloadUrl, warnings);
    readText(o, QStringLiteral("installerPublisher"), s.installerPublisher, warnings);
    readText(o, QStringLiteral("installedUpdaterPath"), s.installedUpdaterPath, warnings);
    readInt(o, QStringLiteral("attachmentMaxKiB"), s.attachmentMaxKiB, warnings);
    readBool(o, QStringLiteral("sipTrace"), s.sipTrace, warnings);
    readBool(o, QStringLiteral("mediaTestSource"), s.mediaTestSource, warnings);
    readInt(o, QStringLiteral("iceGatherTimeoutMs"), s.iceGatherTimeoutMs, warnings);
    readInt(o, QStringLiteral("iceGatherAfterHostMs"), s.iceGatherAfterHostMs, warnings);
    readList(o, QStringLiteral("iceLocalAddresses"), s.iceLocalAddresses, warnings);
    readText(o, QStringLiteral("extraCaFile"), s.extraCaFile, warnings);
    // A smaller cap may be chosen, never a larger one.
    readInt(o, QStringLiteral("replyMaxBytes"), s.replyMaxBytes, warnings, AppSettings().replyMaxBytes);
    // With the default of 250000 as the limit, 1000 is taken, while 250001 draws a warning and
    // leaves 250000.
    readInt(o, QStringLiteral("replyMaxValues"), s.replyMaxValues, warnings, AppSettings().replyMaxValues);
    readInt(o, QStringLiteral("requestDeadlineMs"), s.requestDeadlineMs, warnings);
    // The service's addresses have no default that reaches anything.
    QStringList missing;
    // Looks at the file's object and not at s, where a default would hide the gap. A text of
    // blanks counts as missing too. The other settings stay as read; fileProblem alone marks the
    // result unusable.
    for (const QString &key : {QStringLiteral("apiBaseUrl"), QStringLiteral("webBaseUrl"),
                               QStringLiteral("serviceWebUrl"), QStringLiteral("softphoneServerHost")})
        if (!o.value(key).isString() || o.value(key).toString().trimmed().isEmpty())
            missing << QLatin1Char('"') + key + QLatin1Char('"');
    if (!missing.isEmpty())
        s.fileProblem =
            QStringLiteral("the settings file gives no %1").arg(missing.join(QStringLiteral(", ")));
    return s;
}

QString AppSettings::insecureAddress() const {
    for (const auto &[key, address] :
         {std::pair{"apiBaseUrl", apiBaseUrl}, std::pair{"webBaseUrl", webBaseUrl}}) {
        const QUrl url(address);
        if (url.scheme() != QLatin1String("https") || url.host().isEmpty())
            return QStringLiteral(
                       "\"%1\" is \"%2\", not an https address; the service is reached over https only")
                .arg(QLatin1String(key), address);
    }
    return {};
}

// fileProblem goes first because the default addresses are well-formed https, so insecureAddress()
// finds nothing wrong when a file is missing.
QString AppSettings::unusableReason() const {
    return fileProblem.isEmpty() ? insecureAddress() : fileProblem;
}
