#include "ui/dialog/progress_dialog.h"

#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/dialog/close_actions.h"
#include "util/widgets/navigation_service.h"

#include <QPainter>
#include <QTimer>

ProgressDialog::ProgressDialog(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("progressDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    BackScope::set(this, refuseBack);
    auto *spin = new QTimer(this);
    connect(spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        update();
    });
    spin->start(16);
}

QSize ProgressDialog::sizeHint() const {
    return {DesignUnits::w(48), DesignUnits::w(48)};
}

void ProgressDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = DesignUnits::w(36);
    const int stroke = DesignUnits::w(4);
    QRect circle(0, 0, side, side);
    circle.moveCenter(rect().center());
    QPen pen(QColor(0xFF47B49E), stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawArc(circle, -m_angle * 16, 270 * 16);
}

ProgressDialog *progressDialog() {
    return new ProgressDialog;
}

DialogHandle showProgressDialog() {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    if (!navigator)
        return {};
    DialogOptions options;
    options.barrierDismissible = false;
    options.barrierColor = QColor(0, 0, 0, 0x8A);
    return navigator->showDialog(progressDialog(), options);
}
