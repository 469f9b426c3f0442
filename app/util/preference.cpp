/*
 * Keeps the application's settings in one INI file, with getters that supply a default where a
 * value is missing or unreadable. Plain values go from a setter through store to writeOut, which
 * restricts access to the file and syncs it. Secrets are first sealed and Base64-encoded by
 * storeSecret, and openSecret reverses both steps. Callers share the store that instance returns
 * or build one on another file. The installed store and the font factor are process-wide and
 * unlocked, so set them before the code that depends on them runs.
 */
#include "util/preference.h"

#include "platform/secret_box.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace {

// These texts are the keys in the file. Changing one orphans the value users already have, and its
// getter falls back to the default.
constexpr char kUserId[] = "user_id";
constexpr char kUserPassword[] = "user_password";
constexpr char kAuthToken[] = "auth_token";
constexpr char kUserName[] = "user_name";
constexpr char kCurrentUserLine[] = "current_user_line";
constexpr char kCurrentUserSeq[] = "current_user_seq";
constexpr char kExpiredDate[] = "expired_date";
constexpr char kClassInfo[] = "class_info";
constexpr char kDisplayNumber[] = "display_number";
constexpr char kDisplayNumbers[] = "display_numbers";
constexpr char kCallType[] = "call_type";
constexpr char kSoftphoneData[] = "softphone_data";
constexpr char kSoftphoneCall[] = "softphone_call";
constexpr char kReceiveSound[] = "receive_sound";
constexpr char kFcmToken[] = "fcm_token";
constexpr char kPushData[] = "push_data";
constexpr char kCurrentRoomId[] = "current_room_id";
constexpr char kGroupName[] = "group_name";
constexpr char kGroupSeq[] = "group_seq";
constexpr char kFontSize[] = "font_size";

// Not owned: whoever installs a store must keep it alive until it is replaced or reset with
// nullptr.
Preference *g_installed = nullptr;

std::function<double()> &fontScale() {
    static std::function<double()> scale;
    return scale;
}

QString defaultIniPath() {
    // This temporary object exists only to ask QSettings for the path, so a folder set with
    // QSettings::setPath is respected.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarnwell"),
                     QStringLiteral("Marvik"))
        .fileName();
}

// A missing key gives an invalid QVariant, whose conversion fails just like that of a text such as
// "abc"; both yield the fallback.
qint64 toInteger(const QVariant &v, qint64 fallback) {
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : fallback;
}

// The file holds the teacher's id, name, class and numbers: its folder and the file are the
// user's alone before the first byte is written (QSettings keeps the permissions of the file it
// replaces). On Windows the user's profile folder is private already.
bool makePrivate(const QString &iniFilePath) {
    const QFileInfo ini(iniFilePath);
    const QString folder = ini.absolutePath();
    // The owner's execute bit is needed to enter the folder. The whole folder is closed to other
    // users, so an INI path should name a folder meant for this store.
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    QFile file(ini.absoluteFilePath());
    if (file.exists())
        return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The permissions go into open itself, so the new file does not exist with wider ones even
    // briefly. NewOnly refuses an existing file, so one that appeared after the check above is not
    // truncated and counts as success.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner) ||
           file.exists();
}

// Compares text because an INI file gives a boolean back as the string "true" or "false". " TRUE "
// reads as true, while "yes" or a missing key gives the fallback.
bool toBool(const QVariant &v, bool fallback) {
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("0"))
        return false;
    return fallback;
}

} // namespace

Preference &Preference::instance() {
    if (g_installed)
        return *g_installed;
    // Built on the first call that finds no installed store, and kept from then on. The path is
    // worked out just that once, so QSettings::setPath has to be called earlier.
    static Preference store(defaultIniPath());
    return store;
}

void Preference::setInstance(Preference *preference) {
    g_installed = preference;
}

void Preference::setFontScale(std::function<double()> widthFactor) {
    fontScale() = std::move(widthFactor);
}

Preference::Preference(const QString &iniFilePath, std::unique_ptr<marvik::platform::SecretBox> box)
    : m_settings(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat)), m_box(std::move(box)) {
    const QFileInfo ini(iniFilePath);
    // completeBaseName drops only the last suffix: "prefs.test.ini" gets "prefs.test.key". The
    // path is set even when a box is passed in.
    m_keyFilePath = ini.absolutePath() + QLatin1Char('/') + ini.completeBaseName() + QStringLiteral(".key");
    if (!m_box)
        m_box = marvik::platform::makeSecretBox(m_keyFilePath);
}

Preference::~Preference() = default;

QString Preference::fileName() const {
    return m_settings->fileName();
}

QVariant Preference::value(const char *key) const {
    return m_settings->value(QLatin1String(key));
}

QString Preference::text(const char *key) const {
    return value(key).toString();
}

