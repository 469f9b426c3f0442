/*
 * Shows the month's free allowances, the limit and what each number used, drawn from the reactive
 * fields of UsageController. The constructor builds the fixed part once: the benefits bar, the
 * load notice and an empty column, m_blocks. rebuild() empties that column and fills it again from
 * the controller's present values, and it runs once at the start and again from a listener on each
 * field it reads. The benefit getters turn reply texts into label-value parts, benefitValue()
 * turns the parts into widgets, and greyBox() and titledBlock() wrap those. A tap on the bar just
 * flips detailsOpen; the redraw follows from the listener.
 */
#include "ui/setting/usage.h"

#include "core/widgets/design_units.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/setting/setting_form.h"
#include "ui/setting/usage_controller.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Not the whole namespace: its Usage is the reply record.
using marvik::data::LimitData;
using marvik::data::PersonalFree;
using marvik::data::SchoolFree;
using marvik::data::UsageData;
using marvik::data::UsageListData;

namespace {

// The word a reply uses for no allowance. twoParts() compares the delivered text with it exactly,
// so any other text, "0분" included, is shown as an amount.
const QString kNone = QStringLiteral("없음");
const QColor titleColor(0xFF888888);
const QColor textColor(0xFF141414);
const QColor boxColor(0xFFF5F5FA);

// A missing value becomes empty text. That is not the same as kNone, so the two stay distinct in
// the comparisons of twoParts().
QString textOf(const std::optional<QString> &value) {
    return value.value_or(QString());
}

// The call or message rule shared by the benefit rows: "없음" when neither exists, otherwise each
// one that exists after its word.
Usage::Benefit twoParts(const QString &firstLabel, const QString &first, const QString &secondLabel,
                        const QString &second) {
    // The single part has an empty label, so benefitValue() draws the word alone. With one side
    // missing, as in first "없음" and second "100분", this case is passed over and the result is one
    // part, the second label with "100분".
    if (first == kNone && second == kNone)
        return {{QString(), kNone}};
    Usage::Benefit parts;
    if (first != kNone)
        parts.append({firstLabel, first});
    if (second != kNone)
        parts.append({secondLabel, second});
    return parts;
}

// A plain child QWidget paints no background of its own, so the palette colour would have no
// effect without autoFillBackground. The palette is changed as a copy and set back, which keeps
// its other colours.
void fill(QWidget *widget, const QColor &color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// Builds the right-hand side of a row from its parts, in their order. The widget has no parent
// yet: greyBox() puts it in a row's layout, which gives it one, so a value built here must be
// handed on or deleted.
QWidget *benefitValue(const Usage::Benefit &benefit) {
    auto *value = new QWidget;
    value->setObjectName(QStringLiteral("benefitValue"));
    auto *row = new QHBoxLayout(value);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch before the parts takes the spare width, which pushes them against the right edge
    // of the row.
    row->addStretch(1);
    for (qsizetype i = 0; i < benefit.size(); ++i) {
        // The gap stands between two parts, so a single part gets none and still ends at the edge.
        if (i > 0)
            row->addSpacing(DesignUnits::w(5));
        // An empty label drops its gap too. A lone "무제한" or "없음" therefore takes just the width of
        // its own text.
        if (!benefit[i].label.isEmpty()) {
            row->addWidget(settingText(benefit[i].label, 13, textColor));
            row->addSpacing(DesignUnits::w(3));
        }
        auto *amount = settingText(benefit[i].value, 13, VCColor::sigNormal());
        amount->setObjectName(QStringLiteral("accentValue"));
        row->addWidget(amount);
    }
    return value;
}

// A light-grey box of label-value rows.
QWidget *greyBox(const QList<std::pair<QString, QWidget *>> &rows) {
    // The box takes over the value widgets: adding them to a line's layout makes them children of
    // that line. One value widget can therefore serve one row, and deleting the box deletes them
    // all.
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("usageBox"));
    fill(box, boxColor);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(DesignUnits::w(15), DesignUnits::h(6), DesignUnits::w(15), DesignUnits::h(6));
    column->setSpacing(0);
    for (const auto &[label, value] : rows) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("usageRow"));
        line->setFixedHeight(DesignUnits::h(34));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        auto *name = settingText(label, 13, textColor);
        name->setObjectName(QStringLiteral("usageRowLabel"));
        row->addWidget(name, 0, Qt::AlignVCenter);
        // Stretch 1 gives the value all the width the label leaves. benefitValue() and
        // getUsageItem() rely on this, as their own leading stretch can align to the right just
        // within the width they get.
        row->addWidget(value, 1, Qt::AlignVCenter);
        column->addWidget(line);
    }
    return box;
}

QWidget *titledBlock(const QString &objectName, const QString &title, QWidget *box) {
    auto *block = new QWidget;
    block->setObjectName(objectName);
    auto *column = new QVBoxLayout(block);
    // The space above the title belongs to the block, since m_blocks and the cards have no spacing
    // of their own. A block that is left out thus leaves no gap behind.
    column->setContentsMargins(0, DesignUnits::h(16), 0, 0);
    column->setSpacing(DesignUnits::h(8));
    auto *heading = settingText(title, 13, titleColor);
    heading->setObjectName(QStringLiteral("blockTitle"));
    column->addWidget(heading);
    column->addWidget(box);
    return block;
}

