#include "ui/mainpage/home.h"

#include "util/vc_color.h"

#include <QPainter>

Home::Home(QWidget *parent) : Page(parent) {
    setObjectName(QStringLiteral("home"));
}

void Home::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), VCColor::darkModeBg());
}
