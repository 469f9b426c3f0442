/*
 * Unfolds a column of sub-buttons from a round main button and folds it back. A click runs
 * animateFABs, which only sets the direction and starts the animation if needed; each new value
 * then calls relayout. That method derives places, opacity, visibility and mask from the one
 * progress value, so a resize in mid-animation needs no extra handling.
 */
#include "ui/custom/custom_animated_floating_action_button.h"

#include "ui/custom/custom_floating_action_button.h"
#include "util/widgets/vc_color.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QRegion>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr int rowHeight = FloatingCircleButton::diameter;

// Built once and kept, because translateButton needs it on each frame. The curve starts fast and
// slows towards its end.
const QEasingCurve &easeOut() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}

} // namespace

AnimatedFloatingActionButton::AnimatedFloatingActionButton(const QList<QWidget *> &fabButtons,
                                                           const QString &iconPath, const QString &tooltip,
                                                           QWidget *parent)
    : QWidget(parent), m_buttons(fabButtons),
      m_main(new FloatingCircleButton(iconPath, tooltip, buttonColor(0), this)),
      m_animationController(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("animatedFloatingActionButton"));
    for (QWidget *button : m_buttons) {
        // Becoming children hands the buttons over to this widget, which deletes them along with
        // itself.
        button->setParent(this);
        // relayout casts each button's effect to this type without a check, so the effect must not
        // be replaced later.
        button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
    }
    m_main->setObjectName(QStringLiteral("floatingMainButton"));
    // Keeps the main button on top where sub-buttons overlap it.
    m_main->raise();
    connect(m_main, &QAbstractButton::clicked, this, &AnimatedFloatingActionButton::animateFABs);

    m_animationController->setStartValue(0.0);
    m_animationController->setEndValue(1.0);
    m_animationController->setDuration(durationMs);
    connect(m_animationController, &QVariantAnimation::valueChanged, this,
            &AnimatedFloatingActionButton::relayout);
    // Puts the buttons into the folded state before any animation has run.
    relayout();
}

double AnimatedFloatingActionButton::progress() const {
    return m_animationController->currentValue().toDouble();
}

double AnimatedFloatingActionButton::animateIcon(double t) {
    return std::clamp(t, 0.0, 1.0);
}

// The movement uses only the first three quarters: t = 0.375 is half the run, and from 0.75 on the
// shift stays at openShift while the opacity still rises. When closing, the buttons therefore fade
// a little before they move.
double AnimatedFloatingActionButton::translateButton(double t) {
    const double run = std::clamp(t / 0.75, 0.0, 1.0);
    return closedShift + (openShift - closedShift) * easeOut().valueForProgress(run);
}

QColor AnimatedFloatingActionButton::buttonColor(double) {
    return VCColor::primary();
}

void AnimatedFloatingActionButton::animateFABs() {
    // A new direction turns a running animation round from where it stands, so a click halfway
    // does not make the buttons jump, and the Running case has nothing left to do.
    m_animationController->setDirection(m_isOpened ? QAbstractAnimation::Backward
                                                   : QAbstractAnimation::Forward);
    switch (m_animationController->state()) {
    case QAbstractAnimation::Stopped:
        m_animationController->start();
        break;
    case QAbstractAnimation::Paused:
        m_animationController->resume();
        break;
    case QAbstractAnimation::Running:
        break;
    }
    m_isOpened = !m_isOpened;
}

// The top button travels farthest, openShift for each of its n places, so this is the room it
// needs above the plain rows. openShift counts upwards as negative; at -10, three buttons would
// need 30.
int AnimatedFloatingActionButton::topRoom() const {
    return int(std::ceil(-openShift * double(m_buttons.size())));
}

QSize AnimatedFloatingActionButton::sizeHint() const {
    int width = rowHeight;
    for (const QWidget *button : m_buttons)
        width = std::max(width, button->sizeHint().width());
    return {width, topRoom() + rowHeight * int(m_buttons.size() + 1)};
}

void AnimatedFloatingActionButton::resizeEvent(QResizeEvent *) {
    relayout();
}

void AnimatedFloatingActionButton::relayout() {
    const double t = progress();
    const double shift = translateButton(t);
    const int n = int(m_buttons.size());
    const int bottom = height() - rowHeight;
    m_main->setGeometry(width() - rowHeight, bottom, rowHeight, rowHeight);
    m_main->setColor(buttonColor(t));
    // The main button is in the region from the start, so it can be clicked when folded;
    // sub-buttons join only once t is above 0.
    QRegion reach(m_main->geometry());
    for (int i = 0; i < n; ++i) {
        QWidget *button = m_buttons[i];
        const int rowWidth = std::min(width(), button->sizeHint().width());
        // Rows count upwards from the main button: with n = 3, button 0 lies three rows above it
        // and button 2 one row. The shift is multiplied by the same count, so the gaps stay even.
        const int natural = bottom - rowHeight * (n - i);
        const int y = natural + int(std::lround(shift * (n - i)));
        button->setGeometry(width() - rowWidth, y, rowWidth, rowHeight);
        static_cast<QGraphicsOpacityEffect *>(button->graphicsEffect())->setOpacity(animateIcon(t));
        // Folded away, the sub-buttons are out of reach.
        button->setVisible(t > 0);
        if (t > 0)
            reach += button->geometry();
    }
    // Taps outside the buttons reach the list below.
    setMask(reach);
}
