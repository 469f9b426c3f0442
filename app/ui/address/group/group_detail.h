#pragma once

#include "network/data/group_data.h"
#include "ui/address/group/group_detail_controller.h"

#include <QPointer>
#include <QWidget>

class CustomText;
class PagedListView;
class PopupMenuController;

// One group: its name in the header, "그룹원 추가" and the member cards 100 a page; the more menu
// edits, deletes (own ordinary groups only) and messages the group. Registers its controller when
// made and removes it when it goes.
class GroupDetail : public QWidget {
    Q_OBJECT
public:
    explicit GroupDetail(const marvik::data::GroupData &group, QWidget *parent = nullptr);
    ~GroupDetail() override;

    static void open(const marvik::data::GroupData &group);

    GroupDetailController *controller() const { return m_controller; }
    PagedListView *listView() const { return m_list; }
    PopupMenuController *menuController() const { return m_menu; }
    CustomText *title() const { return m_title; }

    // The delete option popup, whose answer deletes the group.
    void askDelete();

private:
    QWidget *getMoreMenu();

    QPointer<GroupDetailController> m_controller;
    PagedListView *m_list;
    PopupMenuController *m_menu;
    CustomText *m_title;
};
