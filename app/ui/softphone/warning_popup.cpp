/*
 * Builds a precaution card whose confirm button works only after its tick is set. The tick's state
 * lives in the WarningDialogController obtained from Get, not in the card: taps flip isChecked,
 * and a listener redraws the picture. Confirming reads the same value, closes the dialog, clears
 * the tick and then runs the caller's action, in that order.
 */
#include "ui/softphone/warning_popup.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/rounded_card.h"
#include "util/widgets/util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString checkOn = QStringLiteral("assets/images/img_check.png");
const QString checkOff = QStringLiteral("assets/images/img_check_default.png");

class WarningPopup : public RoundedCard {
public:
    explicit WarningPopup(std::function<void()> onConfirm)
        : RoundedCard(nullptr, {.radius = 12, .border = QColor()}) {
        setObjectName(QStringLiteral("warningPopup"));
        auto *controller = Get::put<WarningDialogController>();
        // Set before showTick(false) below, so the stored value and the first picture agree.
        controller->isChecked.set(false);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(DesignUnits::w(20), DesignUnits::h(24), DesignUnits::w(20), 0);
        column->setSpacing(DesignUnits::h(10));

        auto *warning = new QLabel(this);
        warning->setPixmap(assetImage(QStringLiteral("assets/images/img_warning.png"))
                               .scaled(DesignUnits::w(40), DesignUnits::w(40), Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
        warning->setAlignment(Qt::AlignCenter);
        column->addWidget(warning);
        CustomTextStyle title;
        title.fontSize = 16;
        title.fontFamily = QStringLiteral("Bold");
        title.align = Qt::AlignHCenter;
        column->addWidget(new CustomText(QStringLiteral("음성파일 저장 시 주의사항"), title, this));
        CustomTextStyle body;
        body.fontSize = 13;
        body.fontColor = QColor(0xFF555555);
        body.align = Qt::AlignHCenter;
        column->addWidget(
            new CustomText(QStringLiteral("통화 상대방의 동의 없이 통화 녹음을 \n제3자에게 공개할 경우, "
                                          "개인 정보 침해 등 \n법적으로 문제가 될 수 있습니다."),
                           body, this));

        auto *tickLine = new QHBoxLayout;
        tickLine->setAlignment(Qt::AlignCenter);
        auto *tick = new QLabel(this);
        tick->setObjectName(QStringLiteral("warningTick"));
        // Shared by the picture and the sentence beside it. It changes just the controller's
        // value; the picture follows through the listener, so the two tap areas cannot get out of
        // step.
        const auto toggle = [controller] { controller->isChecked.set(!controller->isChecked.value()); };
        auto *tickArea = new CInkWell(tick, toggle, 300, this);
        tickArea->setObjectName(QStringLiteral("warningTickArea"));
        CustomTextStyle tickStyle;
        tickStyle.fontSize = 13;
        auto *tickText = new CInkWell(
            new CustomText(QStringLiteral("주의사항을 확인 하였습니다."), tickStyle), toggle, 300, this);
        tickText->setObjectName(QStringLiteral("warningTickText"));
        tickLine->addWidget(tickArea);
        tickLine->addWidget(tickText);
        column->addLayout(tickLine);
        const auto showTick = [tick](bool on) {
            tick->setPixmap(assetImage(on ? checkOn : checkOff)
                                .scaled(DesignUnits::w(20), DesignUnits::w(20), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation));
        };
        // Draws the first picture by hand, matching the value stored at the top of the
        // constructor.
        showTick(false);
        controller->isChecked.listen(this, showTick);

        auto *divider = new QWidget(this);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background:#EEEEEE"));
        column->addWidget(divider);
        CustomTextStyle button;
        button.fontSize = 15;
        button.fontFamily = QStringLiteral("Bold");
        button.align = Qt::AlignHCenter;
        auto *label = new CustomText(QStringLiteral("확인"), button);
        label->setMinimumHeight(DesignUnits::h(44));
        // Becomes null when the popup is destroyed, so the confirm callback can test it before
        // looking for a navigator.
        const QPointer<QWidget> self(this);
        auto *confirm = new CInkWell(
            label,
            [self, controller, onConfirm] {
                // Without the tick the dialog stays open and onConfirm is not run; the user just
                // gets the toast.
                if (!controller->isChecked.value()) {
                    Util::showToast(QStringLiteral("주의사항을 확인해 주세요."));
                    return;
                }
                // Closing may delete this tap area with its callback: keep what runs after it.
                const std::function<void()> confirmed = onConfirm;
                // A local copy, because the captured pointer goes away with the callback if
                // close() deletes it.
                WarningDialogController *tick = controller;
                // When the popup is gone or no navigator is found for it, closing is skipped, but
                // the tick is still cleared and the action still runs.
                if (Navigator *navigator = self ? Navigator::showing(self) : nullptr)
                    navigator->dialogOf(self).close();
                tick->isChecked.set(false);
                // Calling an empty std::function throws, so a popup made without an action just
                // closes.
                if (confirmed)
                    confirmed();
            },
            300, this);
        confirm->setObjectName(QStringLiteral("warningConfirm"));
        column->addWidget(confirm);
        setFixedWidth(DesignUnits::w(280));
    }
};

} // namespace

// The card is created with a null parent, so whoever receives it has to show it and see to its
// lifetime.
QWidget *warningPopup(std::function<void()> onConfirm) {
    return new WarningPopup(std::move(onConfirm));
}
