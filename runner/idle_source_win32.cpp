// The Windows host's desktop-wide source: the idle watch's low-level mouse hook (runner/win32),
// whose event count is looked at once a second.
#include "runner/idle_source.h"
#include "runner/win32/idle_watch.h"

namespace {

class HookIdleSource : public IdleSource {
public:
    HookIdleSource() {
        marvik::win32::StartIdleWatch();
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const unsigned events = marvik::win32::mouseEvents.load();
            if (events != m_seen) {
                m_seen = events;
                Q_EMIT mouseActivity();
            }
        });
        m_timer.start(1000);
    }

private:
    QTimer m_timer;
    unsigned m_seen = marvik::win32::mouseEvents.load();
};

} // namespace

std::unique_ptr<IdleSource> createDesktopIdleSource() {
    return std::make_unique<HookIdleSource>();
}
