#pragma once

#include <QColor>
#include <QString>

#include <functional>

class CInkWell;

struct IconOverLabelStyle {
    double iconSize = 22;              // units
    double fontSize = 12;              // units
    QColor color = QColor(0xFF141414); // of the label
    double padding = 8;                // units above the icon and under the label
    double spacing = 6;                // units between them
};

// A button of an image centred over its label: one tap area (300 ms) named objectName, its image
// objectName + "Icon" and its label objectName + "Label", both letting taps through.
CInkWell *iconOverLabel(const QString &imagePath, const QString &label, const QString &objectName,
                        std::function<void()> onTap, const IconOverLabelStyle &style = {});
