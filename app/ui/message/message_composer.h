#pragma once

#include "core/rx.h"

#include <QString>

#include <functional>

class EnterToSend;
class MessageAttachments;
class MessageInputRow;
class QObject;
class QVBoxLayout;
class QWidget;

// Binds a message screen's input row to its controller, the same way on every screen that writes a
// message: the typed text both ways, the kind and the attachments on the row's label, the option
// button and the option view under the row, send and Enter.
class MessageComposer {
public:
    // The controller's side; the bindings die with controller.
    struct State {
        QObject *controller;
        MessageAttachments &attachments;
        Rx<QString> &inputText;
        Rx<QString> &messageKind;
        Rx<bool> &showOptions;
    };
    struct Actions {
        std::function<void()> onSend{};
        // Enter on the page; onSend when empty.
        std::function<void()> onEnter{};
        // The option view, shown under the row while showOptions is on.
        std::function<QWidget *(MessageInputRow *row)> options{};
        // The screen opens on a text already written: the row shows it and its kind at once.
        bool showWrittenText = false;
    };

    // Adds the row and the option view to column; page is where Enter counts.
    MessageComposer(QWidget *page, QVBoxLayout *column, const State &state, Actions actions);

    MessageInputRow *row() const { return m_row; }
    QWidget *options() const { return m_options; }

private:
    MessageInputRow *m_row = nullptr;
    QWidget *m_options = nullptr;
};
