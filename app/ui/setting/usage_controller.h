#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/usage.h"

// The monthly usage screen's state: this month's allowances, limit and usage, loaded once when the
// screen opens. Lives with its screen.
class UsageController : public Controller {
    Q_OBJECT
public:
    UsageController();

    void onInit() override { load(); }
    // GET "/user/call-message-usage" for the month of the application clock.
    void load();
    // A reply's record (what load does with it).
    void apply(const marvik::data::Usage &usage);
    // The load was refused or failed: the screen says so.
    void loadFailedNow() { loadFailed.set(true); }

    static const QString loadFailedText;

    Rx<bool> detailsOpen{true};
    Rx<marvik::data::SchoolFree> schoolFree;
    Rx<marvik::data::PersonalFree> personalFree;
    Rx<marvik::data::LimitData> limitData;
    Rx<bool> unLimit{false};
    Rx<QList<marvik::data::UsageData>> usageDataList;
    Rx<bool> schoolFreeEmpty{true};
    Rx<bool> personalFreeEmpty{true};
    Rx<bool> limitEmpty{true};
    Rx<bool> loadFailed{false};
};
