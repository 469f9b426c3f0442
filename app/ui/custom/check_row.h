#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class CInkWell;
class QHBoxLayout;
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
    // A row whose label is a widget of its own (several texts); the row takes it.
    CheckRow(QWidget *label, const QString &viewType, bool checked, std::function<void()> onTap,
             QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    QString viewType() const { return m_viewType; }
    CInkWell *tapArea() const { return m_tap; }
    // A row of a list with a single entry shows no mark.
    void setMarkShown(bool shown);
    bool isMarkShown() const;
    // A widget at the row's right end (a preview button), with taps of its own.
    void addTrailing(QWidget *widget);
    // The asset of the check mark for a state.
    static QString checkImage(bool checked);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_viewType;
    bool m_checked;
    QLabel *m_mark;
    QHBoxLayout *m_row;
    CInkWell *m_tap;
};
