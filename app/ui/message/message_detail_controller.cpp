/*
 * Holds the state of one conversation and carries out loading, sending, reserving and the choice
 * of rows for a capture. onInit() reads the arguments and then asks for page 1. The constructor
 * ties messageList to requestRoomPage() for fetching and to mergePage() for storing, with
 * pageRows() adding the day rows and the read marker in between. Title, recipients and send type
 * are worked out from opponents, messageData and the loaded rows, so the arguments have to be in
 * place before the first load. Capture mode finds its rows by the rowIndex that mergePage() gives
 * them.
 */
#include "ui/message/message_detail_controller.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "network/api/api_controller.h"
#include "network/api/multipart_form.h"
#include "network/parser/day_grouping.h"
#include "ui/address/address_openers.h"
#include "ui/address/address_services.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/conversation_title.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_send_form.h"
#include "ui/message/message_services.h"
#include "util/preference.h"
#include "util/widgets/navigation_service.h"

#include "core/widgets/navigator.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

using marvik::data::ContactMobile;
using marvik::data::DayRows;
using marvik::data::MessageData;
using marvik::data::requireData;
using marvik::data::ResultMessageDetail;
using marvik::data::ResultSendMessage;
namespace ViewType = marvik::data::ViewType;

namespace {

// These values are compared with the room type of received records and also sent as the form's
// messageRoomType, so their spelling matters.
const QString personal = QStringLiteral("PERSONAL");
const QString group = QStringLiteral("GROUP");
const QString contact = QStringLiteral("CONTACT");

// A key that is not there gives an empty string, which the code below takes as "not given".
QString textOf(const QVariantMap &arguments, const QString &key) {
    return arguments.value(key).toString();
}

QString dayOf(const MessageData &row) {
    return marvik::data::dayKey(row.sendDate.value_or(QString()));
}

// The list mixes messages with day rows and the read marker; only messages can speak for the
// conversation.
bool isMessage(const MessageData &row) {
    return row.viewType != ViewType::date && row.viewType != ViewType::read;
}

} // namespace

MessageDetailController::MessageDetailController()
    : messageList(
          this,
          [this](QList<MessageData> &rows, const std::optional<QList<MessageData>> &content, bool firstPage) {
              mergePage(rows, content, firstPage);
          },
          [this](const PageRequest &request, auto apply, auto failed) {
              // The flag set by getMessageDetail() counts for one request only: it is read for
              // page 1 and goes back to true at once, so a quiet reload does not make later
              // requests quiet.
              const bool busy = request.page == 1 ? m_firstPageBusy : true;
              m_firstPageBusy = true;
              requestRoomPage(messageData, opponentNumber, roomId, request.page, busy, true, std::move(apply),
                              std::move(failed));
          }),
      textSize(Preference::kDefaultFontSizeUnits * DesignUnits::widthFactor()), fontSize(textSize),
      attachments(this) {}

void MessageDetailController::requestRoomPage(const std::optional<MessageData> &summary,
                                              const QString &opponentNumber, const QString &roomId,
                                              qint64 page, bool busy, bool withReadMarker,
                                              PagedList<MessageData>::Apply apply,
                                              PagedList<MessageData>::Failed failed) {
    // The opener's record goes with every page; the controller's own room type does not.
    const QString summaryType = summary ? summary->messageRoomType.value_or(QString()) : QString();
    const QString groupId = summary ? summary->groupId.value_or(QString()) : QString();
    Get::put<APIController>()->getMessageData(
        groupId, busy, summaryType,
        [apply = std::move(apply), withReadMarker](const ResultMessageDetail &reply) {
            // This check has to come before resultData is dereferenced.
            requireData(reply);
            const auto &data = *reply.resultData;
            // A page without messages is passed on as no rows at all, so that pageRows() is not
            // run and mergePage() sees an empty page.
            std::optional<QList<MessageData>> rows;
            // Sequence 0 turns the read marker off, because pageRows() looks for it only when the
            // number is above 0.
            if (data.content && !data.content->isEmpty())
                rows = pageRows(*data.content, withReadMarker ? data.unReadMessageSeq : 0);
            apply(rows, data.totalPages.value_or(1));
        },
        opponentNumber, page, roomId, std::move(failed));
}

