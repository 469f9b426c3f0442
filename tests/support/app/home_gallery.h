#pragma once

#include "home_double.h"
#include "navigator_fixture.h"

#include "ui/mainpage/home.h"

#include <QPointer>
#include <QString>

// The home screen as the program's window shows it, for the gallery's pictures of its tabs: what it
// asks of the rest of the application is recorded (HomeDouble), the window is a navigator of the
// program's size with the home screen as its first page.
struct HomeGallery {
    // Opens the home screen; tab: the tab it shows, chosen as a tap on the bottom bar does (none:
    // the tab it starts on). Set the hooks a case needs before.
    void open(int tab = -1);
    // Selects tab and waits for the bar to settle.
    void showTab(int tab);
    // The window as build/gallery/<name>.png; false when nothing was written.
    bool save(const QString &name);

    ScopedHomeDouble hooks;
    NavigatorFixture screens{QSize(324, 720), QString()};
    std::unique_ptr<Navigator> &navigator = screens.navigator;
    QPointer<Home> home;
};
