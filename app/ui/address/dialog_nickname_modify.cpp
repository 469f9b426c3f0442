/*
 * Builds the side dialog that edits a nickname through two values owned by the caller. Typing goes
 * straight into text, while nickname changes only on confirmation, so dismissing the dialog leaves
 * nickname as it was. Enter and the button share one confirm action.
 */
#include "ui/address/dialog_nickname_modify.h"

#include "core/widgets/design_units.h"
#include "ui/address/contact_form_view.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/popup_sheet.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor textColor(0xFF141414);

// Square and as wide as the side popup's inset allows.
class DialogNicknameModify : public PopupSheet {
public:
    // Both values are kept by reference in the callbacks, so the caller must keep them alive for
    // as long as the dialog exists.
    DialogNicknameModify(Rx<QString> &text, Rx<QString> &nickname) : PopupSheet(PopupSheet::Shape::Side) {
        setObjectName(QStringLiteral("dialogNicknameModify"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *inner = new QVBoxLayout;
        inner->setContentsMargins(DesignUnits::w(20), DesignUnits::h(22), DesignUnits::w(20),
                                  DesignUnits::h(20));
        inner->addWidget(ContactFormView::text(QStringLiteral("별칭수정"), 23, textColor,
                                               QStringLiteral("nicknameTitle")));
        auto *field =
            ContactFormView::nameInput(QStringLiteral("nicknameInput"), QStringLiteral("별칭 입력"));
        // Ties the field to text, with each edit written back through the lambda. Confirming
        // therefore reads text and does not need to ask the field.
        ContactFormView::bind(field, text, [&text](const QString &t) { text.set(t); });
        inner->addWidget(field);
        inner->addWidget(ContactFormView::divider());
        column->addLayout(inner);
        const QPointer<QWidget> self(this);
        const auto confirmNickname = [self, &text, &nickname] {
            // With an empty text the message opens over the dialog, which stays open with nickname
            // unchanged.
            if (text().isEmpty()) {
                showPopup(commonPopup(QStringLiteral("별칭을 입력해주세요.")));
                return;
            }
            // The new value is set before closing. The weak pointer covers the case where
            // something reacting to that change has already removed the dialog.
            nickname.set(text());
            if (self)
                PopupSheets::closeOwn(self);
        };
        // Enter in the field is "확인".
        if (auto *edit = qobject_cast<QLineEdit *>(field->editor()))
            connect(edit, &QLineEdit::returnPressed, this, confirmNickname);
        auto *confirm = new BottomButton(QStringLiteral("확인"), confirmNickname);
        confirm->setObjectName(QStringLiteral("nicknameConfirm"));
        column->addWidget(confirm);
        // A zero timer runs once control is back in the event loop, after the caller has had the
        // chance to show the dialog. With field as the context object, the call is dropped if the
        // field is destroyed first.
        QTimer::singleShot(0, field, [field] { field->editor()->setFocus(); });
    }
};

} // namespace

QWidget *dialogNicknameModify(Rx<QString> &text, Rx<QString> &nickname) {
    return new DialogNicknameModify(text, nickname);
}
