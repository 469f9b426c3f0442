/*
 * Focuses a visible widget at once; for a hidden one, an event filter owned by the widget waits
 * for the first Show event.
 */
#include "ui/custom/focus_when_shown.h"

#include <QEvent>
#include <QWidget>

namespace {

class FocusOnShow : public QObject {
public:
    explicit FocusOnShow(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) {
            static_cast<QWidget *>(watched)->setFocus(Qt::OtherFocusReason);
            // One show is enough. The deletion is deferred because this object's own filter is
            // still running.
            deleteLater();
        }
        // The widget must still receive every event, the Show included.
        return false;
    }
};

} // namespace

void focusWhenShown(QWidget *widget) {
    if (widget->isVisible())
        widget->setFocus(Qt::OtherFocusReason);
    else
        new FocusOnShow(widget);
}
