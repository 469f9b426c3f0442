/*
 * Builds the column once in the constructor and paints the white ground in paintEvent.
 */
#include "ui/mainpage/tab_page_shell.h"

#include "ui/custom/home_appbar.h"

#include <QPainter>
#include <QVBoxLayout>

TabPageShell::TabPageShell(const QString &objectName, const QString &title, QWidget *parent)
    : QWidget(parent) {
    setObjectName(objectName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HomeAppbar(title, 0, {}, this));
    // Takes up the free height, which holds the bar at the top.
    column->addStretch(1);
}

void TabPageShell::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
