#include "controller/softphone/new_message_notices.h"

#include "controller/softphone/softphone_server.h"
#include "core/clock.h"

NewMessageNotices::NewMessageNotices(SoftphoneServer *server, Show show, QObject *parent)
    : QObject(parent), m_server(server), m_show(std::move(show)) {}

void NewMessageNotices::messageArrived() {
    m_noticeDue = true;
    m_queued = true;
    ask();
}

bool NewMessageNotices::holdsNotices() const {
    return m_lastNoticeMs && Clock::current().monotonicMs() - *m_lastNoticeMs < noticeWindowMs;
}

bool NewMessageNotices::spacing() const {
    return m_spacing && m_spacing->isActive();
}

void NewMessageNotices::ask() {
    if (!m_queued || m_inFlight || spacing())
        return;
    m_queued = false;
    m_inFlight = true;
    // The old timer has fired (or never ran): it may be the one calling now.
    if (m_spacing)
        m_spacing->deleteLater();
    m_spacing = Clock::current().startTimer(countSpacingMs, false, this, [this] {
        ask();
        settleWhenQuiet();
    });
    if (m_server)
        m_server->getUnreadCount(this, [this](std::optional<qint64> count) { countEnded(count); });
    else
        countEnded(std::nullopt);
}

void NewMessageNotices::countEnded(std::optional<qint64> count) {
    m_inFlight = false;
    if (count)
        m_count = count;
    if (m_noticeDue && !holdsNotices()) {
        m_noticeDue = false;
        m_lastNoticeMs = Clock::current().monotonicMs();
        m_show(count);
    }
    ask();
    settleWhenQuiet();
}

void NewMessageNotices::settleWhenQuiet() {
    if (m_inFlight || m_queued || spacing())
        return;
    if (m_count && *m_count > 0 && m_server)
        m_server->reloadMessageList();
    m_count.reset();
}
