#pragma once

class QPainter;
class QRect;

// The mark of a tap area or icon button that has the keyboard focus: a dark rounded outline just
// inside rect, seen on white and on the accent colour alike.
void paintFocusRing(QPainter &painter, const QRect &rect);
