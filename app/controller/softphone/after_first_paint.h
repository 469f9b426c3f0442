#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Runs work on the event-loop turn after a widget's first paint, so that slow work started by a
// new screen (the first ring loads the sound system) never holds up the screen itself. A widget
// that does not paint within latestMs (its window hidden or minimised) gets the work then.
// Runs once at most, never after the widget or context is gone.
class AfterFirstPaint : public QObject {
    Q_OBJECT
public:
    static void run(QWidget *widget, int latestMs, QObject *context, std::function<void()> work);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AfterFirstPaint(QWidget *widget, QObject *context, std::function<void()> work);
    void fire();

    QPointer<QObject> m_context;
    std::function<void()> m_work;
    bool m_scheduled = false;
};
