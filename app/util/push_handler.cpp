/*
 * Routes a push message by its data. Without a "push_type" key it is treated as a notification:
 * "pushType" decides what is remembered in the preferences, and showNotification hands the result
 * to the platform. With the key, only a call push acts, by logging and then starting the
 * softphone. Each service is optional and is tested before it is called.
 */
#include "util/push_handler.h"

#include "util/preference.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

QString jsonText(const QVariantMap &data) {
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact));
}

} // namespace

// Filled by position, so the flags must keep the order of the struct: importance, sound, vibration
// and badge on, lights off.
const PushHandler::Channel PushHandler::channel{QStringLiteral("MARVIK PUSH"),
                                                QStringLiteral("MARVIK CHANNEL"),
                                                QStringLiteral("MARVIK PUSH"),
                                                true,
                                                true,
                                                true,
                                                true,
                                                false};

// The preference store is held by reference and must outlive the handler.
PushHandler::PushHandler(Preference &preference, Services services)
    : m_preference(preference), m_services(std::move(services)) {}

QString PushHandler::dataText(const QVariantMap &data) {
    QStringList pairs;
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        pairs.append(it.key() + QStringLiteral(": ") + it.value().toString());
    return QLatin1Char('{') + pairs.join(QStringLiteral(", ")) + QLatin1Char('}');
}

void PushHandler::_firebaseMessagingBackgroundHandler(const PushMessage &message) {
    if (m_services.logInfo)
        m_services.logInfo(QStringLiteral("_firebaseMessagingBackgroundHandler start - ") +
                           dataText(message.data));
    // The presence of the key decides, not its value: an empty "push_type" still skips the
    // notification path.
    if (!message.data.contains(QStringLiteral("push_type"))) {
        const QString pushType = message.data.value(QStringLiteral("pushType")).toString();
        if (pushType == QLatin1String("message")) {
            if (m_services.getUnreadCount)
                m_services.getUnreadCount();
            // Messages and boards share one slot, so the newest push replaces the one before.
            // Other kinds leave it alone but are still shown.
            m_preference.setPushData(jsonText(message.data));
        } else if (pushType == QLatin1String("board")) {
            m_preference.setPushData(jsonText(message.data));
        }
        showNotification(message);
        return;
    }
    if (message.data.value(QStringLiteral("push_type")).toString() != QLatin1String("FMC_PUSH_CALL"))
        return;
    const QString userId = m_preference.getUserId();
    const QString token = m_preference.getAuthToken();
    if (m_services.sendLog)
        m_services.sendLog(token, userId, QStringLiteral("push background :: ") + dataText(message.data));
    // A missing "phone_number" is passed on as an empty string.
    if (m_services.startSoftphone)
        m_services.startSoftphone(message.data.value(QStringLiteral("phone_number")).toString());
}

void PushHandler::showNotification(const PushMessage &message) {
    const QVariant text = message.data.value(QStringLiteral("message"));
    // The big-text style needs the message text: without it nothing is shown.
    if (!text.isValid() || text.isNull() || !m_services.showLocalNotification)
        return;
    LocalNotification n;
    // The mask clears the top bit so the id fits a non-negative int: 0xffffffff becomes
    // 0x7fffffff.
    n.id = int(qHash(quintptr(&message)) & 0x7fffffff);
    n.title = message.notificationTitle;
    n.body = text.toString();
    n.channelId = channel.id;
    n.channelName = channel.name;
    n.channelDescription = channel.description;
    n.smallIcon = QStringLiteral("@mipmap/ic_launcher");
    n.bigText = text.toString();
    // The payload carries the complete data in the same JSON form that is saved as push data.
    n.payload = jsonText(message.data);
    m_services.showLocalNotification(n);
}
