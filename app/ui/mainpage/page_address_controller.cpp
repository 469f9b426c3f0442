/*
 * Keeps the contact cards of one group in a paged list and asks the server for each page. Entry is
 * through arrive(): a registered controller runs init() again, a new one runs it from onInit(),
 * and both end in a reload of the list. The list then calls the loader given to the constructor,
 * which reads filterGroup at the time of the request, so the filter has to be in place before a
 * load starts.
 */
#include "ui/mainpage/page_address_controller.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "util/preference.h"

using marvik::data::AddressData;
using marvik::data::GroupData;
using marvik::data::requireData;
using marvik::data::ResultAddress;

// list is constructed before filterGroup, so the loader must not run during construction; the
// first request comes from init().
PageAddressController::PageAddressController()
    : list(this, PageMerges::byCard<AddressData>(),
           [this](const PageRequest &request, auto apply, auto failed) {
               AddressListOptions options;
               options.groupSeq = filterGroup().groupSeq;
               options.size = request.size;
               options.onFail = [failed](const ResultAddress &) { failed(); };
               Get::put<APIController>()->getAddressList(
                   [apply](const ResultAddress &reply) {
                       // Has to stay ahead of the two dereferences of resultData.
                       requireData(reply);
                       apply(reply.resultData->content, reply.resultData->totalPages);
                   },
                   request.page, options);
           }),
      filterGroup(GroupData{.groupName = QStringLiteral("전체")}) {}

void PageAddressController::onInit() {
    init();
    Q_EMIT announcer().changed();
}

PageAddressController *PageAddressController::arrive() {
    SessionEnd::holdsTeacherData<PageAddressController>();
    if (auto *existing = Get::existing<PageAddressController>()) {
        existing->init();
        return existing;
    }
    return Get::put<PageAddressController>();
}

RxNotifier &PageAddressController::announcer() {
    static RxNotifier notifier;
    return notifier;
}

GroupData PageAddressController::storedFilter() {
    const Preference &prefs = Preference::instance();
    return GroupData{.groupSeq = prefs.getGroupSeq(), .groupName = prefs.getGroupName()};
}

void PageAddressController::init() {
    list.size.set(100);
    // The held record keeps its isSelected flag.
    const GroupData stored = storedFilter();
    filterGroup.update([&stored](GroupData &group) {
        group.groupSeq = stored.groupSeq;
        group.groupName = stored.groupName;
    });
    loadData();
}

void PageAddressController::loadData() {
    list.reload();
}

void PageAddressController::chooseFilter(const GroupData &group) {
    // Replaces the whole record, isSelected included, where init() copies only the number and the
    // name.
    filterGroup.update([&group](GroupData &held) { held = group; });
    // Another group is another list: it shows from its top.
    list.restart();
}
