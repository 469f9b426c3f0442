/*
 * Connects the hook tables and setters of the lower layers to the screens, controllers and REST
 * client that answer them. The four passes of install() write different fields, so none relies on
 * another having run, although the ApiHandover table gets entries from three of them. Most hooks
 * look their controller up only when called. Where the work needs a controller they go through
 * Get::put or findOrCreate; where there is nothing to do without one they test Get::existing and
 * return quietly. Sign-in, home and the controller-less shutdown share the helpers at the top.
 */
#include "wiring.h"

#include "app_host.h"
#include "controller/dialog_api_reply_ui.h"
#include "controller/intro_controller.h"
#include "controller/screen_hooks.h"
#include "controller/session_end.h"
#include "controller/sign_in_services.h"
#include "controller/softphone/dial_controller.h"
#include "controller/softphone/softphone_controller.h"
#include "controller/softphone/softphone_neighbours.h"
#include "core/get.h"
#include "main.h"
#include "network/api/api_controller.h"
#include "network/api/api_handover.h"
#include "network/api/api_reply_ui.h"
#include "platform/window_control.h"
#include "ui/address/address_add_normal.h"
#include "ui/address/address_add_student.h"
#include "ui/address/address_services.h"
#include "ui/address/dialog_address_add.h"
#include "ui/address/dialog_group_list.h"
#include "ui/address/group/group_detail_controller.h"
#include "ui/address/group/group_manage_controller.h"
#include "ui/common/common_search_controller.h"
#include "ui/common/stateful_window.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/dialog/common_popup.h"
#include "ui/intro/intro.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_services.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/mainpage/page_address_controller.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/mainpage/page_message_controller.h"
#include "ui/message/dialog_reserve_receiver.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_reserve.h"
#include "ui/message/message_reserve_send.h"
#include "ui/message/message_services.h"
#include "ui/message/select_receiver.h"
#include "ui/setting/page_setting.h"
#include "ui/setting/setting_pc_controller.h"
#include "ui/softphone/softphone_call_input_page.h"
#include "ui/softphone/softphone_calling_page.h"
#include "util/preference.h"
#include "util/while_alive.h"
#include "util/widgets/util.h"
#include "windows/create_window_title.h"
#include "windows/ms_window_controller.h"
#include "windows/system_controller.h"
#include "windows/update/intro_version_check.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

using marvik::data::ContactMobile;

namespace {

// When no window controller takes the end over: a second after listening stops.
constexpr int exitDelayMs = 1000;

// For hooks that must have an engine to work on. Hooks that should leave a missing engine missing
// ask Get::existing instead.
SoftphoneController *engine() {
    return Get::put<SoftphoneController>();
}

// Each instantiation is a plain function without arguments, so its address can be put straight
// into a hook. A controller that is not registered is left alone rather than created just to be
// refreshed.
template <class C> void initIfRegistered() {
    if (auto *controller = Get::existing<C>())
        controller->init();
}

// The host's window goes, and the program with it; without a host, the event loop ends.
void endProgram() {
    if (auto *control = AppHost::windowControl())
        control->destroy();
    else
        QCoreApplication::quit();
}

// The one way to end the program, for the tray's "종료" and the second Back on the sign-in and
// home screens alike: listening stops (the registration is taken back), then the window goes.
void quitProgram() {
    // With a window controller the whole shutdown is its own, so the steps below must not run as
    // well.
    if (auto *window = Get::existing<MSWindowController>()) {
        window->winClose();
        return;
    }
    if (auto *softphone = Get::existing<SoftphoneController>())
        softphone->closeListen();
    // Returns at once and ends the program from the event loop later. The application object is
    // the timer's context, so the call is dropped if the application goes first.
    QTimer::singleShot(exitDelayMs, QCoreApplication::instance(), &endProgram);
}

// Both hooks lead to the same check object, so whatever onInit leaves in it is there for
// onResumed. They are wrapped in whileAlive because the returned hooks are copies that may be kept
// longer than the check.
SignInServices::VersionCheck introVersionCheck(QObject *introContext, std::function<void()> init) {
    IntroVersionCheck *check = IntroVersionCheck::create(introContext, std::move(init));
    SignInServices::VersionCheck hooks;
    hooks.onInit = whileAlive(check, &IntroVersionCheck::onInit);
    hooks.onResumed = whileAlive(check, &IntroVersionCheck::onResumed);
    return hooks;
}

// A lookup of a single contact: size 1 asks for one hit instead of a full list. The success
// handler goes in as an argument, the failure handler inside the options.
void findContact(const QString &keyword, HomeServices::AddressReply onSuccess,
                 HomeServices::AddressReply onFail) {
    AddressListOptions options;
    options.keyword = keyword;
    options.size = 1;
    options.onFail = std::move(onFail);
    Get::put<APIController>()->getAddressList(std::move(onSuccess), 1, options);
}

// The dialog's keys: "title", and either "receivers" or "groupId" with "sendDate".
void showReserveReceiverOf(const QVariantMap &arguments) {
    // A missing key and an empty list mean different things here. Without "receivers" the variant
    // is invalid and the dialog gets nullopt, while a list with no entries still arrives as a
    // list. Missing text keys simply become empty strings.
    const QVariant receivers = arguments.value(QStringLiteral("receivers"));
    showReserveReceiver(arguments.value(QStringLiteral("groupId")).toString(),
                        receivers.isValid() ? std::optional(receivers.value<QList<ContactMobile>>())
                                            : std::nullopt,
                        arguments.value(QStringLiteral("sendDate")).toString(),
                        arguments.value(QStringLiteral("title")).toString());
}

} // namespace

