/*
 * Notices unsaved changes by comparing the form's current text with a snapshot, and asks whether
 * to save before the page is left. The owner supplies the actions and takes the snapshot once the
 * form is filled. The back handler and the arrow both go through checkLeave, and without a
 * snapshot leaving is free.
 */
#include "ui/common/edit_form_guard.h"

#include "core/widgets/navigator.h"
#include "core/widgets/page.h"
#include "ui/dialog/common_popup.h"
#include "util/widgets/navigation_service.h"

const QString EditFormGuard::questionText = QStringLiteral("변경사항이 있습니다.\n저장 하시겠습니까?");

void popEditPage() {
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->pop();
}

EditFormGuard::EditFormGuard(Actions actions) : m_actions(std::move(actions)) {
    if (!m_actions.onCancel)
        m_actions.onCancel = popEditPage;
}

QString EditFormGuard::formText(const marvik::data::Json &form) {
    return QString::fromStdString(form.dump());
}

void EditFormGuard::takeSnapshot() {
    // The text is stored before the flag is set, since setting it can run listeners that may
    // already call isChanged.
    m_snapshot = m_actions.form ? m_actions.form() : QString();
    m_taken.set(true);
}

void EditFormGuard::takeSnapshot(const QString &text) {
    m_snapshot = text;
    m_taken.set(true);
}

void EditFormGuard::dropSnapshot() {
    m_snapshot.clear();
    m_taken.set(false);
}

void EditFormGuard::bindEditable(QWidget *controls) {
    followSnapshot(controls, [controls](bool taken) { controls->setEnabled(taken); });
}

void EditFormGuard::followSnapshot(QObject *context, const std::function<void(bool)> &onChange) {
    // Called once directly, so the context gets the present state without waiting for a change.
    onChange(m_taken.value());
    m_taken.listen(context, onChange);
}

bool EditFormGuard::isChanged() const {
    return m_taken.value() && m_actions.form && m_actions.form() != m_snapshot;
}

bool EditFormGuard::checkLeave() {
    if (!isChanged())
        return true;
    // Leaving again while the question is up is refused without stacking a second popup.
    if (m_question.isOpen())
        return false;
    CommonPopupOptions options;
    options.isPositive = true;
    options.buttonNum = 2;
    // Each button closes the question first; a tap outside closes only the question.
    options.onConfirmClick = [confirm = m_actions.onConfirm] {
        if (confirm)
            confirm();
    };
    // Not empty here: the constructor filled in popEditPage if the owner gave no action.
    options.onNegativeClick = m_actions.onCancel;
    m_question = showPopup(commonPopup(questionText, options));
    return false;
}

void EditFormGuard::attach(Page *page) {
    // The handler holds this, so the guard has to live as long as the page can call it.
    page->setBackHandler([this](const BackAnswer &answer) { answer(checkLeave()); });
}

void EditFormGuard::leaveByArrow() {
    if (checkLeave())
        popEditPage();
}
