/*
 * Builds the quick-action sheet of a contact card and the chooser that picks one of its numbers.
 * Both load the card into the shared controller through dataSetting() before building, so opening
 * either one starts without marks. The action sheet works from its own copy of the number list,
 * and its buttons close the sheet before they act. Call and message go through withNumber(), which
 * acts at once on a single number and otherwise waits for the chooser's optional result. The
 * chooser redraws its rows from the controller's list whenever a tap moves the mark.
 */
#include "ui/address/dialog_address_detail.h"

#include "core/widgets/design_units.h"
#include "ui/address/address_detail_renew.h"
#include "ui/address/dialog_address_detail_controller.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/icon_over_label.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/popup_sheet.h"
#include "ui/listitem/address/item_address_list.h"
#include "ui/message/message_detail.h"
#include "util/widgets/util.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using marvik::data::AddressData;
using marvik::data::ContactMobile;

namespace {

const QColor textColor(0xFF141414);

void openConversation(const ContactMobile &number) {
    MessageDetail::open(AddressDetailRenew::numberMessageArguments(number));
}

// Runs act with the one number, or with the number chosen among several; none chosen gives the toast.
void withNumber(const QList<ContactMobile> &numbers, const AddressData &card,
                const std::function<void(const ContactMobile &)> &act) {
    // A card without numbers ends here silently: no chooser opens and no toast appears. The check
    // also keeps first() below from being called on an empty list.
    if (numbers.isEmpty())
        return;
    if (numbers.size() < 2) {
        act(numbers.first());
        return;
    }
    // The list passed in only decides whether to ask. The chooser takes its rows from card and
    // reloads the controller with it, so marks left by an earlier choice are gone.
    showPopup(
        AddressDetailPopup::addressNumberListPopup(card, [act](const std::optional<ContactMobile> &number) {
            // An empty optional arrives when "완료" is pressed with nothing marked. The chooser has
            // already been told to close by then, so choosing again means starting over from the
            // card.
            if (!number)
                Util::showToast(AddressDetailPopup::chooseNumberToast);
            else
                act(*number);
        }));
}

QWidget *actionButton(const QString &iconPath, const QString &label, const QString &name,
                      std::function<void()> onTap) {
    IconOverLabelStyle style;
    style.iconSize = 24;
    style.fontSize = 13;
    style.color = Qt::white;
    style.padding = 12;
    style.spacing = 4;
    CInkWell *button = iconOverLabel(iconPath, label, name, std::move(onTap), style);
    // The black goes on the ink well's child, the face that carries icon and label, and not on the
    // well itself.
    withBackground(button->child(), Qt::black);
    return button;
}

} // namespace

