#pragma once

#include <QPointer>
#include <QWidget>

class AnimatedFloatingActionButton;
class PageMessageController;
class PagedListView;
class PopupMenuController;

// The messages tab: the header with the read filter and the contact search, the conversations
// grouped by day, and the floating message menu at the bottom right. The home screen builds its
// pages at once but the tab's controller is registered only on the first arrival (or by whoever
// first needs it); the page binds to it as soon as it exists (and again to a later one). The page
// lives as long as the home screen, so the list, its scroll position and the menu's state survive
// tab switches.
class PageMessage : public QWidget {
    Q_OBJECT
public:
    static inline const QString emptyText = QStringLiteral("문자목록이 없습니다.");
    static inline const QString failureText = QStringLiteral("문자목록을 불러오지 못했습니다.");
    // Space between the floating menu and the page's right and bottom edges (logical pixels).
    static constexpr int menuMargin = 16;

    explicit PageMessage(QWidget *parent = nullptr);

    PageMessageController *controller() const;
    PagedListView *listView() const { return m_list; }
    AnimatedFloatingActionButton *floatingMenu() const { return m_menu; }
    PopupMenuController *menuController() const { return m_popupMenu; }

    // filterClick: the read filter over the tab; a choice reloads page 1.
    void showFilter();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildRow(int index);
    void placeMenu();

    QPointer<PageMessageController> m_controller;
    PopupMenuController *m_popupMenu;
    PagedListView *m_list;
    AnimatedFloatingActionButton *m_menu;
};
