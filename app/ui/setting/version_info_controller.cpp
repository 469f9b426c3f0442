#include "ui/setting/version_info_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "windows/update/version_rule.h"

#include <QPointer>

VersionInfoController::VersionInfoController() {
    Get::put<APIController>();
}

void VersionInfoController::versionCheck() {
    const QPointer<VersionInfoController> self(this);
    Get::put<APIController>()->getVersion(
        [self](const marvik::data::ResultVersionCheck &reply) {
            if (self && !self->isClosed())
                self->apply(reply, VersionRule::installedVersion());
        },
        [](const ApiReply &) {});
}

void VersionInfoController::apply(const marvik::data::ResultVersionCheck &reply, const QString &installed) {
    if (!reply.resultData)
        return;
    const QString server = reply.resultData->version.value_or(QString());
    // The one comparison of every version check: 1.10.0 is newer than 1.9.0.
    if (!VersionRule::getVersionSum(installed) || !VersionRule::getVersionSum(server))
        return;
    currentVersion.set(installed);
    latestVersion.set(server);
    needUpdate.set(VersionRule::isOlder(installed, server));
}
