#pragma once

#include "platform/modifier_keys.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QKeyEvent;
class QPlainTextEdit;

// What an Enter press does on a page with a message input.
enum class EnterAction {
    Pass,      // not ours: another page or a dialog is in front, or not Enter at all
    Send,      // a fresh press
    LineBreak, // the left Shift or left Ctrl holds the send back: the input takes a new line
    Drop,      // a held Enter repeating sends nothing more
};

// Enter sends on a fresh press while the page is in front; only the left Shift and the left Ctrl
// keep it from sending, the right ones do not.
EnterAction enterAction(const QKeyEvent &event, const marvik::platform::HeldModifiers &held,
                        bool pageInFront);

// Watches every key event that reaches page (or anything on it, or its window while nothing there
// has the focus) and applies enterAction: a send runs onSend, a line break goes into input.
class EnterToSend : public QObject {
    Q_OBJECT
public:
    EnterToSend(QWidget *page, QPlainTextEdit *input, marvik::platform::ModifierKeys &keys,
                std::function<void()> onSend);
    // With the process-wide modifier keys.
    EnterToSend(QWidget *page, QPlainTextEdit *input, std::function<void()> onSend);
    ~EnterToSend() override;

    // The keys every page follows; the desktop's until replaced (tests).
    static marvik::platform::ModifierKeys &modifierKeys();
    static void setModifierKeys(std::shared_ptr<marvik::platform::ModifierKeys> keys);

    // The page is the top page of its navigator with no dialog over it (nor any modal window).
    bool pageInFront() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_page;
    QPointer<QPlainTextEdit> m_input;
    marvik::platform::ModifierKeys &m_keys;
    std::function<void()> m_onSend;
};
