#pragma once

#include "core/rx.h"
#include "network/parser/day_grouping.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// What one request of a paged list asks for. generation grows with every reload from page 1, so a
// reply can be matched with the request that is still wanted.
struct PageRequest {
    qint64 page = 1;
    qint64 size = 100;
    quint64 generation = 0;
};

// How a received page joins the rows: page 1 replaces them, a later page is added.
template <class Row>
using PageMerge =
    std::function<void(QList<Row> &rows, const std::optional<QList<Row>> &content, bool firstPage)>;

namespace PageMerges {

// Day headers and card markers (calls, recordings, conversations).
template <class Row> PageMerge<Row> byDay() {
    return [](QList<Row> &rows, const std::optional<QList<Row>> &content, bool firstPage) {
        marvik::data::groupByDay(rows, content, firstPage);
    };
}

// Address-book cards: one card across every page (contacts, search results).
template <class Row> PageMerge<Row> byCard() {
    return [](QList<Row> &rows, const std::optional<QList<Row>> &content, bool firstPage) {
        marvik::data::mergeCardPage(rows, content, firstPage);
    };
}

// The rows as they come (receivers).
template <class Row> PageMerge<Row> append() {
    return [](QList<Row> &rows, const std::optional<QList<Row>> &content, bool firstPage) {
        if (firstPage)
            rows.clear();
        if (content)
            rows.append(*content);
    };
}

} // namespace PageMerges

// How the rows changed last, so a view rebuilds only what it must. Renewed: page 1 of a new list
// (restart), which a view shows from its top.
enum class RowsChange { Replaced, Renewed, Appended, Updated };

// Where the loading of a list stands: nothing under way (the rows are what came, so none is an
// empty list), a page under way, or the last page asked for did not come.
enum class ListLoad { Idle, Loading, Failed };

// The state of a list loaded page by page: the rows and the page counters, with the loading rules
// every list screen shares. Page 1 comes only through reload(); the next page through loadNext(),
// once per page, while nothing else of the current generation is under way. page and totalPages
// change only when a reply is applied, so a failed page is asked again the next time. A reply of an
// older generation (the list was reloaded since) is dropped, and so is every reply once the context
// (the controller holding the list) is gone.
template <class Row> class PagedList {
public:
    // apply puts a page in; it throws marvik::data::ReadError, changing nothing, when the page cannot
    // be read (the REST client then takes its failure path). failed ends the request without a page.
    using Apply = std::function<void(const std::optional<QList<Row>> &content, qint64 totalPages)>;
    using Failed = std::function<void()>;
    using Fetch = std::function<void(const PageRequest &request, Apply apply, Failed failed)>;

    PagedList(QObject *context, PageMerge<Row> merge, Fetch fetch)
        : m_context(context), m_merge(std::move(merge)), m_fetch(std::move(fetch)) {}
    PagedList(const PagedList &) = delete;
    PagedList &operator=(const PagedList &) = delete;

    Rx<qint64> page{1};
    Rx<qint64> size{100};
    Rx<qint64> totalPages{0};
    Rx<QList<Row>> rows;
    // Set before the rows change, so what listens to both sees the rows with their state.
    Rx<ListLoad> load{ListLoad::Idle};

    // Page 1 anew; whatever is still under way is forgotten.
    void reload() {
        ++m_generation;
        request(1);
    }

    // Page 1 of a new list (another filter): a view shows it from the top, not at the old place,
    // also when a reload overtakes it.
    void restart() {
        m_renewing = true;
        reload();
    }

    // The page after the last applied one, when there is one and nothing is under way.
    void loadNext() {
        if (m_loading || page.value() >= totalPages.value())
            return;
        request(page.value() + 1);
    }

    // Changes rows in place (a strip opened, a tick set); the view rebuilds only those rows.
    void updateRows(const QList<qsizetype> &indexes, const std::function<void(QList<Row> &)> &change) {
        m_change = RowsChange::Updated;
        m_updated = indexes;
        rows.update(change);
    }

    bool isLoading() const { return m_loading; }
    quint64 generation() const { return m_generation; }
    QObject *context() const { return m_context; }
    RowsChange lastChange() const { return m_change; }
    // Updated: the rows changed in place; Appended: the old rows the new page changed.
    const QList<qsizetype> &updatedRows() const { return m_updated; }

private:
    void request(qint64 pageNumber) {
        m_loading = true;
        const PageRequest wanted{pageNumber, size.value(), m_generation};
        const QPointer<QObject> alive(m_context);
        const auto current = [this, alive, wanted] { return alive && wanted.generation == m_generation; };
        Apply apply = [this, current, wanted](const std::optional<QList<Row>> &content, qint64 total) {
            if (!current())
                return;
            const bool firstPage = wanted.page == 1;
            QList<Row> merged = rows.value();
            m_merge(merged, content, firstPage);
            m_loading = false;
            load.set(ListLoad::Idle);
            page.set(wanted.page);
            totalPages.set(total);
            m_change = !firstPage   ? RowsChange::Appended
                       : m_renewing ? RowsChange::Renewed
                                    : RowsChange::Replaced;
            if (firstPage)
                m_renewing = false;
            m_updated = firstPage ? QList<qsizetype>() : remarked(rows.value(), merged);
            rows.update([&merged](QList<Row> &list) { list = std::move(merged); });
        };
        Failed failed = [this, current] {
            if (!current())
                return;
            m_loading = false;
            load.set(ListLoad::Failed);
        };
        load.set(ListLoad::Loading);
        m_fetch(wanted, std::move(apply), std::move(failed));
    }

    // Rows before the seam whose marker the new page changed (a day that runs on).
    static QList<qsizetype> remarked(const QList<Row> &before, const QList<Row> &after) {
        QList<qsizetype> changed;
        if constexpr (requires(const Row &row) { row.viewType; }) {
            for (qsizetype i = 0; i < before.size() && i < after.size(); ++i)
                if (before[i].viewType != after[i].viewType)
                    changed << i;
        }
        return changed;
    }

    QObject *m_context;
    PageMerge<Row> m_merge;
    Fetch m_fetch;
    quint64 m_generation = 0;
    bool m_renewing = false; // a restart's page 1 has not come yet
    bool m_loading = false;
    RowsChange m_change = RowsChange::Replaced;
    QList<qsizetype> m_updated;
};
