/*
 * Paints the strip with the product name and turns left-button presses into signals. It moves
 * nothing itself: CreateWindowTitle connects the signals to the window control.
 */
#include "windows/title_drag_area.h"

#include "core/widgets/app_fonts.h"
#include "core/widgets/design_units.h"
#include "util/widgets/vc_color.h"

#include <QMouseEvent>
#include <QPainter>

TitleDragArea::TitleDragArea(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("titleDragArea"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TitleDragArea::sizeHint() const {
    return {DesignUnits::w(120), DesignUnits::h(32)};
}

void TitleDragArea::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), VCColor::darkModeBg());
    painter.setPen(VCColor::lightModeBg());
    painter.setFont(DesignUnits::font(AppFonts::medium, 15));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

// The signal goes out on the press, without waiting for movement, so a double click emits
// dragStarted before doubleClicked. Other buttons are accepted too, which keeps their presses from
// reaching the parent widget.
void TitleDragArea::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT dragStarted();
    event->accept();
}

void TitleDragArea::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    event->accept();
}
