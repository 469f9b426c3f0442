/*
 * Draws a list-filter dialog for a string filter, with its appearance given by a Look. The
 * constructor builds one row for each choice and ties its check image to the filter, so the ticks
 * change by way of the filter and not from the tap itself. A tap runs choose, which writes the
 * filter, calls the callback and closes the dialog. The popup keeps only a reference to the
 * filter, so the owner must be alive during construction and is checked before a later write.
 */
#include "ui/dialog/filter_popup.h"

#include "core/widgets/design_units.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/popup_sheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int tapIntervalMs = 300;
} // namespace

// In the order of Look's fields.
const FilterPopup::Look FilterPopup::card{260, 8, 20, 0, 20, 8, 17, Qt::AlignLeft, 10, 14, 12, 15, Qt::black};
// Both looks keep checks and labels 20 units from the sheet's sides. The card does it with edge,
// so its rows and their tap areas stop short of the sides; this one does it with inset, so the
// rows reach the sides and the space lies inside them.
const FilterPopup::Look FilterPopup::side{
    0, 0, 0, 20, 24, 10, 23, Qt::AlignHCenter, 14, 15, 17, 13, QColor(0xFF141414)};

FilterPopup::FilterPopup(const QString &name, const QString &title, const QList<Choice> &choices,
                         QObject *owner, Rx<QString> &filter, std::function<void()> onChosen,
                         const Look &look, QWidget *parent)
    : QWidget(parent), m_look(look), m_owner(owner), m_filter(filter), m_onChosen(std::move(onChosen)) {
    setObjectName(name + QStringLiteral("Popup"));
    // With width 0 the surrounding dialog decides the width; otherwise sizeHint asks for the
    // look's own.
    if (look.width == 0)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(DesignUnits::w(look.edge), DesignUnits::h(look.top), DesignUnits::w(look.edge),
                               DesignUnits::h(look.bottom));
    column->setSpacing(0);

    CustomTextStyle titleStyle;
    titleStyle.fontSize = look.titleSize;
    titleStyle.fontColor = look.textColor;
    titleStyle.align = look.titleAlign;
    auto *heading = new CustomText(title, titleStyle);
    heading->setObjectName(name + QStringLiteral("Title"));
    column->addWidget(heading);
    column->addSpacing(DesignUnits::h(look.titleGap));

    const int inset = DesignUnits::w(look.inset);
    for (qsizetype index = 0; index < choices.size(); ++index) {
        const Choice &choice = choices[index];
        if (index > 0) {
            auto *divider = new QHBoxLayout;
            divider->setContentsMargins(inset, 0, inset, 0);
            divider->addWidget(dividerLine(name + QStringLiteral("Divider")));
            column->addLayout(divider);
        }
        auto *face = new QWidget;
        auto *line = new QHBoxLayout(face);
        line->setContentsMargins(inset, DesignUnits::h(look.rowPadding), inset,
                                 DesignUnits::h(look.rowPadding));
        line->setSpacing(DesignUnits::w(look.checkGap));
        // The cast holds because PopupSheets::image builds a CustomIconButton; it has to change if
        // that function returns another type.
        auto *check = static_cast<CustomIconButton *>(PopupSheets::image(
            CheckRow::checkImage(filter() == choice.value), 20, name + QStringLiteral("Check")));
        line->addWidget(check);
        line->addWidget(rowText(choice.label, look.labelSize, look.textColor, name + QStringLiteral("Label")),
                        1);
        // The ticks follow the filter while the dialog shows.
        filter.listen(check, [check, value = choice.value](const QString &chosen) {
            check->setImage(CheckRow::checkImage(chosen == value));
        });
        auto *row = new CInkWell(
            face, [this, value = choice.value] { choose(value); }, tapIntervalMs);
        row->setObjectName(name + QStringLiteral("Row%1").arg(index));
        column->addWidget(row);
    }
}

// A width above 0 replaces the layout's: 260 becomes w(260), while 0 keeps the laid-out width. The
// height comes from the layout in both cases.
QSize FilterPopup::sizeHint() const {
    const QSize laidOut = layout()->sizeHint();
    return {m_look.width > 0 ? DesignUnits::w(m_look.width) : laidOut.width(), laidOut.height()};
}

// One path serves both looks, as a radius of 0 gives a plain rectangle.
void FilterPopup::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double radius = DesignUnits::r(m_look.radius);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, Qt::white);
}

// m_filter is a reference to something owner holds, so m_owner has to be tested before the filter
// is touched. Choosing the current value takes the same steps, so the callback and the close do
// not depend on a change.
void FilterPopup::choose(const QString &value) {
    if (!m_owner)
        return;
    m_filter.set(value);
    if (m_onChosen)
        m_onChosen();
    PopupSheets::closeOwn(this);
}
