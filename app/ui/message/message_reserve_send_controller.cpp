#include "ui/message/message_reserve_send_controller.h"

#include "core/clock.h"
#include "ui/message/message_services.h"
#include "util/preference.h"
#include "util/util.h"

using marvik::data::ContactMobile;

MessageReserveSendController::MessageReserveSendController(const QVariantMap &arguments)
    : m_arguments(arguments) {}

QDateTime MessageReserveSendController::defaultReserveTime(const QDateTime &now) {
    QDateTime minute = now;
    minute.setTime(QTime(now.time().hour(), now.time().minute()));
    return minute.addSecs(qint64(defaultLeadMinutes) * 60);
}

void MessageReserveSendController::onInit() {
    reserveTime.set(defaultReserveTime(Clock::current().now()));
    const auto text = [this](const char *key) { return m_arguments.value(QLatin1String(key)).toString(); };
    roomId = text("roomId");
    contactName = text("contactName");
    contactTypeDisplayName = text("contactTypeDisplayName");
    opponentNumber = text("opponentNumber");
    messageRoomType = text("messageRoomType");
    const QVariant given = m_arguments.value(QStringLiteral("opponents"));
    if (given.isValid())
        opponents = given.value<QList<ContactMobile>>();
    const qsizetype count = opponents ? opponents->size() : 0;
    isGroup.set(count >= 2);
    if (count == 1)
        contactSeq.set(opponents->first().contactSeq);
    if (messageRoomType.isEmpty())
        messageRoomType = count >= 2 ? QStringLiteral("GROUP") : QStringLiteral("PERSONAL");
    subTitle.set(getSubTitle());
    Preference::instance().setCurrentRoomId(roomId);
}

void MessageReserveSendController::onClose() {
    Preference::instance().setCurrentRoomId(QString());
    if (const auto &toFirstPage = MessageServices::instance().messageListToFirstPage)
        toFirstPage();
}

QString MessageReserveSendController::getSubTitle() const {
    if (!opponents || opponents->size() != 1 || opponents->first().contactSeq == 0)
        return {};
    const ContactMobile &one = opponents->first();
    const QString label = one.contactTypeDisplayName.value_or(QString());
    return (label.isEmpty() ? QString() : label + u' ') +
           Util::phonePretty(one.contactMobile.value_or(QString()));
}
