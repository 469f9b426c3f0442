/*
 * Builds the input row and the option view into a column and ties them to the controller's
 * observables, with text flowing from field to controller and back.
 */
#include "ui/message/message_composer.h"

#include "ui/custom/custom_text_field.h"
#include "ui/message/enter_to_send.h"
#include "ui/message/message_input_row.h"

#include <QVBoxLayout>

MessageComposer::MessageComposer(QWidget *page, QVBoxLayout *column, const State &state, Actions actions) {
    m_row = new MessageInputRow(state.attachments, state.messageKind, state.showOptions, actions.onSend);
    column->addWidget(m_row);
    // Called without a test, so options must be set.
    m_options = actions.options(m_row);
    column->addWidget(m_options);
    m_options->setVisible(state.showOptions());
    state.showOptions.listen(m_options, [options = m_options](bool on) { options->setVisible(on); });

    CustomTextField *input = m_row->input();
    if (actions.showWrittenText) {
        input->setText(state.inputText());
        state.messageKind.set(MessageInputRow::kindOf(state.inputText()));
    }
    // The lambda captures the controller's Rx itself through this reference, so it stays valid
    // after the constructor returns.
    Rx<QString> &text = state.inputText;
    QObject::connect(input, &CustomTextField::textChanged, state.controller,
                     [&text](const QString &typed) { text.set(typed); });
    text.listen(input, [input](const QString &wanted) {
        // Ends the round trip: typed text comes back equal, and setText is not called on the field
        // being typed in.
        if (input->text() != wanted)
            input->setText(wanted);
    });
    new EnterToSend(page, m_row->editor(),
                    actions.onEnter ? std::move(actions.onEnter) : std::move(actions.onSend));
}
