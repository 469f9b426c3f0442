/*
 * Shows the home and call screens in a navigator, drives calls by emitting their states by hand,
 * and checks the title bar, minimising, drawing and sizes. In these tests Initiated brings up the
 * incoming-call screen, Accepted puts the calling screen above it, and Confirmed makes the call
 * connected. Sizes follow DesignUnits, which is shared by the whole process, so it is set before
 * each test and put back afterwards. Screens change through the event loop, so the helpers process
 * events before they return.
 */
#include "engine_fixture.h"
#include "home_double.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/custom/custom_text_field.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home.h"
#include "ui/softphone/avatar.h"
#include "ui/softphone/softphone_call_input_page.h"
#include "ui/softphone/softphone_calling_page.h"
#include "util/widgets/vc_color.h"
#include "windows/create_window_title.h"
#include "windows/update/updating_dialog.h"
#include "windows/update/updating_error_dialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

using Kind = SoftphoneCallEventKind;

// The signed-in screens in their window frame, the minimise rule over call screens, and every
// size following the design units when the window changes size.
class TstMendsScreens : public QObject {
    Q_OBJECT
private:
    // One fixture serves the whole run and is set up and torn down around each test, while home is
    // created anew each time.
    EngineFixture f;
    std::unique_ptr<ScopedHomeDouble> home;

    // Replaces the whole stack, so the depth is 1 afterwards. The navigator holds the page from
    // then on and may replace it, so the returned pointer is not for deleting or for keeping
    // across a minimise.
    Home *startHome() {
        auto *page = new Home;
        f.navigator->replaceAll(page);
        f.processEvents();
        return page;
    }
    // The tests call f.listen() before this, so that the emitted state reaches the engine. The
    // returned call is used to emit the later states.
    ScriptedCall *ring(const QString &user = QStringLiteral("01011110000")) {
        ScriptedCall *call = f.agent()->newCall(user);
        f.agent()->emitState(call, Kind::Initiated);
        f.processEvents();
        return call;
    }
    // Gives null when the page has no title bar.
    static CreateWindowTitle *titleOf(QWidget *page) { return page->findChild<CreateWindowTitle *>(); }

private Q_SLOTS:
    void init() {
        f.setUp();
        home = std::make_unique<ScopedHomeDouble>();
        // Comes after setUp(), because the navigator must exist to supply its size.
        DesignUnits::update(f.navigator->size());
    }
    void cleanup() {
        // The screens are torn down while the double they work with is still in place.
        f.tearDown();
        home.reset();
        // A test may leave the units at twice their size, and they are static, so they would carry
        // over into later code.
        DesignUnits::update(QSize(324, 720));
    }

    // Home and both call screens carry the title bar across their top edge.
    void framedUnderTheTitleBar_data() {
        QTest::addColumn<QString>("screen");
        // The string both selects which states to emit and is the object name expected of the top
        // page.
        QTest::newRow("home") << "home";
        QTest::newRow("incoming call") << "softphoneCallInputPage";
        QTest::newRow("calling") << "softphoneCallingPage";
    }
    void framedUnderTheTitleBar() {
        QFETCH(QString, screen);
        f.listen();
        startHome();
        ScriptedCall *call = nullptr;
        if (screen != QLatin1String("home"))
            call = ring();
        if (screen == QLatin1String("softphoneCallingPage"))
            f.agent()->emitState(call, Kind::Accepted);
        // Read straight after the emit, so the calling screen must already be on top when
        // emitState returns.
        QWidget *page = f.navigator->topPage();
        QCOMPARE(page->objectName(), screen);
        CreateWindowTitle *title = titleOf(page);
        QVERIFY(title);
        QVERIFY(title->isVisible());
        // Mapped to the page because pos() would be relative to the direct parent, and the title
        // bar may sit deeper than that.
        QCOMPARE(title->mapTo(page, QPoint(0, 0)), QPoint(0, 0));
        QCOMPARE(title->width(), page->width());
        QCOMPARE(title->height(), CreateWindowTitle::titleBarHeight);
        for (const char *button : {"titleMinimize", "titleClose"})
            QVERIFY(title->findChild<QWidget *>(QLatin1String(button))->isVisible());
    }