void MessageDetailController::onInit() {
    scrollEnabled.set(true);
    Preference::instance().setPushData(QString());
    setInitFontSize();
    const QVariantMap &a = m_arguments;
    messageRoomType.set(textOf(a, QStringLiteral("type2")));
    const QVariant summaryArgument = a.value(QStringLiteral("messageData"));
    if (summaryArgument.canConvert<MessageData>())
        messageData = summaryArgument.value<MessageData>();
    roomId = textOf(a, QStringLiteral("roomId"));
    const QVariant opponentsArgument = a.value(QStringLiteral("opponents"));
    if (opponentsArgument.canConvert<QList<ContactMobile>>()) {
        opponents = opponentsArgument.value<QList<ContactMobile>>();
        // Two opponents or more make a group. The type from "type2" wins; the count decides only
        // when that one is empty.
        const bool several = opponents->size() >= 2;
        isGroup.set(several);
        if (messageRoomType().isEmpty())
            messageRoomType.set(several ? group : personal);
    }
    contactSeq.set(a.value(QStringLiteral("contactSeq")).toLongLong());
    contactName.set(textOf(a, QStringLiteral("contactName")));
    contactTypeDisplayName.set(textOf(a, QStringLiteral("contactTypeDisplayName")));
    opponentNumber = textOf(a, QStringLiteral("opponentNumber"));
    // The opener's record overrides the single arguments read just above, even where its own
    // fields are empty.
    if (messageData) {
        contactName.set(messageData->contactName.value_or(QString()));
        contactTypeDisplayName.set(messageData->contactTypeDisplayName.value_or(QString()));
        contactSeq.set(messageData->contactSeq);
    }
    subTitle.set(getSubTitle());
    checkShowAddAddress();
    Preference::instance().setCurrentRoomId(roomId);
    // Loading comes last: the request uses roomId, opponentNumber and messageData, and the reply
    // overwrites contactSeq and the room type set here.
    init();
}

void MessageDetailController::init() {
    // The size has to be set before the first request, which getMessageDetail() starts.
    messageList.size.set(100);
    getMessageDetail();
}

void MessageDetailController::getMessageDetail(bool isLoadingShow) {
    // A conversation that has no room yet has nothing to load; sent() fills in roomId once the
    // server has named one.
    if (roomId.isEmpty())
        return;
    m_firstPageBusy = isLoadingShow;
    messageList.reload();
}

void MessageDetailController::mergePage(QList<MessageData> &rows,
                                        const std::optional<QList<MessageData>> &content, bool firstPage) {
    if (content && !content->isEmpty()) {
        // pageRows() puts day rows and the marker only after a message, so the first row of a page
        // is a real message and can supply the room's data.
        const MessageData &newest = content->first();
        contactSeq.set(newest.contactSeq);
        subTitle.set(getSubTitle());
        messageRoomType.set(newest.messageRoomType.value_or(QString()));
        // Has to follow the new contactSeq, which it reads.
        checkShowAddAddress();
        Preference::instance().setCurrentRoomId(newest.roomId.value_or(QString()));
        if (firstPage)
            rows = *content;
        else
            rows.append(*content);
    } else if (firstPage) {
        // An empty first page means an empty room: the rows go, but contactSeq and the room type
        // keep their values.
        rows.clear();
        subTitle.set(getSubTitle());
        checkShowAddAddress();
    }
    // All rows are numbered again, not just the new ones, since captureTap() compares these
    // numbers with the tapped position.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].rowIndex = i;
    // Rows that come during capture mode can be chosen too.
    if (isCapture())
        for (MessageData &row : rows) {
            row.isCaptureMode.set(true);
            row.isChecked.set(captureIndexes.contains(row.rowIndex));
        }
}

