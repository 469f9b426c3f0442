/*
 * Builds the recent-calls tab and turns the controller's rows into list items. The page can exist
 * without a controller: it shows a loading list until followTabController delivers one, then binds
 * the list to it. From there the list view calls buildRow() for an index, and the item's buttons
 * lead back to the controller or open another screen. Each use of the controller goes through a
 * QPointer, because the page can outlive it.
 */
#include "ui/mainpage/page_call.h"

#include "core/get.h"
#include "ui/address/address_detail_renew.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/home_appbar.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/filter_popup.h"
#include "ui/mainpage/call_list_item.h"
#include "ui/mainpage/follow_tab_controller.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/message/message_detail.h"
#include "ui/search/search.h"
#include "ui/softphone/recoding_call.h"
#include "util/while_alive.h"
#include "util/widgets/vc_color.h"

#include <QPainter>
#include <QVBoxLayout>

using marvik::data::CallData;

namespace {

// "전화필터": all, missed, outgoing, incoming.
const QList<FilterPopup::Choice> callFilters{{QString(), QStringLiteral("모든전화")},
                                             {QStringLiteral("MISSED"), QStringLiteral("미연결 전화")},
                                             {QStringLiteral("SEND"), QStringLiteral("발신전화")},
                                             {QStringLiteral("RECV"), QStringLiteral("수신전화")}};

} // namespace

PageCall::PageCall(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pageCall"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    HomeAppbarOptions header;
    header.filterClick = [this] { showFilter(); };
    header.searchClick = [] { Search::open(); };
    header.recordClick = [] { RecodingCall::open(); };
    column->addWidget(new HomeAppbar(QStringLiteral("최근통화"), 0, header, this));

    m_list = new PagedListView([this](int index) { return buildRow(index); }, this);
    m_list->setObjectName(QStringLiteral("callList"));
    m_list->setPullToRefresh(true);
    m_list->setBackgroundColor(VCColor::pageGrey());
    m_list->setEmptyText(emptyText);
    m_list->setFailureText(failureText);
    // Its controller comes with the first arrival, and loads at once.
    m_list->setLoad(ListLoad::Loading);
    m_list->setRowMargins(20, 0, 20, 20);
    column->addWidget(m_list, 1);

    // m_list has to exist by now, since the callback hands it to bindPagedList.
    followTabController<PageCallController>(this, m_controller, [this](PageCallController *controller) {
        bindPagedList(m_list, controller->list);
    });
}

PageCallController *PageCall::controller() const {
    return m_controller;
}

QWidget *PageCall::buildRow(int index) {
    if (!m_controller)
        return new QWidget;
    // A copy, so the item does not depend on the list's storage; value() gives a default CallData
    // when the index is out of range.
    const CallData row = m_controller->list.rows().value(index);
    const QPointer<PageCallController> c = m_controller;
    CallListItemActions actions;
    // Carries the index and not the row, because toggleStrip changes the list itself. The
    // controller may be gone by the time of the click, hence the check.
    actions.toggle = [c, index] {
        if (c)
            c->toggleStrip(index);
    };
    // A row without a number passes an empty string on to makeCall.
    actions.call = [c, number = row.opponentNumber.value_or(QString())] {
        if (c)
            c->makeCall(number);
    };
    // The arguments of these two are worked out while the row is built and need no controller at
    // the click, so they carry no check.
    actions.message = [arguments = callMessageArguments(row)] { MessageDetail::open(arguments); };
    actions.info = [arguments = callDetailArguments(row)] { AddressDetailRenew::open(arguments); };
    return callListItem(row, actions);
}

// Does nothing before the first arrival. The popup works on the controller's own callType, which
// the list's loader reads again for each request, so loadData needs no argument.
void PageCall::showFilter() {
    if (m_controller)
        showPopup(new FilterPopup(QStringLiteral("callFilter"), QStringLiteral("전화필터"), callFilters,
                                  m_controller, m_controller->callType,
                                  whileAlive(m_controller.data(), &PageCallController::loadData),
                                  FilterPopup::card));
}

void PageCall::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
