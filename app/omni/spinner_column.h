#pragma once

#include "omni/item_scroll_physics.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractAnimation;
class QVariantAnimation;

// One wheel of the time spinner: rows of 60 under a view of three, dragged with the mouse,
// turned with the wheel and brought to rest on a whole row by its ItemScrollPhysics. Offset 0
// puts row 0 at the top, so the middle row is round(offset / 60) + 1.
class SpinnerColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int visibleRows = 3;
    // A mouse press turns into a drag past this many pixels.
    static constexpr int dragSlop = 2;
    // Angle delta of one wheel notch; touchpad deltas add up to it.
    static constexpr int wheelNotch = 120;

    SpinnerColumn(int rowCount, std::function<QString(int)> rowText, const ItemScrollPhysics &physics,
                  int width, QWidget *parent = nullptr);
    ~SpinnerColumn() override;

    int rowCount() const { return m_rowCount; }
    double offset() const { return m_offset; }
    double maxOffset() const;
    int middleRow() const;
    QString rowText(int row) const { return m_rowText(row); }
    const ItemScrollPhysics &physics() const { return m_physics; }

    // Moves without animation and without ending a scroll (no rest follows).
    void jumpTo(double offset);
    bool isDragging() const { return m_dragging; }
    bool isSettling() const;
    // A transparent cover that takes every press and wheel turn meant for the column.
    void setCovered(bool covered);
    bool isCovered() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void offsetChanged(double offset);
    // The user's scrolling, snap included, has ended with a row in the middle.
    void cameToRest();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setOffset(double offset);
    void release(double velocity);
    void stopSettling();
    double releaseVelocity(qint64 releaseMs) const;
    void highlightMiddle();

    int m_rowCount;
    std::function<QString(int)> m_rowText;
    ItemScrollPhysics m_physics;
    double m_offset = 0;

    bool m_pressed = false;
    bool m_dragging = false;
    bool m_held = false; // a press stopped a running settle
    double m_pressY = 0;
    double m_pressOffset = 0;
    QList<QPair<qint64, double>> m_samples; // timestamp (ms), pointer y
    int m_wheelDelta = 0;

    QPointer<QAbstractAnimation> m_settle;
    QWidget *m_cover;
    // The middle row's style change: m_styleProgress runs 0 -> 1 from m_previousMiddle to m_middle.
    int m_middle = -1;
    int m_previousMiddle = -1;
    double m_styleProgress = 1.0;
    QVariantAnimation *m_styleAnimation;
};
