#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class CInkWell;
class CustomText;

// The full-width button across the bottom of a screen: 55 units high, the accent colour, white
// 15-unit text; a tap area dropping taps within 300 ms.
class BottomButton : public QWidget {
    Q_OBJECT
public:
    BottomButton(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);

    QString label() const;
    void setLabel(const QString &label);
    CInkWell *tapArea() const { return m_tap; }
    // The fill instead of the accent colour (a dialog's button).
    void setFillColor(const QColor &color);

    static constexpr double height = 55;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CustomText *m_label;
    CInkWell *m_tap;
    std::optional<QColor> m_fill;
};
