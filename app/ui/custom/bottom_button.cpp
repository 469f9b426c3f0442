/*
 * Builds a button from a centred label on a face of fixed height, wrapped in a tap area that runs
 * onTap. The button paints the colour itself, behind these children, and reads it again at each
 * repaint.
 */
#include "ui/custom/bottom_button.h"

#include "core/widgets/design_units.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QPainter>

BottomButton::BottomButton(const QString &label, std::function<void()> onTap, QWidget *parent)
    : BottomButton(label, labelSize, std::move(onTap), parent) {}

BottomButton::BottomButton(const QString &label, double fontSize, std::function<void()> onTap,
                           QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("bottomButton"));
    // Made without a parent: the tap area takes it into its own layout below.
    auto *face = new QWidget;
    face->setFixedHeight(DesignUnits::h(height));
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    CustomTextStyle style;
    style.fontSize = fontSize;
    style.fontColor = Qt::white;
    style.align = Qt::AlignHCenter;
    m_label = new CustomText(label, style);
    // The stretch gives the label the full width, within which the style's horizontal alignment
    // centres the text.
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    m_tap = new CInkWell(face, std::move(onTap));
    m_tap->setObjectName(QStringLiteral("bottomButtonTap"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_tap);
}

QString BottomButton::label() const {
    return m_label->text();
}

void BottomButton::setLabel(const QString &label) {
    m_label->setText(label);
}

void BottomButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), VCColor::accent());
}
