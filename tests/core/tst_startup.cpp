/*
 * Starts the program against a fake window control and checks what start-up builds, in which
 * order, and which hooks the wiring fills. startApp() only prepares the window; the root screen is
 * built when the test calls fireReady(), so tests that look at screens call both in that order.
 * The console sink, the Get registry and the hook tables are shared by the whole process. The
 * fixture resets the first two around each test, while the wiring tests empty the tables
 * themselves.
 */
#include "doubles/fake_window_control.h"
#include "scoped.h"

#include "app_host.h"
#include "main.h"

#include "controller/dialog_api_reply_ui.h"
#include "controller/screen_hooks.h"
#include "controller/sign_in_services.h"
#include "controller/softphone/dial_controller.h"
#include "controller/softphone/softphone_controller.h"
#include "controller/softphone/softphone_neighbours.h"
#include "core/get.h"
#include "core/widgets/app_fonts.h"
#include "core/widgets/page.h"
#include "network/api/api_handover.h"
#include "network/api/api_reply_ui.h"
#include "platform/method_channel.h"
#include "platform/window_control.h"
#include "ui/address/address_services.h"
#include "ui/common/common_search_controller.h"
#include "ui/common/stateful_window.h"
#include "ui/intro/intro.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/message_services.h"
#include "util/logger.h"
#include "util/widgets/navigation_service.h"
#include "windows/create_window_title.h"
#include "windows/ms_window_controller.h"
#include "windows/system_controller.h"
#include "wiring.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QPushButton>
#include <QTest>

using marvik::platform::FakeWindowControl;

namespace {

// Every hook of every table, by name, and whether it is set now.
QList<std::pair<QString, bool>> hookRows() {
    // The tables are read afresh on each call and the rows keep the order written here, so lists
    // taken before and after an install can be compared directly. A hook without a row here is not
    // checked, so a new hook needs a new row.
    QList<std::pair<QString, bool>> rows;
    // Takes anything that converts to bool: a callable is true when it holds a target, a pointer
    // when it is not null.
    const auto row = [&rows](const char *name, const auto &hook) {
        rows.append({QString::fromLatin1(name), bool(hook)});
    };
    const ScreenHooks &screens = ScreenHooks::instance();
    row("ScreenHooks.showIntro", screens.showIntro);
    row("ScreenHooks.showMessageHome", screens.showMessageHome);
    row("ScreenHooks.openIncomingCall", screens.openIncomingCall);
    row("ScreenHooks.openCallingPage", screens.openCallingPage);
    const ApiHandover &handover = ApiHandover::instance();
    row("ApiHandover.placeCall", handover.placeCall);
    row("ApiHandover.setUnreadDot", handover.setUnreadDot);
    row("ApiHandover.messageListToFirstPage", handover.messageListToFirstPage);
    row("ApiHandover.endSession", handover.endSession);
    row("ApiHandover.returnToIntro", handover.returnToIntro);
    row("ApiHandover.openPointsPage", handover.openPointsPage);
    row("ApiHandover.restartApp", handover.restartApp);
    const HomeServices &home = HomeServices::instance();
    row("HomeServices.makeCall", home.makeCall);
    row("HomeServices.findContact", home.findContact);
    row("HomeServices.getUnreadCount", home.getUnreadCount);
    row("HomeServices.setCurrentTab", home.setCurrentTab);
    row("HomeServices.currentTab", home.currentTab);
    // The tab hooks sit in an array indexed by the Home tab values, and each slot gets its own row
    // because some are left empty on purpose.
    row("HomeServices.tabArrival[address]", home.tabArrival[Home::TabAddress]);
    row("HomeServices.tabArrival[message]", home.tabArrival[Home::TabMessage]);
    row("HomeServices.tabArrival[keypad]", home.tabArrival[Home::TabKeypad]);
    row("HomeServices.tabArrival[call]", home.tabArrival[Home::TabCall]);
    row("HomeServices.tabArrival[setting]", home.tabArrival[Home::TabSetting]);
    row("HomeServices.openMessageDetail", home.openMessageDetail);
    row("HomeServices.openWebPage", home.openWebPage);
    row("HomeServices.setPushData", home.setPushData);
    row("HomeServices.quitApplication", home.quitApplication);
    row("HomeServices.makeSettingPage", home.makeSettingPage);
    const AddressServices &address = AddressServices::instance();
    row("AddressServices.openKindChooser", address.openKindChooser);
    row("AddressServices.openGroupList", address.openGroupList);
    row("AddressServices.refreshGroupDetail", address.refreshGroupDetail);
    row("AddressServices.refreshGroupManage", address.refreshGroupManage);
    row("AddressServices.toMessageDetailToGroup", address.toMessageDetailToGroup);
    row("AddressServices.openAddressAddNormalForResult", address.openAddressAddNormalForResult);
    row("AddressServices.openAddressAddStudentForResult", address.openAddressAddStudentForResult);
    const MessageServices &messages = MessageServices::instance();
    row("MessageServices.openSelectReceiver", messages.openSelectReceiver);
    row("MessageServices.showReserveReceiver", messages.showReserveReceiver);
    row("MessageServices.openMessageReserve", messages.openMessageReserve);
    row("MessageServices.openMessageReserveSend", messages.openMessageReserveSend);
    row("MessageServices.reloadMessageListNow", messages.reloadMessageListNow);
    row("MessageServices.initMessageList", messages.initMessageList);
    const SignInServices &signIn = SignInServices::instance();
    row("SignInServices.login", signIn.login);
    row("SignInServices.versionCheck", signIn.versionCheck);
    row("SignInServices.clearEngineIfListening", signIn.clearEngineIfListening);
    row("SignInServices.initSoftphone", signIn.initSoftphone);
    row("SignInServices.quitApplication", signIn.quitApplication);
    row("SignInServices.openHome", signIn.openHome);
    const SoftphoneNeighbours::Hooks &neighbours = SoftphoneNeighbours::Hooks::instance();
    row("SoftphoneNeighbours.clearDialPad", neighbours.clearDialPad);
    row("SoftphoneNeighbours.reloadCallHistory", neighbours.reloadCallHistory);
    row("SoftphoneNeighbours.resetIntro", neighbours.resetIntro);
    row("SoftphoneNeighbours.standbyMinutes", neighbours.standbyMinutes);
    // instance() returns a reference, so there is no empty state to test. The row looks at the
    // object's type instead and is true only when the dialog version is installed.
    row("ApiReplyUi", dynamic_cast<DialogApiReplyUi *>(&ApiReplyUi::instance()));
    // The title bar setter is checked by its effect: a throwaway frame is built and asked for a
    // title bar of the expected type. Building it starts and registers things, which the caller
    // has to clean up.
    const StatefulWindow frame(new QWidget);
    row("StatefulWindow.titleBar", frame.titleBar<CreateWindowTitle>());
    return rows;
}

// Hooks that no part of this program answers.
const QStringList unsetOnPurpose{
    // No host answers the restart request on this platform.
    QStringLiteral("ApiHandover.restartApp"),
    // Neither the dial pad nor the settings tab has a list controller to re-initialise.
    QStringLiteral("HomeServices.tabArrival[keypad]"),
    QStringLiteral("HomeServices.tabArrival[setting]"),
};

} // namespace

