#include "gallery.h"
#include "home_double.h"

#include "core/design_units.h"
#include "core/get.h"
#include "core/navigator.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/mainpage/page_keypad.h"
#include "util/navigation_service.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

// The home screen on each tab and the dial pad with a number and its match card, into build/gallery/.
class TstHomeGallery : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ScopedHomeDouble> d;
    std::unique_ptr<Navigator> navigator;
    QPointer<Home> home;

    void check(const QString &name) {
        QVERIFY(gallery::save(navigator.get(), name));
        QVERIFY(QFileInfo(gallery::directory() + "/" + name + ".png").size() > 0);
    }

private Q_SLOTS:
    void initTestCase() {
        d = std::make_unique<ScopedHomeDouble>();
        navigator = std::make_unique<Navigator>();
        // The whole window: the home screen carries its own title bar.
        navigator->resize(gallery::windowSize);
        NavigationService::instance().setNavigator(navigator.get());
        home = new Home;
        navigator->push(home);
        navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(navigator.get()));
    }
    void cleanupTestCase() {
        NavigationService::instance().setNavigator(nullptr);
        navigator.reset();
        Get::reset();
    }

    void tabs_data() {
        QTest::addColumn<int>("tab");
        QTest::newRow("home_tab_address") << 0;
        QTest::newRow("home_tab_message") << 1;
        QTest::newRow("home_tab_call") << 3;
        QTest::newRow("home_tab_setting") << 4;
        QTest::newRow("home_tab_keypad") << 2;
    }
    void tabs() {
        QFETCH(int, tab);
        CircularBottomNewIconController::iconController().set(tab == 1 || tab == 2);
        home->selectionController()->set(tab);
        home->pageView()->jumpToPage(tab);
        QTRY_VERIFY(!home->bottomNavigation()->isAnimating());
        check(QTest::currentDataTag());
    }

    void keypadWithMatch() {
        home->selectionController()->set(2);
        home->pageView()->jumpToPage(2);
        d->recorded.lookupReply =
            HomeDouble::page(3, "김하늘", QString("엄마"), QString("학부모"), "01012345678");
        KeypadController *c = home->keypad()->controller();
        c->deleteKeyAll();
        for (const QChar k : QStringLiteral("0101234"))
            c->setKeyNum(QString(k));
        QTRY_VERIFY(c->cardVisible.value());
        check("home_keypad_match");
        for (const QChar k : QStringLiteral("56781234567"))
            c->setKeyNum(QString(k));
        check("home_keypad_long_number");
    }
};

QTEST_MAIN(TstHomeGallery)
#include "tst_home_gallery.moc"
