#pragma once

#include <QProxyStyle>

// The application's scroll bars: a thin rounded thumb without arrows or trough, readable on the
// light screens and the dark ones alike (the platform's bars follow the dark palette and show
// as dark troughs with arrows on white screens). Every other control keeps the platform style.
class ScrollBarStyle : public QProxyStyle {
public:
    // Makes it the application's style once; later calls do nothing.
    static void install();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};
