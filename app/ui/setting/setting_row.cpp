/*
 * Lays out one tappable settings row: title, an optional value widget and an arrow, all inside a
 * single ink well that fills the row. Whether the row has a callback decides its arrow image and
 * its cursor as well, so setOnTap sets the three together. The row owns its value widget. The
 * divider is no widget but a line painted by the row itself.
 */
#include "ui/setting/setting_row.h"

#include "core/widgets/design_units.h"
#include "network/data/list_position.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

SettingRow::SettingRow(const QString &objectName, const QString &title, std::function<void()> onTap,
                       QWidget *parent)
    : QWidget(parent) {
    setObjectName(objectName);
    auto *content = new QWidget;
    content->setMinimumHeight(DesignUnits::h(rowHeight));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(DesignUnits::w(15), DesignUnits::h(8), DesignUnits::w(10), DesignUnits::h(8));
    row->setSpacing(DesignUnits::w(8));
    CustomTextStyle style;
    style.fontSize = 14;
    style.fontColor = QColor(0xFF141414);
    m_title = new CustomText(title, style);
    m_title->setObjectName(QStringLiteral("rowTitle"));
    // The title keeps to its preferred width, and the value box, with its stretch of 1, takes the
    // rest. The arrow so stays at the right edge even when there is no value.
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    m_valueBox = new QHBoxLayout;
    m_valueBox->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_valueBox, 1);
    m_arrow = new QLabel;
    m_arrow->setObjectName(QStringLiteral("rowArrow"));
    m_arrow->setFixedSize(DesignUnits::w(20), DesignUnits::w(20));
    m_arrow->setScaledContents(true);
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
    m_tap = new CInkWell(content, {});
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_tap);
    // Runs last because it needs both m_arrow and m_tap; it replaces the empty callback the ink
    // well was made with.
    setOnTap(std::move(onTap));
}

QString SettingRow::title() const {
    return m_title->text();
}

void SettingRow::setTitle(const QString &title) {
    m_title->setText(title);
}

// Takes ownership of value and deletes the one before, so callers must not use the old pointer
// afterwards. The early return matters: passing the same widget again would otherwise delete it
// and then add it. nullptr just clears the place.
void SettingRow::setValue(QWidget *value) {
    if (m_value == value)
        return;
    delete m_value;
    m_value = value;
    if (value)
        m_valueBox->addWidget(value, 1, Qt::AlignRight | Qt::AlignVCenter);
}

void SettingRow::setOnTap(std::function<void()> onTap) {
    m_onTap = std::move(onTap);
    // The empty space keeps the values of rows with and without an arrow aligned.
    m_arrow->setPixmap(m_onTap ? assetImage(QStringLiteral("assets/images/img_more_arrow.png")) : QPixmap());
    // The wrapper tests m_onTap at the time of the tap, since calling an empty std::function
    // throws.
    m_tap->setOnTap([this] {
        if (m_onTap)
            m_onTap();
    });
    m_tap->setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SettingRow::setDivider(bool divider) {
    m_divider = divider;
    update();
}

// Qt paints a parent before its children, so the line lies beneath the ink well.
void SettingRow::paintEvent(QPaintEvent *) {
    if (!m_divider)
        return;
    QPainter painter(this);
    // At least one pixel, so that scaling down cannot make the line vanish.
    const int line = qMax(1, DesignUnits::r(marvik::data::cardBorderWidth));
    // The line is inset by 15 on both sides: at scale 1, a row 360 wide and 50 high with a line of
    // 1 is filled from x 15 to 345 at y 49.
    painter.fillRect(DesignUnits::w(15), height() - line, width() - DesignUnits::w(30), line,
                     QColor::fromRgba(marvik::data::cardBorderColor));
}
