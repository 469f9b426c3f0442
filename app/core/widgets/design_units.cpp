#include "core/widgets/design_units.h"

#include "core/rx.h"

#include <QApplication>
#include <QBoxLayout>
#include <QWidget>
#include <QtMath>

#include <algorithm>

namespace {
double widthF = 1.0;
double heightF = 1.0;

RxNotifier &changes() {
    static RxNotifier notifier;
    return notifier;
}
} // namespace

void DesignUnits::update(QSize windowSize) {
    if (windowSize.width() <= 0)
        return;
    const double width = windowSize.width() / designWidth;
    const double height = std::max<double>(windowSize.height(), minimumHeight) / designHeight;
    if (qFuzzyCompare(width, widthF) && qFuzzyCompare(height, heightF))
        return;
    widthF = width;
    heightF = height;
    Q_EMIT changes().changed();
    // Size hints computed from the old factors are cached by the layouts.
    for (QWidget *widget : QApplication::allWidgets()) {
        widget->updateGeometry();
        widget->update();
    }
}

void DesignUnits::addGap(QBoxLayout *layout, double units) {
    auto *gap = new QSpacerItem(0, 0);
    layout->addItem(gap);
    follow(layout, [layout, gap, units] {
        gap->changeSize(0, h(units), QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout->invalidate();
    });
}

void DesignUnits::follow(QObject *context, std::function<void()> apply) {
    apply();
    QObject::connect(&changes(), &RxNotifier::changed, context, std::move(apply));
}

double DesignUnits::widthFactor() {
    return widthF;
}
double DesignUnits::heightFactor() {
    return heightF;
}

int DesignUnits::w(double units) {
    return qRound(units * widthF);
}
int DesignUnits::h(double units) {
    return qRound(units * heightF);
}
int DesignUnits::sp(double units) {
    return std::max(1, qRound(units * widthF));
}
int DesignUnits::r(double units) {
    return qRound(units * std::min(widthF, heightF));
}

QFont DesignUnits::font(const QString &family, double units) {
    QFont f(family);
    f.setPixelSize(sp(units));
    return f;
}
