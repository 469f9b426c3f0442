/*
 * Shows one group with its members and offers adding, editing, deleting and messaging. The
 * constructor registers the controller first, because the header, the menu and the list take their
 * data from it. The group itself is a shared observable value: the add and edit screens receive
 * the same object, so a change made there reaches the title here through its listener. Menu and
 * popup callbacks hold guarded pointers, as they can run after the screen or its controller has
 * gone.
 */
#include "ui/address/group/group_detail.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "ui/address/group/group_delete_option_popup.h"
#include "ui/address/group/group_detail_controller.h"
#include "ui/address/group/group_edit.h"
#include "ui/address/group/group_member_add.h"
#include "ui/address/group/group_parts.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/custom/menu_panel.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/listitem/address/item_address_list.h"
#include "util/widgets/navigation_service.h"

#include <QVBoxLayout>

using marvik::data::GroupData;

void GroupDetail::open(const GroupData &group) {
    pushPage<GroupDetail>(group);
}

GroupDetail::GroupDetail(const GroupData &group, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("groupDetail"));
    SessionEnd::holdsTeacherData<GroupDetailController>();
    // The controller gets its own holder made from this group; from here on the screen reads the
    // group through the controller, not through the parameter.
    m_controller = Get::put<GroupDetailController>(std::make_unique<GroupDetailController>(group));

    m_menu = new PopupMenuController(this);
    MarvikAppbarOptions bar;
    bar.appbarTitle = m_controller->groupData->value().groupName.value_or(QString());
    bar.popupMenuController = m_menu;
    // getMoreMenu uses both m_controller and m_menu, so the two must be set by now.
    bar.moreMenu = getMoreMenu();
    auto *frame = new ScreenFrame(this, GroupParts::pageBackground, bar);
    QVBoxLayout *column = frame->column();
    // The header's own title, so that a rename shows in it.
    m_title = frame->header()->findChild<CustomText *>(QStringLiteral("appbarTitle"));
    m_controller->groupData->listen(
        m_title, [this](const GroupData &held) { m_title->setText(held.groupName.value_or(QString())); });

    // A copy of the shared pointer keeps the group's holder alive for the callback without needing
    // the controller.
    const SharedGroup shared = m_controller->groupData;
    column->addWidget(GroupParts::addRow(QStringLiteral("그룹원 추가"),
                                         QStringLiteral("groupDetailAddMember"),
                                         [shared] { GroupMemberAdd::open(shared); }));

    const QPointer<GroupDetailController> c = m_controller;
    // The index counts the rows loaded so far. Without a controller an empty widget stands in, as
    // the list expects a widget for the row.
    m_list = new PagedListView([c](int index) -> QWidget * {
        return c ? addressItem(c->memberList.rows().at(index)) : new QWidget;
    });
    m_list->setObjectName(QStringLiteral("groupDetailList"));
    m_list->setBackgroundColor(GroupParts::pageBackground);
    m_list->setRowMargins(10, 0, 10, 20);
    column->addWidget(m_list, 1);
    bindPagedList(m_list, m_controller->memberList);
}

GroupDetail::~GroupDetail() {
    // The pointer is null if the controller was removed before the screen.
    if (m_controller)
        Get::removeInstance(typeid(GroupDetailController), m_controller);
}

// Built once by the constructor, so the entries reflect the group as it was on opening. A
// modifiable group gets three entries: edit, delete and message; another group gets the message
// entry alone.
QWidget *GroupDetail::getMoreMenu() {
    const QPointer<GroupDetail> self(this);
    std::vector<MenuPanelEntry> entries;
    if (GroupParts::isGroupModifyEnabled(m_controller->groupData->value())) {
        entries.push_back({QStringLiteral("편집"), QStringLiteral("groupDetailMenuEdit"), [self] {
                               if (self && self->m_controller)
                                   GroupEdit::open(self->m_controller->groupData);
                           }});
        entries.push_back({QStringLiteral("삭제"), QStringLiteral("groupDetailMenuDelete"), [self] {
                               if (self)
                                   self->askDelete();
                           }});
    }
    entries.push_back({QStringLiteral("문자 보내기"), QStringLiteral("groupDetailMenuMessage"), [self] {
                           if (self && self->m_controller)
                               self->m_controller->groupMessage();
                       }});
    MenuPanelStyle style;
    style.shadow = true;
    return menuPanel(entries, m_menu, style);
}

void GroupDetail::askDelete() {
    const QPointer<GroupDetailController> c = m_controller;
    showGroupDeleteOptionPopup([c](const QString &flag) {
        if (!c)
            return;
        // The flag has to be stored first, because deleteGroup takes it from the controller when
        // it builds the request.
        c->deleteFlag = flag;
        c->deleteGroup();
    });
}
