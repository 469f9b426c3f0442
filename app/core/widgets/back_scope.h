#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

class QAbstractButton;

// The answer to a Back request: true lets the page or dialog close.
using BackAnswer = std::function<void(bool allow)>;
// Asked on a Back request; may answer later (after a question dialog) or never.
using BackHandler = std::function<void(const BackAnswer &answer)>;

// Attaches a Back handler to a page or dialog content (a child object of the widget), and the marks
// the Back router reads.
class BackScope : public QObject {
    Q_OBJECT
public:
    static void set(QWidget *widget, BackHandler handler);
    static BackHandler handlerOf(const QWidget *widget);

    // The header's ← arrow: Back on its page does what a click on it does while it shows.
    static void markArrow(QAbstractButton *arrow);
    // The shown, enabled arrow on page, or nullptr.
    static QAbstractButton *arrowOf(const QWidget *page);
    // A dialog content that is its page's own "press Back once more" notice: Back while it shows
    // closes it and is the page's next Back as well.
    static void markWarning(QWidget *content);
    static bool isWarning(const QWidget *content);
    // A layer laid over the whole window (a menu): while it shows, Back runs its handler and
    // nothing beneath it.
    static void markLayer(QWidget *layer);
    static bool isLayer(const QWidget *widget);

private:
    BackScope(QWidget *parent, BackHandler handler) : QObject(parent), m_handler(std::move(handler)) {}
    BackHandler m_handler;
};
