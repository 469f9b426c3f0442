#pragma once

#include <QPointer>
#include <QWidget>

class PageCallController;
class PagedListView;

// The recent-calls tab: the header with filter, search and recordings, and the calls grouped by day.
// The home screen builds its pages at once but registers this tab's controller only on the first
// arrival; the page binds to it as soon as it exists (and again to a later one).
class PageCall : public QWidget {
    Q_OBJECT
public:
    static inline const QString emptyText = QStringLiteral("최근 통화목록이 없습니다.");
    static inline const QString failureText = QStringLiteral("최근 통화목록을 불러오지 못했습니다.");

    explicit PageCall(QWidget *parent = nullptr);

    PageCallController *controller() const;
    PagedListView *listView() const { return m_list; }

    // filterClick: the filter dialog over the tab; a choice reloads page 1.
    void showFilter();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildRow(int index);

    QPointer<PageCallController> m_controller;
    PagedListView *m_list;
};
