/*
 * Filters key presses for the whole application and decides whether Enter on a page sends its
 * message. eventFilter first narrows the events to those for the page, its descendants or its
 * unfocused window, then asks enterAction, which looks only at the event, the held modifiers and
 * pageInFront. Returning true swallows the press, so a sending Enter does not reach the input as a
 * new line; Pass leaves it to normal handling.
 */
#include "ui/message/enter_to_send.h"

#include "core/widgets/navigator.h"
#include "platform/modifier_keys_qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

EnterAction enterAction(const QKeyEvent &event, const marvik::platform::HeldModifiers &held,
                        bool pageInFront) {
    if (event.type() != QEvent::KeyPress || (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) ||
        !pageInFront)
        return EnterAction::Pass;
    // Tested before the modifiers, so holding left Shift and Enter adds one line break and not a
    // run of them.
    if (event.isAutoRepeat())
        return EnterAction::Drop;
    if (held.leftShift || held.leftCtrl)
        return EnterAction::LineBreak;
    return EnterAction::Send;
}

EnterToSend::EnterToSend(QWidget *page, QPlainTextEdit *input, marvik::platform::ModifierKeys &keys,
                         std::function<void()> onSend)
    : QObject(page), m_page(page), m_input(input), m_keys(keys), m_onSend(std::move(onSend)) {
    // Installed on the application, since a filter on the page alone would not see keys sent to
    // its children.
    QCoreApplication::instance()->installEventFilter(this);
}

EnterToSend::EnterToSend(QWidget *page, QPlainTextEdit *input, std::function<void()> onSend)
    : EnterToSend(page, input, modifierKeys(), std::move(onSend)) {}

namespace {
std::shared_ptr<marvik::platform::ModifierKeys> &keysSlot() {
    static std::shared_ptr<marvik::platform::ModifierKeys> slot;
    return slot;
}
} // namespace

marvik::platform::ModifierKeys &EnterToSend::modifierKeys() {
    auto &slot = keysSlot();
    if (!slot)
        slot = std::make_shared<marvik::platform::QtModifierKeys>();
    return *slot;
}

void EnterToSend::setModifierKeys(std::shared_ptr<marvik::platform::ModifierKeys> keys) {
    keysSlot() = std::move(keys);
}

EnterToSend::~EnterToSend() {
    // The instance is null once the application object has been destroyed.
    if (auto *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool EnterToSend::pageInFront() const {
    if (!m_page || QApplication::activeModalWidget())
        return false;
    const Navigator *navigator = Navigator::of(m_page->parentWidget());
    return navigator && navigator->topPage() == m_page && !navigator->topDialog();
}

bool EnterToSend::eventFilter(QObject *watched, QEvent *event) {
    // isWidgetType guards the static_cast below: a filter on the application also sees events of
    // objects that are not widgets.
    if (event->type() != QEvent::KeyPress || !m_page || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    // With nothing focused the window itself gets the key; Enter is the screen's all the same.
    const bool unfocusedWindow = widget == m_page->window() && !widget->focusWidget();
    if (widget != m_page && !m_page->isAncestorOf(widget) && !unfocusedWindow)
        return QObject::eventFilter(watched, event);
    switch (enterAction(*static_cast<QKeyEvent *>(event), m_keys.held(), pageInFront())) {
    case EnterAction::Pass:
        return QObject::eventFilter(watched, event);
    case EnterAction::Send:
        if (m_onSend)
            m_onSend();
        return true;
    case EnterAction::LineBreak:
        // The break is inserted by hand only when the input itself gets the key; on another widget
        // the press goes on to that widget.
        if (m_input && widget == m_input) {
            m_input->textCursor().insertText(QStringLiteral("\n"));
            return true;
        }
        return false;
    case EnterAction::Drop:
        return true;
    }
    return false;
}
