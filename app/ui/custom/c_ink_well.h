#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

// A tap area without any visual feedback that drops repeated taps: a tap runs only when more than
// the interval has passed since the previous tap, dropped taps included. Tap-down and long-press
// pass through unfiltered.
class CInkWell : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    CInkWell(QWidget *child, Callback onTap, int intervalMs = 300, QWidget *parent = nullptr);
    ~CInkWell() override;

    void setOnTapDown(Callback callback) { m_onTapDown = std::move(callback); }
    void setOnLongPress(Callback callback) { m_onLongPress = std::move(callback); }
    void setOnTap(Callback callback) { m_onTap = std::move(callback); }
    void setInterval(int intervalMs) { m_intervalMs = intervalMs; }
    int interval() const { return m_intervalMs; }
    QWidget *child() const { return m_child; }

    // One tap at the current time of the clock (what a click does).
    void tap();

    // Puts the tap area in the Tab chain: the keyboard gives it the focus (a click does not), a
    // ring marks it while it has the focus, and Enter or Space taps it.
    void setKeyboardReachable();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeRing();

    QPointer<QWidget> m_ring; // only when keyboard-reachable
    QPointer<QWidget> m_child;
    Callback m_onTap;
    Callback m_onTapDown;
    Callback m_onLongPress;
    int m_intervalMs;
    std::optional<qint64> m_previousTapMs; // none before the first tap
    QTimer m_longPress;
    bool m_pressed = false;
    bool m_longPressed = false;
};
