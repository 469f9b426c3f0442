#pragma once

#include <QWidget>

#include <functional>

class CInkWell;
class CustomText;

// The full-width button across the bottom of a screen: 55 units high, the accent colour, white
// text (labelSize unless given); a tap area dropping taps within 300 ms.
class BottomButton : public QWidget {
    Q_OBJECT
public:
    BottomButton(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);
    BottomButton(const QString &label, double fontSize, std::function<void()> onTap,
                 QWidget *parent = nullptr);

    QString label() const;
    void setLabel(const QString &label);
    CInkWell *tapArea() const { return m_tap; }

    static constexpr double height = 55;
    static constexpr double labelSize = 15;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CustomText *m_label;
    CInkWell *m_tap;
};
