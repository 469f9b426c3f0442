/*
 * Loads one group's members page by page, deletes the group and gathers its members' numbers for a
 * message. The message is a small state machine: groupMessage sets m_messagePending, and the
 * listener on the rows calls continueGroupMessage after a change until the last page is in. A
 * failed page or the finished gathering clears the flag.
 */
#include "ui/address/group/group_detail_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/address_book_refresh.h"
#include "ui/dialog/close_actions.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home_services.h"
#include "util/widgets/util.h"

#include <QPointer>

using marvik::data::AddressData;
using marvik::data::ContactMobile;
using marvik::data::GroupData;
using marvik::data::ResultCommon;

// groupData is declared before memberList and so is initialised first, which the fetch function
// needs.
GroupDetailController::GroupDetailController(const GroupData &group)
    : groupData(std::make_shared<Rx<GroupData>>(group)),
      // A failed page can answer after the screen closed.
      memberList(this, PageMerges::byCard<AddressData>(),
                 GroupMembers::fetch(groupData, [self = QPointer(this)] {
                     // Drops the waiting message, so that a later reload of the list does not open
                     // a conversation unasked.
                     if (self)
                         self->m_messagePending = false;
                 })) {
    memberList.rows.listen(this, [this](const QList<AddressData> &) { continueGroupMessage(); });
}

void GroupDetailController::onInit() {
    init();
}

void GroupDetailController::init() {
    memberList.reload();
}

void GroupDetailController::deleteGroup() {
    groupSeqList = {groupData->value().groupSeq};
    const QList<qint64> seqs = groupSeqList;
    Get::put<APIController>()->deleteGroup(seqs, deleteFlag, [seqs](const ResultCommon &reply) {
        // The callback holds just the copied numbers, so it works without the controller.
        GroupMembers::forgetDeletedFilter(seqs);
        refreshAddressBook();
        CommonPopupOptions options;
        options.buttonNum = 1;
        options.onConfirmClick = [] { closePage(); };
        showPopup(commonPopup(reply.resultMessage.value_or(QString()), options));
    });
}

void GroupDetailController::groupMessage() {
    m_messagePending = true;
    continueGroupMessage();
}

void GroupDetailController::continueGroupMessage() {
    if (!m_messagePending || memberList.isLoading())
        return;
    // With page 1 of 3 loaded this asks for page 2; the changed rows lead back here for page 3,
    // and at 3 of 3 the gathering goes on below.
    if (memberList.page() < memberList.totalPages()) {
        memberList.loadNext();
        return;
    }
    // Cleared before the conversation opens, so further row changes do not open it again.
    m_messagePending = false;
    const std::optional<QVariantMap> arguments = messageArguments(memberList.rows());
    if (!arguments) {
        Util::showToast(QStringLiteral("문자를 보낼 연락처가 없습니다."));
        return;
    }
    if (const auto &open = HomeServices::instance().openMessageDetail)
        open(*arguments);
}

// Counts numbers, not cards: one card with two numbers already gives "opponents", while two cards
// of which one has no list and the other one number give the five single keys.
std::optional<QVariantMap> GroupDetailController::messageArguments(const QList<AddressData> &cards) {
    QList<ContactMobile> numbers;
    for (const AddressData &card : cards)
        if (card.contactMobileList)
            numbers.append(*card.contactMobileList);
    if (numbers.isEmpty())
        return std::nullopt;
    if (numbers.size() > 1)
        return QVariantMap{{QStringLiteral("opponents"), QVariant::fromValue(numbers)}};
    const ContactMobile &number = numbers.first();
    return QVariantMap{
        {QStringLiteral("roomId"), number.roomId.value_or(QString())},
        {QStringLiteral("contactSeq"), number.contactSeq},
        {QStringLiteral("contactName"), number.contactName.value_or(QString())},
        {QStringLiteral("contactTypeDisplayName"), number.contactMobileTypeName.value_or(QString())},
        {QStringLiteral("opponentNumber"), number.contactMobile.value_or(QString())}};
}
