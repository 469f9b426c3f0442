#pragma once

#include <QPointer>
#include <QVariant>

class Navigator;
class QWidget;

// Refers to one shown dialog; closing through it closes exactly that dialog, wherever it is
// in the stack. A closed handle (or a default one) does nothing.
class DialogHandle {
public:
    DialogHandle() = default;
    DialogHandle(Navigator *navigator, quint64 id);

    bool isOpen() const;
    bool close(const QVariant &result = {}) const;
    QWidget *content() const;
    int transitionMs() const;
    quint64 id() const { return m_id; }

private:
    QPointer<Navigator> m_navigator;
    quint64 m_id = 0;
};
