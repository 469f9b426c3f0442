/*
 * Shows the home screen in a window, turns it to a chosen tab and saves pictures of it.
 */
#include "home_gallery.h"

#include "gallery.h"

#include "ui/custom/circular_bottom_navigation.h"
#include "ui/mainpage/home_page_view.h"

#include <QFileInfo>
#include <QTest>

void HomeGallery::open(int tab) {
    home = new Home;
    navigator->push(home);
    QVERIFY(QTest::qWaitForWindowExposed(navigator.get()));
    if (tab >= 0)
        showTab(tab);
}

void HomeGallery::showTab(int tab) {
    home->selectionController()->set(tab);
    home->pageView()->jumpToPage(tab);
    QTRY_VERIFY(!home->bottomNavigation()->isAnimating());
}

bool HomeGallery::save(const QString &name) {
    // The size of a missing file is 0, so a picture that was never written also counts as failed.
    return gallery::save(navigator.get(), name) &&
           QFileInfo(gallery::directory() + QLatin1Char('/') + name + QStringLiteral(".png")).size() > 0;
}
