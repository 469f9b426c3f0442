// A session's end leaves nothing of it on the screens: the program as it starts, against the
// stand-in and Kamailio on loopback, in a real window on an X server with a window manager (the
// keyboard reaches only the active window there). She types a number on the dial pad, then logs
// out with the keyboard (the password re-check has her field ready) and signs in again through
// the login form, by keyboard alone; or the service ends her session ("700") and the program
// signs her in again. The new home screen's dial pad is empty either way.
#include "loopback_service.h"
#include "navigator_fixture.h"
#include "signed_in_app.h"
#include "tab_ring.h"

#include "core/widgets/navigator.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/custom/custom_text_field.h"
#include "ui/intro/intro.h"
#include "ui/intro/login.h"
#include "ui/mainpage/fit_text.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/mainpage/page_keypad.h"
#include "ui/setting/my_info.h"
#include "ui/setting/my_info_pw_check.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

using marvik::sandbox::Reply;
using namespace tabring;

namespace {

Navigator *navigator() {
    return rootScreen()->navigator();
}
Home *home() {
    return qobject_cast<Home *>(navigator()->topPage());
}
void type(QWidget *window, const QString &keys) {
    for (const QChar key : keys)
        QTest::keyClick(window->windowHandle(), key.toLatin1());
}
void press(QWidget *window, Qt::Key key) {
    QTest::keyClick(window->windowHandle(), key);
}
// A click where the widget shows, as the pointer gives it; after the tap areas' 300 ms.
void click(QWidget *window, QWidget *widget) {
    QTest::qWait(320);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window, widget->rect().center()));
}
QWidget *shown(QWidget *window, const QString &name) {
    for (QWidget *w : window->findChildren<QWidget *>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

// What the dial pad of the home screen on top shows: the number, the contact card.
QString padNumber() {
    return home()->keypad()->findChild<FitText *>(QStringLiteral("keypadNumber"))->text();
}
bool padCardShown() {
    return home()->keypad()->findChild<QWidget *>(QStringLiteral("keypadMatch"))->isVisible();
}

} // namespace

class TstEdgesLogout : public QObject {
    Q_OBJECT
    LoopbackService *service = nullptr;
    SignedInApp *app = nullptr;

    // Types the seeded contact's number on the pad; its card comes.
    void typeOnThePad() {
        QWidget *window = &app->window;
        QVERIFY(home()->keypad()->hasFocus());
        type(window, QStringLiteral("01023450001"));
        QCOMPARE(padNumber(), QStringLiteral("010-2345-0001"));
        QTRY_VERIFY_WITH_TIMEOUT(padCardShown(), 10000);
    }

    void padIsEmpty() {
        QCOMPARE(app->engine->currentTab, int(Home::TabKeypad));
        QCOMPARE(home()->keypad()->controller()->keyNum.value(), QString());
        QCOMPARE(padNumber(), QString());
        QVERIFY(!padCardShown());
        // What she types now starts a number of its own.
        QTRY_VERIFY_WITH_TIMEOUT(home()->keypad()->hasFocus(), 5000);
        type(&app->window, QStringLiteral("02"));
        QCOMPARE(padNumber(), QStringLiteral("02"));
    }

private Q_SLOTS:
    void init() {
        service = new LoopbackService;
        const QString error = service->start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        app = new SignedInApp;
        const QString started = app->start(false);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        app->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app->window));
    }
    void cleanup() {
        delete app;
        app = nullptr;
        delete service;
        service = nullptr;
    }

    void logoutThenSignInByKeyboardFindsAnEmptyPad() {
        QWidget *window = &app->window;
        typeOnThePad();
        QVERIFY(CircularBottomNewIconController::iconController().value().value_or(false));

        // 기본 정보: the re-check's field has the keyboard as it opens.
        MyInfoPwCheck::open();
        auto *check = qobject_cast<MyInfoPwCheck *>(navigator()->topPage());
        QVERIFY(check);
        QTRY_COMPARE(QApplication::focusWidget(), check->passwordField()->editor());
        type(window, service->seed.password);
        QCOMPARE(check->passwordField()->text(), service->seed.password);
        click(window, check->findChild<BottomButton *>(QStringLiteral("pwCheckButton"))->tapArea());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<MyInfo *>(navigator()->topPage()), 10000);
        click(window, shown(window, QStringLiteral("myInfoLogout")));
        QTRY_VERIFY(shown(window, QStringLiteral("popupConfirm")));
        click(window, shown(window, QStringLiteral("popupConfirm")));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Intro *>(navigator()->topPage()), 5000);
        QCOMPARE(navigator()->depth(), 1);

        QTRY_VERIFY_WITH_TIMEOUT(shown(window, QStringLiteral("introStartButton")), 10000);
        click(window, shown(window, QStringLiteral("introStartButton")));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Login *>(navigator()->topPage()), 5000);
        auto *login = static_cast<Login *>(navigator()->topPage());
        QTRY_COMPARE(QApplication::focusWidget(), login->idField()->editor());

        // Every field and button once, in screen order, and round to the user id again.
        const QList<QWidget *> stops = walk(window);
        QCOMPARE(names(stops),
                 (QStringList{QStringLiteral("loginIdField"), QStringLiteral("loginPasswordField"),
                              QStringLiteral("showPasswordButton"),
                              QStringLiteral("loginPasswordResetButton"), QStringLiteral("loginSignUpButton"),
                              QStringLiteral("loginButton"), QStringLiteral("loginIdField")}));
        for (QWidget *stop : stops)
            QVERIFY2(unseen(stop).isEmpty(), qPrintable(unseen(stop)));

        // The unread count fails this time: her dot must not be on the new bar.
        service->server.script("GET", QStringLiteral("/message/unReadCount/101"), Reply::json("{}", 500));
        type(window, service->seed.userId);
        press(window, Qt::Key_Tab);
        type(window, service->seed.password);
        for (int i = 0; i < 4; ++i)
            press(window, Qt::Key_Tab);
        QCOMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("loginButton"));
        press(window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(home(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(navigator()->dialogCount(), 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            service->server.requestsTo(QStringLiteral("/message/unReadCount/101")).size() >= 2, 10000);
        padIsEmpty();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!CircularBottomNewIconController::iconController().value().value_or(false));
    }

    void aSessionTheServiceEndedLeavesNoNumber() {
        QWidget *window = &app->window;
        typeOnThePad();
        const QPointer<Home> first = home();
        const QString message = QStringLiteral("다른 PC에서 로그인 되었습니다.");
        service->server.script("GET", QStringLiteral("/message/unReadCount/101"),
                               Reply::envelope(QStringLiteral("700"), message));
        first->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE_WITH_TIMEOUT(topDialogMessage(*navigator()), message, 10000);
        service->server.clearScripts();
        click(window, shown(window, QStringLiteral("popupConfirm")));
        QTRY_VERIFY_WITH_TIMEOUT(home() && home() != first, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(navigator()->dialogCount(), 0, 10000);
        QVERIFY(QTest::qWaitForWindowActive(window));
        padIsEmpty();
    }
};

QTEST_MAIN(TstEdgesLogout)
#include "tst_edges_logout.moc"
