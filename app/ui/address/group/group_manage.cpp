/*
 * Lists the groups and leads to the screens that add and delete them. The constructor registers
 * the controller, builds the list from groupDataList and then follows that value, so a reload in
 * the controller redraws the rows.
 */
#include "ui/address/group/group_manage.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/address/group/group_add.h"
#include "ui/address/group/group_delete.h"
#include "ui/address/group/group_manage_controller.h"
#include "ui/address/group/group_parts.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/listitem/group/item_group_list.h"
#include "util/widgets/navigation_service.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using marvik::data::GroupData;

void GroupManage::open() {
    pushPage<GroupManage>();
}

GroupManage::GroupManage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("groupManage"));
    SessionEnd::holdsTeacherData<GroupManageController>();
    // Registered before the widgets, since the list below takes its first row count from it.
    m_controller = Get::put<GroupManageController>();

    MarvikAppbarOptions bar;
    bar.appbarTitle = QStringLiteral("그룹 관리");
    bar.deleteCallback = GroupDelete::open;
    auto *frame = new ScreenFrame(this, GroupParts::pageBackground, bar);
    QVBoxLayout *column = frame->column();
    column->addWidget(
        GroupParts::addRow(QStringLiteral("새 그룹 추가"), QStringLiteral("groupManageAdd"), GroupAdd::open));

    const QPointer<GroupManageController> c = m_controller;
    // Rows are built from the controller's current list by index, so the row count has to match
    // that list.
    m_list = new PagedListView([c](int index) -> QWidget * {
        return c ? itemGroupList(c->groupDataList().at(index)) : new QWidget;
    });
    m_list->setObjectName(QStringLiteral("groupManageList"));
    m_list->setBackgroundColor(GroupParts::pageBackground);
    m_list->setRowMargins(10, 0, 10, 20);
    column->addWidget(m_list, 1);
    // Shows the groups already held; the listener then resets the count on later changes, for
    // example from 5 rows to 4 after a deletion.
    m_list->resetRows(int(m_controller->groupDataList().size()));
    m_controller->groupDataList.listen(
        m_list, [this](const QList<GroupData> &groups) { m_list->resetRows(int(groups.size())); });
}

GroupManage::~GroupManage() {
    if (m_controller)
        Get::removeInstance(typeid(GroupManageController), m_controller);
}
