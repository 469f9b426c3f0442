#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// The white sheet of the address book's popups: rounded and as wide as the common popup, or, for
// the dialogs kept 20 units from the window's sides (showSidePopup), square and as wide as that.
class PopupSheet : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Rounded, Side };
    explicit PopupSheet(Shape shape = Shape::Rounded, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Shape m_shape;
};

// The pieces the choosers share (numbers, groups).
namespace PopupSheets {

// Closes the dialog that shows content (a popup closing itself).
void closeOwn(const QWidget *content);
// An image of size × size units ("" leaves the space empty).
QWidget *image(const QString &path, double size, const QString &name);
// A chooser sheet: the title (23 units), a scrolling column of rows at most maxRowsHeight units
// high (rowsColumn receives it) and a full-width "완료" bar (55 units, white on the accent colour)
// whose tap hands onDone the sheet.
PopupSheet *chooser(const QString &title, double maxRowsHeight, QVBoxLayout *&rowsColumn,
                    std::function<void(QWidget *sheet)> onDone,
                    PopupSheet::Shape shape = PopupSheet::Shape::Rounded);
// Replaces the rows of a chooser's column by count rows made by row(index).
void refillRows(QVBoxLayout *rows, qsizetype count, const std::function<QWidget *(qsizetype index)> &row);
// A chooser row: the check image (20 units) and the text (13 units), a divider under it; a tap
// (300 ms) runs onTap.
QWidget *checkRow(bool checked, const QString &text, const QString &name, std::function<void()> onTap);

} // namespace PopupSheets
