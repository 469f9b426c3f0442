/*
 * Turns edits to one stored reservation, or its cancelling, into server calls. onInit copies the
 * passed message and its companions into fields; a change then takes two requests in a row,
 * reserveCancel by messageSeq and then sendMessage with a rebuilt form. `sending` keeps a second
 * tap out while a change is under way, and `cancelled` remembers that its first half is done.
 * Whether the replacement is accepted or refused, reloadList follows, because the old reservation
 * is gone either way.
 */
#include "ui/message/message_reserve_modify_controller.h"

#include "core/clock.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "network/api/api_controller.h"
#include "network/api/multipart_form.h"
#include "network/parser/day_grouping.h"
#include "ui/common/run_hook.h"
#include "ui/dialog/common_popup.h"
#include "ui/message/conversation_title.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_reserve_controller.h"
#include "ui/message/message_reserve_send_controller.h"
#include "ui/message/message_send_form.h"
#include "ui/message/message_services.h"
#include "util/preference.h"
#include "util/widgets/util.h"

#include <QPointer>
#include <QTimer>

using marvik::data::ContactMobile;
using marvik::data::DayRows;
using marvik::data::Json;
using marvik::data::MessageData;
using marvik::data::MessageImageList;
using marvik::data::ResultCommon;
using marvik::data::ResultSendMessage;

