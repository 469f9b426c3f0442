#pragma once

#include "core/rx.h"

#include <QWidget>

#include <functional>

class CustomIconButton;
class CustomTextField;
class MessageAttachments;
class QLabel;
class QPlainTextEdit;

// The row where a message is written: the option button, the multi-line input, the message kind
// and the send button. The kind follows every change of the text; the options close when the
// input takes the focus.
class MessageInputRow : public QWidget {
    Q_OBJECT
public:
    MessageInputRow(MessageAttachments &attachments, Rx<QString> &messageKind, Rx<bool> &showOptions,
                    std::function<void()> onSend, QWidget *parent = nullptr);

    // "SMS" up to 90 bytes, "LMS" beyond.
    static QString kindOf(const QString &text);
    // "MMS" with attachments, else the kind (empty before the first change of the text).
    static QString labelText(const QString &kind, bool hasAttachments);
    // What "번호안내" writes: the class information, " 선생님의 전화번호는 ", the sender number and
    // " 입니다.".
    static QString numberNotice();

    CustomTextField *input() const { return m_input; }
    QPlainTextEdit *editor() const;
    QLabel *kindLabel() const { return m_kind; }
    CustomIconButton *optionButton() const { return m_option; }
    CustomIconButton *sendButton() const { return m_send; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showKind();

    MessageAttachments &m_attachments;
    Rx<QString> &m_messageKind;
    Rx<bool> &m_showOptions;
    CustomIconButton *m_option = nullptr;
    CustomTextField *m_input = nullptr;
    QLabel *m_kind = nullptr;
    CustomIconButton *m_send = nullptr;
};
