/*
 * Stacks a title bar, made by a process-wide factory, above a screen with no margins or gaps. The
 * factory is read as each frame is constructed, so setTitleBar does not change frames that already
 * exist.
 */
#include "ui/common/stateful_window.h"

#include <QVBoxLayout>

namespace {

StatefulWindow::TitleBarFactory &titleBarFactory() {
    static StatefulWindow::TitleBarFactory make;
    return make;
}

} // namespace

void StatefulWindow::setTitleBar(TitleBarFactory make) {
    titleBarFactory() = std::move(make);
}

StatefulWindow::StatefulWindow(QWidget *screen, QWidget *parent) : QWidget(parent), m_screen(screen) {
    setObjectName(QStringLiteral("statefulWindow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (const TitleBarFactory &make = titleBarFactory()) {
        m_title = make(this);
        column->addWidget(m_title);
    }
    if (m_screen)
        column->addWidget(m_screen, 1);
}

StatefulWindow *StatefulWindow::wrap(QWidget *page, QWidget *screen) {
    auto *frame = new StatefulWindow(screen, page);
    // page must have no layout yet, since Qt does not replace one that is already set.
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
    return frame;
}
