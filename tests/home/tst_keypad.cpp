/*
 * Drives the dial pad with simulated clicks and keys and checks the number, the match card, the
 * calls and the search screens it opens. Two kinds of time are in play: the gap between taps is
 * read from a manual clock that press() moves, while the lookup delay runs in real time and has to
 * be waited for. Requests end in a recording double, whose lookupReply must be set before the
 * lookup fires. The fixture is rebuilt around each test, so a number starts empty.
 */
#include "home_double.h"
#include "manual_clock.h"
#include "navigator_fixture.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/mainpage/fit_text.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/mainpage/page_keypad.h"
#include "ui/search/search.h"
#include "ui/search/search_controller.h"
#include "util/widgets/util.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

using marvik::data::ResultAddress;

class TstKeypad : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ScopedHomeDouble> d;
    std::unique_ptr<ManualClockScope> clock;
    std::unique_ptr<PageKeypad> page;
    std::unique_ptr<NavigatorFixture> screens; // where the screens the dial pad opens go

    HomeDouble &rec() { return d->recorded; }
    KeypadController *c() { return page->controller(); }
    QString shown() { return page->findChild<FitText *>(QStringLiteral("keypadNumber"))->text(); }
    // Asks whether the card is hidden relative to the page, so the answer does not depend on the
    // page itself being on screen.
    bool cardShown() {
        return page->findChild<QWidget *>(QStringLiteral("keypadMatch"))->isVisibleTo(page.get());
    }
    bool arrowShown() {
        return page->findChild<QWidget *>(QStringLiteral("keypadMoreArrow"))->isVisibleTo(page.get());
    }
    QString moreText() { return page->findChild<CustomText *>(QStringLiteral("keypadMoreText"))->text(); }
    QString label(const char *name) { return page->findChild<CustomText *>(QLatin1String(name))->text(); }
    // What each search screen opened so far was opened with.
    QList<QVariantMap> searches() {
        // Pages that are not a Search are skipped, so the list holds one argument map per search
        // screen, in stack order, and is empty when none was opened.
        QList<QVariantMap> opened;
        const Navigator &navigator = *screens->navigator;
        for (int i = 0; i < navigator.depth(); ++i)
            if (auto *search = qobject_cast<Search *>(navigator.pageAt(i)))
                opened << search->controller()->arguments();
        return opened;
    }

    // One click on a key, gapMs after the previous one.
    void press(const QString &face, int gapMs = 50) {
        // The clock moves before the click, so gapMs is the distance to the previous press and not
        // to the next one.
        clock->clock.advance(gapMs);
        CInkWell *key = page->key(face);
        QVERIFY2(key, qPrintable(face));
        QTest::mouseClick(key, Qt::LeftButton);
    }
    // Slower than the 300 ms of the "0" key, so that every key counts.
    void type(const QString &keys) {
        // With the default 50 ms gap, the second zero of a "00" would be dropped.
        for (const QChar k : keys)
            press(QString(k), 400);
    }
    // Types a digit and lets the lookup answer with reply, showing its card.
    void showCard(const ResultAddress &reply) {
        // The reply has to be in place before the key press that leads to the lookup. In a fresh
        // test the number is "1" afterwards, and several tests build on that.
        rec().lookupReply = reply;
        // Counted relative to earlier lookups, so the helper also works when some have already
        // run.
        const int before = rec().lookups.size();
        press(QStringLiteral("1"));
        QTRY_COMPARE(rec().lookups.size(), before + 1);
        QVERIFY(cardShown());
    }

