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