namespace AddressDetailPopup {

QWidget *addressDetailPopup(const AddressData &card) {
    AddressDetailPopupController *controller = AddressDetailPopupController::find();
    controller->dataSetting(card);
    // Taken after dataSetting(), so these copies already carry the card's name where a number had
    // none, which the conversation opened from the message button relies on. The buttons capture
    // this list by value, so a later opening that refills the controller does not change it.
    const QList<ContactMobile> numbers = controller->numberList();

    auto *sheet = new PopupSheet;
    sheet->setObjectName(QStringLiteral("addressDetailPopup"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, DesignUnits::h(24), 0, 0);
    column->setSpacing(DesignUnits::h(12));
    auto *name = rowText(card.contactName.value_or(QString()), 23, textColor,
                         QStringLiteral("addressDetailPopupName"), QStringLiteral("Medium"), Qt::AlignCenter);
    // A long name wraps inside the sheet's side margins instead of running edge to edge.
    auto *nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(DesignUnits::w(20), 0, DesignUnits::w(20), 0);
    nameRow->addWidget(name);
    column->addLayout(nameRow);

    const ContactMobile first = numbers.isEmpty() ? ContactMobile() : numbers.first();
    auto *line = new QHBoxLayout;
    line->setSpacing(DesignUnits::w(6));
    // This stretch and the equal one after the last widget keep label, number and badge together
    // in the middle, whatever their widths.
    line->addStretch(1);
    line->addWidget(rowText(first.getDisplayName(), 14, textColor, QStringLiteral("addressDetailPopupLabel"),
                            QStringLiteral("Light")));
    line->addWidget(rowText(first.contactMobile.value_or(QString()), 14, textColor,
                            QStringLiteral("addressDetailPopupNumber"), QStringLiteral("Light")));
    // The badge counts the numbers beyond the one shown: a card with three numbers reads "+2", and
    // a card with one or none has no badge.
    if (numbers.size() > 1) {
        auto *badge = withBackground(new QWidget, Qt::black);
        badge->setObjectName(QStringLiteral("addressDetailPopupBadge"));
        auto *badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(DesignUnits::w(6), DesignUnits::h(2), DesignUnits::w(6),
                                     DesignUnits::h(2));
        badgeRow->addWidget(rowText(QStringLiteral("+%1").arg(numbers.size() - 1), 12, Qt::white,
                                    QStringLiteral("addressDetailPopupBadgeText"), QStringLiteral("Medium")));
        line->addWidget(badge);
    }
    line->addStretch(1);
    column->addLayout(line);
    column->addSpacing(DesignUnits::h(8));

    // The button callbacks hold the sheet weakly, so closing does nothing once the sheet is gone.
    const QPointer<PopupSheet> self(sheet);
    const auto close = [self] {
        if (self)
            PopupSheets::closeOwn(self);
    };
    auto *bar = new QHBoxLayout;
    bar->setSpacing(0);
    bar->addWidget(actionButton(QStringLiteral("assets/images/icon_phone.png"), QStringLiteral("전화"),
                                QStringLiteral("addressDetailPopupCall"),
                                [close, numbers, card] {
                                    // The sheet is closed first, so that a chooser opened by
                                    // withNumber() takes its place instead of stacking on top of
                                    // it.
                                    close();
                                    withNumber(numbers, card, [](const ContactMobile &number) {
                                        // The controller is looked up again at this point, because
                                        // with several numbers this runs only after the chooser is
                                        // confirmed, when a pointer kept from building the sheet
                                        // might be stale.
                                        AddressDetailPopupController::find()->makeCall(
                                            number.contactMobile.value_or(QString()));
                                    });
                                }),
                   1);
    bar->addWidget(actionButton(QStringLiteral("assets/images/icon_message.png"), QStringLiteral("문자"),
                                QStringLiteral("addressDetailPopupMessage"),
                                [close, numbers, card] {
                                    close();
                                    withNumber(numbers, card, openConversation);
                                }),
                   1);
    bar->addWidget(actionButton(QStringLiteral("assets/images/icon_info.png"), QStringLiteral("정보"),
                                QStringLiteral("addressDetailPopupInfo"),
                                [close, card] {
                                    close();
                                    const auto arguments = ItemAddressList::detailArguments(card);
                                    // Without detail arguments the tap has just closed the sheet,
                                    // and no screen opens.
                                    if (!arguments)
                                        return;
                                    AddressDetailRenew::open(*arguments);
                                }),
                   1);
    column->addLayout(bar);
    return sheet;
}

void show(const AddressData &card) {
    showPopup(addressDetailPopup(card));
}

QWidget *addressNumberListPopup(const AddressData &card, NumberChosen onChosen) {
    AddressDetailPopupController *controller = AddressDetailPopupController::find();
    controller->dataSetting(card);
    QVBoxLayout *rows = nullptr;
    // Held weakly because the callback runs later, on "완료". If the controller is gone by then, the
    // result counts as nothing chosen.
    const QPointer<AddressDetailPopupController> held(controller);
    PopupSheet *sheet =
        PopupSheets::chooser(QStringLiteral("전화번호 선택"), 200, rows, [held, onChosen](QWidget *self) {
            // The marked number is copied out before the sheet closes and reported after it, so
            // whatever onChosen opens comes after the close.
            const std::optional<ContactMobile> chosen = held ? held->selected() : std::nullopt;
            PopupSheets::closeOwn(self);
            if (onChosen)
                onChosen(chosen);
        });
    sheet->setObjectName(QStringLiteral("addressNumberListPopup"));

    // rows is null until chooser() has run and is captured by value, so this lambda has to be
    // created after that call.
    const auto fill = [rows](const QList<ContactMobile> &numbers) {
        PopupSheets::refillRows(rows, numbers.size(), [&numbers](qsizetype i) {
            return itemAddressNumberListPopup(numbers[i], i);
        });
    };
    // The first fill shows the list as dataSetting() left it. The listener then redraws the rows
    // on later updates, such as the one select() makes after a tap.
    fill(controller->numberList());
    controller->numberList.listen(sheet, fill);
    return sheet;
}

QWidget *itemAddressNumberListPopup(const ContactMobile &number, qsizetype index) {
    // The row keeps its index and not the number, as marks are set by position. Tapping the second
    // of three rows calls select(1), which updates the list, and the listener in
    // addressNumberListPopup() then redraws the rows with the second one checked.
    return PopupSheets::checkRow(
        number.isSelected, Util::phonePretty(number.contactMobile.value_or(QString())),
        QStringLiteral("addressNumberItem"), [index] {
            // Deferred: the tap rebuilds the rows, this one with them.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [index] { AddressDetailPopupController::find()->select(index); }, Qt::QueuedConnection);
        });
}

} // namespace AddressDetailPopup