private Q_SLOTS:
    void init() {
        // The controller outlives its page, as stateSurvivesRebuild shows, so without this reset a
        // number typed in one test could turn up in the next.
        Get::reset();
        d = std::make_unique<ScopedHomeDouble>();
        clock = std::make_unique<ManualClockScope>();
        // Puts the clock further from zero than the longest tap interval tested, 1000 ms, so a
        // first press cannot look like a quick repeat of one at time zero.
        clock->clock.advance(100000);
        screens = std::make_unique<NavigatorFixture>(QSize(324, 720), QString());
        page = std::make_unique<PageKeypad>();
        page->resize(324, 560);
        page->show();
        // The clicks that follow need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    void cleanup() {
        // Reverse order of init(): the page goes first, while the screens, clock and double it
        // works with still exist.
        page.reset();
        screens.reset();
        clock.reset();
        d.reset();
    }

    // Hyphens depend on the prefix and the length: the fourth digit turns 010 into 010-1, while 02
    // is split after two digits and 1588 after four.
    void typingIsHyphenated_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("prefix") << "010"
                                << "010";
        QTest::newRow("growing") << "0101"
                                 << "010-1";
        QTest::newRow("mobile") << "01012345678"
                                << "010-1234-5678";
        QTest::newRow("seoul") << "0212345678"
                               << "02-1234-5678";
        QTest::newRow("service") << "15881234"
                                 << "1588-1234";
    }
    void typingIsHyphenated() {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        type(keys);
        QCOMPARE(c()->keyNum.value(), expected);
        QCOMPARE(shown(), expected);
    }

    // The limit itself still counts as a repeat: a second "0" at 300 ms is dropped and one at 301
    // ms is taken. Other keys have no such interval, so two presses of "5" 1 ms apart both count.
    // The call key has its own, longer interval of 1000 ms.
    void tapIntervals_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("runs");
        QTest::newRow("0 within 300 ms") << "0" << 200 << 1;
        QTest::newRow("0 at exactly 300 ms") << "0" << 300 << 1;
        QTest::newRow("0 after 300 ms") << "0" << 301 << 2;
        QTest::newRow("5 within 300 ms") << "5" << 200 << 2;
        QTest::newRow("5 1 ms apart") << "5" << 1 << 2;
        QTest::newRow("star 1 ms apart") << "*" << 1 << 2;
        QTest::newRow("call within 1000 ms") << "call" << 999 << 1;
        QTest::newRow("call after 1000 ms") << "call" << 1001 << 2;
    }
    void tapIntervals() {
        QFETCH(QString, face);
        QFETCH(int, gapMs);
        QFETCH(int, runs);
        // Calling needs a number. It stays on the pad after the first call, so a second call can
        // send the same one.
        if (face == QStringLiteral("call"))
            type(QStringLiteral("010"));
        // The long gap makes the first press count whatever was typed before, leaving gapMs as the
        // only thing tested.
        press(face, 5000);
        press(face, gapMs);
        if (face == QStringLiteral("call")) {
            QCOMPARE(rec().calls.size(), runs);
            QCOMPARE(rec().calls.first(), QStringLiteral("010"));
        } else {
            // Counts the character instead of comparing the whole text, so hyphens do not matter.
            QCOMPARE(c()->keyNum.value().count(face), runs);
        }
    }

    // Each digit puts the lookup off again, so five keys lead to one request carrying the full
    // number.
    void burstSendsOneLookupAfterLastKey() {
        rec().lookupReply = HomeDouble::page(0, {}, {}, {}, {});
        QElapsedTimer sinceLast;
        type(QStringLiteral("01012"));
        sinceLast.start();
        // Typing advances only the manual clock; the real delay has barely begun, so nothing may
        // have been sent yet.
        QVERIFY(c()->isLookupPending());
        QVERIFY(rec().lookups.isEmpty());
        QTRY_COMPARE(rec().lookups.size(), 1);
        // A coarse timer may fire up to 5 % early.
        QVERIFY(sinceLast.elapsed() >= KeypadController::lookupDelayMs * 95 / 100);
        QCOMPARE(rec().lookups.first(), QStringLiteral("01012"));
        // Waits for more than another full delay, which would reveal a second request left over
        // from an earlier key.
        QTest::qWait(KeypadController::lookupDelayMs + 200);
        QCOMPARE(rec().lookups.size(), 1);
    }

    void starAndSharpDoNotStartLookup() {
        press(QStringLiteral("*"));
        press(QStringLiteral("#"));
        QVERIFY(!c()->isLookupPending());
        QCOMPARE(c()->keyNum.value(), QStringLiteral("*#"));
        // A lookup pending from a digit runs with the number of the moment it fires.
        rec().lookupReply = HomeDouble::page(0, {}, {}, {}, {});
        // The "*#" from above is still there, so the number ends up as *#0101234* without its
        // hyphens.
        type(QStringLiteral("0101234"));
        press(QStringLiteral("*"));
        QTRY_COMPARE(rec().lookups.size(), 1);
        QCOMPARE(rec().lookups.first(), c()->digits());
        // The trailing star was typed after the last digit, so its presence shows that the number
        // is read when the delay ends, not when it starts.
        QVERIFY(rec().lookups.first().endsWith(QStringLiteral("0101234*")));
        QVERIFY(!rec().lookups.first().contains(QLatin1Char('-')));
    }

    // Rows cover which replies show a card and what it says. The name label is the nickname or, if
    // that is absent, the contact type; with neither, the card stays hidden. The "more" line gives
    // the total from two matches up and is two blanks for a single one.
    void lookupReplies_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<ResultAddress>("reply");
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("more");
        QTest::addColumn<bool>("arrow");
        QTest::newRow("no contact") << true << HomeDouble::page(0, {}, {}, {}, {}) << false << ""
                                    << "" << false;
        QTest::newRow("one contact") << true
                                     << HomeDouble::page(1, QStringLiteral("김하늘"), QStringLiteral("엄마"),
                                                         QStringLiteral("학부모"),
                                                         QStringLiteral("01012345678"))
                                     << true << "엄마"
                                     << "  " << false;
        // A nickname of nullopt counts as absent, so the type label takes its place.
        QTest::newRow("three, type label")
            << true
            << HomeDouble::page(3, QStringLiteral("김하늘"), std::nullopt, QStringLiteral("학생"),
                                QStringLiteral("01012345678"))
            << true << "학생"
            << "3건 더보기" << true;
        // An empty nickname is still a value: the label stays blank and does not fall back to the
        // type.
        QTest::newRow("empty nickname stays empty")
            << true
            << HomeDouble::page(2, QStringLiteral("김하늘"), QStringLiteral(""), QStringLiteral("학생"),
                                QStringLiteral("01012345678"))
            << true << ""
            << "2건 더보기" << true;
        // The total alone does not bring up a card: it says 2 here, but the first contact has no
        // number to show.
        ResultAddress noNumbers = HomeDouble::page(2, QStringLiteral("김하늘"), QStringLiteral("엄마"), {},
                                                   QStringLiteral("01012345678"));
        (*noNumbers.resultData->content)[0].contactMobileList = QList<marvik::data::ContactMobile>{};
        QTest::newRow("card without numbers") << true << noNumbers << false << ""
                                              << "" << false;
        ResultAddress noContent = HomeDouble::page(2, QStringLiteral("김하늘"), QStringLiteral("엄마"), {},
                                                   QStringLiteral("01012345678"));
        // Leaves a total of 2 with no contact list at all, which must also end without a card.
        noContent.resultData->content.reset();
        QTest::newRow("total without cards") << true << noContent << false << ""
                                             << "" << false;
        QTest::newRow("no name label") << true
                                       << HomeDouble::page(1, QStringLiteral("김하늘"), std::nullopt,
                                                           std::nullopt, QStringLiteral("0101"))
                                       << false << ""
                                       << "" << false;
        QTest::newRow("failed request") << false << ResultAddress() << false << ""
                                        << "" << false;
    }
    void lookupReplies() {
        QFETCH(bool, succeeds);
        QFETCH(ResultAddress, reply);
        QFETCH(bool, card);
        QFETCH(QString, nickname);
        QFETCH(QString, more);
        QFETCH(bool, arrow);
        // A card shown before proves that a bad reply hides it.
        showCard(HomeDouble::page(1, QStringLiteral("이전"), QStringLiteral("전"), {},
                                  QStringLiteral("0212345678")));
        // An empty optional makes the double report a failed request, as opposed to a reply that
        // holds no contacts.
        rec().lookupReply = succeeds ? std::optional<ResultAddress>(reply) : std::nullopt;
        press(QStringLiteral("0"));
        // The first of the two lookups is the one made by showCard().
        QTRY_COMPARE(rec().lookups.size(), 2);
        QCOMPARE(cardShown(), card);
        // Without a card its labels mean nothing, so the remaining columns are ignored.
        if (!card)
            return;
        QCOMPARE(label("keypadMatchName"), QStringLiteral("김하늘"));
        QCOMPARE(label("keypadMatchNickname"), nickname);
        QCOMPARE(label("keypadMatchNumber"), QStringLiteral("010-1234-5678"));
        QCOMPARE(moreText(), more);
        QCOMPARE(arrowShown(), arrow);
    }

    // Tapping the card replaces the typed "1" with the contact's number. The card and its text
    // stay, but the arrow goes, and the "more" line still opens a search.
    void cardTakesNumberAndMoreLineOpensSearch() {
        showCard(HomeDouble::page(3, QStringLiteral("김하늘"), QStringLiteral("엄마"), {},
                                  QStringLiteral("01098765432")));
        QVERIFY(arrowShown());
        clock->clock.advance(1000);
        QTest::mouseClick(page->findChild<CInkWell *>(QStringLiteral("keypadMatchCard")), Qt::LeftButton);
        QCOMPARE(c()->keyNum.value(), QStringLiteral("010-9876-5432"));
        QVERIFY(cardShown());
        QVERIFY(!arrowShown());
        QCOMPARE(moreText(), QStringLiteral("3건 더보기"));

        clock->clock.advance(1000);
        QTest::mouseClick(page->findChild<CInkWell *>(QStringLiteral("keypadMoreLine")), Qt::LeftButton);
        // The keyword is the number now on the pad, without hyphens. The inner parentheses keep
        // the macro from splitting its argument at the comma, which braces alone would not
        // prevent.
        QCOMPARE(searches(), QList<QVariantMap>{
                                 (QVariantMap{{QStringLiteral("keyword"), QStringLiteral("01098765432")}})});
    }

    void moreLineOfSingleMatchStillOpensSearch() {
        showCard(HomeDouble::page(1, QStringLiteral("김하늘"), QStringLiteral("엄마"), {},
                                  QStringLiteral("01012345678")));
        QCOMPARE(moreText(), QStringLiteral("  "));
        QTest::mouseClick(page->findChild<CInkWell *>(QStringLiteral("keypadMoreLine")), Qt::LeftButton);
        // The search gets the typed "1", not the contact's number. value(0) yields an empty map if
        // no screen opened, so that case fails the comparison instead of reading out of range.
        QCOMPARE(searches().value(0), (QVariantMap{{QStringLiteral("keyword"), QStringLiteral("1")}}));
    }

    void headerSearchOpensEmptySearch() {
        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("homeAppbarSearch")), Qt::LeftButton);
        // One search without arguments, which differs from an empty list, where no search was
        // opened.
        QCOMPARE(searches(), (QList<QVariantMap>{QVariantMap()}));
    }

    void deleteLastCharacterHidesCardWithoutRequest() {
        showCard(HomeDouble::page(1, QStringLiteral("김하늘"), QStringLiteral("엄마"), {},
                                  QStringLiteral("01012345678")));
        press(QStringLiteral("delete"));
        QCOMPARE(c()->keyNum.value(), QString());
        // The card outlasts the deletion and goes only after a delay. The lookup count stays at 1
        // because an empty number is not sent.
        QVERIFY(cardShown());
        QTRY_VERIFY(!cardShown());
        QCOMPARE(rec().lookups.size(), 1);
        // Deleting from an empty number leaves it empty.
        press(QStringLiteral("delete"));
        QCOMPARE(c()->keyNum.value(), QString());
    }

    // One digit goes per press, never a hyphen, and the rest is grouped anew: eleven digits as
    // 3-4-4, ten as 3-3-4, nine as 3-3-3. The second press comes 1 ms later and still counts, so
    // this key has no tap interval.
    void deleteRemovesOneAndRehyphenates() {
        type(QStringLiteral("01012345678"));
        press(QStringLiteral("delete"));
        QCOMPARE(c()->keyNum.value(), QStringLiteral("010-123-4567"));
        press(QStringLiteral("delete"), 1);
        QCOMPARE(c()->keyNum.value(), QStringLiteral("010-123-456"));
    }

    void longPressDeletesAllAtOnce() {
        showCard(HomeDouble::page(1, QStringLiteral("김하늘"), QStringLiteral("엄마"), {},
                                  QStringLiteral("01012345678")));
        type(QStringLiteral("0101234"));
        CInkWell *remove = page->key(QStringLiteral("delete"));
        // Press and release are sent separately so that the button stays down while QTRY_COMPARE
        // waits in real time for the long press to take effect.
        QTest::mousePress(remove, Qt::LeftButton);
        QTRY_COMPARE(c()->keyNum.value(), QString());
        // Here the card goes together with the number, without the delay that follows a single
        // deletion.
        QVERIFY(!cardShown());
        QTest::mouseRelease(remove, Qt::LeftButton);
        QCOMPARE(c()->keyNum.value(), QString());
    }

    void keyboard() {
        showCard(HomeDouble::page(1, QStringLiteral("김하늘"), QStringLiteral("엄마"), {},
                                  QStringLiteral("01012345678")));
        // The first lookup must be over, or the keys below could merge with it and the count of
        // two would not be reached.
        QTRY_VERIFY(!c()->isLookupPending());
        // The pad already holds "1". The letter and the plus are ignored, which gives 101*#, and
        // the two digits share one lookup.
        QTest::keyClicks(page.get(), QStringLiteral("0a+1*#"));
        QCOMPARE(c()->keyNum.value(), Util::phonePretty(QStringLiteral("101*#")));
        QTRY_COMPARE(rec().lookups.size(), 2);
        QTest::keyClick(page.get(), Qt::Key_Backspace);
        QCOMPARE(c()->keyNum.value(), Util::phonePretty(QStringLiteral("101*")));
        // This deletion leaves no lookup pending, so nothing comes to replace or hide the card.
        QVERIFY(!c()->isLookupPending());
        QVERIFY(cardShown());
        // Auto-repeats of a held key delete too.
        for (int i = 0; i < 2; ++i) {
            // The final true marks the event as an auto-repeat, which keyClick() cannot produce.
            // Two of them shorten 101* to 10.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(page.get(), &repeat);
        }
        QCOMPARE(c()->keyNum.value(), QStringLiteral("10"));
        QTest::keyClick(page.get(), Qt::Key_Delete);
        QCOMPARE(c()->keyNum.value(), QStringLiteral("1"));
        QVERIFY(cardShown());
    }

    void callKeySendsDigits() {
        type(QStringLiteral("01012345678"));
        press(QStringLiteral("call"));
        // The call gets bare digits although the pad shows hyphens.
        QCOMPARE(rec().calls, QStringList{QStringLiteral("01012345678")});
        // The engine clears the pad once the call is placed; the number stays until then.
        QCOMPARE(c()->keyNum.value(), QStringLiteral("010-1234-5678"));
        // Stands in for the engine's clearing, which does not happen here because the double only
        // records the call.
        c()->deleteKeyAll();
        QCOMPARE(shown(), QString());
        QVERIFY(!cardShown());
    }

    // Checks both ends of the font range: three digits get the full 34 sp, 17 digits something
    // smaller, and 77 digits stop at the floor of 12 sp, however much too wide they are.
    void numberShrinksToFit() {
        auto *number = page->findChild<FitText *>(QStringLiteral("keypadNumber"));
        type(QStringLiteral("010"));
        const int large = number->fittedPixelSize();
        QCOMPARE(large, DesignUnits::sp(34));
        type(QStringLiteral("12345678123456"));
        const int smaller = number->fittedPixelSize();
        QVERIFY(smaller < large);
        QVERIFY(smaller >= DesignUnits::sp(12));
        type(QString(60, QLatin1Char('9')));
        QCOMPARE(number->fittedPixelSize(), DesignUnits::sp(12));
    }

    void stateSurvivesRebuild() {
        showCard(HomeDouble::page(1, QStringLiteral("김하늘"), QStringLiteral("엄마"), {},
                                  QStringLiteral("01012345678")));
        // The new page is built before the old one is destroyed, and takes number and card from
        // the controller without another key press or lookup.
        page = std::make_unique<PageKeypad>();
        page->show();
        QCOMPARE(shown(), QStringLiteral("1"));
        QVERIFY(cardShown());
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstKeypad)
#include "tst_keypad.moc"