namespace {

const QString personal = QStringLiteral("PERSONAL");
const QString group = QStringLiteral("GROUP");
const QString contact = QStringLiteral("CONTACT");
// Begins the attachment tail inside a stored content. editableText cuts in front of it and
// getFileString reads from it, so both must look for the same character.
const QChar bullet(0x25CF);

// An absent value stays null in the JSON instead of turning into an empty string.
Json textOrNull(const std::optional<QString> &text) {
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// The stored attachments as the server takes them back: filePath, fileName, fileSize, fileExtension.
QString attachmentListText(const QList<MessageImageList> &images) {
    Json list = Json::array();
    for (const MessageImageList &image : images)
        list.push_back({{"filePath", textOrNull(image.filePath)},
                        {"fileName", textOrNull(image.fileName)},
                        {"fileSize", image.fileSize ? Json(*image.fileSize) : Json(nullptr)},
                        {"fileExtension", textOrNull(image.fileExtension)}});
    return QString::fromStdString(list.dump());
}

} // namespace

// Members are initialised in the order the header declares them, so textSize must stay declared
// ahead of fontSize, which copies it.
MessageReserveModifyController::MessageReserveModifyController(const QVariantMap &arguments)
    : textSize(Preference::kDefaultFontSizeUnits * DesignUnits::widthFactor()), fontSize(textSize),
      m_arguments(arguments) {}

// Without a message it returns early and `reservation` stays empty; the methods that read the
// reservation test for that first. `mode` is then not taken over either.
void MessageReserveModifyController::onInit() {
    const QVariantMap &a = m_arguments;
    const QList<MessageData> given = a.value(QStringLiteral("messageData")).value<QList<MessageData>>();
    if (given.isEmpty())
        return;
    reservation = given.first();
    const MessageData &r = *reservation;
    messageList = {DayRows<MessageData>::header(r), r};
    // Keeps hour and minute only: 14:30:45 becomes 14:30:00. A missing or unreadable date leaves
    // an invalid QDateTime, which goes into reserveTime as it is.
    QDateTime at = Util::parseDateTime(r.sendDate.value_or(QString())).value_or(QDateTime());
    if (at.isValid())
        at.setTime(QTime(at.time().hour(), at.time().minute()));
    reserveTime.set(at);
    showReceiverButton = r.messageRoomType.value_or(QString()) != personal;
    isGroup = r.groupCnt >= 2;
    mode = a.value(QStringLiteral("from")).toString();
    if (mode == QLatin1String("modify"))
        isEditing.set(true);
    opponents = a.value(QStringLiteral("opponents")).value<QList<ContactMobile>>();
    messageRoomType = a.value(QStringLiteral("messageRoomType")).toString();
    opponentNumber = a.value(QStringLiteral("opponentNumber")).toString();
    if (opponents.size() == 1)
        contactSeq = opponents.first().contactSeq;
    inputText.set(editableText(r.messageContent.value_or(QString()), !r.messageImageList.isEmpty()));
    // Needs both `reservation` and `opponents`, so it comes after they are filled.
    subTitle = getSubTitle();
}

QString MessageReserveModifyController::editableText(const QString &content, bool hasAttachments) {
    if (!hasAttachments)
        return content;
    // Takes off the two line breaks in front of the bullet. For "Hi \n\n●a" the bullet is at index
    // 5, so left(3) gives "Hi "; the space left over goes when sendMessage trims. A result below 2
    // covers both a missing bullet (-1) and one with no room for two characters before it, and the
    // content is returned whole.
    const qsizetype at = content.indexOf(bullet);
    if (at < 2)
        return content;
    return content.left(at - 2);
}

// Reads the stored content and not inputText, so the tail survives whatever is typed during the
// edit.
QString MessageReserveModifyController::getFileString() const {
    if (!reservation || reservation->messageImageList.isEmpty())
        return {};
    const QString content = reservation->messageContent.value_or(QString());
    const qsizetype at = content.indexOf(bullet);
    return at < 0 ? QString() : content.mid(at);
}

QString MessageReserveModifyController::getTitle() const {
    if (!reservation)
        return ConversationTitle::unknown;
    // The count comes from the reservation but the type from the opening arguments; a type other
    // than GROUP gets the CONTACT form of the title.
    if (reservation->groupCnt > 1)
        return ConversationTitle::group(messageRoomType == group ? group : contact, reservation->groupCnt);
    return opponents.isEmpty() ? QString() : ConversationTitle::name(opponents.first());
}

QString MessageReserveModifyController::getSubTitle() const {
    return reservation ? ConversationTitle::subTitle(opponents) : QString();
}

QStringList MessageReserveModifyController::recipientNumbers() const {
    QStringList numbers;
    if (!reservation)
        return numbers;
    // Decided by the reservation's own type, not by the argument kept in messageRoomType. A
    // reservation without a type takes the recvInfoLst branch.
    if (reservation->messageRoomType.value_or(QString()) == personal)
        numbers << opponentNumber;
    else
        numbers = reservation->recvInfoLst.value_or(QStringList());
    // Trimming comes before the removal, so that entries made of blanks become empty and drop out
    // too.
    for (QString &number : numbers)
        number = number.trimmed();
    numbers.removeAll(QString());
    return numbers;
}

bool MessageReserveModifyController::backToView() {
    // An edit that was opened directly with "modify" has no view to return to.
    if (!isEditing() || mode == QLatin1String("modify"))
        return false;
    isEditing.set(false);
    return true;
}

// Everything that can stop the change is tested before the cancel, because once the server has
// dropped the old reservation a refused check would leave the teacher with none.
void MessageReserveModifyController::reserveModify() {
    if (!reservation || sending() || !isEditMode())
        return;
    if (!MessageReserveSendController::isFarEnough(reserveTime(), Clock::current().now())) {
        Util::showToast(MessageReserveSendController::tooSoonText);
        return;
    }
    if (!MessageSendForm::ready(inputText(), recipientNumbers()))
        return;
    if (cancelled) {
        sendMessage();
        return;
    }
    MultipartForm form;
    form.addField(QStringLiteral("messageSeq"), QString::number(reservation->messageSeq));
    sending.set(true);
    Get::put<APIController>()->reserveCancel(whileAlive(this,
                                                        [this](const ResultCommon &) {
                                                            // The flag must fall before sendMessage, which
                                                            // returns at once while it is set. `cancelled` is
                                                            // raised before the send so that it still holds if
                                                            // the send fails. When the cancel itself fails, only
                                                            // `sending` is reset and the old reservation is
                                                            // still treated as present.
                                                            sending.set(false);
                                                            cancelled = true;
                                                            sendMessage();
                                                        }),
                                             form, whileAlive(this, [this] { sending.set(false); }));
}

// Tests neither the time nor the recipients; reserveModify has done so before calling it.
void MessageReserveModifyController::sendMessage() {
    if (!reservation || sending())
        return;
    // Trimmed before the tail is joined, so repeated edits don't pile up blanks: "Hi " becomes
    // "Hi", and with " \n\n" and "●a" the content has the same shape that editableText can split
    // again.
    QString message = inputText().trimmed();
    const bool withFiles = !reservation->messageImageList.isEmpty();
    const QString tail = getFileString();
    if (!tail.isEmpty())
        message += QStringLiteral(" \n\n") + tail;
    MultipartForm form = MessageSendForm::begin(message, recipientNumbers());
    MessageSendForm::addReservation(form, reserveTime());
    form.addField(QStringLiteral("messageRoomType"), messageRoomType);
    // The field is sent without attachments too, then with an empty value.
    form.addField(QStringLiteral("messageImageList"),
                  withFiles ? attachmentListText(reservation->messageImageList) : QString());
    sending.set(true);
    Get::put<APIController>()->sendMessage(whileAlive(this, [this](const ResultSendMessage &) { sent(); }),
                                           form, whileAlive(this, [this] { resendFailed(); }));
}

void MessageReserveModifyController::sent() {
    sending.set(false);
    inputText.set(QString());
    // Closed first: a close would otherwise take away the reload's busy indicator.
    Q_EMIT closed();
    reloadList();
}

// inputText and `cancelled` are left alone and `closed` is not emitted, so the teacher can press
// send again and only the new reservation is posted.
void MessageReserveModifyController::resendFailed() {
    sending.set(false);
    // The old reservation is gone: the list must stop showing it, and the teacher must know (over
    // the client's message, which is posted as well).
    reloadList();
    // Runs once control is back in the event loop, behind what is already queued. With `this` as
    // context it is dropped if the controller is destroyed first.
    QTimer::singleShot(0, this, [] {
        CommonPopupOptions options;
        options.isPositive = false;
        options.buttonNum = 1;
        showPopup(commonPopup(resendFailedText, options));
    });
}

void MessageReserveModifyController::cancelReservation() {
    if (!reservation || sending())
        return;
    // The number is copied because the popup can outlive the controller: a confirmed cancel still
    // reaches the server, while the handler, finding `self` null, leaves the screen, list and
    // toast alone.
    const qint64 seq = reservation->messageSeq;
    const QPointer<MessageReserveModifyController> self(this);
    CommonPopupOptions options;
    options.isPositive = false;
    options.onConfirmClick = [self, seq] {
        MultipartForm form;
        form.addField(QStringLiteral("messageSeq"), QString::number(seq));
        Get::put<APIController>()->reserveCancel(
            [self](const ResultCommon &) {
                if (!self)
                    return;
                Q_EMIT self->closed();
                self->reloadList();
                Util::showToast(QStringLiteral("예약문자가 취소되었습니다."));
            },
            form);
    };
    showPopup(commonPopup(QStringLiteral("예약한 문자를 취소하겠습니까?"), options));
}

void MessageReserveModifyController::infoForCallNumber() {
    inputText.set(MessageInputRow::numberNotice());
}

void MessageReserveModifyController::showReceivers() const {
    if (!reservation)
        return;
    // A GROUP reservation for 5 gives "단체문자(5)"; a type other than CONTACT or GROUP leaves the
    // title empty.
    const QString type = reservation->messageRoomType.value_or(QString());
    QString title;
    if (type == contact)
        title = QStringLiteral("그룹문자(%1)").arg(reservation->groupCnt);
    else if (type == group)
        title = QStringLiteral("단체문자(%1)").arg(reservation->groupCnt);
    runHook(MessageServices::instance().showReserveReceiver,
            QVariantMap{{QStringLiteral("groupId"), reservation->groupId.value_or(QString())},
                        {QStringLiteral("sendDate"), reservation->sendDate.value_or(QString())},
                        {QStringLiteral("title"), title}});
}

void MessageReserveModifyController::storeFontSize() const {
    Preference::instance().setFontSize(fontSize());
}

void MessageReserveModifyController::reloadList() const {
    // Looks the list controller up without creating one; if there is none, nothing needs
    // reloading.
    if (auto *list = Get::existing<MessageReserveController>())
        list->init();
}
