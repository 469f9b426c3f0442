#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Opens the call screens through ScreenHooks: the incoming-call screen, and the calling screen
// once per call (an outgoing call's opens at the press, before the call's first event).
class CallScreenOpener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The incoming-call screen, or null when none opened.
    QWidget *openIncoming() const;
    void openCalling();
    // The call is over: the next one opens its own calling screen.
    void callEnded() { m_calling = nullptr; }

private:
    QPointer<QWidget> m_calling;
};
