/*
 * Drives the login page with key and mouse events and checks what comes out of it: sign-in
 * requests, popups, stored preferences, engine calls and page changes. Before each test, init()
 * opens the intro, moves a manual clock past the button delay and clicks through to the login
 * page. A sign-in request is recorded in the fixture's logins list and stays open until the test
 * itself calls onSuccess or onFail on that entry, so a test decides when and how the service
 * answers.
 */
#include "manual_clock.h"
#include "sign_in_fixture.h"
#include "sign_in_replies.h"

#include "controller/intro_controller.h"
#include "controller/login_controller.h"
#include "controller/session_setup.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text_field.h"
#include "ui/intro/intro.h"
#include "ui/intro/login.h"
#include "ui/mainpage/home.h"
#include "util/app_settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {
const QString positiveIcon = QStringLiteral("assets/images/img_positive_icon.png");
const QString negativeIcon = QStringLiteral("assets/images/img_negative_icon.png");

QLineEdit *editOf(CustomTextField *field) {
    return qobject_cast<QLineEdit *>(field->editor());
}

// Key presses carrying each character as its text (QTest::keyClicks takes ASCII only).
void typeText(QWidget *widget, const QString &text) {
    // Goes by UTF-16 unit: a Hangul syllable is one event, while a character outside the basic
    // plane would arrive as two halves.
    for (const QChar c : text) {
        // Key code 0 matches no editing key, so the line edit inserts the event's text.
        // sendEvent() delivers before it returns, which is why the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}
} // namespace

class TstLogin : public QObject {
    Q_OBJECT
private:
    // Declared before the fixture, so that the fixture is destroyed first even without cleanup().
    std::unique_ptr<ManualClockScope> clock;
    std::unique_ptr<SignInFixture> f;
    // Both pages are borrowed pointers, set anew by init() and never deleted here.
    Intro *intro = nullptr;
    Login *login = nullptr;

    // Fills both fields but presses no Return, so nothing is sent until pressLogin() or a key
    // press in the test.
    void type(const QString &id, const QString &pw) {
        QTest::keyClicks(editOf(login->idField()), id);
        QTest::keyClicks(editOf(login->passwordField()), pw);
    }
    void pressLogin() {
        QTest::mouseClick(login->findChild<CInkWell *>(QStringLiteral("loginButton")), Qt::LeftButton);
    }

private Q_SLOTS:
    void init() {
        // The clock has to be in place before the intro starts, because the later advance() is
        // what lets the button delay run out.
        clock = std::make_unique<ManualClockScope>();
        clock->clock.advance(100000);
        f = std::make_unique<SignInFixture>();
        f->window->activateWindow();
        // Qt reports keyboard focus only inside an active window, and enterMovesThenSignsIn()
        // checks hasFocus().
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        intro = f->startIntro();
        clock->clock.advance(IntroController::buttonsDelayMs);
        QTest::mouseClick(intro->findChild<CInkWell *>(QStringLiteral("introStartButton")), Qt::LeftButton);
        login = qobject_cast<Login *>(f->navigator->topPage());
        // The cast gives null if the click led elsewhere. A failure in init() keeps the test
        // function from running on a null page.
        QVERIFY(login);
    }
    void cleanup() {
        f.reset();
        clock.reset();
    }

    void idKeepsDigitsOnly_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("kept");
        QTest::newRow("typed letters") << "01a0b12" << false << "01012";
        // Drops the syllable, the hyphen and the plus sign: 010, 1 and 2 are left, giving 01012.
        QTest::newRow("typed Korean and signs") << "010가-1+2" << false << "01012";
        QTest::newRow("pasted with hyphens") << "010-1234-5678" << true << "01012345678";
        QTest::newRow("pasted without digits") << "abc" << true << "";
    }
    void idKeepsDigitsOnly() {
        QFETCH(QString, input);
        QFETCH(bool, paste);
        QFETCH(QString, kept);
        QLineEdit *edit = editOf(login->idField());
        edit->setFocus();
        // insert() hands over the whole text at once, as a paste does, while typeText() brings one
        // character at a time. The filter has to give the same kind of result for both.
        if (paste)
            edit->insert(input);
        else
            typeText(edit, input);
        QCOMPARE(edit->text(), kept);
        // The cursor counts kept digits, not input characters: the pasted 13 characters leave 11
        // digits and the cursor at 11.
        QCOMPARE(edit->cursorPosition(), int(kept.size()));
        QCOMPARE(login->controller()->id.value(), kept);
    }

    void pasteInsideKeepsTheCursor() {
        QLineEdit *edit = editOf(login->idField());
        edit->setText(QStringLiteral("0105678"));
        edit->setCursorPosition(3);
        // Unfiltered, this gives 010-1234-5678 with the cursor at 3 + 6 = 9. The two hyphens
        // before the cursor are dropped, so it must end at 7, between 4 and 5, and not jump to the
        // end.
        edit->insert(QStringLiteral("-1234-"));
        QCOMPARE(edit->text(), QStringLiteral("01012345678"));
        QCOMPARE(edit->cursorPosition(), 7);
    }

    void enterMovesThenSignsIn() {
        editOf(login->idField())->setFocus();
        QTest::keyClicks(editOf(login->idField()), QStringLiteral("01012345678"));
        QTest::keyClick(editOf(login->idField()), Qt::Key_Return);
        QVERIFY(editOf(login->passwordField())->hasFocus());
        // The first Return only moves the focus. A request at this point would have gone out
        // without a password.
        QVERIFY(f->logins.isEmpty());
        // The space checks that the password is sent as typed, unlike the ID, which loses
        // everything but digits.
        QTest::keyClicks(editOf(login->passwordField()), QStringLiteral("pw 1234"));
        QTest::keyClick(editOf(login->passwordField()), Qt::Key_Return);
        QCOMPARE(f->logins.size(), 1);
        QCOMPARE(f->logins[0].userId, QStringLiteral("01012345678"));
        QCOMPARE(f->logins[0].password, QStringLiteral("pw 1234"));
        QVERIFY(editOf(login->passwordField())->echoMode() == QLineEdit::Password);
    }

    // The form does no check of its own: a click with both fields empty still sends one request.
    // Null and empty strings compare equal here.
    void emptyValuesAreSent() {
        pressLogin();
        QCOMPARE(f->logins.size(), 1);
        QCOMPARE(f->logins[0].userId, QString());
        QCOMPARE(f->logins[0].password, QString());
    }

    void failurePopups_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("icon");
        // The reply code picks the icon: 200 gets the negative one, while 401 and 9999 get the
        // positive one.
        QTest::newRow("200: negative") << "200"
                                       << "비밀번호를 확인해 주세요." << negativeIcon;
        QTest::newRow("401: positive") << "401"
                                       << "아이디 또는 비밀번호가 일치하지 않습니다." << positiveIcon;
        QTest::newRow("no reply") << "9999"
                                  << "내부 오류가 발생하였습니다." << positiveIcon;
    }
    void failurePopups() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, icon);
        type(QStringLiteral("0101"), QStringLiteral("pw"));
        pressLogin();
        f->logins[0].onFail(replies::rejected(code, message));
        // Comparing with a one-element list also proves that no second popup was shown.
        QCOMPARE(f->popupMessages(), QStringList{message});
        QCOMPARE(f->popups()[0].icon, icon);
        QCOMPARE(f->navigator->topPage(), login);
        QCOMPARE(login->idField()->text(), QStringLiteral("0101"));
        QCOMPARE(login->passwordField()->text(), QStringLiteral("pw"));
        // Typed credentials are stored only after a success, so a wrong password can't be used by
        // the next automatic sign-in.
        QVERIFY(f->prefs->getUserId().isEmpty());
        QVERIFY(f->prefs->getUserPassword().isEmpty());
    }

    void successStoresWhatWasTypedForTheNextStart() {
        // The signs + / = would come back changed if the password were encoded on its way to the
        // preferences and not decoded again.
        type(QStringLiteral("01012345678"), QStringLiteral("s3cret+/="));
        pressLogin();
        f->logins[0].onSuccess(replies::signedIn(replies::oneLine, replies::oneAccount));
        QCOMPARE(f->navigator->depth(), 1);
        QVERIFY(qobject_cast<Home *>(f->navigator->topPage()));
        QVERIFY(!Get::isRegistered<IntroController>());
        QCOMPARE(f->prefs->getUserId(), QStringLiteral("01012345678"));
        QCOMPARE(f->prefs->getUserPassword(), QStringLiteral("s3cret+/="));
        // The order matters: the engine is cleared before it is set up with the account's number.
        QCOMPARE(f->engine, (QStringList{QStringLiteral("clear"), QStringLiteral("init 0701")}));

        // The next start signs in by itself with them.
        f->navigator->replaceAll(new Intro);
        // The new intro reads the stored credentials and sends the second request once the delay
        // has passed, with no click.
        clock->clock.advance(IntroController::buttonsDelayMs);
        QCOMPARE(f->logins.size(), 2);
        QCOMPARE(f->logins[1].userId, QStringLiteral("01012345678"));
        QCOMPARE(f->logins[1].password, QStringLiteral("s3cret+/="));
    }

    void missingAccountClearsTheEngineFirst() {
        type(QStringLiteral("0101"), QStringLiteral("pw"));
        pressLogin();
        f->logins[0].onSuccess(replies::signedIn(replies::oneLine, nullptr));
        QCOMPARE(f->popupMessages(), QStringList{SessionSetup::loginNoAccountMessage});
        QCOMPARE(f->popups()[0].icon, negativeIcon);
        // The clear happens before the account is looked for, so it is recorded although no init
        // follows.
        QCOMPARE(f->engine, QStringList{QStringLiteral("clear")});
        QCOMPARE(f->navigator->topPage(), login);
        // The ID is already stored when the missing account is found, unlike after a rejected
        // sign-in.
        QCOMPARE(f->prefs->getUserId(), QStringLiteral("0101"));
    }

    void linksOpenTheServicePages() {
        QTest::mouseClick(login->findChild<CInkWell *>(QStringLiteral("loginPasswordResetButton")),
                          Qt::LeftButton);
        QTest::mouseClick(login->findChild<CInkWell *>(QStringLiteral("loginSignUpButton")), Qt::LeftButton);
        const QString web = AppSettings::current().webBaseUrl;
        QCOMPARE(f->launcher.launched, (QList<QUrl>{QUrl(web + QStringLiteral("/login/user-pw-reset")),
                                                    QUrl(web + QStringLiteral("/join/user"))}));
    }

    void backArrowReturnsToTheIntro() {
        QTest::mouseClick(login->findChild<CustomIconButton *>(QStringLiteral("appbarBack")), Qt::LeftButton);
        // The page change and the controller's removal may finish after the click returns, so both
        // are polled.
        QTRY_COMPARE(f->navigator->topPage(), intro);
        QTRY_VERIFY(!Get::isRegistered<LoginController>());
        // The clock was not advanced again: the intro that was left keeps its buttons and doesn't
        // restart its delay.
        QVERIFY(SignInFixture::introButtons(intro)->isVisible());
    }
};

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
