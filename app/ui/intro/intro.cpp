#include "ui/intro/intro.h"

#include "util/vc_color.h"

#include <QPainter>

Intro::Intro(QWidget *parent) : Page(parent) {
    setObjectName(QStringLiteral("intro"));
}

void Intro::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), VCColor::darkModeBg());
}
