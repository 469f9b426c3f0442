#pragma once

#include <QWidget>

// The on/off switch of the settings screens: a rounded track with a knob, green while on.
// A click sets it to the other state and reports the new one.
class CustomSwitch : public QWidget {
    Q_OBJECT
public:
    explicit CustomSwitch(bool on = false, QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    // Shows a value without reporting it.
    void setOn(bool on);

    QSize sizeHint() const override;

Q_SIGNALS:
    void toggled(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_on;
};
