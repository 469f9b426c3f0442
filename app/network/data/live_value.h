#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace marvik::data {

// Display state of a row that a screen watches (a playing recording, a ticked bubble).
// Copies of a record share it: screens pass rows around by value, and a flag changed through
// one copy must reach every widget that shows that row.
template <class T> class LiveValue {
public:
    LiveValue(T initial = T{}) : d(std::make_shared<State>(State{std::move(initial), {}})) {}

    const T &value() const { return d->value; }
    operator const T &() const { return d->value; }

    // Notifies only when the value changes.
    void set(const T &v) {
        if (d->value == v)
            return;
        d->value = v;
        const auto listeners = d->listeners;
        for (const auto &[context, callback] : listeners)
            if (context)
                callback(d->value);
        std::erase_if(d->listeners, [](const auto &l) { return l.first.isNull(); });
    }

    // The callback stops with its context object.
    void listen(QObject *context, std::function<void(const T &)> callback) const {
        d->listeners.emplace_back(QPointer<QObject>(context), std::move(callback));
    }

private:
    struct State {
        T value;
        std::vector<std::pair<QPointer<QObject>, std::function<void(const T &)>>> listeners;
    };
    std::shared_ptr<State> d;
};

} // namespace marvik::data
