#pragma once

#include <QPointer>

#include <functional>

// A callback that runs method on object while object exists and does nothing once it is gone (a
// tap that arrives after the session ended under its screen).
template <class T, class Owner, class... Args>
std::function<void(Args...)> whileAlive(T *object, void (Owner::*method)(Args...)) {
    return [target = QPointer<T>(object), method](Args... args) {
        if (target)
            (target.data()->*method)(args...);
    };
}

// Wraps a callback so that it runs only while context lives (a screen closed before the reply).
template <class F> auto whileAlive(QObject *context, F callback) {
    return [guard = QPointer<QObject>(context), callback = std::move(callback)](const auto &...args) {
        if (guard)
            callback(args...);
    };
}
