/*
 * Builds the receiver page and turns taps into calls on its controller, which owns the choice.
 * Typed text goes to a delayed search, a row tap toggles a receiver, and "+" or a chip's delete
 * button adds or removes one. Changes come back through the opponents listener, where
 * showReceivers rebuilds the chips and the confirm label from the full list; the widgets keep no
 * choice of their own. The list and the listener are bound before onInit, because onInit fills the
 * receivers and starts the first load.
 */
#include "ui/message/select_receiver.h"

#include "core/widgets/design_units.h"
#include "ui/address/address_search_field.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/row_parts.h"
#include "ui/message/select_receiver_controller.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using marvik::data::ContactMobile;

namespace {

// QColor made from a plain RGB number ignores the alpha byte, so the leading FF has no effect here
// and another value would not make the colour translucent.
const QColor textColor(0xFF141414);
const QColor chipColor(0xFFE9F6F2);

// The rounded ground of a chosen receiver.
class ChipBox : public QWidget {
public:
    ChipBox() { setObjectName(QStringLiteral("receiverChip")); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Half the height makes both ends full half circles at whatever size the layout gives; a
        // chip 30 high gets a radius of 15.
        const double radius = height() / 2.0;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(path, chipColor);
    }
};

// The chips' row: the wheel moves it sideways, as it has no other way to go.
class ChipScroll : public QScrollArea {
protected:
    void wheelEvent(QWheelEvent *event) override {
        const QPoint delta = event->angleDelta();
        QScrollBar *bar = horizontalScrollBar();
        // A sideways delta wins over an up-and-down one. A usual wheel notch is 120, so one notch
        // down (-120) moves the row 60 to the right; the scroll bar itself stops the value at its
        // ends.
        bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()) / 2);
        // Accepted even at the end of the row, so the wheel is not passed on to the widgets
        // behind.
        event->accept();
    }
};

} // namespace

void SelectReceiver::open(const QVariantMap &arguments) {
    pushPage<SelectReceiver>(arguments);
}

// The controller is made before any widget, since the callbacks and the first label below need it,
// and it receives this page so that it can later tell whether the page is still on top.
SelectReceiver::SelectReceiver(const QVariantMap &arguments, QWidget *parent)
    : QWidget(parent), m_controller(std::make_unique<SeleceReceiverController>(arguments, this)) {
    setObjectName(QStringLiteral("selectReceiver"));
    auto *frame =
        new ScreenFrame(this, VCColor::pageGrey(), {.appbarTitle = QStringLiteral("받는 사람 선택")});
    frame->setObjectName(QStringLiteral("selectReceiverScreen"));
    QVBoxLayout *column = frame->column();

    // The controller goes before the child widgets do, and the field reports its text once more
    // as it loses the focus on its way out.
    const QPointer<SeleceReceiverController> controller(m_controller.get());
    column->addWidget(AddressSearchField::build(
        m_field,
        [controller](const QString &typed) {
            // Outer blanks and hyphens are dropped before the search, so " 02-123 " is looked up
            // as "02123". The field itself keeps what was typed.
            QString keyword = typed.trimmed();
            if (controller)
                controller->delaySearch(keyword.remove(u'-'));
        },
        buildPlus()));

    m_chips = new ChipScroll;
    m_chips->setObjectName(QStringLiteral("receiverChips"));
    m_chips->setFrameShape(QFrame::NoFrame);
    m_chips->setWidgetResizable(true);
    m_chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipRow = withBackground(new QWidget, Qt::white);
    m_chips->setWidget(m_chipRow);
    withBackground(m_chips->viewport(), Qt::white);
    // The layout installs itself on m_chipRow; showReceivers fetches it from there.
    new QHBoxLayout(m_chipRow);
    // The chips' place is kept while there are none, so the list never moves under the pointer
    // when the first tick brings them (or the last removal takes them away).
    auto *chipPlace = withBackground(new QWidget, Qt::white);
    chipPlace->setObjectName(QStringLiteral("receiverChipPlace"));
    auto *place = new QVBoxLayout(chipPlace);
    place->setContentsMargins(0, 0, 0, 0);
    place->addWidget(m_chips);
    // Both heights must stay equal: chipPlace holds the space while m_chips is hidden, and m_chips
    // fills it when shown.
    DesignUnits::follow(m_chips, [this, chipPlace] {
        chipPlace->setFixedHeight(DesignUnits::h(46));
        m_chips->setFixedHeight(DesignUnits::h(46));
        m_chipRow->layout()->setContentsMargins(DesignUnits::w(15), DesignUnits::h(8), DesignUnits::w(15),
                                                DesignUnits::h(8));
        m_chipRow->layout()->setSpacing(DesignUnits::w(6));
    });
    column->addWidget(chipPlace);

    m_list = new PagedListView([this](int index) { return receiverRow(index); });
    m_list->setObjectName(QStringLiteral("receiverList"));
    m_list->setBackgroundColor(VCColor::pageGrey());
    m_list->setEmptyText(AddressSearchField::noMatchText);
    m_list->setRowMargins(20, 12, 20, 20);
    // The stretch gives the list the height left over by the field and the chips.
    column->addWidget(m_list, 1);

    m_confirm = frame->addBottomButton(QStringLiteral("selectReceiverConfirm"),
                                       SeleceReceiverController::confirmLabel(0), [controller] {
                                           if (controller)
                                               controller->gotoMessageDetail();
                                       });

    // From here the order matters: onInit replaces the receivers and reloads the list, so whatever
    // has to hear of it is connected first.
    bindPagedList(m_list, m_controller->list);
    m_controller->opponents.listen(
        this, [this](const QList<ContactMobile> &receivers) { showReceivers(receivers); });
    m_controller->onInit();
    // Draws the starting state whether or not the listener has already run; a second run is
    // harmless, as the chips are rebuilt from nothing.
    showReceivers(m_controller->opponents());
}

