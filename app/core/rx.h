#pragma once

#include <QObject>

#include <functional>
#include <utility>

// Carries the change signal of an Rx value; a template cannot declare signals itself.
class RxNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void changed();
};

// An observable value. set() notifies only when the value changes, refresh() always.
template <typename T> class Rx {
public:
    Rx() = default;
    explicit Rx(T initial) : m_value(std::move(initial)) {}
    Rx(const Rx &) = delete;
    Rx &operator=(const Rx &) = delete;

    const T &value() const { return m_value; }
    const T &operator()() const { return m_value; }

    void set(T v) {
        if (m_value == v)
            return;
        m_value = std::move(v);
        Q_EMIT m_notifier.changed();
    }

    // Changes the value in place (lists, records) and always notifies.
    template <typename F> void update(F &&change) {
        change(m_value);
        Q_EMIT m_notifier.changed();
    }

    void refresh() { Q_EMIT m_notifier.changed(); }

    // The connection ends when context is destroyed.
    QMetaObject::Connection listen(QObject *context, std::function<void(const T &)> callback) {
        return QObject::connect(&m_notifier, &RxNotifier::changed, context,
                                [this, cb = std::move(callback)] { cb(m_value); });
    }

private:
    T m_value{};
    RxNotifier m_notifier;
};
