#pragma once

// The account suites' world: the settings fixture (stand-in with the seeded teacher, navigator
// with a first page) with the teacher signed in, and a calling engine on the user-agent double.

#include "setting_fixture.h"

#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"

#include <QTest>

struct AccountFixture {
    explicit AccountFixture(const TestCa &ca, const marvik::sandbox::SeedOptions &seed = {}) : f(ca) {
        f.seed = seed;
        f.api.server->enableSeededData(seed);
    }

    // Pushes page over the first page as a row of the tab does, and lets its load finish.
    template <class P> P *open(P *page) {
        const int before = int(f.api.server->requests().size());
        f.navigator->push(page);
        QTest::qWait(20);
        f.api.server->waitForRequests(before + 1, 2000);
        f.api.settle();
        return page;
    }

    CommonPopup *topPopup() const { return qobject_cast<CommonPopup *>(f.navigator->topDialog()); }
    QString popupMessage() const { return f.topMessage(); }
    // Presses a button of the top popup ("popupConfirm" or "popupNegative").
    bool press(const QString &button) { return pressTopDialog(*f.navigator, button, 2000); }
    // A tap on a CInkWell well after the previous one (taps within 300 ms are dropped).
    static void tap(QWidget *area) {
        QTest::qWait(320);
        QTest::mouseClick(area, Qt::LeftButton);
    }

    SettingFixture f;
};
