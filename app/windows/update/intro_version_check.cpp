/*
 * Asks the version source and then either offers the update or goes on to the sign-in step. The
 * bForceupdate flag travels with each request and decides whether its reply may lead to sign-in;
 * the periodic timer passes false, so it can only offer an update. The timer is stopped while an
 * update is offered and starts again when the offer is put off.
 */
#include "windows/update/intro_version_check.h"

#include "core/clock.h"
#include "core/get.h"
#include "util/preference.h"
#include "windows/update/update_popups.h"
#include "windows/update/updating_controller.h"
#include "windows/update/version_rule.h"
#include "windows/update/version_source.h"

#include <QCoreApplication>
#include <QTimer>

IntroVersionCheck *IntroVersionCheck::create(QObject *introContext, std::function<void()> init) {
    // The application object owns the instance; should it be destroyed, the pointer reads null and
    // the next call creates another.
    static QPointer<IntroVersionCheck> process;
    if (!process) {
        process = new IntroVersionCheck(introContext, std::move(init), QCoreApplication::instance());
    } else {
        // This also redirects requests already under way, since continueToInit reads both members
        // only when the reply arrives.
        process->m_intro = introContext;
        process->m_init = std::move(init);
    }
    return process;
}

IntroVersionCheck::IntroVersionCheck(QObject *introContext, std::function<void()> init, QObject *parent)
    : QObject(parent), m_intro(introContext), m_init(std::move(init)) {}

void IntroVersionCheck::onInit() {
    QPointer<IntroVersionCheck> self(this);
    // With the intro as context, leaving it within the first second cancels the check. A null
    // intro is replaced by this object.
    QTimer::singleShot(firstCheckMs, m_intro ? m_intro.data() : this, [self] {
        if (!self)
            return;
        // With a stored sign-in to follow, that sign-in reports an unreachable service: one
        // popup for one failure, not the same one twice.
        const Preference &stored = Preference::instance();
        self->versionCheck(true, !stored.getUserId().isEmpty() && !stored.getUserPassword().isEmpty());
    });
    checkWindowUpdate();
}

void IntroVersionCheck::onResumed() {
    // The progress page is up: offering the update again would start a second download.
    if (const auto *updater = Get::existing<UpdatingController>())
        if (updater->status() == UpdatStatus::downloading || updater->status() == UpdatStatus::readyToInstall)
            return;
    versionCheck(true, true);
}

// The common end of every path without an update: it does nothing for a timer's check, for an
// intro that is gone, or for an empty init.
void IntroVersionCheck::continueToInit(bool bForceupdate) {
    if (bForceupdate && m_intro && m_init)
        m_init();
}

void IntroVersionCheck::versionCheck(bool bForceupdate, bool quietly) {
    VersionSource *source = VersionSource::current();
    if (!source) {
        // Having no version source must not block sign-in.
        continueToInit(bForceupdate);
        return;
    }
    // The request's own callbacks use self untested because this object is their context, and
    // ApiVersionSource ties replies to the context's life. The popup's callback has no context, so
    // it tests self.
    QPointer<IntroVersionCheck> self(this);
    auto ask = quietly ? &VersionSource::getVersionQuietly : &VersionSource::getVersion;
    (source->*ask)(
        this,
        [self, bForceupdate](const marvik::data::ResultVersionCheck &reply) {
            const auto &data = reply.resultData;
            if (!data ||
                !VersionRule::isOlder(VersionRule::installedVersion(), data->version.value_or(QString()))) {
                self->continueToInit(bForceupdate);
                return;
            }
            // Stopped before the popup appears, so a periodic check cannot put a second offer over
            // the first.
            self->checkWindowsUpdateStop();
            showVersionUpdatePopup(
                data->message.value_or(QString()), data->isForce, [] { startInstallerUpdate(); },
                [self, bForceupdate] {
                    if (!self)
                        return;
                    self->continueToInit(bForceupdate);
                    // The period starts afresh from the moment the offer was put off.
                    self->checkWindowUpdate();
                });
        },
        [self, bForceupdate] { self->continueToInit(bForceupdate); });
}

void IntroVersionCheck::checkWindowUpdate() {
    // Stopping first means repeated calls leave one timer. Its period is 36,000,000 ms, ten hours.
    checkWindowsUpdateStop();
    QPointer<IntroVersionCheck> self(this);
    m_updateCheckTimer = Clock::current().startTimer(periodMs, true, this, [self] {
        if (self)
            self->versionCheck(false, true);
    });
}

void IntroVersionCheck::checkWindowsUpdateStop() {
    if (m_updateCheckTimer) {
        m_updateCheckTimer->stop();
        m_updateCheckTimer->deleteLater();
    }
    m_updateCheckTimer = nullptr;
}

bool IntroVersionCheck::periodicRunning() const {
    return m_updateCheckTimer && m_updateCheckTimer->isActive();
}
