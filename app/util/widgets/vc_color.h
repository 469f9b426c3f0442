#pragma once

#include <QColor>
#include <QLinearGradient>

// The application's fixed colours.
class VCColor {
public:
    static QColor darkModeBg() { return QColor(0xFF181818); }
    static QColor black_18() { return QColor(0xFF181818); }
    static QColor lightModeBg() { return QColor(0xFFF5F5FA); }
    static QColor white() { return QColor(Qt::white); }
    static QColor sigNormal() { return QColor(0xFF0ECE8E); }
    // Primary buttons, the text cursor and the busy spinner.
    static QColor accent() { return QColor(0xFF47B49E); }
    // The theme's primary: the floating buttons and the pull-to-refresh mark.
    static QColor primary() { return QColor(0xFF1DC9A0); }
    // The light grey of every page that sets its rows or cards apart from the window.
    static QColor pageGrey() { return QColor(0xFFF7F7F7); }
    static QColor lightGrey_3() { return QColor(0xFFE4E4ED); }
    static QColor grey_1() { return QColor(0xFFBEBECF); }
    // Top left to bottom right of the area it fills (object-bounding coordinates).
    static QLinearGradient sigGrad1();
};
