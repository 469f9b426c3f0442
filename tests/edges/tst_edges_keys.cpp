// The keyboard on the forms a teacher types into, offscreen in an active window (Tab, focus and
// Enter behave there as in a real one): the login form's Tab ring, the password re-check's field
// ready on open, and the student form's guardian nickname rows with their dialog.
#include "gallery.h"
#include "manual_clock.h"
#include "navigator_fixture.h"
#include "sign_in_fixture.h"
#include "tab_ring.h"
#include "type_keys.h"

#include "controller/intro_controller.h"
#include "core/widgets/design_units.h"
#include "ui/address/address_add_student.h"
#include "ui/address/address_modify_student.h"
#include "ui/address/student_contact_form.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/intro/intro.h"
#include "ui/intro/login.h"
#include "ui/setting/my_info_pw_check.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace tabring;

namespace {

const QStringList loginRing{QStringLiteral("loginIdField"),       QStringLiteral("loginPasswordField"),
                            QStringLiteral("showPasswordButton"), QStringLiteral("loginPasswordResetButton"),
                            QStringLiteral("loginSignUpButton"),  QStringLiteral("loginButton")};

const QStringList studentRing{QStringLiteral("nameInput"),    QStringLiteral("studentInput"),
                              QStringLiteral("guardian1Row"), QStringLiteral("guardian1Input"),
                              QStringLiteral("guardian2Row"), QStringLiteral("guardian2Input")};

// Each stop of a ring (first one repeated at its end) can be seen and follows the one before it
// on the screen; empty when so.
QString ringFault(const QList<QWidget *> &stops) {
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (const QString why = unseen(stops[i]); !why.isEmpty())
            return why;
        if (i > 0 && i < stops.size() - 1 && !comesBefore(stops[i - 1], stops[i]))
            return nameOf(stops[i]) + QStringLiteral(" comes before ") + nameOf(stops[i - 1]) +
                   QStringLiteral(" on the screen");
    }
    return {};
}

// The same ring walked the other way: the same first and last stop, the ones between reversed.
// The stop and a few pixels around it, where its focus mark shows.
QImage aroundStop(QWidget *stop) {
    QWidget *parent = stop->parentWidget();
    return parent->grab(stop->geometry().adjusted(-8, -8, 8, 8).intersected(parent->rect())).toImage();
}

QStringList reversedRing(QStringList ring) {
    std::reverse(ring.begin() + 1, ring.end() - 1);
    return ring;
}

} // namespace

class TstEdgesKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<ManualClockScope> clock;
    std::unique_ptr<SignInFixture> signIn;

    Login *openLogin() {
        clock = std::make_unique<ManualClockScope>(100000);
        signIn = std::make_unique<SignInFixture>();
        signIn->window->activateWindow();
        if (!QTest::qWaitForWindowActive(signIn->window.get()))
            return nullptr;
        Intro *intro = signIn->startIntro();
        clock->clock.advance(IntroController::buttonsDelayMs);
        QTest::mouseClick(intro->findChild<CInkWell *>(QStringLiteral("introStartButton")), Qt::LeftButton);
        return qobject_cast<Login *>(signIn->navigator->topPage());
    }

    // A shown, active window holding a navigator of its own.
    struct FormWindow {
        QWidget window;
        std::unique_ptr<NavigatorFixture> f = std::make_unique<NavigatorFixture>();
        FormWindow() {
            window.resize(324, 720);
            DesignUnits::update(window.size());
            auto *layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(f->navigator.get());
            window.show();
            window.activateWindow();
        }
        ~FormWindow() {
            // The navigator is the fixture's to delete.
            f->navigator->setParent(nullptr);
            f.reset();
        }
        Navigator &nav() { return *f->navigator; }
    };

