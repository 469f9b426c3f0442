// The dial pad after the automatic sign-in that follows a "700": the service ends the session, the
// teacher clicks the dialog's button, the intro signs in again with the stored account and a new
// home screen opens; what she types then is dialled. The program as it starts, against the
// stand-in and Kamailio on loopback, in a real window on an X server with a window manager: the
// focus moves Qt makes when a focused widget goes happen only in an active window.
#include "loopback_service.h"
#include "navigator_fixture.h"
#include "signed_in_app.h"

#include "core/widgets/navigator.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/mainpage/page_keypad.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

using marvik::sandbox::Reply;

class TstDialPadSignIn : public QObject {
    Q_OBJECT
private:
    static Navigator *navigator() { return rootScreen()->navigator(); }
    static Home *home() { return qobject_cast<Home *>(navigator()->topPage()); }
    static void type(QWidget *window, const QString &keys) {
        for (const QChar key : keys)
            QTest::keyClick(window->windowHandle(), key.toLatin1());
    }
    static QWidget *shown(QWidget *window, const QString &name) {
        for (QWidget *w : window->findChildren<QWidget *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

private Q_SLOTS:
    void theDialPadHasTheKeyboardAfterTheSignInThatFollowsA700() {
        LoopbackService service;
        const QString error = service.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        SignedInApp app;
        const QString started = app.start(false);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        app.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.window));
        const QPointer<Home> first = home();

        // The next request finds the session ended elsewhere.
        const QString message = QStringLiteral("다른 PC에서 로그인 되었습니다.");
        service.server.script("GET", QStringLiteral("/message/unReadCount/101"),
                              Reply::envelope(QStringLiteral("700"), message));
        first->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE_WITH_TIMEOUT(topDialogMessage(*navigator()), message, 10000);
        service.server.clearScripts();
        QWidget *confirm = shown(&app.window, QStringLiteral("popupConfirm"));
        QVERIFY(confirm);
        QTest::mouseClick(app.window.windowHandle(), Qt::LeftButton, {},
                          confirm->mapTo(&app.window, confirm->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(home() && home() != first, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(navigator()->dialogCount(), 0, 10000);
        QVERIFY(QTest::qWaitForWindowActive(&app.window));

        type(&app.window, QStringLiteral("01012345678"));
        // What the call key sends; empty, it would say "연락할 전화번호를 입력하세요.".
        QCOMPARE(home()->keypad()->controller()->keyNum.value(), QStringLiteral("010-1234-5678"));
        QVERIFY(home()->keypad()->hasFocus());
    }
};

QTEST_MAIN(TstDialPadSignIn)
#include "tst_dial_pad_sign_in.moc"
