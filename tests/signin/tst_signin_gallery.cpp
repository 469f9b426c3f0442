/*
 * Walks once from the intro to a filled login form and saves a picture of the whole window at four
 * points. The order of the steps decides what each picture shows, since they share one window and
 * one manual clock.
 */
#include "gallery.h"
#include "manual_clock.h"
#include "sign_in_fixture.h"

#include "controller/intro_controller.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text_field.h"
#include "ui/intro/intro.h"
#include "ui/intro/login.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

// The intro screen before and after its buttons show, and the login screen, into build/gallery/.
class TstSigninGallery : public QObject {
    Q_OBJECT
private:
    // A failed QVERIFY returns from this helper only, so screens() still goes on to the next
    // picture.
    void check(QWidget *widget, const QString &name) {
        QVERIFY(gallery::save(widget, name));
        QVERIFY(QFileInfo(gallery::directory() + QStringLiteral("/") + name + QStringLiteral(".png")).size() >
                0);
    }

private Q_SLOTS:
    void screens() {
        ManualClockScope clock;
        clock.clock.advance(100000);
        SignInFixture f;
        Intro *intro = f.startIntro();
        check(f.window.get(), QStringLiteral("intro"));
        // Time stands still until this call, so the picture before it can't already show the
        // buttons, however slow the machine is.
        clock.clock.advance(IntroController::buttonsDelayMs);
        check(f.window.get(), QStringLiteral("intro_buttons"));

        QTest::mouseClick(intro->findChild<CInkWell *>(QStringLiteral("introStartButton")), Qt::LeftButton);
        auto *login = qobject_cast<Login *>(f.navigator->topPage());
        QVERIFY(login);
        check(f.window.get(), QStringLiteral("login"));
        // Set directly and without Return, so the form is filled but no sign-in starts.
        login->idField()->setText(QStringLiteral("01012345678"));
        login->passwordField()->setText(QStringLiteral("sandbox1234"));
        check(f.window.get(), QStringLiteral("login_typed"));
    }
};

QTEST_MAIN(TstSigninGallery)
#include "tst_signin_gallery.moc"
