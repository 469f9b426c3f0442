#pragma once

#include "platform/secret_box.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QSettings;

// The one persistent key-value store of the application: sign-in data, the
// current line, the SIP account and a few choices of the user. QSettings
// (INI, organisation "Tarnwell", application "Marvik") caches the whole file
// in memory, so a read right after a write sees the written value; every
// setter writes the file at once. The password, the token and the SIP account
// are stored only sealed through a SecretBox; a value that cannot be opened
// reads as empty. Setters return whether the value reached the disk.
// Used from the UI thread only.
class Preference {
public:
    // Conversation text size when nothing is stored, in design units.
    static constexpr double kDefaultFontSizeUnits = 14.0;

    // The process-wide store in the user's config folder (the folder
    // QSettings::setPath(IniFormat, UserScope, ...) gives, so tests can move it).
    static Preference &instance();
    // Replaces the process-wide store (not owned); nullptr restores the default one.
    static void setInstance(Preference *preference);
    // Width factor of the screens, read when the default font size is computed
    // (start-up installs the design-unit factor; 1 until then).
    static void setFontScale(std::function<double()> widthFactor);

    // A store on its own INI file; without a box, secrets are sealed with a key
    // file "<ini base name>.key" beside it.
    explicit Preference(const QString &iniFilePath,
                        std::unique_ptr<marvik::platform::SecretBox> box = nullptr);
    ~Preference();
    Preference(const Preference &) = delete;
    Preference &operator=(const Preference &) = delete;

    QString fileName() const;
    QString keyFilePath() const { return m_keyFilePath; }

    QString getUserId() const;
    bool setUserId(const QString &value);
    QString getUserPassword() const;
    bool setUserPassword(const QString &value);
    // "Bearer " and the token: the exact Authorization header value.
    QString getAuthToken() const;
    bool setAuthToken(const QString &value);
    bool setUserName(const QString &value);
    QString getCurrentUserLine() const;
    bool setCurrentUserLine(const QString &value);
    // -1 when no line is chosen.
    qint64 getCurrentUserSeq() const;
    bool setCurrentUserSeq(qint64 value);
    QString getExpiredDate() const;
    bool setExpiredDate(const QString &value);
    QString getClassInfo() const;
    bool setClassInfo(const QString &value);
    // "display_number": the base sender number of the current line.
    QString getSendNumber() const;
    bool setSendNumber(const QString &value);
    // "display_numbers": every sender number of the current line, in order.
    bool setSendNumbers(const QStringList &value);
    bool setCallType(const QString &value);
    // The SIP account record as JSON text ("uuid", "softphone_number",
    // "softphone_password", "wss_url", "sip_uri").
    QString getSoftPhoneData() const;
    bool setSoftPhoneData(const QString &jsonText);
    // The stored SIP account as the engine reads it: every value as text, null
    // as empty; empty when nothing is stored or the text is not a JSON object.
    QMap<QString, QString> getSoftPhoneAccount() const;
    bool getSoftPhoneCall() const;
    bool getReceiveSound() const;
    bool setReceiveSound(bool value);
    QString getFcmToken() const;
    bool setPushData(const QString &value);
    bool setCurrentRoomId(const QString &value);
    QString getGroupName() const;
    bool setGroupName(const QString &value);
    qint64 getGroupSeq() const;
    bool setGroupSeq(qint64 value);
    // The stored size, or 14 design units times the width factor.
    double getFontSize() const;
    bool setFontSize(double value);

    // Removes every key, the user's choices included.
    bool clear();

private:
    QVariant value(const char *key) const;
    QString text(const char *key) const;
    bool store(const char *key, const QVariant &value);
    // Writes the file, made private to the user on the first write; whether it reached the disk.
    bool writeOut();
    QString openSecret(const char *key) const;
    bool storeSecret(const char *key, const QString &plain);

    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<marvik::platform::SecretBox> m_box;
    QString m_keyFilePath;
    bool m_private = false;
};
