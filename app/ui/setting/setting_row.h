#pragma once

#include <QWidget>

#include <functional>

class CInkWell;
class CustomText;
class QHBoxLayout;
class QLabel;

// One 55-unit row of a settings card: its text at the left, an optional value at the right, then
// the arrow of a row that opens something (or a space of its size). A tap runs onTap unless it
// follows the previous one within 300 ms. A divider closes every row but a card's last.
class SettingRow : public QWidget {
    Q_OBJECT
public:
    SettingRow(const QString &objectName, const QString &title, std::function<void()> onTap,
               QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    // The value widget at the right (owned by the row); nullptr removes it.
    void setValue(QWidget *value);
    QWidget *value() const { return m_value; }
    // A row without a tap has no arrow and ignores clicks.
    void setOnTap(std::function<void()> onTap);
    bool isTappable() const { return bool(m_onTap); }
    void setDivider(bool divider);
    CInkWell *tapArea() const { return m_tap; }

    static constexpr double rowHeight = 55;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CustomText *m_title;
    QWidget *m_value = nullptr;
    QHBoxLayout *m_valueBox;
    QLabel *m_arrow;
    CInkWell *m_tap;
    std::function<void()> m_onTap;
    bool m_divider = true;
};
