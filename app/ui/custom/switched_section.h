#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;

// The part of a screen that its master switch governs: drawn at 0.4 opacity while the switch is
// off, its text fields disabled. Rows inside test isActive() in their tap handlers, so their taps
// (and previews) do nothing while it is off.
class SwitchedSection : public QWidget {
    Q_OBJECT
public:
    explicit SwitchedSection(QWidget *parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    double opacity() const;

    static constexpr double dimmedOpacity = 0.4;

private:
    bool m_active = true;
    QGraphicsOpacityEffect *m_effect;
};
