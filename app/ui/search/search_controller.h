#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/address_data.h"
#include "ui/common/paged_list.h"
#include "ui/common/search_debounce.h"

#include <QVariantMap>

// The contact search's state: the cards of the current line matching the keyword, 100 a page,
// drawn as one card, and the count of all matches. Registered by the search page and removed with
// it, so every opening starts empty. A reply for an earlier keyword or page is dropped.
class ISearchController : public Controller {
    Q_OBJECT
public:
    static constexpr int debounceMs = SearchDebounce::intervalMs;

    explicit ISearchController(const QVariantMap &arguments = {});
    const QVariantMap &arguments() const { return m_arguments; }

    // The route keyword, then the first search at once.
    void onInit() override;

    // Every change of the field (text or cursor) restarts the timer; when it fires, text is searched
    // from page 1.
    void delaySearch(const QString &text);
    // Page 1 for keyword.
    void loadData();

    QString keyword;
    // totalElements of the last reply.
    Rx<qint64> totalCount{0};
    PagedList<marvik::data::AddressData> list;

private:
    QVariantMap m_arguments;
    SearchDebounce m_search;
};
