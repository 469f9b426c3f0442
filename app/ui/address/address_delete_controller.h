#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/address_data.h"
#include "ui/common/paged_list.h"
#include "ui/common/search_debounce.h"

// The state of the contact delete screen: the first 100 cards matching the keyword and the ticked
// cards' clazzSeq in ticking order, which outlive a search that hides them. Registered by the screen
// and removed with it. A reply for an earlier keyword is dropped.
class AddressDeleteController : public Controller {
    Q_OBJECT
public:
    static constexpr int debounceMs = SearchDebounce::intervalMs;

    AddressDeleteController();

    // The first page without keyword.
    void onReady() override;
    // Every change of the field (text or cursor) restarts the timer; when it fires, text is searched.
    void delaySearch(const QString &text);
    void loadData();
    // The row tap: an enabled card's tick flips and selectedList follows.
    void toggle(qsizetype index);
    // Deletes the ticked cards at once; nothing is sent while none is ticked. After the server's
    // success the address book's lists refresh, the ticks are gone, the list reloads with
    // fieldText (the text the field shows then) and the server's message shows: whatever closes
    // it, nothing deleted is listed as still to be deleted.
    void deleteAddress(std::function<QString()> fieldText);

    QString keyword;
    PagedList<marvik::data::AddressData> addressList;
    Rx<QList<qint64>> selectedList;

private:
    void deleted(const QString &fieldText);

    SearchDebounce m_search;
};
