#pragma once

#include "api_fixture.h"
#include "manual_clock.h"
#include "navigator_fixture.h"
#include "paged_tab_replies.h"
#include "scoped.h"

#include "network/data/list_position.h"
#include "seed_options.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_services.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

// A tab of a real home screen on the REST client against the seeded stand-in, signed in on line
// 101: the replies of the tab's list scriptable, the test clock for the long timers, and a home
// screen in a 324 x 631 navigator once built.
struct HomeTabFixture {
    // tab: the home screen's tab; listPath: its list's requests; hooks: the home screen's for the life
    // of the fixture.
    HomeTabFixture(const TestCa &ca, const marvik::sandbox::SeedOptions &seed, int tab,
                   const QString &listPath, HomeServices hooks);
    ~HomeTabFixture();

    // A new home screen on top (the first page when none is there yet).
    void buildHome();
    // The tab comes into view, or the dial pad in its place, as a swipe brings them.
    void reachTab();
    void leaveTab();
    // A tap, then the tap areas' 300 ms on the clock.
    void tap(QWidget *well);
    // (page, value of key) of every list request so far.
    QList<QPair<qint64, QString>> asked(const QString &key) const;
    // A list's rows without its day headers.
    template <class Row> static QList<Row> withoutDays(const QList<Row> &rows) {
        QList<Row> kept;
        for (const Row &row : rows)
            if (row.viewType != marvik::data::ViewType::date)
                kept << row;
        return kept;
    }

    // Long past its start, so that no tap counts as coming right after another.
    ManualClockScope clock{100000};
    const int tab;
    ApiFixture api;
    PagedTabReplies replies;
    Scoped<HomeServices> hooks;
    NavigatorFixture screens{QSize(324, 631), QString()};
    QPointer<Home> home;
};
