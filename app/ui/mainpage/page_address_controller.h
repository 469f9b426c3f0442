#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/address_data.h"
#include "network/data/group_data.h"
#include "ui/common/paged_list.h"

// The contacts tab's state: the current line's cards under one remembered group, 100 a page, drawn
// as one card. One instance, registered on the first arrival at the tab (or by a screen that sets
// the filter); it outlives tab switches and holds the teacher's data until her session ends.
class PageAddressController : public Controller {
    Q_OBJECT
public:
    PageAddressController();

    // A new controller loads page 1 at once.
    void onInit() override;

    // Register-or-find; an existing controller runs init, a new one has loaded through onInit.
    static PageAddressController *arrive();
    // Tells a tab page built before the controller that one now exists.
    static RxNotifier &announcer();

    // The filter in the preference store: group 0 "전체" when none is stored.
    static marvik::data::GroupData storedFilter();
    // Page size 100, the stored filter into filterGroup, then page 1.
    void init();
    // Page 1 with the current filter.
    void loadData();
    // The group chooser's confirm: the chosen group (its isSelected flag set) becomes the filter.
    void chooseFilter(const marvik::data::GroupData &group);

    // page, size, totalPages and the cards.
    PagedList<marvik::data::AddressData> list;
    // The group whose cards are listed; groupSeq 0 is "전체".
    Rx<marvik::data::GroupData> filterGroup;
};
