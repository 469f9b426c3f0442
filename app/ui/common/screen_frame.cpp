#include "ui/common/screen_frame.h"

#include "ui/common/stateful_window.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/close_actions.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

ScreenFrame::ScreenFrame(QWidget *page, const QColor &background, const MarvikAppbarOptions &header,
                         std::function<void()> onBack) {
    // A palette, not a style sheet: a sheet would give the lists inside the window's dark colour.
    withBackground(this, background);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (!onBack)
        onBack = [self = QPointer<QWidget>(page)] { closePageIfTop(self); };
    m_header = new MarvikAppbar(std::move(onBack), 0, header);
    m_column->addWidget(m_header);
    StatefulWindow::wrap(page, this);
}

QScrollArea *ScreenFrame::addScrollingBody(QWidget *body, const QString &objectName) {
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not a Tab stop of its own, which nothing would mark: Tab goes from field to field, and the
    // body scrolls to the one that takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(body);
    m_column->addWidget(scroll, 1);
    return scroll;
}

BottomButton *ScreenFrame::addBottomButton(const QString &objectName, const QString &label,
                                           std::function<void()> onTap) {
    return addBottomButton(objectName, label, BottomButton::labelSize, std::move(onTap));
}

BottomButton *ScreenFrame::addBottomButton(const QString &objectName, const QString &label, double fontSize,
                                           std::function<void()> onTap) {
    auto *button = new BottomButton(label, fontSize, std::move(onTap));
    if (!objectName.isEmpty())
        button->setObjectName(objectName);
    m_column->addWidget(button);
    return button;
}
