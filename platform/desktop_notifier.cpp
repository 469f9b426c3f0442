#include "platform/desktop_notifier.h"

namespace marvik::platform {

DesktopNotifier::DesktopNotifier(QString appId, QObject *parent)
    : QObject(parent), m_appId(std::move(appId)) {}

void DesktopNotifier::setClickHandler(QObject *context, ClickHandler handler) {
    m_context = context;
    m_handler = context ? std::move(handler) : ClickHandler();
}

void DesktopNotifier::deliverClick(const QVariantMap &payload) {
    Q_EMIT clicked(payload);
    if (m_context && m_handler) {
        // A copy: the handler may install another handler while it runs.
        const ClickHandler handler = m_handler;
        handler(payload);
    }
}

} // namespace marvik::platform
