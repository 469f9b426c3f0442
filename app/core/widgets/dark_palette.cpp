#include "core/widgets/dark_palette.h"

QPalette darkPalette() {
    const QColor background(0xFF181818);
    const QColor text(0xFFF5F5FA);
    const QColor accent(0xFF1DC9A0);
    QPalette p;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0xFF202020));
    p.setColor(QPalette::AlternateBase, QColor(0xFF242424));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0xFF2A2A2A));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, background);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor::fromRgba(0x80808080));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0xFF808080));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xFF808080));
    return p;
}
