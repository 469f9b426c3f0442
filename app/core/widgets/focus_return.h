#pragma once

#include <QPointer>
#include <QWidget>

// The keyboard focus a layer over the screen (a dialog, a menu) takes away when it opens and gives
// back when it goes, so the field the teacher was typing in takes Enter again without a click.
class FocusReturn {
public:
    FocusReturn() = default;
    // Remembers the focus of area's window when it lies inside area.
    explicit FocusReturn(const QWidget *area);

    QWidget *widget() const { return m_widget; }
    // The remembered widget is area or lies inside it.
    bool liesIn(const QWidget *area) const;
    // Gives the focus back when the remembered widget still shows, enabled, inside area.
    bool restore(const QWidget *area) const;

private:
    QPointer<QWidget> m_widget;
};
