#include "core/design_units.h"

#include <QtMath>

#include <algorithm>

namespace {
double widthF = 1.0;
double heightF = 1.0;
} // namespace

void DesignUnits::update(QSize windowSize) {
    if (windowSize.width() <= 0)
        return;
    widthF = windowSize.width() / designWidth;
    heightF = std::max<double>(windowSize.height(), minimumHeight) / designHeight;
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
