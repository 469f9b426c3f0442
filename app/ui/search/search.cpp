/*
 * Builds the contact search page and draws its result cards. Text typed in the field goes to the
 * controller's delaySearch; the rows and the total that follow come back through listeners, which
 * redraw the list and the count line. The page keeps no search state of its own: keyword, rows and
 * total are read from the controller. That controller is put before the widgets that read it and
 * removed in the destructor. itemAddress is independent of the page and builds a card from nothing
 * but the data passed to it.
 */
#include "ui/search/search.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/address/address_search_field.h"
#include "ui/address/dialog_address_detail.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/card_box.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/focus_when_shown.h"
#include "ui/custom/row_parts.h"
#include "ui/listitem/address/item_address_check_list.h"
#include "ui/listitem/address/item_address_list.h"
#include "ui/search/search_controller.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using marvik::data::AddressData;
namespace ViewType = marvik::data::ViewType;

namespace {

constexpr int tapIntervalMs = 300;
const QColor textColor(0xFF141414);
const QColor dividerColor(0xFFEEEEEE);

} // namespace

void Search::open(const QVariantMap &arguments) {
    pushPage<Search>(arguments);
}

Search::Search(const QVariantMap &arguments, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("search"));
    // Must come before the widgets below: the row builder, the count line and the list binding all
    // read this pointer. The destructor undoes the registration.
    m_controller = Get::put<ISearchController>(std::make_unique<ISearchController>(arguments));

    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), {.appbarTitle = QStringLiteral("검색")});
    frame->setObjectName(QStringLiteral("searchScreen"));
    QVBoxLayout *column = frame->column();

    // The field's callback holds a guarded pointer instead of this, so a change reported after the
    // controller is gone does nothing.
    const QPointer<ISearchController> controller = m_controller;
    column->addWidget(AddressSearchField::build(m_field, [controller](const QString &typed) {
        if (controller)
            controller->delaySearch(typed);
    }));

    CustomTextStyle countStyle;
    countStyle.fontSize = 13;
    countStyle.fontFamily = QStringLiteral("Light");
    countStyle.fontColor = textColor;
    m_count = new CustomText(QString(), countStyle);
    m_count->setObjectName(QStringLiteral("searchCount"));
    auto *countRow = new QHBoxLayout;
    countRow->setContentsMargins(DesignUnits::w(20), DesignUnits::h(12), DesignUnits::w(20), 0);
    countRow->addWidget(m_count);
    column->addLayout(countRow);

    // The view asks for a row by its index. value() gives a default card for an index outside the
    // rows, where operator[] would be out of range.
    m_list = new PagedListView([this](int index) {
        if (!m_controller)
            return new QWidget;
        return itemAddress(m_controller->list.rows().value(index));
    });
    m_list->setObjectName(QStringLiteral("searchList"));
    m_list->setBackgroundColor(VCColor::pageGrey());
    m_list->setEmptyText(AddressSearchField::noMatchText);
    m_list->setRowMargins(20, 12, 20, 20);
    column->addWidget(m_list, 1);

    // The number is the total of matches, not of loaded rows: with 230 matches and a first page of
    // 100 cards the line reads 연락처(230). Without rows it is hidden, so no count stands over the
    // empty text.
    const auto showCount = [this] {
        m_count->setText(QStringLiteral("연락처(%1)").arg(m_controller->totalCount()));
        m_count->setVisible(!m_controller->list.rows().isEmpty());
    };
    showCount();
    // The line depends on two values which the controller changes in separate steps, the rows
    // through apply and then the total, so it listens to both. The direct call before this covers
    // the state at opening.
    m_controller->totalCount.listen(m_count, [showCount](qint64) { showCount(); });
    m_controller->list.rows.listen(m_count, [showCount](const QList<AddressData> &) { showCount(); });
    bindPagedList(m_list, m_controller->list);

    focusWhenShown(m_field->editor());

    // Written after the listener, so it counts as a change like typing.
    if (arguments.contains(QStringLiteral("keyword")))
        m_field->setText(m_controller->keyword);
}

Search::~Search() {
    Get::removeInstance(typeid(ISearchController), m_controller);
}

// Uses the check list's own rule, so a contact shows the same number here as there.
QString Search::getNumber(const AddressData &card) {
    return ItemAddressCheckList::getNumber(card);
}

// The blank belongs to the name, so itemAddress can join name and number directly: 집 and
// 010-1234-5678 become "집 010-1234-5678". A card without numbers returns early and gets no leading
// blank.
QString Search::getGroupName(const AddressData &card) {
    if (!card.contactMobileList || card.contactMobileList->isEmpty())
        return {};
    return ItemAddressList::getGroupName(card) + u' ';
}

QWidget *Search::itemAddress(const AddressData &card) {
    auto *box = new CardBox(card.viewType);
    box->setObjectName(QStringLiteral("searchItem"));
    auto *outer = new QVBoxLayout(box);
    // The bottom margin is 0 so that the divider, added last, lies on the row's lower edge.
    outer->setContentsMargins(1, 1, 1, 0);
    outer->setSpacing(0);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(DesignUnits::w(20), DesignUnits::h(12), DesignUnits::w(15),
                               DesignUnits::h(12));
    column->setSpacing(DesignUnits::h(3));
    column->addWidget(rowText(card.contactName.value_or(QString()), 14, textColor,
                              QStringLiteral("searchItemName"), QStringLiteral("Medium")));
    column->addWidget(rowText(getGroupName(card) + Util::phonePretty(getNumber(card)), 14, textColor,
                              QStringLiteral("searchItemNumber"), QStringLiteral("Light")));
    if (card.clazzName && !card.clazzName->isEmpty())
        column->addWidget(rowText(*card.clazzName, 10, textColor, QStringLiteral("searchItemClazz"),
                                  QStringLiteral("Light")));

    // The lambda holds its own copy of the card, so a tap still opens the contact that was drawn
    // after a new search has replaced the list's rows.
    auto *well = new CInkWell(
        content, [card] { AddressDetailPopup::show(card); }, tapIntervalMs);
    well->setObjectName(QStringLiteral("searchItemTap"));
    outer->addWidget(well);

    // The line separates a card from the one below it: a run of top, middle and bottom gets two
    // lines, and the bottom row ends without one.
    if (card.viewType == ViewType::top || card.viewType == ViewType::middle) {
        auto *line = withBackground(new QWidget, dividerColor);
        line->setFixedHeight(1);
        auto *inset = new QHBoxLayout;
        inset->setContentsMargins(DesignUnits::w(15), 0, DesignUnits::w(15), 0);
        inset->addWidget(line);
        outer->addLayout(inset);
    }
    return box;
}
