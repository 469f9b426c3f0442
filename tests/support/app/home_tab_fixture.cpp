/*
 * Drives one tab of a home screen against the seeded sandbox. The constructor prepares the data,
 * the scripted list replies and the sign-in, but no screen: buildHome() has to run before
 * reachTab() or leaveTab(), which use home directly. asked() then tells which pages the list
 * requested.
 */
#include "home_tab_fixture.h"

#include "ui/mainpage/home_page_view.h"

#include <QCoreApplication>
#include <QTest>

HomeTabFixture::HomeTabFixture(const TestCa &ca, const marvik::sandbox::SeedOptions &seed, int tab,
                               const QString &listPath, HomeServices hooks)
    : tab(tab), api(ca), hooks(std::move(hooks)) {
    api.server->enableSeededData(seed);
    replies.install(*api.server, listPath);
    QVERIFY(signInOnFirstLine(api));
    QVERIFY(QTest::qWaitForWindowExposed(screens.navigator.get()));
}

HomeTabFixture::~HomeTabFixture() {
    // Lets open requests finish while the screens, destroyed after this body, are still there.
    api.settle();
}

void HomeTabFixture::buildHome() {
    home = new Home;
    screens.navigator->push(home);
    QCoreApplication::processEvents();
}

void HomeTabFixture::reachTab() {
    home->pageView()->jumpToPage(tab);
}

void HomeTabFixture::leaveTab() {
    home->pageView()->jumpToPage(Home::TabKeypad);
}

void HomeTabFixture::tap(QWidget *well) {
    QVERIFY(well);
    QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The clock is moved by hand, so 400 ms pass at once and a following tap is outside the 300 ms
    // limit.
    clock.clock.advance(400);
}

QList<QPair<qint64, QString>> HomeTabFixture::asked(const QString &key) const {
    QList<QPair<qint64, QString>> pages;
    for (const marvik::sandbox::RecordedRequest &r : replies.requests())
        pages.append({r.queryValue(QStringLiteral("page")).toLongLong(), r.queryValue(key)});
    return pages;
}
