#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class FloatingCircleButton;
class QVariantAnimation;

// A round button that unfolds its sub-buttons above it. Closed, every sub-button lies, fully
// transparent and out of reach, behind the main button; a tap runs the 200 ms unfolding (a tap
// during a run reverses it from where it is). On every frame sub-button i of n (from the top) is
// drawn with the opacity animateIcon() and moved by translateButton() × (n − i) logical pixels.
class AnimatedFloatingActionButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int durationMs = 200;
    // The shift unit closed (a regular button's height) and open.
    static constexpr double closedShift = 56;
    static constexpr double openShift = -5;

    // The widget takes the sub-buttons, top to bottom.
    AnimatedFloatingActionButton(const QList<QWidget *> &fabButtons, const QString &iconPath,
                                 const QString &tooltip, QWidget *parent = nullptr);

    bool isOpened() const { return m_isOpened; }
    // The unfolding (0 closed, 1 open); tests drive its time.
    QVariantAnimation *animation() const { return m_animationController; }
    double progress() const;
    // The derived values at the animation's progress t: opacity 0 → 1 over the whole run; the shift
    // unit 56 → −5 over its first 75 % with an ease-out curve; the colour, the same at both ends.
    static double animateIcon(double t);
    static double translateButton(double t);
    static QColor buttonColor(double t);

    FloatingCircleButton *mainButton() const { return m_main; }
    const QList<QWidget *> &subButtons() const { return m_buttons; }

    // Folds or unfolds (the main button's tap).
    void animateFABs();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    // Room above the topmost sub-button when it is pulled up.
    int topRoom() const;

    QList<QWidget *> m_buttons;
    FloatingCircleButton *m_main;
    QVariantAnimation *m_animationController;
    bool m_isOpened = false;
};
