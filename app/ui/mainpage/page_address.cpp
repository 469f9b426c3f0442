/*
 * Builds the contacts tab and connects it to a controller that may appear only later. The
 * constructor stacks the header, the group filter row and the paged list, which starts in its
 * loading state. followTabController is then handed m_controller and a callback that binds the
 * list to the controller's rows and the filter row to its group. Taps lead to other screens
 * through openers and the AddressServices hooks.
 */
#include "ui/mainpage/page_address.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/address/address_delete.h"
#include "ui/address/address_openers.h"
#include "ui/address/address_services.h"
#include "ui/address/group/group_manage.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/home_appbar.h"
#include "ui/custom/menu_panel.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/custom/row_parts.h"
#include "ui/listitem/address/item_address_list.h"
#include "ui/mainpage/follow_tab_controller.h"
#include "ui/mainpage/page_address_controller.h"
#include "ui/search/search.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using marvik::data::GroupData;

PageAddress::PageAddress(QWidget *parent) : QWidget(parent), m_menu(new PopupMenuController(this)) {
    setObjectName(QStringLiteral("pageAddress"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    HomeAppbarOptions header;
    header.plusClick = [] { AddressOpeners::openAddContact(); };
    header.searchClick = [] { Search::open(); };
    // The header and the menu panel get the same controller, so both act on one popup.
    header.popupMenuController = m_menu;
    header.moreMenu =
        menuPanel({{QStringLiteral("연락처 삭제"), QStringLiteral("addressMenuDelete"), AddressDelete::open},
                   {QStringLiteral("그룹 관리"), QStringLiteral("addressMenuGroups"), GroupManage::open}},
                  m_menu);
    column->addWidget(new HomeAppbar(QStringLiteral("연락처"), 0, header, this));
    // This also creates m_groupName, so it has to run before showGroup is first called below.
    column->addWidget(buildGroupRow());

    // The builder reads m_controller each time a row is made instead of capturing it, because the
    // pointer is null before the first arrival and again once a controller is destroyed. An empty
    // widget then stands in for the card.
    m_list = new PagedListView([this](int index) {
        if (!m_controller)
            return new QWidget;
        return addressItem(m_controller->list.rows().value(index));
    });
    m_list->setObjectName(QStringLiteral("addressList"));
    m_list->setPullToRefresh(true);
    m_list->setBackgroundColor(VCColor::pageGrey());
    m_list->setEmptyText(emptyText);
    m_list->setFailureText(failureText);
    // Its controller comes with the first arrival, and loads at once.
    m_list->setLoad(ListLoad::Loading);
    m_list->setRowMargins(20, 12, 20, 20);
    column->addWidget(m_list, 1);

    // A group without a name leaves the label empty.
    const auto showGroup = [this](const GroupData &group) {
        m_groupName->setText(group.groupName.value_or(QString()));
    };
    // Until the first arrival registers the controller, the row names the filter it will load.
    showGroup(PageAddressController::storedFilter());
    // This comes last because the callback uses both m_list and m_groupName. It can run again for
    // a later controller, so it does the whole binding each time: rows, current group, then later
    // changes of the group.
    followTabController<PageAddressController>(this, m_controller,
                                               [this, showGroup](PageAddressController *controller) {
                                                   bindPagedList(m_list, controller->list);
                                                   // Replaces the stored filter's name with the group
                                                   // this controller holds now; the listener below
                                                   // covers the changes after that.
                                                   showGroup(controller->filterGroup());
                                                   controller->filterGroup.listen(m_groupName, showGroup);
                                               });
}

// Returns the row with its divider as one block. Its parts are created without parents and get
// them from the layouts and the ink well that take them in.
QWidget *PageAddress::buildGroupRow() {
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(DesignUnits::w(20), DesignUnits::h(10), DesignUnits::w(20), DesignUnits::h(10));
    CustomTextStyle nameStyle;
    nameStyle.fontSize = 15;
    nameStyle.maxLine = 1;
    nameStyle.overflow = TextOverflow::Ellipsis;
    m_groupName = new CustomText(QString(), nameStyle);
    m_groupName->setObjectName(QStringLiteral("addressGroupName"));
    // The label lets mouse events through to the row beneath, as does the button below, so the ink
    // well receives taps anywhere on the row.
    m_groupName->setAttribute(Qt::WA_TransparentForMouseEvents);
    // On the button's centre line: stretched to the row's height, the text would sit at its top.
    row->addWidget(m_groupName, 1, Qt::AlignVCenter);
    // Only a label styled as a button: it has no click handler, and the tap on the surrounding row
    // does the work.
    auto *button = new QLabel(QStringLiteral("그룹 선택"));
    button->setObjectName(QStringLiteral("addressGroupButton"));
    button->setTextFormat(Qt::PlainText);
    button->setAlignment(Qt::AlignCenter);
    button->setFixedSize(DesignUnits::w(65), DesignUnits::h(30));
    button->setStyleSheet(QStringLiteral("background:black;color:white;border-radius:%1px;font-size:%2px")
                              .arg(DesignUnits::r(4))
                              .arg(DesignUnits::sp(12)));
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(button);

    // The hook is looked up at the time of the tap, so one set after the page was built is still
    // found.
    auto *tap =
        new CInkWell(face, [] { runHook(AddressServices::instance().openGroupList, QString(), QString()); });
    tap->setObjectName(QStringLiteral("addressGroupRow"));

    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tap);
    // The divider lies outside the ink well and so is not part of the tap area.
    column->addWidget(dividerLine());
    return block;
}

// Null until the first arrival registers a controller, and again after that controller is
// destroyed, so callers have to check it.
PageAddressController *PageAddress::controller() const {
    return m_controller;
}

void PageAddress::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
