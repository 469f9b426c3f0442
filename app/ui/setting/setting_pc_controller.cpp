/*
 * Loads, checks and saves the PC options. Three sets of numbers are kept apart: the choices being
 * edited, the saved pair, and the standbyTimeout that the engine reads. A good load writes all
 * three; an accepted save brings the saved pair and the engine's minutes up to the numbers sent; a
 * failed load puts the edited choices back to the saved pair. The incoming sound goes its own way
 * through Preference. Replies can arrive after the controller is gone, so the callbacks hold it
 * through a QPointer.
 */
#include "ui/setting/setting_pc_controller.h"

#include "controller/session_end.h"
#include "controller/softphone/standby_timeout.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "util/preference.h"

#include <QPointer>

using marvik::data::ResultPCSetting;

const QString PCSettingController::dialTimeoutMessage = QStringLiteral("3초 이상의 값을 입력해주세요.");

// SessionEnd is told of the type on each call, before the instance is handed out, so it makes no
// difference which caller creates it.
PCSettingController *PCSettingController::shared() {
    SessionEnd::holdsTeacherData<PCSettingController>();
    return Get::put<PCSettingController>();
}

// Other values go to 3 below 5 and to 5 above it: 4 gives 3, 6 gives 5, and 10 gives 5 and not 7.
int PCSettingController::dialChoice(qint64 seconds) {
    if (seconds == 3 || seconds == 5 || seconds == 7)
        return int(seconds);
    return seconds < 5 ? 3 : 5;
}

// 0 stays 0, as it means off. Other values go to 5 below 15 and to 15 from there: 10 gives 5, 20
// gives 15, and 60 gives 15 and not 30.
int PCSettingController::standbyChoice(qint64 minutes) {
    if (minutes == 0 || minutes == 5 || minutes == 15 || minutes == 30)
        return int(minutes);
    return minutes < 15 ? 5 : 15;
}

QString PCSettingController::getData() {
    return EditFormGuard::formText({{"dialTimeout", dialTimeout()}, {"standbyTime", standbyTime()}});
}

// The sound is read first and does not depend on the request. A reply without resultData is
// handled like a failed request.
void PCSettingController::loadData(LoadShown shown) {
    receiveSound.set(Preference::instance().getReceiveSound());
    const QPointer<PCSettingController> self(this);
    Get::put<APIController>()->loadPCSetting(
        [self] {
            if (self)
                self->onLoadFailed();
        },
        [self](const ResultPCSetting &reply) {
            if (!self)
                return;
            if (reply.resultData)
                self->loaded(reply);
            else
                self->onLoadFailed();
        },
        shown);
}

// The caller has checked resultData, which is dereferenced here. The mapped numbers are used
// throughout, so a 20 from the server is held as 15 everywhere. The snapshot is taken last, once
// the edited values are in place.
void PCSettingController::loaded(const ResultPCSetting &reply) {
    const int dial = dialChoice(reply.resultData->dialTimeout);
    const int standby = standbyChoice(reply.resultData->standbyTime);
    dialTimeout.set(dial);
    standbyTime.set(standby);
    savedDialTimeout.set(dial);
    savedStandbyTime.set(standby);
    standbyTimeout = standby;
    setInitData();
}

void PCSettingController::onLoadFailed() {
    // A load that did not come changes nothing in force: the screen shows, and the engine keeps,
    // what the server last said (the defaults before anything came).
    dialTimeout.set(savedDialTimeout());
    standbyTime.set(savedStandbyTime());
    standbyTimeout = savedStandbyTime();
    // Comes last, so whatever reacts to the failed state finds the values already put back.
    loadFailedNow();
}

// Reads the preference back, so the screen shows what is stored and not what was asked for.
void PCSettingController::setReceiveSound(bool on) {
    Preference &preference = Preference::instance();
    preference.setReceiveSound(on);
    receiveSound.set(preference.getReceiveSound());
}

QString PCSettingController::checkMessage() {
    return dialTimeout() < 3 ? dialTimeoutMessage : QString();
}

// Both numbers are copied before the request. If 30 is tapped while 15 is on its way, the reply
// records 15 as saved.
void PCSettingController::sendData() {
    const int dial = dialTimeout();
    const int standby = standbyTime();
    const QPointer<PCSettingController> self(this);
    APIController *api = Get::put<APIController>();
    const QPointer<APIController> client(api);
    // Only an accepted save is published and snapshotted: a refused or lost one keeps the screen
    // asking, and the engine keeps the minutes the server holds.
    api->savePCSetting(QString::number(dial), QString::number(standby),
                       [self, client, dial, standby](const ResultPCSetting &reply) {
                           if (reply.resultCode.value_or(QString()) == QLatin1String("000")) {
                               // Set before the check on self: the server holds the new minutes
                               // even when the controller has gone.
                               standbyTimeout = standby;
                               if (!self)
                                   return;
                               self->savedDialTimeout.set(dial);
                               self->savedStandbyTime.set(standby);
                               self->setInitData();
                               self->showSaved();
                           } else if (client) {
                               client->showErrorPopup(reply.resultMessage.value_or(QString()));
                           }
                       });
}

// The edited choices stay in the shared controller until the reply replaces them or a failure
// restores the saved pair.
void PCSettingController::leaveWithoutSaving() {
    loadData();
    popEditPage();
}
