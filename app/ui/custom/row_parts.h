#pragma once

#include "ui/custom/custom_text.h"

#include <QColor>
#include <QWidget>

// Small parts the list rows and their screens are built of.

// A line 1 pixel high across its layout cell, in the cards' grey unless given.
QWidget *dividerLine(const QString &objectName = {}, const QColor &color = QColor(0xFFEEEEEE));

// The widget, painted in color behind its children by its palette (a style sheet would darken the
// lists inside it).
QWidget *withBackground(QWidget *widget, const QColor &color);

// A row's text that lets taps through to the row's tap area.
CustomText *rowText(const QString &text, double fontSize, const QColor &color, const QString &objectName,
                    const QString &fontFamily = QStringLiteral("Medium"),
                    Qt::Alignment align = Qt::AlignLeft);
