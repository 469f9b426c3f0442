/*
 * Builds the screen where contacts are ticked and added to a group: a search field, a paged list
 * and a finish button in one column. The constructor registers a controller that holds the rows
 * and receives the search text, the ticks and the final press, so the widgets keep no selection of
 * their own. Rows look the controller up in the registry when tapped, while the other widgets hold
 * guarded pointers to it. The destructor takes it out of the registry again.
 */
#include "ui/group/group_member_add.h"

#include "controller/session_end.h"
#include "core/design_units.h"
#include "core/get.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/dialog/close_actions.h"
#include "ui/group/group_member_add_controller.h"
#include "ui/group/group_parts.h"
#include "ui/listitem/address/item_address_check_list.h"
#include "util/util.h"
#include "windows/stateful_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using marvik::data::AddressData;

QWidget *groupAddAddressCheck(const AddressData &card, int index) {
    // Existing members are drawn in grey, but their rows keep the same tap handler as the others,
    // so whether such a row may flip is left to toggle.
    const QColor color =
        GroupMemberAddController::isGroupMember(card) ? GroupParts::greyColor : GroupParts::textColor;
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(DesignUnits::w(15), DesignUnits::h(12), DesignUnits::w(15), DesignUnits::h(12));
    row->setSpacing(DesignUnits::w(10));
    row->addWidget(GroupParts::tick(card.isChecked, QStringLiteral("memberCheckTick")));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(DesignUnits::h(3));
    texts->addWidget(
        GroupParts::text(card.contactName.value_or(QString()), 13, color, QStringLiteral("memberCheckName")));
    // The number list may be absent as well as empty. In both cases the second line gets an empty
    // text, and getNumber is not asked for a number that does not exist.
    const bool hasNumber = card.contactMobileList && !card.contactMobileList->isEmpty();
    texts->addWidget(GroupParts::text(hasNumber ? ItemAddressCheckList::getGroupName(card) +
                                                      Util::phonePretty(ItemAddressCheckList::getNumber(card))
                                                : QString(),
                                      13, color, QStringLiteral("memberCheckNumber"),
                                      QStringLiteral("Light")));
    row->addLayout(texts, 1);
    // The row captures its position and not the contact, so it fits only while the list keeps that
    // contact at index; a reordered list needs its rows rebuilt. With no controller registered the
    // tap does nothing.
    auto *well = new CInkWell(
        face,
        [index] {
            if (auto *c = Get::existing<GroupMemberAddController>())
                c->toggle(index);
        },
        GroupParts::tapIntervalMs);
    well->setObjectName(QStringLiteral("memberCheckTap"));
    return GroupParts::cardRow(card.viewType, well, QStringLiteral("groupAddAddressCheck"));
}

GroupMemberAdd::GroupMemberAdd(SharedGroup group, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("groupMemberAdd"));
    SessionEnd::holdsTeacherData<GroupMemberAddController>();
    // The registry takes ownership. This comes before the widgets because their callbacks copy the
    // pointer and the list is bound to the controller's addressList.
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

    // The destructor removes the controller before QWidget's own destructor deletes the children,
    // so the callbacks below test this guarded copy instead of relying on the controller to be
    // there.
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
    column->addWidget(GroupParts::line(QStringLiteral("groupMemberSearchLine")));

    // The builder hands back a widget in either case: an empty one stands in for the row once the
    // controller has gone. Otherwise index must lie within rows().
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
    // Nothing is left to remove if the controller has already been destroyed, for the guarded
    // pointer is null then.
    if (m_controller)
        Get::removeInstance(typeid(GroupMemberAddController), m_controller);
}
