#pragma once

#include <QCoreApplication>
#include <QPointer>

namespace marvik::media {

// GStreamer calls us on its own threads; what reaches our objects is queued to the
// UI thread and dropped there when the object is gone. The application object is
// the receiver because it outlives every session, unlike the guarded object.
template <typename T, typename F> void postToUi(const QPointer<T> &guard, F &&work) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [guard, work = std::forward<F>(work)]() mutable {
            if (guard)
                work(guard.data());
        },
        Qt::QueuedConnection);
}

} // namespace marvik::media
