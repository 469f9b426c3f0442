#pragma once

#include "core/rx.h"
#include "ui/message/message_detail_pinch.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// The pinch zoom of a bubble list's text size: a two-finger pinch (or a touchpad's) on viewport or
// anything on it scales fontSize through PinchFontScale; two fingers down stop the scrolling, and
// any finger lifted lets it go again and runs lifted (the size is stored there).
class PinchZoomFilter : public QObject {
    Q_OBJECT
public:
    PinchZoomFilter(QWidget *viewport, double baseSize, Rx<double> &fontSize, Rx<bool> &scrollEnabled,
                    std::function<void()> lifted);
    ~PinchZoomFilter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pinchTo(double gestureScale);
    void pointersLifted();

    QPointer<QWidget> m_viewport;
    PinchFontScale m_pinch;
    Rx<double> &m_fontSize;
    Rx<bool> &m_scrollEnabled;
    std::function<void()> m_lifted;
    double m_nativeScale = 1;
    bool m_pinching = false;
};
