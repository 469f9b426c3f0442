/*
 * Saves pictures of the home screen on each tab and of the dial pad in two states, all from one
 * HomeGallery that is opened once and shared. Because the screen carries its state from test to
 * test, keypadWithMatch selects tab 2 itself and empties the number before typing.
 */
#include "home_gallery.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/mainpage/page_keypad.h"
#include "util/widgets/navigation_service.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

// The home screen on each tab and the dial pad with a number and its match card, into build/gallery/.
class TstHomeGallery : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<HomeGallery> g;

    // A failed QVERIFY here returns only from check(), so the calling test goes on to its next
    // step.
    void check(const QString &name) { QVERIFY(g->save(name)); }

private Q_SLOTS:
    void initTestCase() {
        g = std::make_unique<HomeGallery>();
        g->open();
    }
    void cleanupTestCase() { g.reset(); }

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
        // Set for each row, as the flag would otherwise keep the previous row's value: true for
        // tabs 1 and 2, false for 0, 3 and 4.
        CircularBottomNewIconController::iconController().set(tab == 1 || tab == 2);
        g->showTab(tab);
        check(QString::fromLatin1(QTest::currentDataTag()));
    }

    void keypadWithMatch() {
        g->home->selectionController()->set(2);
        g->home->pageView()->jumpToPage(2);
        g->hooks.recorded.lookupReply =
            HomeDouble::page(3, QStringLiteral("김하늘"), QStringLiteral("엄마"), QStringLiteral("학부모"),
                             QStringLiteral("01012345678"));
        KeypadController *c = g->home->keypad()->controller();
        c->deleteKeyAll();
        for (const QChar k : QStringLiteral("0101234"))
            c->setKeyNum(QString(k));
        // The card follows a delayed lookup, so the picture has to wait for it.
        QTRY_VERIFY(c->cardVisible.value());
        check(QStringLiteral("home_keypad_match"));
        // Added to the seven digits already there, this makes an 18-digit number.
        for (const QChar k : QStringLiteral("56781234567"))
            c->setKeyNum(QString(k));
        check(QStringLiteral("home_keypad_long_number"));
    }
};

QTEST_MAIN(TstHomeGallery)
#include "tst_home_gallery.moc"
