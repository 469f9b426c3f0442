#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class CInkWell;
class QLabel;
class QPainter;

// Paints a row of a grouped card: white, the sides getBorder gives for viewType, and for "top" and
// "middle" rows the inset divider along dividerY (the row's bottom when absent).
void paintCardRow(QPainter &painter, const QRect &rect, const QString &viewType,
                  std::optional<int> dividerY = {});

// A choice row of a card: check mark, label, the card's border for its place (getBorder) and a
// divider under "top" and "middle" rows. The row is a tap area dropping taps within 300 ms.
class CheckRow : public QWidget {
    Q_OBJECT
public:
    CheckRow(const QString &label, const QString &viewType, bool checked, std::function<void()> onTap,
             QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    QString viewType() const { return m_viewType; }
    CInkWell *tapArea() const { return m_tap; }
    // The asset of the check mark for a state.
    static QString checkImage(bool checked);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_viewType;
    bool m_checked;
    QLabel *m_mark;
    CInkWell *m_tap;
};
