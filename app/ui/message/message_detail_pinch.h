#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// The pinch zoom of a conversation's text size. Each gesture scales from the scale the previous
// ones reached (1 before the first), bounded to 0.5 ... 50 times the base; a size is applied only
// once it is 10 % or more away from the current one, and only an applied size is remembered.
class PinchFontScale {
public:
    static constexpr double minimumScale = 0.5;
    static constexpr double maximumScale = 50;

    explicit PinchFontScale(double base) : m_base(base) {}

    // The gesture's scale so far (1 at its start) against the current size: the size to apply, or none.
    std::optional<double> update(double gestureScale, double currentSize);
    // The gesture ended: the next one starts from the scale applied last.
    void end() { m_reached = m_applied; }

private:
    double m_base;
    double m_reached = 1;
    double m_applied = 1;
};

// What a bubble list's pointers act on (the conversation's or the search's controller).
struct PinchTarget {
    std::function<double()> fontSize;
    std::function<void(double)> setFontSize;
    std::function<void(bool)> setScrollEnabled;
    // Every pointer lifted: the size is stored.
    std::function<void()> storeFontSize;
};

// The target of a controller with fontSize, scrollEnabled and storeFontSize(); nothing once it is gone.
template <class C> PinchTarget pinchTargetOf(C *controller) {
    const QPointer<C> c(controller);
    PinchTarget target;
    target.fontSize = [c] { return c ? c->fontSize() : 0.0; };
    target.setFontSize = [c](double size) {
        if (c)
            c->fontSize.set(size);
    };
    target.setScrollEnabled = [c](bool on) {
        if (c)
            c->scrollEnabled.set(on);
    };
    target.storeFontSize = [c] {
        if (c)
            c->storeFontSize();
    };
    return target;
}

// The pointers on a bubble list's viewport: a second finger down holds the list still, a pinch
// (touch or touchpad) scales the text size, and lifting the pointers lets the list scroll again
// and stores the size. Lives as long as the viewport.
class BubblePinchArea : public QObject {
public:
    BubblePinchArea(QWidget *viewport, double base, PinchTarget target);
    ~BubblePinchArea() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pinchTo(double gestureScale);
    void pointersLifted();

    QWidget *m_viewport;
    PinchFontScale m_scale;
    PinchTarget m_target;
    double m_nativeScale = 1;
    bool m_pinching = false;
};
