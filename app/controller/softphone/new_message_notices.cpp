/*
 * Turns arriving messages into unread-count requests, desktop notices with a sound and a reload of
 * the message list. messageArrived() marks a notice and a request as due, ask() sends the request
 * and starts the spacing timer, and countEnded() shows the notice and asks again for what was
 * queued meanwhile. settleWhenQuiet() is tried after each answer and each timer expiry, and acts
 * once nothing is running, queued or spaced.
 */
#include "controller/softphone/new_message_notices.h"

#include "controller/softphone/after_delay.h"
#include "controller/softphone/softphone_server.h"
#include "core/clock.h"
#include "platform/desktop_notifier.h"
#include "util/app_settings.h"
#include "util/preference.h"

#include <QFileInfo>
#include <QUrl>

NewMessageNotices::NewMessageNotices(SoftphoneServer *server, marvik::platform::DesktopNotifier *notifier,
                                     marvik::platform::AudioPlayer *player, QObject *parent)
    : QObject(parent), m_server(server), m_notifier(notifier), m_player(player) {}

QString NewMessageNotices::messageSoundUrl() {
    return AppSettings::current().serviceWebUrl + QStringLiteral("/web/pc/wav/message.wav");
}

marvik::platform::DesktopNotice NewMessageNotices::newMessageNotice(std::optional<qint64> unread) {
    marvik::platform::DesktopNotice notice;
    notice.id = QStringLiteral("New Message");
    notice.title = QStringLiteral("MARVIK");
    notice.text = QStringLiteral("새로운 메시지가 도착했습니다.");
    // One notice speaks for a flood: it says how many wait.
    if (unread && *unread > 0)
        notice.text += QStringLiteral("\n읽지 않은 메시지 %1건").arg(*unread);
    notice.imagePath = QFileInfo(QStringLiteral("assets/icons/ic_launcher.png")).absoluteFilePath();
    // Nothing tells which conversation the MESSAGE belongs to: the payload names none, and the
    // click opens the message tab only.
    return notice;
}

void NewMessageNotices::showWithSmallImage(std::optional<qint64> unread) {
    if (m_notifier)
        m_notifier->show(newMessageNotice(unread));
}

void NewMessageNotices::takeClicks(std::function<void()> leadTo) {
    if (!m_notifier)
        return;
    m_notifier->setClickHandler(this, [this, leadTo = std::move(leadTo)](const QVariantMap &payload) {
        Q_EMIT clicked(payload);
        afterDelay(noticeClickDelayMs, this, leadTo);
    });
}

void NewMessageNotices::announce(std::optional<qint64> unread) {
    showWithSmallImage(unread);
    if (m_player && Preference::instance().getReceiveSound()) {
        m_player->setSource(QUrl(messageSoundUrl()));
        m_player->setLooping(false);
        m_player->play();
    }
}

void NewMessageNotices::messageArrived() {
    m_noticeDue = true;
    // Set even while a request runs, since its count may not include this message; ten messages in
    // that time still lead to one further request.
    m_queued = true;
    ask();
}

bool NewMessageNotices::holdsNotices() const {
    // After a notice at 10000 ms the next is held until 12999 and allowed from 13000; before the
    // first notice nothing is held.
    return m_lastNoticeMs && Clock::current().monotonicMs() - *m_lastNoticeMs < noticeWindowMs;
}

bool NewMessageNotices::spacing() const {
    return m_spacing && m_spacing->isActive();
}

void NewMessageNotices::ask() {
    // A queued request is not lost here: countEnded() and the spacing timer both call ask() again.
    if (!m_queued || m_inFlight || spacing())
        return;
    m_queued = false;
    // Set, like the timer below, before the request: without a server countEnded() runs inside
    // this call and must find the state complete.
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
    // A failed count keeps the last one read, so the list can still be reloaded at the end.
    if (count)
        m_count = count;
    // A notice held back stays due, and the next count to end outside the window shows one notice
    // for all.
    if (m_noticeDue && !holdsNotices()) {
        m_noticeDue = false;
        m_lastNoticeMs = Clock::current().monotonicMs();
        announce(count);
    }
    ask();
    settleWhenQuiet();
}

void NewMessageNotices::settleWhenQuiet() {
    // An answer after 200 ms finds the spacing still active and leaves the settling to the timer;
    // an answer after 1500 ms settles by itself.
    if (m_inFlight || m_queued || spacing())
        return;
    if (m_count && *m_count > 0 && m_server)
        m_server->reloadMessageList();
    // Emptied so that a later flood whose counts all fail does not reload on this one's number.
    m_count.reset();
}
