/*
 * Assembles the floating message menu from a small table and defines what its entries do. Each
 * entry pairs an icon, a label and an object name with a plain function, and each of those
 * functions runs a hook of the message or address services. This keeps the menu free of direct
 * calls to the screens it leads to.
 */
#include "ui/mainpage/custom_floating_button.h"

#include "ui/address/address_services.h"
#include "ui/custom/custom_animated_floating_action_button.h"
#include "ui/custom/custom_floating_action_button.h"
#include "ui/message/message_services.h"

namespace CustomFloatingButton {

AnimatedFloatingActionButton *build(QWidget *parent) {
    const struct {
        const char *icon;
        const char *label;
        const char *name;
        void (*action)();
    } entries[] = {
        {"assets/icons/fab_chat.svg", "1:1/단체문자", "floatingSelectReceiver", &onPressedFloatingButton},
        {"assets/icons/fab_question_answer.svg", "그룹문자", "floatingGroupMessage", &onPressedGroupMessage},
        {"assets/icons/fab_timer.svg", "예약문자", "floatingReserveMessage", &onPressReserveMessage},
    };
    // Filled in table order and created without a parent; the whole list is then handed to the
    // menu, which alone receives the parent.
    QList<QWidget *> buttons;
    for (const auto &entry : entries) {
        auto *button = new CustomFloatingActionButton(QString::fromLatin1(entry.icon), entry.action,
                                                      QString::fromUtf8(entry.label));
        button->setObjectName(QString::fromLatin1(entry.name));
        buttons << button;
    }
    return new AnimatedFloatingActionButton(buttons, QStringLiteral("assets/icons/fab_message.svg"),
                                            QStringLiteral("문자보내기"), parent);
}

// The hook is read when the button is pressed, not when the menu is built, so one installed or
// replaced in between is the one that runs.
void onPressedFloatingButton() {
    runHook(MessageServices::instance().openSelectReceiver, QVariantMap());
}

void onPressedGroupMessage() {
    runHook(AddressServices::instance().openGroupList, QStringLiteral("message"), QStringLiteral("CONTACT"));
}

void onPressReserveMessage() {
    runHook(MessageServices::instance().openMessageReserve);
}

} // namespace CustomFloatingButton