private Q_SLOTS:
    void cleanup() {
        signIn.reset();
        clock.reset();
    }

    // The login form opens with the focus in the user id; Tab goes through every field and button
    // in screen order, Shift+Tab the other way, and both come back round.
    void loginTabRingIsTheFormInScreenOrder_data() {
        QTest::addColumn<bool>("forward");
        QTest::newRow("Tab") << true;
        QTest::newRow("Shift+Tab") << false;
    }
    void loginTabRingIsTheFormInScreenOrder() {
        QFETCH(bool, forward);
        Login *login = openLogin();
        QVERIFY(login);
        QCOMPARE(QApplication::focusWidget(), login->idField()->editor());
        const QList<QWidget *> stops = walk(signIn->window.get(), forward);
        QStringList expected = loginRing;
        expected << loginRing.first();
        if (!forward)
            expected = reversedRing(expected);
        QVERIFY2(names(stops) == expected, qPrintable(names(stops).join(QStringLiteral(" → "))));
        QList<QWidget *> inScreenOrder = stops;
        if (!forward)
            std::reverse(inScreenOrder.begin(), inScreenOrder.end());
        const QString fault = ringFault(inScreenOrder);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Each button the Tab ring reaches does from the keyboard what a click does, and a stop shows
    // that it has the focus.
    void loginButtonsWorkFromTheKeyboard_data() {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("로그인, Enter") << "loginButton" << int(Qt::Key_Return) << "sign-in";
        QTest::newRow("로그인, Space") << "loginButton" << int(Qt::Key_Space) << "sign-in";
        QTest::newRow("비밀번호 찾기, Enter") << "loginPasswordResetButton" << int(Qt::Key_Return) << "reset";
        QTest::newRow("회원가입, Enter") << "loginSignUpButton" << int(Qt::Key_Enter) << "sign-up";
        QTest::newRow("eye, Space") << "showPasswordButton" << int(Qt::Key_Space) << "shown";
    }
    void loginButtonsWorkFromTheKeyboard() {
        QFETCH(QString, stop);
        QFETCH(int, key);
        QFETCH(QString, effect);
        Login *login = openLogin();
        QVERIFY(login);
        QTest::keyClicks(login->idField()->editor(), QStringLiteral("01012345678"));
        QWidget *window = signIn->window.get();
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        QTest::keyClicks(login->passwordField()->editor(), QStringLiteral("pw1234"));
        while (nameOf(QApplication::focusWidget()) != stop && QApplication::focusWidget() != nullptr) {
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
            QVERIFY(nameOf(QApplication::focusWidget()) != QLatin1String("loginIdField"));
        }
        QWidget *focused = QApplication::focusWidget();
        // The focused stop is marked: its picture differs from the same stop without the focus.
        const QImage marked = aroundStop(focused);
        QTest::keyClick(window->windowHandle(), Qt::Key(key));
        if (effect == QLatin1String("sign-in")) {
            QCOMPARE(signIn->logins.size(), 1);
            QCOMPARE(signIn->logins[0].userId, QStringLiteral("01012345678"));
            QCOMPARE(signIn->logins[0].password, QStringLiteral("pw1234"));
        } else if (effect == QLatin1String("shown")) {
            QVERIFY(!login->passwordField()->isTextHidden());
            QVERIFY(signIn->logins.isEmpty());
        } else {
            const QUrl page =
                effect == QLatin1String("reset") ? Login::passwordResetUrl() : Intro::signUpUrl();
            QCOMPARE(signIn->launcher.launched, QList<QUrl>{page});
            QVERIFY(signIn->logins.isEmpty());
        }
        if (stop == QLatin1String("showPasswordButton"))
            return; // its face changed with the text
        login->idField()->editor()->setFocus(Qt::TabFocusReason);
        QVERIFY(aroundStop(focused) != marked);
    }

    // The password re-check opens with the focus in its field: what she types goes there.
    void passwordCheckOpensWithTheFocusInItsField() {
        FormWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        MyInfoPwCheck::open();
        auto *check = qobject_cast<MyInfoPwCheck *>(w.nav().topPage());
        QVERIFY(check);
        QTRY_COMPARE(QApplication::focusWidget(), check->passwordField()->editor());
        for (const char c : QByteArrayLiteral("sandbox1234"))
            QTest::keyClick(w.window.windowHandle(), c);
        QCOMPARE(check->passwordField()->text(), QStringLiteral("sandbox1234"));
        QCOMPARE(check->controller()->password(), QStringLiteral("sandbox1234"));
    }

    // Both student forms: Tab reaches each guardian's nickname row between the number above it and
    // the guardian's number; Enter on a row opens the nickname dialog, Enter in the dialog's
    // field confirms it (an empty one is refused as "확인" refuses it), and the focus comes back
    // to the row.
    void guardianNicknamesFromTheKeyboard_data() {
        QTest::addColumn<bool>("modify");
        QTest::newRow("registration") << false;
        QTest::newRow("modification") << true;
    }
    void guardianNicknamesFromTheKeyboard() {
        QFETCH(bool, modify);
        FormWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        StudentContactForm *form = nullptr;
        const StudentFormFields *fields = nullptr;
        if (modify) {
            auto *page = new AddressModifyStudent(QVariantMap{});
            w.nav().push(page);
            form = page->controller();
            fields = &page->fields();
        } else {
            auto *page = new AddressAddStudent(QVariantMap{});
            w.nav().push(page);
            form = page->controller();
            fields = &page->fields();
        }
        QCoreApplication::processEvents();
        fields->name->editor()->setFocus(Qt::TabFocusReason);
        const QList<QWidget *> stops = walk(&w.window);
        QStringList expected = studentRing;
        expected << studentRing.first();
        QVERIFY2(names(stops) == expected, qPrintable(names(stops).join(QStringLiteral(" → "))));
        const QString fault = ringFault(stops);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        QWindow *window = w.window.windowHandle();
        fields->guardian2Row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(w.nav().topDialog());
        QWidget *dialog = w.nav().topDialog();
        QCOMPARE(dialog->objectName(), QStringLiteral("dialogNicknameModify"));
        auto *input = dialog->findChild<CustomTextField *>(QStringLiteral("nicknameInput"));
        QTRY_COMPARE(QApplication::focusWidget(), input->editor());

        // Emptied, Enter refuses it; the notice's 확인 gives the field back.
        static_cast<QLineEdit *>(input->editor())->clear();
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(topDialogMessage(w.nav()), QStringLiteral("별칭을 입력해주세요."));
        QVERIFY(pressTopDialog(w.nav(), QStringLiteral("popupConfirm")));
        QCOMPARE(w.nav().topDialog(), dialog);
        QCOMPARE(form->guardian2NickName(), QStringLiteral("보호자2"));

        QCOMPARE(QApplication::focusWidget(), input->editor());
        typeKeys(QApplication::focusWidget(), QStringLiteral("할머니"));
        QTest::keyClick(window, Qt::Key_Enter);
        QTRY_COMPARE(w.nav().dialogCount(), 0);
        QCOMPARE(form->guardian2NickName(), QStringLiteral("할머니"));
        QCOMPARE(fields->guardian2NickName->text(), QStringLiteral("할머니"));
        QCOMPARE(form->guardian1NickName(), QStringLiteral("보호자1"));
        QTRY_COMPARE(QApplication::focusWidget(), fields->guardian2Row);
    }

    // The focus marks as the teacher sees them: on "로그인", on a link, on the eye, and on a
    // guardian's nickname row.
    void galleryOfTheFocusMarks() {
        Login *login = openLogin();
        QVERIFY(login);
        QWidget *window = signIn->window.get();
        const std::pair<const char *, const char *> shots[] = {{"showPasswordButton", "edges_keys_login_eye"},
                                                               {"loginSignUpButton", "edges_keys_login_link"},
                                                               {"loginButton", "edges_keys_login_button"}};
        for (const auto &[stop, picture] : shots) {
            while (nameOf(QApplication::focusWidget()) != QLatin1String(stop))
                QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
            QVERIFY(gallery::save(window, QString::fromLatin1(picture)));
        }
        signIn.reset();

        FormWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        auto *page = new AddressAddStudent(QVariantMap{});
        w.nav().push(page);
        page->fields().guardian1Row->setFocus(Qt::TabFocusReason);
        QVERIFY(gallery::save(&w.window, QStringLiteral("edges_keys_student_guardian_row")));
    }
};

QTEST_MAIN(TstEdgesKeys)
#include "tst_edges_keys.moc"