    // Minimising rebuilds the home screen only when it is both the first and the top page.
    void minimiseKeepsTheCallScreen_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("topAfter");
        QTest::addColumn<int>("depthAfter");
        // The depth counts stacked pages: home alone is 1, the incoming-call screen over it makes
        // 2, and the calling screen over both makes 3. Minimising must leave these numbers as they
        // are.
        QTest::newRow("home, dial pad") << "home"
                                        << "home" << 1;
        QTest::newRow("ringing call") << "ringing"
                                      << "softphoneCallInputPage" << 2;
        QTest::newRow("connected call") << "connected"
                                        << "softphoneCallingPage" << 3;
    }
    void minimiseKeepsTheCallScreen() {
        QFETCH(QString, state);
        QFETCH(QString, topAfter);
        QFETCH(int, depthAfter);
        f.listen();
        // A QPointer turns null when the page is destroyed, which is how the test tells a rebuilt
        // home screen from one that was kept.
        const QPointer<Home> first = startHome();
        ScriptedCall *call = nullptr;
        if (state != QLatin1String("home"))
            call = ring();
        if (state == QLatin1String("connected")) {
            f.agent()->emitState(call, Kind::Accepted);
            f.agent()->emitState(call, Kind::Confirmed);
        }
        f.window.log.clear();
        // Looked up from the top page, since the pages beneath have title bars of their own.
        auto *minimise =
            titleOf(f.navigator->topPage())->findChild<QAbstractButton *>(QStringLiteral("titleMinimize"));
        QTest::mouseClick(minimise, Qt::LeftButton);
        f.processEvents();
        // Qt holds deferred deletions back until control returns to the event loop. Sending them
        // here ensures that a replaced home screen is really gone before first is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.navigator->depth(), depthAfter);
        QCOMPARE(f.navigator->topPage()->objectName(), topAfter);
        // Only the dial-pad home screen is replaced by a fresh one.
        QCOMPARE(first.isNull(), state == QLatin1String("home"));
        if (call) {
            // Minimising must neither drop the call nor change whether it counts as connected.
            QCOMPARE(f.engine()->currentCall(), call);
            QCOMPARE(f.engine()->callConnected(), state == QLatin1String("connected"));
        }
    }

    // At twice the design size every box, gap and bar is twice as large.
    void sizesFollowTheWindow_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("width");
        QTest::addColumn<bool>("height");
        // A false flag leaves that direction unchecked. The title bar, for one, stretches across
        // the page, so its width would double with the window even if it ignored the design units.
        QTest::newRow("title bar") << "titleBar" << false << true;
        QTest::newRow("close button") << "titleClose" << true << true;
        QTest::newRow("appbar") << "homeAppbar" << false << true;
        QTest::newRow("dial-pad key") << "keypadKey5" << true << true;
        QTest::newRow("call key") << "keypadCall" << true << true;
        QTest::newRow("popup") << "commonPopup" << true << true;
        QTest::newRow("popup button") << "popupConfirm" << true << true;
        QTest::newRow("bottom navigation") << "circularBottomNavigation" << false << true;
    }
    void sizesFollowTheWindow() {
        QFETCH(QString, name);
        QFETCH(bool, width);
        QFETCH(bool, height);
        Home *page = startHome();
        // The popup is opened for every row because two of them measure it; one button is enough
        // to have popupConfirm.
        CommonPopupOptions options;
        options.buttonNum = 1;
        const DialogHandle popup = showPopup(commonPopup(QStringLiteral("크기 확인"), options));
        f.processEvents();
        // Searches the home page first and then the whole navigator, which also reaches the popup
        // outside that page. The result is null if neither has the name.
        const auto find = [&] {
            QWidget *w = page->findChild<QWidget *>(name);
            return w ? w : f.navigator->findChild<QWidget *>(name);
        };
        QWidget *widget = find();
        QVERIFY(widget);
        const QSize before = widget->size();
        // Worked out once, since the navigator's own size changes with the resize below.
        const QSize doubled = f.navigator->size() * 2;
        // The units change before the resize, so the layout that the resize brings about already
        // works with the doubled values.
        DesignUnits::update(doubled);
        f.navigator->resize(doubled);
        f.processEvents();
        QTest::qWait(50);
        // The widget must grow in place. A rebuilt one would leave the pointer stale and prove
        // nothing about following the change.
        QVERIFY(find() == widget);
        const QSize after = widget->size();
        // Rounding allows one pixel of difference: a scaled width of 22.5 rounds to 23, but
        // doubled it is 45, one less than 2 * 23.
        if (width)
            QVERIFY2(qAbs(after.width() - 2 * before.width()) <= 1,
                     qPrintable(QStringLiteral("width %1 -> %2").arg(before.width()).arg(after.width())));
        if (height)
            QVERIFY2(qAbs(after.height() - 2 * before.height()) <= 1,
                     qPrintable(QStringLiteral("height %1 -> %2").arg(before.height()).arg(after.height())));
        popup.close();
    }

    // Paddings fixed at construction follow too: a text field's and the updater dialogs' boxes.
    void builtSizesFollowTheWindow() {
        // None of these three widgets is shown or resized here, so only the change of design units
        // can alter their sizes.
        CustomTextField field(QStringLiteral("입력"), QMarginsF(10, 6, 10, 6), 15,
                              CustomTextField::Options{});
        UpdatingDialog updating;
        UpdatingErrorDialog error(QStringLiteral("https://download.marvik.test/setup.exe"));
        auto *edit = field.findChild<QLineEdit *>(QStringLiteral("customTextFieldEdit"));
        QWidget *box = updating.findChild<QWidget *>(QStringLiteral("updatingBox"));
        QVERIFY(edit && box && error.layout());
        const QMargins margins = edit->textMargins();
        // A box without a width yet falls back on its minimum. The check below reads the minimum,
        // so the two must agree at this point.
        const int boxWidth = box->width() > 0 ? box->width() : box->minimumWidth();
        const int fontSize = edit->font().pixelSize();
        const QSize errorHint = error.sizeHint();
        DesignUnits::update(f.navigator->size() * 2);
        // Every side must double exactly: margins of 10, 6, 10, 6 become 20, 12, 20, 12.
        QCOMPARE(edit->textMargins(), margins * 2);
        QCOMPARE(edit->font().pixelSize(), fontSize * 2);
        QCOMPARE(box->minimumWidth(), boxWidth * 2);
        QVERIFY(qAbs(error.sizeHint().width() - 2 * errorHint.width()) <= 1);
        // The height is held to a looser bound than the width, more than one and a half times: a
        // hint of 200 has to exceed 300.
        QVERIFY(error.sizeHint().height() > errorHint.height() * 3 / 2);
    }

    // The close cross is drawn in the title colour itself, not a smoothed half-bright grey.
    void closeCrossAtFullColour() {
        Home *page = startHome();
        QWidget *close = titleOf(page)->findChild<QWidget *>(QStringLiteral("titleClose"));
        const QImage image = close->grab().toImage();
        const QRgb full = VCColor::lightModeBg().rgb();
        // Counts the pixels that match the title colour exactly, with alpha masked off. A smoothed
        // edge blends with the background and gives a different value, so it adds nothing.
        int fullPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                fullPixels += (image.pixel(x, y) & 0xFFFFFF) == (full & 0xFFFFFF);
        QVERIFY2(fullPixels >= 16, qPrintable(QString::number(fullPixels)));
    }

    // A picture still loading (or never arriving) leaves a visible circle, not a hole.
    void avatarCircleWithoutPicture() {
        Avatar avatar(QStringLiteral("https://127.0.0.1:9/web/pc/img/callprofile.png"));
        // No event loop has run since construction, so the picture cannot have arrived and the
        // drawing below is the one without it.
        QVERIFY(!avatar.hasPicture());
        const QImage image = avatar.grab().toImage();
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        // This point lies outside the circle: in a 40-pixel square it is about 27 pixels from the
        // centre, against a radius of 20. A centre that differs from it shows a circle rather than
        // a filled square.
        const QColor corner = image.pixelColor(1, 1);
        QVERIFY(centre.alpha() > 0);
        QVERIFY(centre != corner);
    }
};

QTEST_MAIN(TstMendsScreens)
#include "tst_mends_screens.moc"