// The record's receivers count first, even when its list is missing, which gives 0. Without
// messageData the newest loaded message is asked, then opponents, and a bare number counts as 1.
qsizetype MessageDetailController::recipientCount() const {
    if (messageData)
        return messageData->recvInfoLst ? messageData->recvInfoLst->size() : 0;
    if (const auto newest = summary())
        return newest->recvInfoLst ? newest->recvInfoLst->size() : 0;
    return opponents ? opponents->size() : 1;
}

QString MessageDetailController::getTitle() const {
    if (!opponents || opponents->isEmpty())
        return ConversationTitle::unknown;
    const QString type = messageRoomType();
    // With several opponents their own number is shown, and every type but CONTACT is titled as
    // GROUP: three opponents in a PERSONAL room still read as a group of 3.
    if (opponents->size() >= 2)
        return ConversationTitle::group(type == contact ? contact : group, opponents->size());
    // A single opponent in a group or contact room only stands for it, so the count comes from the
    // message record.
    if (type == contact || type == group)
        return ConversationTitle::group(type, recipientCount());
    return ConversationTitle::name(opponents->first());
}

QString MessageDetailController::getSubTitle() const {
    return opponents ? ConversationTitle::subTitle(*opponents) : QString();
}

void MessageDetailController::checkShowAddAddress() {
    showAddContact.set(!opponents && contactSeq() == 0);
}

void MessageDetailController::setInitFontSize() {
    textSize = Preference::instance().getFontSize();
    fontSize.set(textSize);
}

void MessageDetailController::storeFontSize() const {
    Preference::instance().setFontSize(fontSize());
}

// The rows run from newest to oldest, so the first real message found is the newest one loaded.
std::optional<MessageData> MessageDetailController::summary() const {
    if (messageData)
        return messageData;
    for (const MessageData &row : messageList.rows())
        if (isMessage(row))
            return row;
    return std::nullopt;
}

void MessageDetailController::makeCall(const QString &number) const {
    runHook(HomeServices::instance().makeCall, number);
}

void MessageDetailController::openSelectReceiver() const {
    QVariantMap arguments{{QStringLiteral("contactSeq"), contactSeq()},
                          {QStringLiteral("opponentNumber"), opponentNumber}};
    if (opponents)
        arguments.insert(QStringLiteral("selectedList"), QVariant::fromValue(*opponents));
    runHook(MessageServices::instance().openSelectReceiver, arguments);
}

void MessageDetailController::showReserveReceiver() const {
    const QString type = messageRoomType();
    // Empty groupId and sendDate stay in place when the receivers are handed over as a list; they
    // are filled only when the receivers must be looked up.
    QVariantMap arguments{{QStringLiteral("groupId"), QString()}, {QStringLiteral("sendDate"), QString()}};
    const auto withList = [&](const QList<ContactMobile> &receivers) {
        arguments.insert(QStringLiteral("receivers"), QVariant::fromValue(receivers));
        arguments.insert(QStringLiteral("title"), ConversationTitle::group(type, receivers.size()));
    };
    const std::optional<MessageData> record = summary();
    // Several known opponents are complete in themselves and win over any record. A single one
    // gives way to the record and is used only when there is none.
    if (opponents && opponents->size() >= 2) {
        withList(*opponents);
    } else if (record) {
        // One number, or none given: the group message on the server tells who received it.
        arguments.insert(QStringLiteral("groupId"), record->groupId.value_or(QString()));
        arguments.insert(QStringLiteral("sendDate"), record->sendDate.value_or(QString()));
        arguments.insert(QStringLiteral("title"), ConversationTitle::group(type, recipientCount()));
    } else if (opponents) {
        withList(*opponents);
    } else {
        ContactMobile number;
        number.contactMobile = opponentNumber;
        withList({number});
    }
    runHook(MessageServices::instance().showReserveReceiver, arguments);
}

