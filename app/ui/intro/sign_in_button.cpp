/*
 * Paints a wide button face, filled or outlined, with white text in the middle, and converts its
 * height from design units for both the fixed height and the size hint.
 */
#include "ui/intro/sign_in_button.h"

#include "core/widgets/design_units.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr double fontUnits = 16;
}

SignInButton::SignInButton(const QString &text, Look look, double heightUnits, QWidget *parent)
    : QWidget(parent), m_text(text), m_look(look), m_heightUnits(heightUnits) {
    // Without this the face, lying on top, would be the target of the mouse events meant for the
    // widget around it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    DesignUnits::follow(this, [this] { setFixedHeight(DesignUnits::h(m_heightUnits)); });
}

QSize SignInButton::sizeHint() const {
    return {DesignUnits::w(DesignUnits::designWidth), DesignUnits::h(m_heightUnits)};
}

void SignInButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_look == Look::Filled) {
        painter.fillRect(rect(), accent);
    } else {
        // Keeps the outline at least one pixel wide on small scales.
        const int line = std::max(1, DesignUnits::w(1));
        painter.setPen(QPen(Qt::white, line));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the rectangle moves in by half the line: at 2 pixels
        // the inset is 1, and the outline fills pixels 0 to 2 instead of being half cut off.
        painter.drawRect(QRectF(rect()).adjusted(line / 2.0, line / 2.0, -line / 2.0, -line / 2.0));
    }
    painter.setPen(Qt::white);
    painter.setFont(DesignUnits::font(QStringLiteral("Medium"), fontUnits));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}