class TstStartup : public QObject {
    Q_OBJECT
private:
    // The lines that reached the console sink during the current test, in order.
    QStringList console;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<FakeWindowControl> control;

private Q_SLOTS:
    void init() {
        console.clear();
        // The sink captures this object, so cleanup() must take it out again. Setting it before
        // startApp() means the earliest start-up lines are caught as well.
        setConsoleSink([this](const QString &line) { console << line; });
        window = std::make_unique<QWidget>();
        window->resize(324, 720);
        // A new control for each test gives an empty log, so a test can compare the log from its
        // first entry.
        control = std::make_unique<FakeWindowControl>(window.get());
    }
    // The sink goes first, so lines written during teardown are not collected. The window then
    // takes its child screens with it, the registry is emptied, and deletions posted by those
    // steps run before the next test starts.
    void cleanup() {
        setConsoleSink({});
        window.reset();
        Get::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void commandLineRule_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("noted");
        // The label is expected for exactly one argument, whether a bare token or a link; none or
        // two leave it out.
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("one token") << QStringList{QStringLiteral("secret-token-123")} << true;
        QTest::newRow("one deep link")
            << QStringList{QStringLiteral("marvikcall://dial?token=secret-token-123")} << true;
        QTest::newRow("two") << QStringList{QStringLiteral("secret-token-123"), QStringLiteral("other")}
                             << false;
    }
    void commandLineRule() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, noted);
        startApp(*control, nullptr, arguments);
        control->fireReady();
        const QString all = console.join(QLatin1Char('\n'));
        // contains() on a string list matches whole lines, so the label must stand alone with no
        // value behind it. The two checks below search the joined text instead, where the token or
        // the link would be found anywhere in a line.
        QCOMPARE(console.contains(QStringLiteral("oauthToken : ")), noted);
        QVERIFY(!all.contains(QStringLiteral("secret-token-123")));
        QVERIFY(!all.contains(QStringLiteral("marvikcall")));
        // Start-up goes on either way.
        QVERIFY(rootScreen());
    }

    void windowStepsInOrder() {
        startApp(*control, nullptr, {});
        const QStringList beforeReady{QStringLiteral("ensureInitialized"), QStringLiteral("hide"),
                                      QStringLiteral("setAsFrameless"), QStringLiteral("setSize 324x720"),
                                      QStringLiteral("waitUntilReadyToShow")};
        // These five steps run inside startApp(). The window is hidden before its frame and size
        // change, and the sequence stops at the wait until fireReady().
        QCOMPARE(control->log, beforeReady);
        QVERIFY(!rootScreen()); // nothing is built before the window is ready
        control->fireReady();
        // mid() skips the five entries already checked, leaving what the ready callback added. The
        // window is aligned before it is shown, and focused last.
        QCOMPARE(control->log.mid(beforeReady.size()),
                 (QStringList{QStringLiteral("setHasShadow 1"), QStringLiteral("setClosable 1"),
                              QStringLiteral("setSkipTaskbar 0"), QStringLiteral("alignBottomRight animate"),
                              QStringLiteral("show"), QStringLiteral("focus")}));
    }

    void rootScreenStartsWithIntro() {
        startApp(*control, nullptr, {});
        control->fireReady();
        Main *main = rootScreen();
        QVERIFY(main);
        // As a child of the window, the root screen is deleted together with it in cleanup().
        QCOMPARE(main->parentWidget(), window.get());
        // The service's key and Navigator::root() must both lead to the root screen's navigator,
        // so that code using either one works on the same page stack.
        QCOMPARE(NavigationService::instance().navigatorKey(), main->navigator());
        QCOMPARE(Navigator::root(), main->navigator());
        QCOMPARE(main->navigator()->depth(), 1);
        QVERIFY(qobject_cast<Intro *>(main->navigator()->topPage()));
    }

    void setCallingFromTheHostIsAcceptedAndIgnored() {
        // The test plays the host on one end and gives the program the other. It keeps ownership
        // of both and passes only a plain pointer, so the pair must outlive the calls.
        auto [hostEnd, appEnd] =
            marvik::platform::MethodChannel::createPair(QStringLiteral("diviradivAzaraza"));
        startApp(*control, appEnd.get(), {});
        QList<marvik::platform::MethodReply> replies;
        QObject context;
        auto record = [&](const marvik::platform::MethodReply &r) { replies << r; };
        hostEnd->invokeMethod(QStringLiteral("SetCalling"), QStringLiteral("01012345678"), &context, record);
        hostEnd->invokeMethod(QStringLiteral("other"), {}, &context, record);
        // Replies may arrive through the event loop, hence the waiting compare. The checks that
        // follow take the replies in the order of the calls.
        QTRY_COMPARE(replies.size(), 2);
        QCOMPARE(replies[0].kind, marvik::platform::MethodReply::Kind::Success);
        // Success with a null value: the call is acknowledged and nothing is handed back, while an
        // unknown method name gets an error.
        QVERIFY(replies[0].value.isNull());
        QCOMPARE(replies[1].kind, marvik::platform::MethodReply::Kind::Error);
        QCOMPARE(replies[1].errorMessage, QStringLiteral("method not defined"));
        QCOMPARE(AppHost::bridgeChannel(), appEnd.get());
    }

    void appFontsComeFromTheNanumFiles() {
        startApp(*control, nullptr, {});
        // QFontInfo reports the font actually chosen, while QFont repeats the requested name. If
        // the font file failed to load, a substitute family would show up here.
        QCOMPARE(QFontInfo(QFont(AppFonts::medium)).family(), QStringLiteral("NanumBarunGothic"));
        QCOMPARE(QFontInfo(QFont(AppFonts::light)).family(), QStringLiteral("NanumGothic"));
        QCOMPARE(AppFonts::family(AppFonts::medium), QStringLiteral("NanumBarunGothic"));
        QCOMPARE(QApplication::font().pixelSize(), 15);
    }

    // Qt's own dialogs speak Korean once the program has started: the file pickers' buttons.
    void qtDialogsSpeakKorean() {
        startApp(*control, nullptr, {});
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("취소"));
        QFileDialog dialog;
        // A native dialog has no Qt button box to look into, so the search below needs Qt's own
        // widgets.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
    }

    // The window controller is made at once; the dial and engine controllers on first use (the intro
    // screen needs neither), and a later registration of one of them returns the start-up instance.
    void startUpRegistrations() {
        startApp(*control, nullptr, {});
        control->fireReady();
        // isRegistered() is true for a controller that has only been announced, while existing()
        // returns it only once it has been made. Using find() for the lazy ones here would create
        // them and spoil the checks below.
        QVERIFY(Get::existing<MSWindowController>());
        QVERIFY(Get::isRegistered<DialController>());
        QVERIFY(Get::isRegistered<SoftphoneController>());
        QVERIFY(Get::isRegistered<SystemController>());
        QVERIFY(!Get::existing<DialController>());
        QVERIFY(!Get::existing<SoftphoneController>());
        DialController *dial = Get::find<DialController>();
        QVERIFY(dial);
        // put() keeps the registered instance and returns it; the new object passed in does not
        // replace it.
        QCOMPARE(Get::put(std::make_unique<DialController>()), dial);
        // Making the dial controller must not bring the engine controller to life with it.
        QVERIFY(!Get::existing<SoftphoneController>());
        MSWindowController *windowController = Get::existing<MSWindowController>();
        QCOMPARE(Get::put(std::make_unique<MSWindowController>()), windowController);
    }

    void commonSearchControllerIsRegisteredAtOnce() {
        startApp(*control, nullptr, {});
        control->fireReady();
        QVERIFY(Get::isRegistered<CommonSearchController>());
        // existing() creates nothing, so a non-null result shows that start-up itself made the
        // controller. The values below are its state before any search.
        const CommonSearchController *search = Get::existing<CommonSearchController>();
        QVERIFY(search);
        QCOMPARE(search->page(), 1);
        QCOMPARE(search->size(), 100);
        QVERIFY(search->addressList().isEmpty());
    }

    // From empty tables, the wiring alone sets every hook and setter; a second install changes
    // nothing.
    void wiringFillsEveryHook_data() {
        QTest::addColumn<bool>("set");
        QTest::addColumn<bool>("wanted");
        Scoped<ScreenHooks> screens({});
        Scoped<ApiHandover> handover({});
        Scoped<HomeServices> home({});
        Scoped<AddressServices> address({});
        Scoped<MessageServices> messages({});
        Scoped<SignInServices> signIn({});
        Scoped<SoftphoneNeighbours::Hooks> neighbours({});
        Scoped<ApiReplyUi> ui(nullptr);
        StatefulWindow::setTitleBar({});
        // Checks the starting point first: a hook already set would otherwise be credited to the
        // wiring.
        for (const auto &[name, set] : hookRows())
            QVERIFY2(!set, qPrintable(name));
        Wiring::install();
        // The wiring runs here in the data function because the rows are built from its outcome.
        // They carry plain booleans, so the test function does not depend on the tables still
        // being filled.
        const QList<std::pair<QString, bool>> once = hookRows();
        Wiring::install();
        QCOMPARE(hookRows(), once);
        // A hook is wanted unless it is listed as unset on purpose, and the match works both ways:
        // ApiHandover.restartApp gives false and false and passes, but once something sets it, its
        // row fails until the name leaves the list.
        for (const auto &[name, set] : once)
            QTest::newRow(qPrintable(name)) << set << !unsetOnPurpose.contains(name);
        // What the title bars started and registered.
        CreateWindowTitle::checkWindowsUpdateStop();
        Get::reset();
    }
    void wiringFillsEveryHook() {
        QFETCH(bool, set);
        QFETCH(bool, wanted);
        QCOMPARE(set, wanted);
    }

    // The REST client knows no screen: the wiring gives it the dialogs and the hand-over it reaches.
    void clientSeamsAreBoundByTheWiring() {
        // Both are emptied first, so that a reply UI or hook left from earlier cannot stand in for
        // the wiring's own.
        Scoped<ApiReplyUi> noUi(nullptr);
        Scoped<ApiHandover> noHooks({});
        Wiring::install();
        startApp(*control, nullptr, {});
        control->fireReady();
        Navigator *navigator = rootScreen()->navigator();
        // The call goes through the client's interface only, and the popup must appear as a dialog
        // on the root navigator.
        ApiReplyUi::instance().showErrorPopup(QStringLiteral("요청에 실패했습니다."));
        QCOMPARE(navigator->dialogCount(), 1);
        const ApiHandover &hooks = ApiHandover::instance();
        QVERIFY(hooks.endSession);
        QVERIFY(hooks.openPointsPage);
        // Checked before the call further down, since an empty hook cannot be called.
        QVERIFY(hooks.returnToIntro);
        // Raises the depth to 2, so that the return to a single page can be seen.
        navigator->push(new Page);
        hooks.returnToIntro();
        QTRY_COMPARE(navigator->depth(), 1);
        // Depth alone would not show which page is left; it has to be an Intro.
        QVERIFY(qobject_cast<Intro *>(navigator->topPage()));
    }

    void systemControllerIsLazyAndSwitchesToDark() {
        startApp(*control, nullptr, {});
        control->fireReady();
        QVERIFY(Get::isRegistered<SystemController>());
        // The first title bar finds or registers one: either way it is the start-up registration.
        SystemController *system = Get::put(std::make_unique<SystemController>(ThemeMode::Light));
        // The object offered above was made with the light theme, so reading dark here shows that
        // put() returned the start-up instance.
        QCOMPARE(system->themeMode.value(), ThemeMode::Dark);
        // The palette may follow the theme value a little later, so the check retries while events
        // run.
        QTRY_COMPARE(QApplication::palette().color(QPalette::Window), QColor(0xFF181818));
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