bool Preference::writeOut() {
    // Must come before sync, which writes the data. The flag stays false after a failure, so the
    // next write tries again.
    if (!m_private) {
        m_private = makePrivate(m_settings->fileName());
        if (!m_private)
            qWarning() << "preference file" << m_settings->fileName() << "cannot be made private";
    }
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

// The cached value changes before the file is written. After a false result the getters still
// return the new value, though it did not reach the disk.
bool Preference::store(const char *key, const QVariant &v) {
    m_settings->setValue(QLatin1String(key), v);
    if (!writeOut()) {
        qWarning() << "preference" << key << "could not be written to" << m_settings->fileName();
        return false;
    }
    return true;
}

QString Preference::openSecret(const char *key) const {
    const QString stored = text(key);
    // Nothing stored is a normal state, so it returns empty without the warning below.
    if (stored.isEmpty())
        return {};
    // Strict decoding rejects text with characters outside Base64 instead of skipping them. A
    // decoding failure and a box that cannot open the bytes then end in the same warning and an
    // empty result.
    const auto sealed =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    auto plain = sealed ? m_box->open(*sealed) : std::nullopt;
    if (!plain) {
        qWarning() << "preference" << key << "cannot be opened; it reads as empty";
        return {};
    }
    const QString opened = QString::fromUtf8(*plain);
    // The caller's copy is the one that stays; this one goes at once.
    plain->fill('\0');
    return opened;
}

bool Preference::storeSecret(const char *key, const QString &plain) {
    // An empty value needs no protection and keeps "empty" readable without the key.
    if (plain.isEmpty())
        return store(key, QString());
    QByteArray utf8 = plain.toUtf8();
    const auto sealed = m_box->seal(utf8);
    // Overwrites the clear bytes before any of the paths below returns.
    utf8.fill('\0');
    if (!sealed) {
        // Never fall back to the clear value; drop what was there instead of keeping a stale secret.
        qWarning() << "preference" << key << "cannot be protected; it is not stored";
        m_settings->remove(QLatin1String(key));
        writeOut();
        return false;
    }
    // Sealed bytes are binary, so Base64 turns them into plain ASCII for the INI file.
    return store(key, QString::fromLatin1(sealed->toBase64()));
}

QString Preference::getUserId() const {
    return text(kUserId);
}
bool Preference::setUserId(const QString &v) {
    return store(kUserId, v);
}
QString Preference::getUserPassword() const {
    return openSecret(kUserPassword);
}
bool Preference::setUserPassword(const QString &v) {
    return storeSecret(kUserPassword, v);
}
QString Preference::getAuthToken() const {
    return openSecret(kAuthToken);
}
bool Preference::setAuthToken(const QString &v) {
    return storeSecret(kAuthToken, v);
}
bool Preference::setUserName(const QString &v) {
    return store(kUserName, v);
}
QString Preference::getCurrentUserLine() const {
    return text(kCurrentUserLine);
}
bool Preference::setCurrentUserLine(const QString &v) {
    return store(kCurrentUserLine, v);
}
qint64 Preference::getCurrentUserSeq() const {
    return toInteger(value(kCurrentUserSeq), -1);
}
bool Preference::setCurrentUserSeq(qint64 v) {
    return store(kCurrentUserSeq, v);
}
QString Preference::getExpiredDate() const {
    return text(kExpiredDate);
}
bool Preference::setExpiredDate(const QString &v) {
    return store(kExpiredDate, v);
}
QString Preference::getClassInfo() const {
    return text(kClassInfo);
}
bool Preference::setClassInfo(const QString &v) {
    return store(kClassInfo, v);
}
QString Preference::getSendNumber() const {
    return text(kDisplayNumber);
}
bool Preference::setSendNumber(const QString &v) {
    return store(kDisplayNumber, v);
}
bool Preference::setSendNumbers(const QStringList &v) {
    return store(kDisplayNumbers, v);
}
bool Preference::setCallType(const QString &v) {
    return store(kCallType, v);
}
QString Preference::getSoftPhoneData() const {
    return openSecret(kSoftphoneData);
}
bool Preference::setSoftPhoneData(const QString &v) {
    return storeSecret(kSoftphoneData, v);
}

QMap<QString, QString> Preference::getSoftPhoneAccount() const {
    // An empty or unopenable secret arrives here as empty text, which does not parse to an object
    // and so gives an empty map.
    const QJsonDocument doc = QJsonDocument::fromJson(getSoftPhoneData().toUtf8());
    QMap<QString, QString> account;
    if (!doc.isObject())
        return account;
    const QJsonObject obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const QJsonValue v = it.value();
        if (v.isString())
            account.insert(it.key(), v.toString());
        else if (v.isDouble())
            account.insert(it.key(), QString::number(v.toDouble(), 'g', 17));
        else if (v.isBool())
            account.insert(it.key(), v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        else
            account.insert(it.key(), QString());
    }
    return account;
}

bool Preference::getSoftPhoneCall() const {
    return toBool(value(kSoftphoneCall), false);
}
bool Preference::getReceiveSound() const {
    // Sound is on until the user turns it off, unlike the call setting above, which defaults to
    // false.
    return toBool(value(kReceiveSound), true);
}
bool Preference::setReceiveSound(bool v) {
    return store(kReceiveSound, v);
}
QString Preference::getFcmToken() const {
    return text(kFcmToken);
}
bool Preference::setPushData(const QString &v) {
    return store(kPushData, v);
}
bool Preference::setCurrentRoomId(const QString &v) {
    return store(kCurrentRoomId, v);
}

QString Preference::getGroupName() const {
    const QVariant v = value(kGroupName);
    // Only a missing key gives the default name; a stored empty name is returned as empty.
    return v.isValid() ? v.toString() : QStringLiteral("전체");
}

bool Preference::setGroupName(const QString &v) {
    return store(kGroupName, v);
}
qint64 Preference::getGroupSeq() const {
    return toInteger(value(kGroupSeq), 0);
}
bool Preference::setGroupSeq(qint64 v) {
    return store(kGroupSeq, v);
}

double Preference::getFontSize() const {
    bool ok = false;
    // A stored size is returned without the width factor. The default is computed at each call and
    // not saved, so it follows the factor: 14 times 1.25 gives 17.5.
    const double stored = value(kFontSize).toDouble(&ok);
    if (ok)
        return stored;
    const double factor = fontScale() ? fontScale()() : 1.0;
    return kDefaultFontSizeUnits * factor;
}

bool Preference::setFontSize(double v) {
    return store(kFontSize, v);
}

bool Preference::clear() {
    // Afterwards the getters return their defaults, such as -1 for the line and 0 for the group.
    // The box stays in use, so later secrets are sealed by the same one.
    m_settings->clear();
    return writeOut();
}
