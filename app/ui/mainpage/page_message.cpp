/*
 * Builds the messages tab: a header, the paged conversation list and a floating menu that lies
 * over the list. The list shows as loading until followTabController supplies a controller, and is
 * then bound to that controller's rows. The view asks buildRow() for each item, and a click opens
 * the conversation. The menu is outside the layout, so the page itself has to place it, once at
 * construction and again on every resize.
 */
#include "ui/mainpage/page_message.h"

#include "core/get.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/custom_animated_floating_action_button.h"
#include "ui/custom/home_appbar.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/filter_popup.h"
#include "ui/mainpage/custom_floating_button.h"
#include "ui/mainpage/follow_tab_controller.h"
#include "ui/mainpage/message_list_item.h"
#include "ui/mainpage/page_message_controller.h"
#include "ui/message/message_detail.h"
#include "ui/search/search.h"
#include "util/while_alive.h"
#include "util/widgets/vc_color.h"

#include <QPainter>
#include <QVBoxLayout>

using marvik::data::MessageData;

namespace {

// "문자필터": all, unread only.
const QList<FilterPopup::Choice> messageFilters{{QString(), QStringLiteral("모든문자")},
                                                {QStringLiteral("N"), QStringLiteral("미확인 문자")}};

} // namespace

// The menu controller is created first because the header options below take it.
PageMessage::PageMessage(QWidget *parent) : QWidget(parent), m_popupMenu(new PopupMenuController(this)) {
    setObjectName(QStringLiteral("pageMessage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    HomeAppbarOptions header;
    header.filterClick = [this] { showFilter(); };
    header.searchClick = [] { Search::open(); };
    header.popupMenuController = m_popupMenu;
    column->addWidget(new HomeAppbar(QStringLiteral("문자"), 0, header, this));

    m_list = new PagedListView([this](int index) { return buildRow(index); }, this);
    m_list->setObjectName(QStringLiteral("messageList"));
    m_list->setPullToRefresh(true);
    m_list->setBackgroundColor(VCColor::pageGrey());
    m_list->setEmptyText(emptyText);
    m_list->setFailureText(failureText);
    // Its controller comes with the first arrival, and loads at once.
    m_list->setLoad(ListLoad::Loading);
    // The floating menu may cover the last card; room below lets it scroll clear.
    m_list->setRowMargins(20, 0, 20, 90);
    column->addWidget(m_list, 1);

    m_menu = CustomFloatingButton::build(this);
    // Keeps the menu above the list, which covers the same corner.
    m_menu->raise();
    placeMenu();

    followTabController<PageMessageController>(this, m_controller, [this](PageMessageController *controller) {
        bindPagedList(m_list, controller->list);
    });
}

PageMessageController *PageMessage::controller() const {
    return m_controller;
}

QWidget *PageMessage::buildRow(int index) {
    if (!m_controller)
        return new QWidget;
    // A copy of the row; an index outside the list gives a default MessageData.
    const MessageData row = m_controller->list.rows().value(index);
    // The arguments are fixed when the item is built, so the click works without the controller.
    return messageListItem(row, [arguments = messageRowArguments(row)] { MessageDetail::open(arguments); });
}

void PageMessage::showFilter() {
    // The choice ends in filterChosen(), which restarts the list, and not in loadData(), which
    // only reloads it. Without a controller there is no filter to show.
    if (m_controller)
        showSidePopup(new FilterPopup(QStringLiteral("messageFilter"), QStringLiteral("문자필터"),
                                      messageFilters, m_controller, m_controller->readType,
                                      whileAlive(m_controller.data(), &PageMessageController::filterChosen),
                                      FilterPopup::side));
}

// Puts the menu at its preferred size in the bottom right corner. On a page 400 wide and 700 high,
// a menu of 56 by 56 gets x = 400 - 16 - 56 = 328 and y = 700 - 16 - 56 = 628.
void PageMessage::placeMenu() {
    const QSize size = m_menu->sizeHint();
    m_menu->setGeometry(width() - menuMargin - size.width(), height() - menuMargin - size.height(),
                        size.width(), size.height());
}

void PageMessage::resizeEvent(QResizeEvent *) {
    placeMenu();
}

void PageMessage::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
