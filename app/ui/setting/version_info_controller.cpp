/*
 * Asks the server for the newest version and compares it with the installed one, leaving the
 * outcome in Rx fields for the screen.
 */
#include "ui/setting/version_info_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "windows/update/version_rule.h"

#include <QPointer>

const QString VersionInfoController::failedHeadline = QStringLiteral("최신 버전을 확인하지 못했습니다.");
const QString VersionInfoController::failedHint =
    QStringLiteral("화면을 닫았다가 다시 열면 다시 확인합니다.");

VersionInfoController::VersionInfoController() {
    Get::put<APIController>();
}

void VersionInfoController::versionCheck() {
    // The reply can arrive after the screen has closed. The guarded pointer covers a deleted
    // controller and isClosed() one that still exists but is finished.
    const QPointer<VersionInfoController> self(this);
    Get::put<APIController>()->getVersion(
        [self](const marvik::data::ResultVersionCheck &reply) {
            if (self && !self->isClosed())
                self->apply(reply, VersionRule::installedVersion());
        },
        [self](const ApiReply &) {
            if (self && !self->isClosed())
                self->checkFailed.set(true);
        });
}

void VersionInfoController::apply(const marvik::data::ResultVersionCheck &reply, const QString &installed) {
    if (!reply.resultData) {
        checkFailed.set(true);
        return;
    }
    // A record without a version becomes empty text and goes through the same check as a text that
    // was delivered.
    const QString server = reply.resultData->version.value_or(QString());
    // The one comparison of every version check: 1.10.0 is newer than 1.9.0.
    if (!VersionRule::getVersionSum(installed) || !VersionRule::getVersionSum(server))
        return;
    currentVersion.set(installed);
    latestVersion.set(server);
    // Set last, so both versions are in place when the screen turns to the update view.
    needUpdate.set(VersionRule::isOlder(installed, server));
}
