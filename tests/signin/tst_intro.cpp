/*
 * Follows the intro page from its start through the version check, the wait, the buttons and an
 * automatic sign-in, and then through success, rejection, resuming and Back. The fixture records
 * each login with its callbacks, and a test plays the server by calling one of them. Time passes
 * only when a test advances the manual clock, so the usual order is start, then reachButtons, and
 * only then a look at the first login, which does not exist earlier.
 */
#include "manual_clock.h"
#include "sign_in_fixture.h"
#include "sign_in_replies.h"

#include "controller/intro_controller.h"
#include "controller/session_setup.h"
#include "ui/custom/c_ink_well.h"
#include "ui/intro/intro.h"
#include "ui/intro/login.h"
#include "ui/mainpage/home.h"
#include "util/app_settings.h"

#include <QApplication>
#include <QTest>

namespace {
const QString positiveIcon = QStringLiteral("assets/images/img_positive_icon.png");
const QString negativeIcon = QStringLiteral("assets/images/img_negative_icon.png");
} // namespace

class TstIntro : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<SignInFixture> f;
    std::unique_ptr<ManualClockScope> clock;
    Intro *intro = nullptr;

    // Without arguments nothing is stored, so the buttons appear but no sign-in follows.
    void start(const QString &id = {}, const QString &pw = {}) { intro = f->startIntro(id, pw); }
    QWidget *buttons() const { return SignInFixture::introButtons(intro); }
    // The intro's start sequence up to the buttons (the version check answers at once here).
    void reachButtons() { clock->clock.advance(IntroController::buttonsDelayMs); }
    // What the window manager does; the offscreen platform does not re-activate a shown window.
    static void activate(QWidget *window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void hideAndResume(bool minimise = false) {
        if (minimise) {
            f->window->showMinimized();
            // Waits until the window really is minimised; restoring it sooner might not count as a
            // change of state.
            QTRY_VERIFY(f->window->isMinimized());
            f->window->showNormal();
        } else {
            f->window->hide();
            f->window->show();
        }
        activate(f->window.get());
    }

private Q_SLOTS:
    void init() {
        clock = std::make_unique<ManualClockScope>();
        // Moves the clock before the fixture exists, so this step cannot use up a wait that the
        // fixture or the intro starts.
        clock->clock.advance(100000);
        f = std::make_unique<SignInFixture>();
        activate(f->window.get());
    }
    // The fixture goes first, while the manual clock that its objects were built under is still in
    // place.
    void cleanup() {
        f.reset();
        clock.reset();
        intro = nullptr;
    }

    // Only an id and a password together lead to a sign-in; either one alone counts as nothing
    // stored.
    void buttonsAfterTheWait_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("pw");
        QTest::addColumn<int>("signIns");
        QTest::newRow("nothing stored") << ""
                                        << "" << 0;
        QTest::newRow("id without password") << "01012345678"
                                             << "" << 0;
        QTest::newRow("password without id") << ""
                                             << "pw" << 0;
        QTest::newRow("both stored") << "01012345678"
                                     << "pw" << 1;
    }
    void buttonsAfterTheWait() {
        QFETCH(QString, id);
        QFETCH(QString, pw);
        QFETCH(int, signIns);
        start(id, pw);
        // The version check runs at the start, before any of the wait has passed.
        QCOMPARE(f->versionChecks, 1);
        QVERIFY(!buttons()->isVisible());
        // One millisecond short of the delay nothing may have happened yet; the next one brings
        // both the buttons and the login.
        clock->clock.advance(IntroController::buttonsDelayMs - 1);
        QVERIFY(!buttons()->isVisible());
        QVERIFY(f->logins.isEmpty());
        clock->clock.advance(1);
        // The buttons show at the moment the sign-in starts, whether or not one follows.
        QVERIFY(buttons()->isVisible());
        QCOMPARE(f->logins.size(), signIns);
        if (signIns) {
            QCOMPARE(f->logins[0].userId, id);
            QCOMPARE(f->logins[0].password, pw);
        }
    }

    void signedInLeavesHomeAlone() {
        start(QStringLiteral("01012345678"), QStringLiteral("pw"));
        reachButtons();
        QCOMPARE(f->logins.size(), 1);
        f->logins[0].onSuccess(replies::signedIn(replies::oneLine, replies::oneAccount));
        QCOMPARE(f->navigator->depth(), 1);
        QVERIFY(qobject_cast<Home *>(f->navigator->topPage()));
        // The controller goes away together with the intro, which lets a later intro get a new one
        // instead of this one's state.
        QVERIFY(!Get::isRegistered<IntroController>());
        // The engine is cleared before it is set up for the line, and the order is checked too.
        QCOMPARE(f->engine, (QStringList{QStringLiteral("clear"), QStringLiteral("init 0701")}));
        // A later sign-out starts over with a new intro and a new controller.
        f->navigator->replaceAll(new Intro);
        QVERIFY(Get::isRegistered<IntroController>());
        QCOMPARE(f->versionChecks, 2);
    }

    void rejectedSignIn_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("rejected") << "401"
                                  << "아이디 또는 비밀번호가 일치하지 않습니다.";
        QTest::newRow("no reply") << "9999"
                                  << "내부 오류가 발생하였습니다.";
    }
    void rejectedSignIn() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        start(QStringLiteral("01012345678"), QStringLiteral("pw"));
        // A dialog of someone else that is open meanwhile stays open.
        const DialogHandle other = showPopup(commonPopup(QStringLiteral("다른 안내")));
        reachButtons();
        f->logins[0].onFail(replies::rejected(code, message));
        QVERIFY(other.isOpen());
        const auto shown = f->popups();
        QCOMPARE(f->popupMessages(), (QStringList{QStringLiteral("다른 안내"), message}));
        QCOMPARE(shown.last().icon, positiveIcon);
        QVERIFY(buttons()->isVisible());
        QCOMPARE(f->navigator->topPage(), intro);
        // A rejection keeps the stored password, so a later attempt can use it again.
        QCOMPARE(f->prefs->getUserPassword(), QStringLiteral("pw"));
    }

    // In both rows the server accepts the sign-in but its reply lacks something the session needs,
    // so each is delivered through the success callback.
    void setUpStopsWithItsPopup_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines") << replies::signedInText(nullptr, replies::oneAccount)
                                  << SessionSetup::noLinesMessage;
        QTest::newRow("no SIP account")
            << replies::signedInText(replies::oneLine, nullptr) << SessionSetup::introNoAccountMessage;
    }
    void setUpStopsWithItsPopup() {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        start(QStringLiteral("01012345678"), QStringLiteral("pw"));
        reachButtons();
        f->logins[0].onSuccess(replies::read(reply));
        QCOMPARE(f->popupMessages(), QStringList{message});
        // value(0) gives a default entry if there is no popup, where indexing an empty list would
        // stop the program.
        QCOMPARE(f->popups().value(0).icon, negativeIcon);
        QCOMPARE(f->navigator->topPage(), intro);
        QVERIFY(buttons()->isVisible());
        // Set-up ends before it touches the engine, so a half-prepared session leaves no engine
        // state behind.
        QVERIFY(f->engine.isEmpty());
        QVERIFY(Get::isRegistered<IntroController>());
    }

    void resumeRunsTheCheckAgain_data() {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("after hidden") << false;
        QTest::newRow("after minimised") << true;
    }
    void resumeRunsTheCheckAgain() {
        QFETCH(bool, minimise);
        start(QStringLiteral("01012345678"), QStringLiteral("pw"));
        reachButtons();
        // The rejection ends the first sign-in. With a login still unanswered, the resume below
        // would not start a new check.
        f->logins[0].onFail(replies::rejected(QStringLiteral("401"), QStringLiteral("x")));

        hideAndResume(minimise);
        QCOMPARE(f->versionChecks, 2);
        // A resume hides the buttons again, and the whole wait has to pass before they return and
        // the second login is sent.
        QVERIFY(!buttons()->isVisible());
        reachButtons();
        QVERIFY(buttons()->isVisible());
        QCOMPARE(f->logins.size(), 2);
    }

    // While a login is unanswered, resuming runs neither the version check nor another login, and
    // the buttons stay visible instead of hiding for a new wait.
    void resumeDuringSignInStartsNoSecond() {
        start(QStringLiteral("01012345678"), QStringLiteral("pw"));
        reachButtons();
        QCOMPARE(f->logins.size(), 1);
        hideAndResume();
        reachButtons();
        QCOMPARE(f->versionChecks, 1);
        QCOMPARE(f->logins.size(), 1);
        QVERIFY(buttons()->isVisible());
    }

    void secondWaitDuringSignInSendsNothing() {
        start(QStringLiteral("01012345678"), QStringLiteral("pw"));
        // The intro has already started one wait and this call starts another. Both are over after
        // reachButtons, yet only one login may go out.
        Get::find<IntroController>()->init();
        reachButtons();
        QCOMPARE(f->logins.size(), 1);
    }

    void focusChangeIsNoResume() {
        start();
        reachButtons();
        QWidget other;
        other.resize(100, 100);
        other.show();
        activate(&other);
        // Makes sure that the focus really moved to the other window; otherwise coming back would
        // prove nothing.
        QVERIFY(!f->window->isActiveWindow());
        activate(f->window.get());
        QCOMPARE(f->versionChecks, 1);
        QVERIFY(buttons()->isVisible());
    }

    void lateReplyAfterRemovalIsDropped() {
        start(QStringLiteral("01012345678"), QStringLiteral("pw"));
        reachButtons();
        // Removes the controller while the login is unanswered. Both callbacks are then called,
        // and neither may open a page, start the engine or show a popup.
        Get::remove<IntroController>();
        f->logins[0].onSuccess(replies::signedIn(replies::oneLine, replies::oneAccount));
        f->logins[0].onFail(replies::rejected(QStringLiteral("401"), QStringLiteral("x")));
        QCOMPARE(f->navigator->topPage(), intro);
        QVERIFY(f->engine.isEmpty());
        QVERIFY(f->popups().isEmpty());
    }

    void backTwiceQuits() {
        start();
        // False means that the page is not left yet: the first press only shows the warning.
        QVERIFY(!intro->onBackPressed());
        QCOMPARE(f->popupMessages(), QStringList{QStringLiteral("한번 더 뒤로가기를 누르시면 종료 됩니다.")});
        // A second press one millisecond inside the interval still counts and quits. At exactly
        // the interval it no longer does, as the next test shows.
        clock->clock.advance(IntroController::backPressIntervalMs - 1);
        QVERIFY(intro->onBackPressed());
        QCOMPARE(f->quits, 1);
    }

    void backAfterThePauseWarnsAgain() {
        start();
        // Escape takes the same path as Back, so it counts as the first press here.
        QTest::keyClick(intro, Qt::Key_Escape);
        QCOMPARE(f->popups().size(), 1);
        // Closes the first warning, so that the single popup found at the end must be a new one.
        f->popups()[0].widget->findChild<CInkWell *>(QStringLiteral("popupConfirm"))->tap();
        QVERIFY(f->popups().isEmpty());
        clock->clock.advance(IntroController::backPressIntervalMs);
        QVERIFY(!intro->onBackPressed());
        QCOMPARE(f->popups().size(), 1);
        QCOMPARE(f->quits, 0);
    }

    void buttonsOpenLoginAndSignUp() {
        start();
        reachButtons();
        auto *startButton = intro->findChild<CInkWell *>(QStringLiteral("introStartButton"));
        QTest::mouseClick(startButton, Qt::LeftButton);
        QVERIFY(qobject_cast<Login *>(f->navigator->topPage()));
        QCOMPARE(f->navigator->depth(), 2);
        // Returns to the intro, because the sign-up button is on that page and not on the login
        // page.
        f->navigator->pop();
        intro->findChild<CInkWell *>(QStringLiteral("introSignUpButton"))->tap();
        // Sign-up opens in the browser through the launcher, at the configured web address
        // followed by the join path.
        QCOMPARE(f->launcher.launched,
                 QList<QUrl>{QUrl(AppSettings::current().webBaseUrl + QStringLiteral("/join/user"))});
    }
};

QTEST_MAIN(TstIntro)
#include "tst_intro.moc"
