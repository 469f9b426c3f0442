/*
 * Builds a contact row as a box with a tappable content area and, for some positions, a divider
 * under it. The row is a snapshot of its card: colours, tick image and properties are set once. A
 * tap changes nothing here; it queues a toggle of the row's index in the controller found at build
 * time, and the new tick shows when the row is built again.
 */
#include "ui/address/item_address_check.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/address/address_delete_controller.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/card_box.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/popup_sheet.h"
#include "ui/listitem/address/item_address_check_list.h"
#include "util/widgets/util.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using marvik::data::AddressData;
namespace ViewType = marvik::data::ViewType;

namespace {
constexpr int tapIntervalMs = 300;
const QColor enabledColor(0xFF141414);
const QColor disabledColor(0xFF888888);
const QColor dividerColor(0xFFEEEEEE);

// The label lets mouse events through, so a tap on the words still reaches the ink well around the
// content.
CustomText *text(const QString &value, const QString &family, const QColor &color, const QString &name) {
    CustomTextStyle style;
    style.fontSize = 13;
    style.fontFamily = family;
    style.fontColor = color;
    auto *label = new CustomText(value, style);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

QWidget *itemAddressCheck(const AddressData &card, qsizetype index) {
    // Found once per row. The QPointer turns null if the controller is destroyed while the row
    // still exists, and the tap tests it.
    const QPointer<AddressDeleteController> controller = Get::existing<AddressDeleteController>();
    auto *box = new CardBox(card.viewType);
    box->setObjectName(QStringLiteral("itemAddressCheck"));
    box->setProperty("checked", card.isChecked);
    box->setProperty("disabled", card.isDisabled);
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(1, 1, 1, 0);
    outer->setSpacing(0);

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(DesignUnits::w(15), DesignUnits::h(12), DesignUnits::w(15), DesignUnits::h(12));
    row->setSpacing(DesignUnits::w(12));
    row->addWidget(PopupSheets::image(CheckRow::checkImage(card.isChecked), 20,
                                      QStringLiteral("itemAddressCheckImage")));
    auto *column = new QVBoxLayout;
    column->setSpacing(DesignUnits::h(3));
    const QColor color = card.isDisabled ? disabledColor : enabledColor;
    column->addWidget(text(card.contactName.value_or(QString()), QStringLiteral("Medium"), color,
                           QStringLiteral("itemAddressCheckName")));
    // Group name and number share one label, and no separator is added here, so any gap between
    // them has to come from getGroupName.
    column->addWidget(text(ItemAddressCheckList::getGroupName(card) +
                               Util::phonePretty(ItemAddressCheckList::getNumber(card)),
                           QStringLiteral("Light"), color, QStringLiteral("itemAddressCheckNumber")));
    row->addLayout(column, 1);

    // Copied out so that the tap callback holds one bool instead of the whole card.
    const bool disabled = card.isDisabled;
    auto *well = new CInkWell(
        content,
        [controller, index, disabled] {
            if (disabled || !controller)
                return;
            // Deferred: the tick rebuilds this row.
            QMetaObject::invokeMethod(
                controller.data(),
                [controller, index] {
                    // The index is the one from build time, so a row has to be rebuilt when its
                    // place in the list changes.
                    if (controller)
                        controller->toggle(index);
                },
                Qt::QueuedConnection);
        },
        tapIntervalMs);
    well->setObjectName(QStringLiteral("itemAddressCheckTap"));
    outer->addWidget(well);

    // Only top and middle cards draw a divider; for other view types the box ends right after the
    // content.
    if (card.viewType == ViewType::top || card.viewType == ViewType::middle) {
        auto *line = new QWidget;
        line->setFixedHeight(1);
        // A plain child widget does not paint its palette's window colour by itself; without this
        // the line would be invisible.
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, dividerColor);
        line->setPalette(palette);
        auto *inset = new QHBoxLayout;
        inset->setContentsMargins(DesignUnits::w(10), 0, DesignUnits::w(10), 0);
        inset->addWidget(line);
        outer->addLayout(inset);
    }
    return box;
}