void Wiring::putStartControllers() {
    Get::put<MSWindowController>();
    // The lazy entries hold only a factory, so registering them builds nothing yet.
    Get::lazyPut<DialController>([] { return std::make_unique<DialController>(); });
    Get::lazyPut<SoftphoneController>([] { return std::make_unique<SoftphoneController>(); });
    Get::lazyPut<SystemController>([] { return std::make_unique<SystemController>(ThemeMode::Dark); });
    Get::put<CommonSearchController>();
}

void Wiring::install() {
    installShell();
    installSignIn();
    installHomeAndCalls();
    installAddressAndMessages();
}

void Wiring::installShell() {
    // A factory rather than a widget: each call makes a new title bar owned by the parent it is
    // given.
    StatefulWindow::setTitleBar([](QWidget *parent) { return new CreateWindowTitle(parent); });
    // The first function answers whether the rebuild applies, the second carries it out.
    CreateWindowTitle::setHomeRebuild([] { return Home::dialPadHomeIsFirstPage(); }, [] { Home::open(); });
    // The same step quitProgram takes itself when no window controller exists. The engine is only
    // looked up, so closing a window never creates one just to stop it.
    MSWindowController::setCloseListen([] {
        if (auto *softphone = Get::existing<SoftphoneController>())
            softphone->closeListen();
    });

    // Static because its address is handed out and has to stay valid after this function returns;
    // a second install hands out the same object again.
    static DialogApiReplyUi dialogs;
    ApiReplyUi::setInstance(&dialogs);
    ApiHandover &handover = ApiHandover::instance();
    handover.endSession = &SessionEnd::run;
    handover.returnToIntro = &Intro::open;
    // Wrapped in a lambda to bind the page key, since the hook itself takes no arguments.
    handover.openPointsPage = [] { Util::marvikPagePop(QStringLiteral("point")); };
    // No host answers the restart request on this platform: restartApp stays unset.
}

void Wiring::installSignIn() {
    SignInServices &s = SignInServices::instance();
    // Mind the argument order: the hook takes the password before the success handler, the client
    // takes it after.
    s.login = [](const QString &userId, const QString &password, SignInServices::LoginCallback onSuccess,
                 SignInServices::LoginCallback onFail) {
        Get::put<APIController>()->login(userId, std::move(onSuccess), password, std::move(onFail));
    };
    s.versionCheck = &introVersionCheck;
    // Clears only an engine that is listening; an idle one keeps its state.
    s.clearEngineIfListening = [] {
        if (SoftphoneController *softphone = engine(); softphone->listening.value())
            softphone->handleClear();
    };
    s.initSoftphone = [](const QMap<QString, QString> &account) { engine()->initSoftphone(account); };
    s.quitApplication = &quitProgram;
    // A lambda because Home::open can also be given a map, while this hook passes nothing.
    s.openHome = [] { Home::open(); };
}

