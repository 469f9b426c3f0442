#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class Preference;

// A push message as the push service delivers it.
struct PushMessage {
    QVariantMap data;
    std::optional<QString> notificationTitle;
};

// What the handler shows for a push that is not a call.
struct LocalNotification {
    int id = 0;
    std::optional<QString> title;
    std::optional<QString> body;
    QString channelId;
    QString channelName;
    QString channelDescription;
    QString smallIcon;
    QString bigText;
    QString payload;
};

// Handles push messages that arrive while the application is in the
// background. No push service delivers them on the desktop, so nothing
// registers it here; it stays ready for a platform that does.
class PushHandler {
public:
    // The services it reaches, injected so the handler stays plain logic.
    struct Services {
        std::function<void()> getUnreadCount;
        std::function<void(const QString &token, const QString &userId, const QString &text)> sendLog;
        std::function<void(const QString &phoneNumber)> startSoftphone;
        std::function<void(const LocalNotification &)> showLocalNotification;
        std::function<void(const QString &)> logInfo;
    };

    struct Channel {
        QString id;
        QString name;
        QString description;
        bool highImportance;
        bool sound;
        bool vibration;
        bool badge;
        bool lights;
    };
    static const Channel channel;

    PushHandler(Preference &preference, Services services);

    void _firebaseMessagingBackgroundHandler(const PushMessage &message);
    void showNotification(const PushMessage &message);

    // "{key: value, ...}", the text form the log lines carry.
    static QString dataText(const QVariantMap &data);

private:
    Preference &m_preference;
    Services m_services;
};
