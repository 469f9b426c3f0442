#pragma once

#include <QFont>
#include <QSize>

#include <functional>

class QBoxLayout;
class QObject;

// Sizes of the 324 x 720 design canvas, scaled to the window: widths and font sizes by the width
// factor, heights by the height factor (never below 700/720), radii by the smaller of the two.
// Fonts get pixel sizes, so the OS text scaling never changes the layout.
class DesignUnits {
public:
    static constexpr double designWidth = 324.0;
    static constexpr double designHeight = 720.0;
    static constexpr double minimumHeight = 700.0;

    // A change of the factors runs every follower and asks every widget for its size again.
    static void update(QSize windowSize);
    // Runs apply now and again after every change of the factors, while context lives. For the
    // sizes a widget fixes itself (fixed heights, margins, spacings).
    static void follow(QObject *context, std::function<void()> apply);
    // Appends to layout a vertical gap of units design heights that follows the window.
    static void addGap(QBoxLayout *layout, double units);
    static double widthFactor();
    static double heightFactor();

    static int w(double units);
    static int h(double units);
    static int sp(double units); // font pixel size
    static int r(double units);  // radius

    // A font of the family at units design size.
    static QFont font(const QString &family, double units);
};
