#include "core/widgets/dialog_overlay.h"

#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

DialogOverlay::DialogOverlay(Navigator *navigator, quint64 id, QWidget *content, const DialogOptions &options)
    : QWidget(navigator), m_navigator(navigator), m_id(id), m_content(content), m_options(options),
      m_focusReturn(navigator) {
    setObjectName(QStringLiteral("dialogBarrier"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Focus for Escape, but a click on the content leaves the focus in the dialog's field.
    setFocusPolicy(Qt::TabFocus);
    content->setParent(this);
    content->installEventFilter(this);
    content->show();
    if (options.transitionMs > 0) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.0);
        setGraphicsEffect(effect);
        m_progress = 0.0;
        auto *animation = new QVariantAnimation(this);
        animation->setDuration(options.transitionMs);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, effect](const QVariant &v) {
            m_progress = v.toDouble();
            effect->setOpacity(m_progress);
        });
        connect(animation, &QVariantAnimation::finished, this, [this] {
            m_progress = 1.0;
            setGraphicsEffect(nullptr); // full speed painting once shown
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void DialogOverlay::layoutContent() {
    setGeometry(m_navigator->rect());
    // The inset of a modal dialog: its side inset left and right, 24 units above and below.
    const int side = DesignUnits::w(m_options.sideInset);
    const QRect area = rect().adjusted(side, DesignUnits::h(24), -side, -DesignUnits::h(24));
    const QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSize());
    int width = m_content->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag
                    ? area.width()
                    : std::min(hint.width(), area.width());
    width = std::max(width, 0);
    int height = m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : hint.height();
    if (m_content->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag)
        height = area.height();
    // A dialog taller than the window overflows downwards rather than being squeezed,
    // unless it scrolls its own content.
    if (m_options.fitHeight)
        height = std::min(height, area.height());
    height = std::max(height, 0);
    const int top = std::max(area.top(), area.center().y() - height / 2);
    m_content->setGeometry(area.left() + (area.width() - width) / 2, top, width, height);
}

void DialogOverlay::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), m_options.barrierColor);
}

void DialogOverlay::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (m_content->geometry().contains(event->position().toPoint()))
        return;
    if (m_options.barrierDismissible)
        m_navigator->backRequest(m_id);
    else
        QApplication::beep();
}

bool DialogOverlay::event(QEvent *event) {
    // The content's updateGeometry() lands here, its parent: its size hint has changed.
    if (event->type() == QEvent::LayoutRequest)
        layoutContent();
    return QWidget::event(event);
}

bool DialogOverlay::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        layoutContent();
    return QWidget::eventFilter(watched, event);
}

bool DialogOverlay::focusNextPrevChild(bool next) {
    QList<QWidget *> chain;
    for (QWidget *w : m_content->findChildren<QWidget *>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this))
            chain << w;
    if (chain.isEmpty())
        return true;
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    const qsizetype count = chain.size();
    const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : count - 1)) % count;
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
