#pragma once

#include "core/rx.h"
#include "core/widgets/dialog_handle.h"
#include "network/parser/record_schema.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class Page;

// The edit screens' guard against losing typed changes: a snapshot of the form as it was after the
// prefill, compared with the form on leaving, and the question asked when they differ. Until a
// snapshot has been taken (the prefill has not succeeded) nothing is asked and leaving is free.
class EditFormGuard {
public:
    struct Actions {
        std::function<QString()> form;       // the current form in snapshot form
        std::function<void()> onConfirm;     // "확인" of the question: save as the bottom button would
        std::function<void()> onCancel = {}; // "취소": leave without saving (default: one step back)
    };

    explicit EditFormGuard(Actions actions);

    // The text form of an ordered form map: its JSON text, keys in their order.
    static QString formText(const marvik::data::Json &form);

    // After a successful prefill.
    void takeSnapshot();
    // A snapshot built from the loaded values rather than from the form.
    void takeSnapshot(const QString &text);
    // Back to the state before the prefill (also after a failed reload, when the form holds
    // stand-in values): nothing is saved or asked until the next snapshot.
    void dropSnapshot();
    bool hasSnapshot() const { return m_taken.value(); }
    // A form loaded from the server takes input only while its values are the loaded ones: before
    // the load succeeded (or after it failed) its controls show disabled, so nothing typed there
    // can be lost to the load asked again.
    void bindEditable(QWidget *controls);
    // Calls onChange with hasSnapshot now and on every change, while context lives.
    void followSnapshot(QObject *context, const std::function<void(bool taken)> &onChange);
    const QString &snapshot() const { return m_snapshot; }
    bool isChanged() const;

    // True at once when the screen may close; otherwise shows the question and answers false.
    bool checkLeave();
    // The page's system Back: answered by checkLeave.
    void attach(Page *page);
    // The header arrow: checkLeave, then one step back when it allows.
    void leaveByArrow();

    // The open question, if any.
    DialogHandle question() const { return m_question; }

    static const QString questionText;

private:
    Actions m_actions;
    QString m_snapshot;
    Rx<bool> m_taken{false};
    DialogHandle m_question;
};

// One step back on the window's navigator.
void popEditPage();
