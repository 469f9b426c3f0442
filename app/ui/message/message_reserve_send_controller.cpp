/*
 * Gathers a new reservation and posts it in a single request. onInit turns the opening arguments
 * into fields and fills the gaps with a default time and room type. A send passes confirmSend for
 * the time and then sendMessage for text, recipients and attachments. Success clears the input,
 * emits `reserved` and reloads the list; a failure only resets `sending`, so what was typed stays
 * for another try.
 */
#include "ui/message/message_reserve_send_controller.h"

#include "core/clock.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "network/api/multipart_form.h"
#include "ui/common/run_hook.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/conversation_title.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_reserve_controller.h"
#include "ui/message/message_send_form.h"
#include "ui/message/message_services.h"
#include "util/preference.h"
#include "util/widgets/util.h"

using marvik::data::ContactMobile;
using marvik::data::ResultSendMessage;

namespace {

const QString personal = QStringLiteral("PERSONAL");
const QString group = QStringLiteral("GROUP");
const QString contact = QStringLiteral("CONTACT");

} // namespace

MessageReserveSendController::MessageReserveSendController(const QVariantMap &arguments)
    : attachFiles(this), m_arguments(arguments) {}

// Seconds are cut before the lead is added, so the result falls on a whole minute: with a lead of
// 30, 10:17:42 gives 10:47:00. addSecs carries past midnight into the next day.
QDateTime MessageReserveSendController::defaultReserveTime(const QDateTime &now) {
    QDateTime minute = now;
    minute.setTime(QTime(now.time().hour(), now.time().minute()));
    return minute.addSecs(qint64(defaultLeadMinutes) * 60);
}

// The comparison is strict: with a minimum of 10, a difference of 10 is refused and 11 passes. The
// change of an existing reservation uses this same test.
bool MessageReserveSendController::isFarEnough(const QDateTime &reserveTime, const QDateTime &now) {
    return Util::timeDifferenceValue(reserveTime, now) > minimumLeadMinutes;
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
    // `opponents` stays unset when the argument is missing, which getTitle tells apart from an
    // empty list.
    if (given.isValid())
        opponents = given.value<QList<ContactMobile>>();
    const qsizetype count = opponents ? opponents->size() : 0;
    isGroup.set(count >= 2);
    if (count == 1)
        contactSeq.set(opponents->first().contactSeq);
    // Filled in only when the opener gave no type: three opponents make GROUP, one or none
    // PERSONAL. CONTACT can't be worked out from the count and has to come with the arguments.
    if (messageRoomType.isEmpty())
        messageRoomType = count >= 2 ? group : personal;
    subTitle.set(getSubTitle());
    // Holds while this controller is in use; onClose sets it back to empty.
    Preference::instance().setCurrentRoomId(roomId);
}

void MessageReserveSendController::onClose() {
    Preference::instance().setCurrentRoomId(QString());
    // The hook may be unset, so it is tested before the call.
    if (const auto &reload = MessageServices::instance().reloadMessageListNow)
        reload();
}

QString MessageReserveSendController::getTitle() const {
    if (!opponents)
        return ConversationTitle::unknown;
    if (opponents->size() == 1)
        return ConversationTitle::name(opponents->first());
    // Reached with two or more opponents and also with an empty list, which then shows a count of
    // 0.
    return ConversationTitle::group(messageRoomType == group ? group : contact, opponents->size());
}

QString MessageReserveSendController::getSubTitle() const {
    return opponents ? ConversationTitle::subTitle(*opponents) : QString();
}

// An opponent without a number is left out, so the result can be shorter than the count in the
// title. Order and duplicates are kept.
QStringList MessageReserveSendController::recipientNumbers() const {
    QStringList numbers;
    if (opponents)
        for (const ContactMobile &opponent : *opponents)
            numbers << opponent.contactMobile.value_or(QString()).trimmed();
    // An empty entry would only make the server refuse the whole reservation.
    numbers.removeAll(QString());
    return numbers;
}

void MessageReserveSendController::confirmSend() {
    // Measured against the clock at the moment of the tap, since a time that was far enough when
    // the screen opened may have come too close.
    if (!isFarEnough(reserveTime(), Clock::current().now())) {
        Util::showToast(tooSoonText);
        return;
    }
    sendMessage();
}

void MessageReserveSendController::sendMessage() {
    if (sending())
        return;
    const QStringList numbers = recipientNumbers();
    if (!MessageSendForm::ready(inputText(), numbers))
        return;
    MultipartForm form = MessageSendForm::begin(inputText().trimmed(), numbers);
    MessageSendForm::addReservation(form, reserveTime());
    form.addField(QStringLiteral("messageRoomType"), messageRoomType);
    // Attachments that can't be added end the send before `sending` is raised; raised earlier, the
    // flag would stay set and block later tries.
    if (!attachFiles.addUploadParts(form))
        return;
    sending.set(true);
    Get::put<APIController>()->sendMessage(whileAlive(this, [this](const ResultSendMessage &) { sent(); }),
                                           form, whileAlive(this, [this] { sending.set(false); }));
}

void MessageReserveSendController::sent() {
    sending.set(false);
    attachFiles.clear();
    inputText.set(QString());
    // The screens close first: a close would otherwise take away the reload's busy indicator.
    Q_EMIT reserved();
    if (auto *list = Get::existing<MessageReserveController>())
        list->init();
}

void MessageReserveSendController::infoForCallNumber() {
    // Replaces whatever has been typed.
    inputText.set(MessageInputRow::numberNotice());
}

void MessageReserveSendController::makeCall(const QString &number) const {
    runHook(HomeServices::instance().makeCall, number);
}

void MessageReserveSendController::showReceivers() const {
    const QList<ContactMobile> receivers = opponents.value_or(QList<ContactMobile>());
    QString title;
    if (messageRoomType == contact)
        title = QStringLiteral("그룹문자(%1)").arg(receivers.size());
    else if (messageRoomType == group)
        title = QStringLiteral("단체문자(%1)").arg(receivers.size());
    // Nothing is stored on the server yet, so groupId and sendDate are empty and the receivers
    // themselves are handed over.
    runHook(MessageServices::instance().showReserveReceiver,
            QVariantMap{{QStringLiteral("groupId"), QString()},
                        {QStringLiteral("sendDate"), QString()},
                        {QStringLiteral("receivers"), QVariant::fromValue(receivers)},
                        {QStringLiteral("title"), title}});
}
