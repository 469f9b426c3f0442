/*
 * Builds the shared visual pieces of the group screens and the rules that go with them. The
 * marking functions write a viewType into each row, and cardRow later takes such a marker to
 * choose the border and divider, so a list is marked before its rows are drawn.
 */
#include "ui/address/group/group_parts.h"

#include "core/widgets/design_units.h"
#include "network/data/list_position.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/card_box.h"
#include "ui/custom/check_row.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/popup_sheet.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ViewType = marvik::data::ViewType;

namespace GroupParts {

QWidget *tick(bool checked, const QString &name) {
    return PopupSheets::image(CheckRow::checkImage(checked), 20, name);
}

QWidget *cardRow(const QString &viewType, QWidget *content, const QString &name) {
    auto *box = new CardBox(viewType);
    box->setObjectName(name);
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(1, 1, 1, 0);
    outer->setSpacing(0);
    outer->addWidget(content);
    // A row with any other marker gets no divider, so no line is drawn under the last row of a
    // card.
    if (viewType == ViewType::top || viewType == ViewType::middle) {
        auto *inset = new QHBoxLayout;
        inset->setContentsMargins(DesignUnits::w(10), 0, DesignUnits::w(10), 0);
        inset->addWidget(dividerLine(name + QStringLiteral("Divider")));
        outer->addLayout(inset);
    }
    return box;
}

QWidget *addRow(const QString &label, const QString &name, std::function<void()> onTap) {
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(DesignUnits::w(20), DesignUnits::h(14), DesignUnits::w(20), DesignUnits::h(14));
    row->setSpacing(DesignUnits::w(6));
    row->addWidget(rowText(label, 20, textColor, name + QStringLiteral("Text")));
    row->addWidget(PopupSheets::image(QStringLiteral("assets/images/search_add.png"), 20,
                                      name + QStringLiteral("Icon")));
    // Pushes text and image to the left while the rest of the width stays part of the tap area.
    row->addStretch(1);
    auto *well = new CInkWell(face, std::move(onTap), tapIntervalMs);
    well->setObjectName(name);
    return well;
}

// Both fields must match: "GENERAL" with "SCHOOL" gives false, as does "GENERAL" with no section.
bool isGroupModifyEnabled(const marvik::data::GroupData &group) {
    return group.groupType.value_or(QString()) == QLatin1String("GENERAL") &&
           group.groupSection.value_or(QString()) == QLatin1String("PERSONAL");
}

// A marker depends on the row's index and on the list's size, so adding or removing a row means
// marking the whole list again.
template <class Row> void markRows(QList<Row> &rows) {
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].viewType = marvik::data::markerInRun(i, rows.size());
}

void markAll(QList<marvik::data::GroupData> &groups) {
    markRows(groups);
}

void markAll(QList<marvik::data::AddressData> &cards) {
    markRows(cards);
}

} // namespace GroupParts
