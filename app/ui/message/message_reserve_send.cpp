/*
 * Builds the screen for a new reservation and takes it down once the server has accepted it. The
 * controller is made first, since the title, menu, attachment strip, time bar and composer all
 * read from it. Taps travel back through callbacks that hold a QPointer and test it when they run,
 * because a widget's callback may fire after its controller has gone. The controller's `reserved`
 * signal closes the circle by popping the page.
 */
#include "ui/message/message_reserve_send.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/custom/menu_panel.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/dialog/close_actions.h"
#include "ui/message/attachment_strip.h"
#include "ui/message/message_composer.h"
#include "ui/message/message_option_grid.h"
#include "ui/message/message_reserve_date_picker.h"
#include "ui/message/message_reserve_send_controller.h"
#include "ui/message/message_title_block.h"
#include "ui/message/select_receiver.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QVBoxLayout>

MessageReserveSend::MessageReserveSend(const QVariantMap &arguments, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("messageReserveSend"));
    Get::remove<MessageReserveSendController>();
    m_controller =
        Get::put<MessageReserveSendController>(std::make_unique<MessageReserveSendController>(arguments));
    MessageReserveSendController *c = m_controller;

    // Must exist before getMoreMenu, which hands it to the panel; the app bar gets the same
    // object, so both work on one menu.
    m_menu = new PopupMenuController(this);
    MarvikAppbarOptions bar;
    bar.titleElement = buildTitle();
    bar.moreMenu = m_moreMenu = getMoreMenu();
    bar.popupMenuController = m_menu;
    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), bar);
    frame->setObjectName(QStringLiteral("messageReserveSendScreen"));
    QVBoxLayout *column = frame->column();
    // The stretch takes the free height and pushes the rows added after it to the bottom of the
    // screen.
    column->addStretch(1);

    const QPointer<MessageReserveSendController> controller(c);
    // Shows the controller's own attachFiles, the same object that the composer receives and the
    // option grid adds to, so no copying between them is needed.
    column->addWidget(new AttachmentStrip(c->attachFiles));
    m_timeBar = new ReserveTimeBar(c->reserveTime);
    column->addWidget(m_timeBar);
    const auto send = [controller] {
        if (controller)
            controller->confirmSend();
    };
    // The grid is built through the `options` callback, whose row argument isn't needed here. Only
    // the two widget pointers are kept afterwards; the composer object itself ends with this
    // constructor.
    const MessageComposer bound(
        this, column, {c, c->attachFiles, c->inputText, c->messageKind, c->isOptionShow},
        {.onSend = send, .options = [this](MessageInputRow *) { return getOptionView(); }});
    m_inputRow = bound.row();
    m_options = bound.options();
    connect(c, &MessageReserveSendController::reserved, this, &MessageReserveSend::reserved);
}

MessageReserveSend::~MessageReserveSend() {
    // m_menu is a child of this widget, and Qt deletes children after this body has run, so the
    // pointer is still valid here.
    m_menu->hideMenu();
    // Passes the instance along with the type, so that the removal concerns this screen's
    // controller and not just whichever one is registered.
    Get::removeInstance(typeid(MessageReserveSendController), m_controller);
}

MessageReserveSendController *MessageReserveSend::controller() const {
    return m_controller;
}

void MessageReserveSend::open(const QVariantMap &arguments) {
    pushPage<MessageReserveSend>(arguments);
}

QWidget *MessageReserveSend::buildTitle() {
    const MessageTitleBlock title = messageTitleBlock(QStringLiteral("messageReserveSend"));
    // These values are filled by the controller's onInit, so it must have run before the title is
    // built.
    title.show(m_controller->getTitle(), m_controller->subTitle(), m_controller->isGroup(),
               m_controller->contactSeq());
    return title.block;
}

// The entries follow the room type: PERSONAL gets the call and the recipient change, GROUP the
// recipient list and the change, CONTACT the list alone. The type has been settled by onInit,
// which replaces an empty one.
QWidget *MessageReserveSend::getMoreMenu() {
    const QString type = m_controller->messageRoomType;
    const QPointer<MessageReserveSendController> c = m_controller;
    const QPointer<MessageReserveSend> self(this);
    std::vector<MenuPanelEntry> entries;
    if (type == QLatin1String("PERSONAL"))
        entries.push_back({QStringLiteral("전화걸기"), QStringLiteral("reserveMenuCall"), [c] {
                               // `opponents` may be absent as well as empty, and first() is not
                               // allowed on an empty list, so both are tested.
                               if (c && c->opponents && !c->opponents->isEmpty())
                                   c->makeCall(c->opponents->first().contactMobile.value_or(QString()));
                           }});
    else
        entries.push_back({QStringLiteral("수신인 보기"), QStringLiteral("reserveMenuReceivers"), [c] {
                               if (c)
                                   c->showReceivers();
                           }});
    if (type != QLatin1String("CONTACT"))
        entries.push_back(
            {QStringLiteral("수신인 추가/삭제"), QStringLiteral("reserveMenuSelectReceiver"), [self] {
                 // Changing recipients does not edit `opponents` in place: this page is closed to
                 // get back to the one beneath.
                 if (self)
                     closePageIfTop(self);
             }});
    return menuPanel(entries, m_menu);
}

QWidget *MessageReserveSend::getOptionView() {
    const QPointer<MessageReserveSendController> c = m_controller;
    // Makes a tap handler from a controller method. QPointer offers no ->* operator, hence the
    // data() call after the null test.
    const auto on = [c](void (MessageReserveSendController::*step)()) {
        return [c, step] {
            if (c)
                (c.data()->*step)();
        };
    };
    // The same for methods of attachFiles. It lives inside the controller, so testing the
    // controller's pointer covers it.
    const auto attach = [c](void (MessageAttachments::*step)()) {
        return [c, step] {
            if (c)
                (c->attachFiles.*step)();
        };
    };
    auto *grid = new MessageOptionGrid({
        {QStringLiteral("앨범"), QStringLiteral("assets/images/icon_message_option_album.png"),
         attach(&MessageAttachments::getImage)},
        {QStringLiteral("카메라"), QStringLiteral("assets/images/icon_message_option_camera.png"),
         attach(&MessageAttachments::getCamera)},
        {QStringLiteral("파일"), QStringLiteral("assets/images/icon_message_option_file.png"),
         attach(&MessageAttachments::getFiles)},
        {QStringLiteral("번호안내"), QStringLiteral("assets/images/icon_message_option_numberinfo.png"),
         on(&MessageReserveSendController::infoForCallNumber)},
    });
    grid->setObjectName(QStringLiteral("reserveOptions"));
    return grid;
}

void MessageReserveSend::reserved() {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    // If another page or a dialog is on top, pop() would take that away instead of this screen, so
    // nothing is closed.
    if (!navigator || navigator->topPage() != this || navigator->topDialog())
        return;
    // After this the screen may be on its way out; the code below uses the local `navigator` and
    // no members.
    navigator->pop();
    // Started from the reserved-message list through the receiver selection: back to the list.
    // From the group chooser or a conversation, the page beneath is where the teacher lands.
    if (qobject_cast<SelectReceiver *>(navigator->topPage()) && !navigator->topDialog())
        navigator->pop();
}
