/*
 * Shows one choice of a card as a check mark and a label inside a single tap area. The constructor
 * puts the content into a CInkWell that fills the row, and paintEvent draws the card background
 * beneath it through paintCardRow. A tap only runs the callback; the mark changes when the owner
 * calls setChecked.
 */
#include "ui/custom/check_row.h"

#include "core/widgets/design_units.h"
#include "network/data/list_position.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/card_box.h"
#include "ui/custom/custom_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace marvik::data;

namespace {

CustomText *labelText(const QString &label) {
    CustomTextStyle style;
    style.fontSize = 13;
    style.fontColor = QColor(0xFF141414);
    return new CustomText(label, style);
}

} // namespace

CheckRow::CheckRow(const QString &label, const QString &viewType, bool checked, std::function<void()> onTap,
                   QWidget *parent)
    : CheckRow(labelText(label), viewType, checked, std::move(onTap), parent) {}

CheckRow::CheckRow(QWidget *label, const QString &viewType, bool checked, std::function<void()> onTap,
                   QWidget *parent)
    : QWidget(parent), m_viewType(viewType), m_checked(checked) {
    setObjectName(QStringLiteral("checkRow"));
    auto *content = new QWidget;
    auto *row = m_row = new QHBoxLayout(content);
    row->setContentsMargins(DesignUnits::w(15), 0, DesignUnits::w(15), 0);
    row->setSpacing(DesignUnits::w(10));
    m_mark = new QLabel;
    m_mark->setObjectName(QStringLiteral("checkMark"));
    // Both sides use the width scale, so the mark stays square when the width and height scales
    // differ.
    m_mark->setFixedSize(DesignUnits::w(20), DesignUnits::w(20));
    m_mark->setScaledContents(true);
    row->addWidget(m_mark);
    // The stretch gives the label all spare width, which pushes widgets from addTrailing to the
    // right end.
    row->addWidget(label, 1, Qt::AlignVCenter);
    content->setFixedHeight(DesignUnits::h(55));
    m_tap = new CInkWell(content, std::move(onTap));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_tap);
    // Loads the first pixmap, so it must come after m_mark exists. m_checked already holds this
    // value, so an early return in setChecked for an equal state would leave the mark empty.
    setChecked(checked);
}

void CheckRow::setMarkShown(bool shown) {
    m_mark->setVisible(shown);
}

// isHidden reports the mark's own setting; isVisible would also be false while the row's window is
// not shown.
bool CheckRow::isMarkShown() const {
    return !m_mark->isHidden();
}

void CheckRow::addTrailing(QWidget *widget) {
    m_row->addWidget(widget);
}

QString CheckRow::checkImage(bool checked) {
    return checked ? QStringLiteral("assets/images/img_check.png")
                   : QStringLiteral("assets/images/img_check_default.png");
}

void CheckRow::setChecked(bool checked) {
    m_checked = checked;
    m_mark->setPixmap(assetImage(checkImage(checked)));
}

void paintCardRow(QPainter &painter, const QRect &rect, const QString &viewType,
                  std::optional<int> dividerY) {
    painter.fillRect(rect, Qt::white);
    CardBox::paintBorder(painter, rect, viewType);
    const int line = qMax(1, DesignUnits::r(cardBorderWidth));
    const QColor color = QColor::fromRgba(cardBorderColor);
    // At scale 1, a row of 360 by 55 at the origin gets a line from x = 15, 330 wide, at y = 54 +
    // 1 - 1 = 54, its last pixel row.
    if (viewType == ViewType::top || viewType == ViewType::middle)
        painter.fillRect(rect.left() + DesignUnits::w(15), dividerY.value_or(rect.bottom() + 1 - line),
                         rect.width() - DesignUnits::w(30), line, color);
}

void CheckRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintCardRow(painter, rect(), m_viewType);
}
