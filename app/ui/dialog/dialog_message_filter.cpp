/*
 * Shows the two read filters of the message list and applies the tapped one. messageFilterPopup
 * looks up the existing controller and builds the popup only if there is one. The controller's
 * readType is the shared state: the constructor reads it for the first ticks and listens to it for
 * later ones, and choose writes it. From choose, control goes on to the caller's callback and then
 * to closing the dialog.
 */
#include "ui/dialog/dialog_message_filter.h"

#include "core/design_units.h"
#include "core/get.h"
#include "ui/address/popup_sheet.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/row_parts.h"
#include "ui/mainpage/page_message_controller.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int tapIntervalMs = 300;
const QColor textColor(0xFF141414);
} // namespace

// An empty value stands for all messages and N for the unread ones. The values are compared with
// readType and written to it unchanged, so whoever reads readType must use the same strings. The
// list is built on the first call and then shared.
const QList<MessageFilterPopup::Choice> &MessageFilterPopup::choices() {
    static const QList<Choice> list{{QString(), QStringLiteral("모든문자")},
                                    {QStringLiteral("N"), QStringLiteral("미확인 문자")}};
    return list;
}

MessageFilterPopup::MessageFilterPopup(PageMessageController *controller, std::function<void()> onChosen,
                                       QWidget *parent)
    : QWidget(parent), m_controller(controller), m_onChosen(std::move(onChosen)) {
    setObjectName(QStringLiteral("messageFilterPopup"));
    // Square corners, as wide as its inset allows (showSidePopup).
    withBackground(this, Qt::white);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, DesignUnits::h(24), 0, DesignUnits::h(10));
    column->setSpacing(0);

    CustomTextStyle titleStyle;
    titleStyle.fontSize = 23;
    titleStyle.fontColor = textColor;
    titleStyle.align = Qt::AlignHCenter;
    auto *title = new CustomText(QStringLiteral("문자필터"), titleStyle);
    title->setObjectName(QStringLiteral("messageFilterTitle"));
    column->addWidget(title);
    column->addSpacing(DesignUnits::h(14));

    int index = 0;
    for (const Choice &choice : choices()) {
        // Dividers go between rows, so the first row has none above it.
        if (index > 0) {
            auto *inset = new QHBoxLayout;
            inset->setContentsMargins(DesignUnits::w(20), 0, DesignUnits::w(20), 0);
            inset->addWidget(dividerLine(QStringLiteral("messageFilterDivider")));
            column->addLayout(inset);
        }
        auto *face = new QWidget;
        auto *line = new QHBoxLayout(face);
        line->setContentsMargins(DesignUnits::w(20), DesignUnits::h(15), DesignUnits::w(20),
                                 DesignUnits::h(15));
        line->setSpacing(DesignUnits::w(17));
        // The cast is unchecked and relies on PopupSheets::image building a CustomIconButton; the
        // listener below needs that type for setImage.
        auto *check = static_cast<CustomIconButton *>(
            PopupSheets::image(CheckRow::checkImage(controller->readType() == choice.value), 20,
                               QStringLiteral("messageFilterCheck")));
        line->addWidget(check);
        line->addWidget(rowText(choice.label, 13, textColor, QStringLiteral("messageFilterLabel")), 1);
        // The ticks follow the filter while the dialog shows.
        controller->readType.listen(check, [check, value = choice.value](const QString &type) {
            check->setImage(CheckRow::checkImage(type == value));
        });
        auto *row = new CInkWell(
            face, [this, value = choice.value] { choose(value); }, tapIntervalMs);
        row->setObjectName(QStringLiteral("messageFilterRow%1").arg(index));
        column->addWidget(row);
        ++index;
    }
}

// The filter is set before onChosen runs, so the callback already sees the new value. If the
// controller is gone, the tap neither runs the callback nor closes the dialog.
void MessageFilterPopup::choose(const QString &value) {
    if (!m_controller)
        return;
    m_controller->readType.set(value);
    if (m_onChosen)
        m_onChosen();
    PopupSheets::closeOwn(this);
}

// Callers must test for nullptr; in that case onChosen is dropped without being run.
QWidget *messageFilterPopup(std::function<void()> onChosen) {
    auto *controller = Get::existing<PageMessageController>();
    return controller ? new MessageFilterPopup(controller, std::move(onChosen)) : nullptr;
}