// Defined here because the header only declares the controller's type, and unique_ptr needs the
// full type to delete it.
SelectReceiver::~SelectReceiver() = default;

QWidget *SelectReceiver::buildPlus() {
    CustomIconButton::Options options;
    options.iconSize = QSizeF(20, 20);
    options.padding = QMarginsF(10, 10, 15, 10);
    auto *icon = new CustomIconButton(QStringLiteral("assets/images/img_plus.png"), {}, options);
    // The icon lets the mouse through, so the press reaches the ink well around it, which holds
    // the action.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPointer<SelectReceiver> self(this);
    // m_field is read at the tap, not while the button is being built, so the button can be made
    // as an argument of the very call that creates the field. The text is cleared only when the
    // number was accepted; a refused one stays for correction.
    auto *plus = new CInkWell(icon, [self] {
        if (self && self->m_controller->addTypedNumber(self->m_field->text()))
            self->m_field->setText(QString());
    });
    plus->setObjectName(QStringLiteral("receiverPlus"));
    return plus;
}

QWidget *SelectReceiver::receiverRow(int index) {
    // value() gives an empty contact for an index outside the list instead of failing, so a late
    // request for a row builds a blank one.
    const ContactMobile row = m_controller->list.rows().value(index);
    auto *label = new QWidget;
    auto *lines = new QVBoxLayout(label);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(DesignUnits::h(3));
    lines->addWidget(
        rowText(row.contactName.value_or(QString()), 14, textColor, QStringLiteral("receiverRowName")));
    lines->addWidget(rowText(getGroupName(row) + Util::phonePretty(row.contactMobile.value_or(QString())), 14,
                             textColor, QStringLiteral("receiverRowNumber"), QStringLiteral("Light")));
    const QPointer<SeleceReceiverController> controller = m_controller.get();
    // The callback carries the index, not the row. The list may change before the queued call
    // runs, so toggleRow checks the range again and reads the row that is there by then.
    auto *item = new CheckRow(label, row.viewType, row.isSelected, [controller, index] {
        // Deferred: the tap rebuilds this row.
        QMetaObject::invokeMethod(
            controller.data(),
            [controller, index] {
                if (controller)
                    controller->toggleRow(index);
            },
            Qt::QueuedConnection);
    });
    item->setObjectName(QStringLiteral("receiverRow"));
    return item;
}

// index is the receiver's place in opponents at the time of building. It stays right because each
// change of the receivers rebuilds all chips with new indexes.
QWidget *SelectReceiver::chip(const ContactMobile &receiver, qsizetype index) {
    auto *box = new ChipBox;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(DesignUnits::w(12), DesignUnits::h(4), DesignUnits::w(8), DesignUnits::h(4));
    row->setSpacing(DesignUnits::w(4));
    // A chip keeps its text on one line; the row scrolls instead.
    CustomText *name = rowText(getSelectedName(receiver), 13, textColor, QStringLiteral("receiverChipText"));
    // Without this minimum the layout could squeeze the name once the chips are wider than the
    // page, and there would be nothing to scroll.
    name->setMinimumWidth(name->sizeHint().width());
    row->addWidget(name);
    CustomIconButton::Options options;
    options.iconSize = QSizeF(16, 16);
    auto *icon = new CustomIconButton(QStringLiteral("assets/images/icon_delete.png"), {}, options);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPointer<SeleceReceiverController> controller = m_controller.get();
    auto *remove = new CInkWell(icon, [controller, index] {
        // Deferred: the removal rebuilds the chips, this one with them.
        QMetaObject::invokeMethod(
            controller.data(),
            [controller, index] {
                if (controller)
                    controller->removeReceiver(index);
            },
            Qt::QueuedConnection);
    });
    remove->setObjectName(QStringLiteral("receiverChipDelete"));
    row->addWidget(remove);
    return box;
}

void SelectReceiver::showReceivers(const QList<ContactMobile> &receivers) {
    QLayout *row = m_chipRow->layout();
    // The widgets are deleted at once, not later, which is why a chip's delete button must queue
    // its removal: otherwise it would be destroyed inside its own click. The stretch item has no
    // widget, and deleting null does nothing.
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < receivers.size(); ++i)
        row->addWidget(chip(receivers[i], i));
    // The stretch went with the old items, so it is added anew; it keeps a few chips together at
    // the left. The cast holds because the constructor gave m_chipRow a QHBoxLayout.
    static_cast<QHBoxLayout *>(row)->addStretch(1);
    m_chips->setVisible(!receivers.isEmpty());
    m_confirm->setLabel(SeleceReceiverController::confirmLabel(receivers.size()));
}

QString SelectReceiver::getGroupName(const ContactMobile &row) {
    const QString label = row.getDisplayName();
    return label.isEmpty() ? QString() : label + u' ';
}

QString SelectReceiver::getSelectedName(const ContactMobile &receiver) {
    const QString number = Util::phonePretty(receiver.contactMobile.value_or(QString()));
    // Typed receivers carry this label in place of a kind, so it is caught before it could be
    // shown as one.
    if (receiver.contactTypeDisplayName == SeleceReceiverController::typedLabel)
        return number;
    // "Kim" with the kind "Home" gives "Kim Home". With both missing only the blank remains, which
    // the trimmed test below catches; with one missing the blank stays in the text.
    const QString label =
        receiver.contactName.value_or(QString()) + u' ' + receiver.contactTypeDisplayName.value_or(QString());
    // A number of the conversation that is not in the address book has neither: its chip shows the
    // number rather than a blank.
    return label.trimmed().isEmpty() ? number : label;
}
