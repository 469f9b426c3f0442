/*
 * Small helpers that configure a widget and return it for chaining. The line and the text are
 * created without a parent, so the caller has to put them in a layout or give them one.
 */
#include "ui/custom/row_parts.h"

QWidget *withBackground(QWidget *widget, const QColor &color) {
    widget->setAutoFillBackground(true);
    // Works on a copy, so the palette's other colours stay as they were.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    return widget;
}

QWidget *dividerLine(const QString &objectName, const QColor &color) {
    auto *line = withBackground(new QWidget, color);
    line->setObjectName(objectName);
    // A real pixel, not a design unit, so the line keeps its thickness at every scale.
    line->setFixedHeight(1);
    return line;
}

CustomText *rowText(const QString &text, double fontSize, const QColor &color, const QString &objectName,
                    const QString &fontFamily, Qt::Alignment align) {
    CustomTextStyle style;
    style.fontSize = fontSize;
    style.fontColor = color;
    style.fontFamily = fontFamily;
    style.align = align;
    auto *label = new CustomText(text, style);
    label->setObjectName(objectName);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