void MessageDetailController::addContact() {
    const QString clazzInfo = Preference::instance().getClassInfo();
    // The chooser and the form answer later, when the page may be gone, so both callbacks check
    // this guarded pointer first.
    const QPointer<MessageDetailController> self(this);
    runHook(AddressServices::instance().openKindChooser, clazzInfo, [self, clazzInfo](const QString &kind) {
        if (!self)
            return;
        const AddressServices &hooks = AddressServices::instance();
        const QVariantMap arguments = AddressOpeners::addArguments(kind, self->opponentNumber, clazzInfo);
        const AddressServices::FormClosed closed = [self](const QVariant &result) {
            if (!self || result.toString() != QLatin1String("success"))
                return;
            // The reload brings the room's contactSeq anew, and mergePage() then decides again
            // whether adding the contact is still offered.
            self->getMessageDetail();
            runHook(MessageServices::instance().reloadMessageListNow);
        };
        // A kind other than these three opens no form.
        if (kind == QLatin1String("NORMAL"))
            runHook(hooks.openAddressAddNormalForResult, arguments, closed);
        else if (kind == QLatin1String("STUDENT") || kind == QLatin1String("SCHOOL"))
            runHook(hooks.openAddressAddStudentForResult, arguments, closed);
    });
}

QList<MessageData> MessageDetailController::pageRows(const QList<MessageData> &content,
                                                     qint64 unReadMessageSeq) {
    QList<MessageData> rows = content;
    if (rows.isEmpty())
        return rows;
    // Messages of May 2, May 2 and May 1 become: message, message, day row May 2, message, and the
    // day row May 1 from the closing step. The size is read anew in each round because the list
    // grows.
    for (qsizetype i = 0; i < rows.size() - 1; ++i) {
        if (dayOf(rows[i]) != dayOf(rows[i + 1])) {
            rows.insert(i + 1, DayRows<MessageData>::header(rows[i]));
            // Steps over the day row just added, so that the next comparison starts from a
            // message.
            ++i;
        }
    }
    if (unReadMessageSeq > 0) {
        for (qsizetype p = 0; p < rows.size(); ++p) {
            if (rows[p].messageSeq != unReadMessageSeq)
                continue;
            // The list is drawn from the bottom up, so the higher index p + 1 is the place just
            // above the message. If that message ends its day, the marker comes between it and the
            // day row.
            if (p > 0)
                rows.insert(p + 1, MessageData{.messageContent = readMarkerText, .viewType = ViewType::read});
            break;
        }
    }
    // The day is taken from content because the last entry of rows may by now be the read marker,
    // which has no date.
    rows.append(DayRows<MessageData>::header(content.last()));
    return rows;
}

QStringList MessageDetailController::recipientNumbers() const {
    QStringList numbers;
    // An opponents list that is present but empty gives no numbers; opponentNumber is used only
    // when there is no list.
    if (!opponents)
        numbers << opponentNumber;
    else
        for (const ContactMobile &opponent : *opponents)
            numbers << opponent.contactMobile.value_or(QString());
    // An empty entry would only make the server refuse the whole send.
    numbers.removeIf([](const QString &number) { return number.trimmed().isEmpty(); });
    return numbers;
}

QString MessageDetailController::sendRoomType(qsizetype recipients) const {
    if (!messageRoomType().isEmpty())
        return messageRoomType();
    return recipients <= 1 ? personal : group;
}

void MessageDetailController::sendMessage() {
    if (sending())
        return;
    const QStringList numbers = recipientNumbers();
    if (!MessageSendForm::ready(inputText(), numbers))
        return;
    MultipartForm form = MessageSendForm::begin(inputText().trimmed(), numbers);
    // Attachments that cannot be added stop the send while the input is still untouched.
    if (!attachments.addUploadParts(form))
        return;
    form.addField(QStringLiteral("messageRoomType"), sendRoomType(numbers.size()));
    // Set only after every early return, since nothing but the two callbacks below resets it; set
    // sooner, a refused form would block all later sends.
    sending.set(true);
    Get::put<APIController>()->sendMessage(
        whileAlive(this, [this](const ResultSendMessage &reply) { sent(reply); }), form,
        whileAlive(this, [this] { sending.set(false); }));
}

