#include "ui/address/group/group_member_add.h"

#include "controller/session_end.h"
#include "core/design_units.h"
#include "core/get.h"
#include "ui/address/group/group_member_add_controller.h"
#include "ui/address/group/group_parts.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/close_actions.h"
#include "ui/listitem/group/item_group_add_address_check.h"
#include "windows/stateful_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using marvik::data::AddressData;

GroupMemberAdd::GroupMemberAdd(SharedGroup group, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("groupMemberAdd"));
    SessionEnd::holdsTeacherData<GroupMemberAddController>();
    m_controller =
        Get::put<GroupMemberAddController>(std::make_unique<GroupMemberAddController>(std::move(group)));

    auto *screen = GroupParts::painted(new QWidget, GroupParts::pageBackground);
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MarvikAppbarOptions bar;
    bar.appbarTitle = QStringLiteral("그룹원 추가");
    const QPointer<QWidget> self(this);
    column->addWidget(new MarvikAppbar([self] { closePageIfTop(self); }, 0, bar));

    const QPointer<GroupMemberAddController> c = m_controller;
    m_field = new CustomTextField(QStringLiteral("검색"), QMarginsF(20, 15, 20, 15), 13,
                                  CustomTextField::Options{});
    m_field->setObjectName(QStringLiteral("groupMemberSearch"));
    GroupParts::painted(m_field, Qt::white);
    connect(m_field, &CustomTextField::textChanged, this, [c](const QString &value) {
        if (c)
            c->delaySearch(value);
    });
    column->addWidget(m_field);
    column->addWidget(dividerLine(QStringLiteral("groupMemberSearchLine")));

    m_list = new PagedListView([c](int index) -> QWidget * {
        return c ? groupAddAddressCheck(c->addressList.rows().at(index), index) : new QWidget;
    });
    m_list->setObjectName(QStringLiteral("groupMemberList"));
    m_list->setBackgroundColor(GroupParts::pageBackground);
    m_list->setRowMargins(10, 10, 10, 20);
    m_list->setEmptyText(emptyText);
    column->addWidget(m_list, 1);
    bindPagedList(m_list, m_controller->addressList);

    auto *done = new BottomButton(QStringLiteral("완료"), [c] {
        if (c)
            c->memberAdd();
    });
    done->setObjectName(QStringLiteral("groupMemberDone"));
    column->addWidget(done);

    StatefulWindow::wrap(this, screen);
}

GroupMemberAdd::~GroupMemberAdd() {
    if (m_controller)
        Get::removeInstance(typeid(GroupMemberAddController), m_controller);
}
