#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/result_version_check.h"

#include <QString>

// The version screen's state: the installed version against the newest the server reports.
// Lives with its screen, so every opening checks anew.
class VersionInfoController : public Controller {
    Q_OBJECT
public:
    VersionInfoController();

    void onReady() override { versionCheck(); }
    // GET "/app/version/windows"; a refused or failed check is shown (checkFailed).
    void versionCheck();
    // One reply against the installed version. A reply without data fails the check; a version
    // that does not read as one changes nothing.
    void apply(const marvik::data::ResultVersionCheck &reply, const QString &installed);

    Rx<QString> currentVersion;
    Rx<QString> latestVersion;
    Rx<bool> needUpdate{false};
    // Nothing is known of the newest version: the screen must not say hers is the newest.
    Rx<bool> checkFailed{false};

    static const QString failedHeadline;
    static const QString failedHint;
};