void MessageDetailController::sent(const ResultSendMessage &reply) {
    sending.set(false);
    attachments.clear();
    inputText.set(QString());
    // With chosen opponents the page was opened to write to them, so it ends with a notice and
    // closes instead of reloading.
    if (opponents && !opponents->isEmpty()) {
        CommonPopupOptions options;
        options.buttonNum = 1;
        options.onConfirmClick = [] {
            // The conversation, then the page it was opened from; the first page always stays.
            if (Navigator *navigator = NavigationService::instance().navigatorKey()) {
                navigator->maybePop();
                navigator->maybePop();
            }
        };
        showPopup(commonPopup(QStringLiteral("문자를 발송하였습니다."), options));
        return;
    }
    // The first message to a number creates its room. The id has to be taken from the reply before
    // the reload, which does nothing while roomId is empty.
    if (roomId.isEmpty()) {
        const auto &batches = reply.resultData;
        if (batches && !batches->isEmpty() && batches->first().data && !batches->first().data->isEmpty()) {
            roomId = batches->first().data->first().roomId.value_or(QString());
            Preference::instance().setCurrentRoomId(roomId);
        }
    }
    // The short wait comes before the room is asked for its rows again. With this object as
    // context the timer is dropped if the controller goes first, and false keeps the reload quiet.
    QTimer::singleShot(300, this, [this] {
        getMessageDetail(false);
        runHook(MessageServices::instance().initMessageList);
    });
}

void MessageDetailController::infoForCallNumber() {
    inputText.set(MessageInputRow::numberNotice());
}

void MessageDetailController::reserveMessage() const {
    QList<ContactMobile> receivers;
    if (opponents && !opponents->isEmpty()) {
        receivers = *opponents;
    } else {
        ContactMobile number;
        number.contactMobile = opponentNumber;
        receivers << number;
    }
    // The type is chosen from the numbers that are not blank, while receivers holds every
    // opponent: two opponents, one without a number, give PERSONAL unless the room already has a
    // type.
    const QVariantMap arguments{{QStringLiteral("opponents"), QVariant::fromValue(receivers)},
                                {QStringLiteral("messageRoomType"), sendRoomType(recipientNumbers().size())}};
    runHook(MessageServices::instance().openMessageReserveSend, arguments);
}

// The rows' flags are shared by every copy of a row, so a copy changes what the list shows.
void MessageDetailController::startCapture() {
    isCapture.set(true);
    showOptions.set(false);
    // Expects the normal mode, with every veil off, because each flag is flipped and not set.
    for (MessageData row : messageList.rows())
        row.isCaptureMode.set(!row.isCaptureMode.value());
}

void MessageDetailController::endCapture() {
    isCapture.set(false);
    captureIndexes.clear();
    for (MessageData row : messageList.rows()) {
        row.isCaptureMode.set(false);
        row.isChecked.set(false);
    }
}

QList<qint64> MessageDetailController::captureRun(QList<qint64> chosen, qint64 tapped) {
    // Sorted order lets first() and last() be the ends of the run and makes a position in the list
    // a distance from its start.
    std::sort(chosen.begin(), chosen.end());
    const qsizetype at = chosen.indexOf(tapped);
    if (at < 0) {
        chosen.append(tapped);
        std::sort(chosen.begin(), chosen.end());
        QList<qint64> run;
        // With 4 and 5 chosen, a tap on 8 gives 4 to 8 and a tap on 2 gives 2 to 5. With nothing
        // chosen the run is the tapped row alone.
        for (qint64 i = chosen.first(); i <= chosen.last(); ++i)
            run << i;
        return run;
    }
    // With one or two rows chosen, a tap on a chosen row changes nothing; leaving capture mode
    // clears them.
    if (chosen.size() < 3)
        return chosen;
    // The shorter side goes; on a tie the tapped row and those after it.
    if (at < chosen.size() - at)
        return chosen.mid(at);
    return chosen.first(at);
}

void MessageDetailController::captureTap(qint64 listIndex) {
    if (!isCapture())
        return;
    // One tap can change many rows, so the ticks of all loaded rows are set again from the new
    // run.
    captureIndexes = captureRun(captureIndexes, listIndex);
    for (MessageData row : messageList.rows())
        row.isChecked.set(captureIndexes.contains(row.rowIndex));
}
