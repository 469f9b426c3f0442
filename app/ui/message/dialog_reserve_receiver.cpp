/*
 * Builds the recipient dialog around a ReserveReceiverController. reserveReceiver first hands the
 * request to open, then lays out heading, scroll area and confirm button, draws the rows the
 * controller holds and listens to receiverRows, so that rows coming later replace the first ones.
 * fillRows turns each AddressData into a widget through itemReserveReceiver; showReserveReceiver
 * puts the finished widget into the side popup.
 */
#include "ui/message/dialog_reserve_receiver.h"

#include "core/widgets/design_units.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/popup_sheet.h"
#include "ui/message/reserve_receiver_controller.h"
#include "util/widgets/util.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using marvik::data::AddressData;
using marvik::data::ContactMobile;

namespace {

constexpr double rowsHeight = 300;
const QColor labelColor(0xFF888888);

// Replaces the whole set of rows: the old widgets are deleted outright and one new item is
// inserted per receiver, in list order. The layout must already hold its closing stretch.
void fillRows(QVBoxLayout *rows, const QList<AddressData> &receivers) {
    // The last item is the stretch under the rows.
    while (rows->count() > 1) {
        // takeAt hands over the layout item but leaves its widget with the parent, so both are
        // deleted.
        QLayoutItem *item = rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < receivers.size(); ++i)
        rows->insertWidget(int(i), itemReserveReceiver(receivers[i], i, receivers.size()));
}

} // namespace

QWidget *reserveReceiver(const QString &groupId, const std::optional<QList<ContactMobile>> &receivers,
                         const QString &sendDate, const QString &title) {
    ReserveReceiverController *controller = ReserveReceiverController::find();
    // Comes before the rows are read further down, so that the first fill sees whatever open has
    // already set.
    controller->open(groupId, receivers, sendDate);

    auto *dialog = withBackground(new QWidget, Qt::white);
    dialog->setObjectName(QStringLiteral("reserveReceiver"));
    // As wide as its inset allows: 20 units from the window's sides (showReserveReceiver).
    dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    DesignUnits::addGap(column, 30);
    CustomTextStyle titleStyle;
    titleStyle.fontSize = 23;
    titleStyle.align = Qt::AlignHCenter;
    auto *heading = new CustomText(title, titleStyle);
    heading->setObjectName(QStringLiteral("reserveReceiverTitle"));
    column->addWidget(heading);
    DesignUnits::addGap(column, 10);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("reserveReceiverRows"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DesignUnits::follow(scroll, [scroll] { scroll->setFixedHeight(DesignUnits::h(rowsHeight)); });
    auto *content = withBackground(new QWidget, Qt::white);
    auto *rows = new QVBoxLayout(content);
    DesignUnits::follow(content,
                        [rows] { rows->setContentsMargins(DesignUnits::w(20), 0, DesignUnits::w(20), 0); });
    rows->setSpacing(0);
    // Pushes a short list to the top of the 300-unit area, and is the item that fillRows leaves in
    // place.
    rows->addStretch(1);
    scroll->setWidget(content);
    withBackground(scroll->viewport(), Qt::white);
    column->addWidget(scroll);
    DesignUnits::addGap(column, 20);

    // The button's callback holds the dialog weakly, so it does nothing once the dialog is gone.
    const QPointer<QWidget> self(dialog);
    auto *confirm = new BottomButton(QStringLiteral("확인"), [self] {
        if (self)
            PopupSheets::closeOwn(self);
    });
    confirm->setObjectName(QStringLiteral("reserveReceiverConfirm"));
    column->addWidget(confirm);

    fillRows(rows, controller->receiverRows());
    // The rows layout lives inside the dialog, so the listener is bound to the dialog and must not
    // outlive it.
    controller->receiverRows.listen(dialog,
                                    [rows](const QList<AddressData> &shown) { fillRows(rows, shown); });
    return dialog;
}

QWidget *itemReserveReceiver(const AddressData &row, qsizetype index, qsizetype count) {
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("itemReserveReceiver"));
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The texts get a layout of their own, so that their vertical padding and spacing do not apply
    // to the divider, which goes into the outer column.
    auto *content = new QVBoxLayout;
    DesignUnits::follow(item, [content] {
        content->setContentsMargins(0, DesignUnits::h(10), 0, DesignUnits::h(10));
        content->setSpacing(DesignUnits::h(8));
    });
    content->addWidget(rowText(row.contactName.value_or(QString()), 15, Qt::black,
                               QStringLiteral("itemReserveReceiverName")));
    auto *second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the label the free width and leaves the number at the right edge.
    second->addWidget(rowText(row.contactTypeDisplayName.value_or(QString()), 15, labelColor,
                              QStringLiteral("itemReserveReceiverLabel")),
                      1);
    second->addWidget(rowText(Util::phonePretty(row.contactMobile.value_or(QString())), 15, Qt::black,
                              QStringLiteral("itemReserveReceiverNumber"), QStringLiteral("Medium"),
                              Qt::AlignRight));
    content->addLayout(second);
    column->addLayout(content);
    // With 3 rows, indexes 0 and 1 get a divider and 2 does not; a single row has none.
    if (index < count - 1)
        column->addWidget(dividerLine(QStringLiteral("itemReserveReceiverDivider")));
    return item;
}

void showReserveReceiver(const QString &groupId, const std::optional<QList<ContactMobile>> &receivers,
                         const QString &sendDate, const QString &title) {
    showSidePopup(reserveReceiver(groupId, receivers, sendDate, title));
}
