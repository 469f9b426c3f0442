#pragma once

#include <QPointer>
#include <QWidget>

class CustomText;
class PageAddressController;
class PagedListView;
class PopupMenuController;

// The contacts tab: the header with add, search and the more menu, the group filter row, and the
// cards. The home screen builds its pages at once but registers this tab's controller only on the
// first arrival; the page binds to it as soon as it exists (and again to a later one).
class PageAddress : public QWidget {
    Q_OBJECT
public:
    static inline const QString emptyText = QStringLiteral("연락처 목록이 없습니다.");
    static inline const QString failureText = QStringLiteral("연락처 목록을 불러오지 못했습니다.");

    explicit PageAddress(QWidget *parent = nullptr);

    PageAddressController *controller() const;
    PagedListView *listView() const { return m_list; }
    CustomText *groupName() const { return m_groupName; }
    PopupMenuController *menuController() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildGroupRow();

    QPointer<PageAddressController> m_controller;
    PagedListView *m_list;
    CustomText *m_groupName = nullptr;
    PopupMenuController *m_menu;
};
