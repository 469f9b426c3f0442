#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <functional>

class CustomText;

// A circular floating button of the regular size (56 logical pixels, not scaled with the design
// canvas) with a white icon; its tooltip names it.
class FloatingCircleButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int diameter = 56;

    FloatingCircleButton(const QString &iconPath, const QString &tooltip, const QColor &color,
                         QWidget *parent = nullptr);

    QString iconPath() const { return m_icon; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QSize sizeHint() const override { return {diameter, diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Only the disc takes taps, not the corners of its box.
    bool hitButton(const QPoint &pos) const override;

private:
    QString m_icon;
    QColor m_color;
};

// One sub-button of the floating menu: the label (which does not react to taps), a 5-unit gap and
// the circular button that runs onPressed.
class CustomFloatingActionButton : public QWidget {
    Q_OBJECT
public:
    CustomFloatingActionButton(const QString &iconPath, std::function<void()> onPressed, const QString &label,
                               QWidget *parent = nullptr);

    FloatingCircleButton *button() const { return m_button; }
    CustomText *label() const { return m_label; }

private:
    FloatingCircleButton *m_button;
    CustomText *m_label;
};
