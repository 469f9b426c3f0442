#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// The wait of a search field: every change restarts it, and when it runs out the last text is
// searched. Nothing runs once the context (the controller) is gone.
class SearchDebounce {
public:
    static constexpr int intervalMs = 500;

    SearchDebounce(QObject *context, std::function<void(const QString &text)> search) {
        m_timer.setSingleShot(true);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, context,
                         [this, run = std::move(search)] { run(m_pending); });
    }
    SearchDebounce(const SearchDebounce &) = delete;
    SearchDebounce &operator=(const SearchDebounce &) = delete;

    void restart(const QString &text) {
        m_pending = text;
        m_timer.start();
    }

private:
    QTimer m_timer;
    QString m_pending;
};
