/*
 * Builds the page for adding members and wires it to a controller that it registers itself. Text
 * typed in the field goes to delaySearch, the rows are drawn from addressList, and the bottom
 * button calls memberAdd. The page keeps no search or selection state of its own; all of that
 * lives in the controller, which goes when the page does.
 */
#include "ui/address/group/group_member_add.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/address/group/group_member_add_controller.h"
#include "ui/address/group/group_parts.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/row_parts.h"
#include "ui/listitem/group/item_group_add_address_check.h"
#include "util/widgets/navigation_service.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using marvik::data::AddressData;

void GroupMemberAdd::open(SharedGroup group) {
    pushPage<GroupMemberAdd>(std::move(group));
}

GroupMemberAdd::GroupMemberAdd(SharedGroup group, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("groupMemberAdd"));
    SessionEnd::holdsTeacherData<GroupMemberAddController>();
    m_controller =
        Get::put<GroupMemberAddController>(std::make_unique<GroupMemberAddController>(std::move(group)));

    auto *frame =
        new ScreenFrame(this, GroupParts::pageBackground, {.appbarTitle = QStringLiteral("그룹원 추가")});
    QVBoxLayout *column = frame->column();

    // The callbacks hold a guarded pointer because the child widgets outlive the destructor body
    // that removes the controller.
    const QPointer<GroupMemberAddController> c = m_controller;
    m_field = new CustomTextField(QStringLiteral("검색"), QMarginsF(20, 15, 20, 15), 13,
                                  CustomTextField::Options{});
    m_field->setObjectName(QStringLiteral("groupMemberSearch"));
    withBackground(m_field, Qt::white);
    connect(m_field, &CustomTextField::textChanged, this, [c](const QString &value) {
        if (c)
            c->delaySearch(value);
    });
    column->addWidget(m_field);
    column->addWidget(dividerLine(QStringLiteral("groupMemberSearchLine")));

    m_list = new PagedListView([c](int index) -> QWidget * {
        // index refers to the rows as they stand now; with the controller gone an empty widget
        // fills the place.
        return c ? groupAddAddressCheck(c->addressList.rows().at(index), index) : new QWidget;
    });
    m_list->setObjectName(QStringLiteral("groupMemberList"));
    m_list->setBackgroundColor(GroupParts::pageBackground);
    m_list->setRowMargins(10, 10, 10, 20);
    m_list->setEmptyText(emptyText);
    column->addWidget(m_list, 1);
    bindPagedList(m_list, m_controller->addressList);

    frame->addBottomButton(QStringLiteral("groupMemberDone"), QStringLiteral("완료"), [c] {
        if (c)
            c->memberAdd();
    });
}

GroupMemberAdd::~GroupMemberAdd() {
    // The pointer is null if the controller was already deleted elsewhere, and then there is
    // nothing to remove.
    if (m_controller)
        Get::removeInstance(typeid(GroupMemberAddController), m_controller);
}
