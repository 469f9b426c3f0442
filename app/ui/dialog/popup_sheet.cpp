/*
 * Supplies a white dialog sheet and the parts for choosers built on it. chooser makes the sheet
 * with a title, a scrolling row area and a done button, and hands the row column back to its
 * caller. refillRows then replaces the rows in that column and depends on the stretch that chooser
 * puts at its end, while checkRow builds a row that fits there. closeOwn closes the dialog that
 * shows a given widget.
 */
#include "ui/dialog/popup_sheet.h"

#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/row_parts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int sheetTapIntervalMs = 300;
const QColor textColor(0xFF141414);
const QColor sheetDividerColor(0xFFEEEEEE);

} // namespace

PopupSheet::PopupSheet(Shape shape, QWidget *parent) : QWidget(parent), m_shape(shape) {
    // Only the side shape may expand; the early return keeps it clear of the fixed width below,
    // which would override the policy.
    if (shape == Shape::Side) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return;
    }
    // As wide as the common popup; left to its content the sheet shrinks to its narrowest row.
    DesignUnits::follow(this, [this] { setFixedWidth(DesignUnits::w(244)); });
}

// A side sheet is square and fills its whole rect, while the other shape leaves its corners
// unpainted.
void PopupSheet::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (m_shape == Shape::Side) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double radius = DesignUnits::r(8);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, Qt::white);
}

namespace PopupSheets {

// Nothing happens when no navigator shows content.
void closeOwn(const QWidget *content) {
    if (Navigator *navigator = Navigator::showing(content))
        navigator->dialogOf(content).close();
}

// Both sides use the horizontal unit w, so the picture stays square even where w and h scale
// differently. It ignores the mouse, so a tap on it goes to the row it sits in.
QWidget *image(const QString &path, double size, const QString &name) {
    CustomIconButton::Options options;
    options.iconSize = QSizeF(size, size);
    auto *picture = new CustomIconButton(path, {}, options);
    picture->setObjectName(name);
    picture->setProperty("imagePath", path);
    picture->setFixedSize(DesignUnits::w(size), DesignUnits::w(size));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    return picture;
}

// rowsColumn is an output: the pointer passed in is overwritten with the new column, which belongs
// to the rows widget inside the sheet. The sheet comes back without a parent, so the caller must
// show, place or delete it.
PopupSheet *chooser(const QString &title, double maxRowsHeight, QVBoxLayout *&rowsColumn,
                    std::function<void(QWidget *sheet)> onDone, PopupSheet::Shape shape) {
    auto *sheet = new PopupSheet(shape);
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, DesignUnits::h(24), 0, 0);
    column->setSpacing(DesignUnits::h(16));

    CustomTextStyle titleStyle;
    titleStyle.fontSize = 23;
    titleStyle.fontColor = textColor;
    titleStyle.align = Qt::AlignHCenter;
    auto *heading = new CustomText(title, titleStyle);
    heading->setObjectName(QStringLiteral("chooserTitle"));
    column->addWidget(heading);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("chooserRows"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is fixed and not just a limit: a few rows leave white space below them, and many
    // rows scroll.
    scroll->setFixedHeight(DesignUnits::h(maxRowsHeight));
    auto *rows = withBackground(new QWidget, Qt::white);
    rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(DesignUnits::w(20), 0, DesignUnits::w(20), 0);
    rowsColumn->setSpacing(0);
    // The stretch holds a short list at the top. It must stay the last item, because refillRows
    // keeps exactly that one.
    rowsColumn->addStretch(1);
    scroll->setWidget(rows);
    withBackground(scroll->viewport(), Qt::white);
    column->addWidget(scroll);

    // The QPointer turns null if the sheet is destroyed, and onDone is then skipped. The closure
    // closes nothing itself, so a dialog that should close on done needs onDone to do it.
    const QPointer<QWidget> self(sheet);
    auto *done = new BottomButton(QStringLiteral("완료"), [self, onDone] {
        if (self && onDone)
            onDone(self);
    });
    done->tapArea()->setObjectName(QStringLiteral("chooserDone"));
    column->addWidget(done);
    return sheet;
}

// With 3 old rows and 2 new ones, the column goes from 4 items down to the stretch alone and then
// up to 3, the stretch still last. Old row widgets are deleted at once, so pointers to them are
// dead afterwards.
void refillRows(QVBoxLayout *rows, qsizetype count, const std::function<QWidget *(qsizetype index)> &row) {
    // The last item is the stretch under the rows.
    while (rows->count() > 1) {
        // takeAt gives up the layout item but leaves its widget alive under the parent, so both
        // need deleting.
        QLayoutItem *item = rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    // Inserting at i puts each new row after the earlier ones and ahead of the stretch.
    for (qsizetype i = 0; i < count; ++i)
        rows->insertWidget(int(i), row(i));
}

// The tick shows checked as it was at the call, and nothing here updates it, so a change needs a
// newly built row. The divider is part of face, so it lies inside the ink well too.
QWidget *checkRow(bool checked, const QString &text, const QString &name, std::function<void()> onTap) {
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, DesignUnits::h(12), 0, DesignUnits::h(12));
    row->setSpacing(DesignUnits::w(10));
    row->addWidget(image(CheckRow::checkImage(checked), 20, name + QStringLiteral("Check")));
    CustomTextStyle style;
    style.fontSize = 13;
    style.fontColor = textColor;
    auto *label = new CustomText(text, style);
    label->setObjectName(name + QStringLiteral("Text"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
    column->addLayout(row);
    auto *line = withBackground(new QWidget, sheetDividerColor);
    line->setFixedHeight(1);
    column->addWidget(line);
    auto *well = new CInkWell(face, std::move(onTap), sheetTapIntervalMs);
    well->setObjectName(name);
    // The state is also kept as a property, so it can be read without looking at the image.
    well->setProperty("checked", checked);
    return well;
}

} // namespace PopupSheets