void Wiring::installHomeAndCalls() {
    HomeServices &home = HomeServices::instance();
    // Goes to the REST client, not to the engine. The client's own way on to the engine is the
    // placeCall hook set further down.
    home.makeCall = [](const QString &number) { Get::put<APIController>()->makeCall(number); };
    home.findContact = &findContact;
    home.getUnreadCount = [] { Get::put<APIController>()->getUnreadCount(); };
    // The selected tab is kept in the engine, so storing it needs one, whereas reading it back
    // below does not.
    home.setCurrentTab = [](int tab) { engine()->currentTab = tab; };
    home.currentTab = [] {
        // Nothing has changed the tab while the engine does not exist yet.
        const SoftphoneController *softphone = Get::existing<SoftphoneController>();
        return softphone ? softphone->currentTab : int(Home::TabKeypad);
    };
    // Run by tab index. The keypad tab is given no arrival step here.
    home.tabArrival[Home::TabAddress] = [] { PageAddressController::arrive(); };
    home.tabArrival[Home::TabMessage] = [] { PageMessageController::arrive(); };
    home.tabArrival[Home::TabCall] = [] { PageCallController::arrive(); };
    home.openMessageDetail = &MessageDetail::open;
    home.openWebPage = [](const QString &key) { Util::marvikPagePop(key); };
    home.setPushData = [](const QString &data) { Preference::instance().setPushData(data); };
    home.quitApplication = &quitProgram;
    // The page is made without a parent, so whoever calls this has to take it over.
    home.makeSettingPage = [] { return new PageSetting; };

    ApiHandover &handover = ApiHandover::instance();
    handover.placeCall = [](const QString &number) { engine()->call(number); };
    handover.setUnreadDot = [](bool hasUnread) {
        CircularBottomNewIconController::iconController().set(hasUnread);
    };

    ScreenHooks &screens = ScreenHooks::instance();
    screens.showIntro = &Intro::open;
    // Passes an empty map, unlike openHome, which passes no argument at all.
    screens.showMessageHome = [] { Home::open(QVariantMap{}); };
    // Handed back as a plain QWidget, so the caller can hold the window without knowing the page
    // class.
    screens.openIncomingCall = [] { return static_cast<QWidget *>(SoftphoneCallInputPage::open()); };
    screens.openCallingPage = [] { return static_cast<QWidget *>(SoftphoneCallingPage::open()); };

    SoftphoneNeighbours::Hooks &neighbours = SoftphoneNeighbours::Hooks::instance();
    // With no keypad controller there are no typed digits to clear.
    neighbours.clearDialPad = [] {
        if (auto *keypad = Get::existing<KeypadController>())
            keypad->deleteKeyAll();
    };
    // Only once the tab has been reached: a call before that reloads nothing.
    neighbours.reloadCallHistory = &initIfRegistered<PageCallController>;
    neighbours.resetIntro = &initIfRegistered<IntroController>;
    neighbours.standbyMinutes = [] { return PCSettingController::shared()->getstanbyTimeout(); };
}

void Wiring::installAddressAndMessages() {
    AddressServices &address = AddressServices::instance();
    // The popup is built first with the chosen-kind handler moved into it, then shown; the handler
    // must not be used here afterwards.
    address.openKindChooser = [](const QString &clazzInfo, AddressServices::KindChosen onChosen) {
        showPopup(addressAddPopup(clazzInfo, std::move(onChosen)));
    };
    address.openGroupList = [](const QString &mode, const QString &roomType) {
        showPopup(groupListPopup(mode, roomType));
    };
    address.refreshGroupDetail = &initIfRegistered<GroupDetailController>;
    // Written out because this controller is refreshed through loadData, while initIfRegistered
    // calls init.
    address.refreshGroupManage = [] {
        if (auto *manage = Get::existing<GroupManageController>())
            manage->loadData();
    };
    // Opening a message to a group needs a controller even if the message tab was never visited,
    // hence findOrCreate.
    address.toMessageDetailToGroup = [](const QList<ContactMobile> &numbers, const QString &roomType) {
        PageMessageController::findOrCreate()->toMessageDetailToGroup(numbers, roomType);
    };
    address.openAddressAddNormalForResult = &AddressAddNormal::open;
    address.openAddressAddStudentForResult = &AddressAddStudent::open;

    MessageServices &messages = MessageServices::instance();
    messages.openSelectReceiver = &SelectReceiver::open;
    messages.showReserveReceiver = &showReserveReceiverOf;
    messages.openMessageReserve = [] { MessageReserve::open(); };
    messages.openMessageReserveSend = [](const QVariantMap &arguments) {
        MessageReserveSend::open(arguments);
    };
    messages.reloadMessageListNow = [] {
        // A new controller has just asked for page 1 itself.
        if (auto *controller = Get::existing<PageMessageController>())
            controller->loadData();
        else
            PageMessageController::findOrCreate();
    };
    // Unlike reloadMessageListNow, this does nothing when the message list has no controller yet.
    messages.initMessageList = &initIfRegistered<PageMessageController>;

    // The unread count above 0: page 1 now for a new controller (its onInit), and the reload the
    // client runs half a second later.
    ApiHandover::instance().messageListToFirstPage = [] {
        // The function returned below runs later, and the controller may be destroyed in between.
        // The QPointer then reads null and the reload is skipped, where a raw pointer would
        // dangle.
        const QPointer<PageMessageController> controller = PageMessageController::findOrCreate();
        // The std::function is spelled out so that the outer lambda returns that type and not its
        // own closure type.
        return std::function<void()>([controller] {
            if (controller)
                controller->loadData();
        });
    };
}