// The white card of one number, with a thin border.
class UsageCard : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(VCColor::lightGrey_3(), 1));
        // The pen is centred on the rectangle's edge. Moving left, right and bottom in by half a
        // pixel keeps those lines inside the widget: at a width of 100 the right line is centred
        // on 99.5 and covers 99 to 100. The top stays at 0, where the coloured strip of the item
        // adjoins the card.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0, -0.5, -0.5));
    }
};

} // namespace

void Usage::open() {
    pushPage<Usage>();
}

// The controller is obtained in the initializer list because the bar, the notice and the listeners
// built below all use it.
Usage::Usage(QWidget *parent) : Page(parent), m_controller(put<UsageController>()) {
    setObjectName(QStringLiteral("usage"));
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("usageBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBenefitsBar());
    column->addWidget(settingLoadNotice(UsageController::loadFailedText, m_controller->loadFailed));
    auto *blocks = new QWidget;
    // m_blocks must be set before the first rebuild(), which takes items from it without a null
    // check.
    m_blocks = new QVBoxLayout(blocks);
    m_blocks->setContentsMargins(DesignUnits::w(15), 0, DesignUnits::w(15), DesignUnits::h(30));
    m_blocks->setSpacing(0);
    column->addWidget(blocks);
    column->addStretch(1);

    auto *frame =
        new ScreenFrame(this, Qt::white, {.appbarTitle = QStringLiteral("이 달의 통화/문자 사용량")});
    frame->setObjectName(QStringLiteral("usageScreen"));
    frame->addScrollingBody(body, QStringLiteral("usageScroll"));

    // The first fill shows what the controller holds now; the listeners below cover later changes.
    rebuild();
    UsageController *c = m_controller;
    const auto again = [this] { rebuild(); };
    // Each field that rebuild() reads has its listener here, so a field newly read there needs one
    // as well or its changes stay unseen. One reply sets these fields one after the other, so
    // rebuild() may run several times for it and must cope with a state where some fields are new
    // and others still old.
    c->detailsOpen.listen(blocks, [again](bool) { again(); });
    c->usageDataList.listen(blocks, [again](const QList<UsageData> &) { again(); });
    c->schoolFreeEmpty.listen(blocks, [again](bool) { again(); });
    c->personalFreeEmpty.listen(blocks, [again](bool) { again(); });
    c->limitEmpty.listen(blocks, [again](bool) { again(); });
    c->schoolFree.listen(blocks, [again](const SchoolFree &) { again(); });
    c->personalFree.listen(blocks, [again](const PersonalFree &) { again(); });
    c->limitData.listen(blocks, [again](const LimitData &) { again(); });
    c->unLimit.listen(blocks, [again](bool) { again(); });
}

QWidget *Usage::buildBenefitsBar() {
    auto *bar = new QWidget;
    fill(bar, VCColor::sigNormal());
    DesignUnits::follow(bar, [bar] { bar->setFixedHeight(DesignUnits::h(40)); });
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(DesignUnits::w(15), 0, DesignUnits::w(15), 0);
    row->setSpacing(DesignUnits::w(6));
    auto *icon = new QLabel;
    icon->setFixedSize(DesignUnits::w(24), DesignUnits::w(24));
    icon->setScaledContents(true);
    icon->setPixmap(assetImage(QStringLiteral("assets/images/icon_info2.png")));
    row->addWidget(icon);
    row->addWidget(settingText(QStringLiteral("무료 혜택 및 이용한도 안내"), 14, Qt::white), 1,
                   Qt::AlignVCenter);
    // The tap handler holds a guarded pointer, so a tap that comes after the controller is gone
    // does nothing.
    const QPointer<UsageController> controller = m_controller;
    auto *tap = new CInkWell(bar, [controller] {
        if (controller)
            controller->detailsOpen.set(!controller->detailsOpen());
    });
    tap->setObjectName(QStringLiteral("usageBenefitsBar"));
    // The ink well around the bar is returned, not the bar itself, and it is this outer widget
    // that goes into the page's column.
    return tap;
}

void Usage::rebuild() {
    // takeAt(0) gives null once the layout is empty, which ends the loop. It takes the item out of
    // the layout but leaves the widget alive, so both are deleted. A spacing item has no widget,
    // and deleting null does nothing.
    while (QLayoutItem *item = m_blocks->takeAt(0)) {
        // Nothing in the blocks taps: they can go at once.
        delete item->widget();
        delete item;
    }
    const UsageController &c = *m_controller;
    // The school block needs both the open bar and data. The personal block and the numbers below
    // do not look at detailsOpen, so they stay when the bar is closed.
    if (c.detailsOpen() && !c.schoolFreeEmpty()) {
        QList<std::pair<QString, QWidget *>> rows{
            {QStringLiteral("무료 통화"), benefitValue(getSchoolCallBenefit(c))},
            {QStringLiteral("무료 문자"), benefitValue(getSchoolMessageBenefit(c))}};
        // The limit has no block of its own. It is the third row of the school box and so
        // disappears together with it.
        if (!c.limitEmpty())
            rows.append({QStringLiteral("이용 한도"),
                         benefitValue({{QString(), textOf(c.limitData().limitAmount)}})});
        m_blocks->addWidget(
            titledBlock(QStringLiteral("schoolBlock"), QStringLiteral("학교번호"), greyBox(rows)));
    }
    if (!c.personalFreeEmpty()) {
        m_blocks->addWidget(titledBlock(
            QStringLiteral("personalBlock"), QStringLiteral("개인번호"),
            greyBox({{QStringLiteral("무료 통화"), benefitValue(getPersonalCallBenefit(c))},
                     {QStringLiteral("무료 문자"), benefitValue(getPersonalMessageBenefit(c))}})));
    }
    const QList<UsageData> &list = c.usageDataList();
    // The gap sets the numbers apart from the benefit blocks and is left out when no number
    // follows.
    if (!list.isEmpty())
        m_blocks->addSpacing(DesignUnits::h(20));
    for (int i = 0; i < list.size(); ++i)
        m_blocks->addWidget(getUsageItem(list[i], i));
}

Usage::Benefit Usage::getSchoolCallBenefit(const UsageController &c) {
    // The unlimited flag goes before the delivered call amounts, whatever they say. It is read for
    // this row alone: the message row and the personal rows show their own texts.
    if (c.unLimit())
        return {{QString(), QStringLiteral("무제한")}};
    return twoParts(QStringLiteral("이동전화"), textOf(c.schoolFree().CALL_M), QStringLiteral("유선전화"),
                    textOf(c.schoolFree().CALL_L));
}

Usage::Benefit Usage::getSchoolMessageBenefit(const UsageController &c) {
    return twoParts(QStringLiteral("SMS"), textOf(c.schoolFree().MESSAGE_S), QStringLiteral("LMS"),
                    textOf(c.schoolFree().MESSAGE_L));
}

Usage::Benefit Usage::getPersonalCallBenefit(const UsageController &c) {
    return twoParts(QStringLiteral("이동전화"), textOf(c.personalFree().CALL_M), QStringLiteral("유선전화"),
                    textOf(c.personalFree().CALL_L));
}

Usage::Benefit Usage::getPersonalMessageBenefit(const UsageController &c) {
    // No "없음" rule on this row: both parts as delivered.
    return {{QStringLiteral("SMS"), textOf(c.personalFree().MESSAGE_S)},
            {QStringLiteral("LMS"), textOf(c.personalFree().MESSAGE_L)}};
}

QColor Usage::stripColor(int index) {
    // The colour belongs to the place in the list and not to the number. If a later reply lacks
    // the first number, the second moves from index 1 to 0 and turns from blue to yellow.
    return index % 2 == 0 ? QColor(0xFFFFC83D) : QColor(0xFF3D7EFF);
}

// Builds a number's strip and card without a parent; rebuild() hands the result to m_blocks and
// deletes it on its next run.
QWidget *Usage::getUsageItem(const UsageData &data, int index) {
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("usageItem"));
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, DesignUnits::h(16));
    column->setSpacing(0);
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("usageStrip"));
    strip->setFixedHeight(DesignUnits::h(4));
    fill(strip, stripColor(index));
    column->addWidget(strip);

    auto *card = new UsageCard;
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(DesignUnits::w(15), DesignUnits::h(14), DesignUnits::w(15),
                               DesignUnits::h(16));
    inside->setSpacing(0);
    auto *number = settingText(Util::phonePretty(data.marvikNumber), 16, textColor);
    number->setObjectName(QStringLiteral("usageNumber"));
    inside->addWidget(number);
    // The kinds set the order of the groups, and the inner loop picks the entries of each kind in
    // their delivered order. Entries of kinds X, Y, X with the kinds X and Y give one box of two
    // rows and one of a single row. An entry whose typeName is not among the kinds is not shown.
    for (const QString &kind : data.getTypeName()) {
        QList<std::pair<QString, QWidget *>> rows;
        for (const UsageListData &entry : data.usageList) {
            if (entry.typeName != kind)
                continue;
            auto *value = new QWidget;
            auto *row = new QHBoxLayout(value);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            row->addStretch(1);
            auto *amount = settingText(entry.usage, 13, VCColor::sigNormal());
            amount->setObjectName(QStringLiteral("accentValue"));
            row->addWidget(amount);
            row->addSpacing(DesignUnits::w(3));
            row->addWidget(settingText(QStringLiteral("사용"), 13, textColor));
            // The value widget passes to greyBox() with its row, which gives it a parent.
            rows.append({entry.subTitle, value});
        }
        inside->addWidget(titledBlock(QStringLiteral("usageGroup"), kind, greyBox(rows)));
    }
    column->addWidget(card);
    return item;
}
