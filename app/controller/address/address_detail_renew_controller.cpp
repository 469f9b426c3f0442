/*
 * Loads one contact's card and its call rows through a single request per page, driven by
 * recentList. The constructor gives the list its loader; onInit() reads the page arguments and
 * then restarts the list, which asks for the first page. One reply fills three observable parts:
 * the rows through apply, the numbers in mobileList and the card in address. Playback is handed to
 * RecordingRows, working on the same list.
 */
#include "controller/address/address_detail_renew_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/address_book_refresh.h"
#include "ui/common/recording_rows.h"
#include "ui/dialog/close_actions.h"
#include "ui/dialog/common_popup.h"
#include "util/logger.h"

#include <nlohmann/json.hpp>

using marvik::data::ReadError;
using marvik::data::ResultAddressDetail;

AddressDetailRenewController::AddressDetailRenewController()
    : recentList(this, PageMerges::byDay<CallData>(),
                 [this](const PageRequest &request, auto apply, auto failed) {
                     // Fixed when the request is sent, so the reply is treated as the kind of
                     // lookup that was asked for. With contactSeq 0 the phone number goes along as
                     // the key; otherwise an empty string is sent in its place.
                     const bool unregistered = contactSeq == 0;
                     Get::put<APIController>()->getAddressDetail(
                         contactSeq,
                         [this, failed] {
                             // Set on failure as well: isLoaded means that a request has ended,
                             // not that a card is there.
                             isLoaded.set(true);
                             failed();
                         },
                         [this, apply, unregistered](const ResultAddressDetail &reply) {
                             isLoaded.set(true);
                             if (!reply.resultData) {
                                 // The numbers and the rows keep what they showed; the client reports the
                                 // failure.
                                 address.update([](AddressData &shown) { shown = AddressData(); });
                                 throw ReadError(QStringLiteral("resultData"), QStringLiteral("missing"));
                             }
                             // A copy, because the reply is const and the group name may be
                             // replaced below.
                             AddressData card = *reply.resultData;
                             if (unregistered)
                                 card.groupName = QStringLiteral("미등록 연락처");
                             const auto &calls = card.contactCallList;
                             // A card without a call list still has to end the page request, so
                             // apply gets no content and 0 pages.
                             apply(calls ? calls->content : std::nullopt, calls ? calls->totalPages : 0);
                             // A card without numbers empties the list, so those of an earlier
                             // card don't stay beside the new one.
                             mobileList.update([&card](QList<ContactMobile> &list) {
                                 list = card.contactMobileList.value_or(QList<ContactMobile>());
                             });
                             address.update([&card](AddressData &shown) { shown = card; });
                             if (unregistered)
                                 for (const CallData &row : recentList.rows())
                                     logger().i(QString::fromStdString(row.toJson().dump()));
                         },
                         request.page, request.size, unregistered ? phoneNumber : QString());
                 }) {}

void AddressDetailRenewController::onInit() {
    isLoaded.set(false);
    // Must come before init(), whose restart sends the first request with this page size.
    recentList.size.set(100);
    // A key missing from non-empty arguments reads as 0, an empty string or false, so a page
    // opened with only "phoneNumber" is looked up by number.
    if (!m_arguments.isEmpty()) {
        contactSeq = m_arguments.value(QStringLiteral("contactSeq")).toLongLong();
        phoneNumber = m_arguments.value(QStringLiteral("phoneNumber")).toString();
        isModify = m_arguments.value(QStringLiteral("isModify")).toBool();
    }
    init();
}

void AddressDetailRenewController::onClose() {
    playerInit();
}

void AddressDetailRenewController::init() {
    // Opened or changed: the contact's rows anew, from the top.
    recentList.restart();
}

// Works on the card shown, not on contactSeq. The address book refresh and the popup come only
// with the success callback, so the page stays open until the deletion is confirmed.
void AddressDetailRenewController::deleteAddress() {
    const qint64 clazzSeq = address().clazzSeq;
    if (clazzSeq == 0)
        return;
    const QPointer<AddressDetailRenewController> self(this);
    Get::put<APIController>()->deleteAddress({clazzSeq}, [self](const marvik::data::ResultCommon &) {
        refreshAddressBook();
        CommonPopupOptions options;
        options.buttonNum = 1;
        options.isPositive = true;
        // The popup closes itself first; then the detail page goes.
        options.onConfirmClick = [] { closeDialog(); };
        showPopup(commonPopup(QStringLiteral("연락처를 삭제하였습니다."), options));
    });
}

void AddressDetailRenewController::makeCall(const QString &number) {
    Get::put<APIController>()->makeCall(number);
}

void AddressDetailRenewController::playerInit() {
    RecordingRows::playerInit(recentList);
}

void AddressDetailRenewController::play(qsizetype index) {
    RecordingRows::play(recentList, index, this);
}
