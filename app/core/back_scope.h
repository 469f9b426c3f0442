#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

// The answer to a Back request: true lets the page or dialog close.
using BackAnswer = std::function<void(bool allow)>;
// Asked on a Back request; may answer later (after a question dialog) or never.
using BackHandler = std::function<void(const BackAnswer &answer)>;

// Attaches a Back handler to a page or dialog content (a child object of the widget).
class BackScope : public QObject {
    Q_OBJECT
public:
    static void set(QWidget *widget, BackHandler handler);
    static BackHandler handlerOf(const QWidget *widget);

private:
    BackScope(QWidget *parent, BackHandler handler) : QObject(parent), m_handler(std::move(handler)) {}
    BackHandler m_handler;
};
