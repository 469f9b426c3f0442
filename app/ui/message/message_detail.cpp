/*
 * Assembles the conversation page from an app bar, a message list and a composing bar, and keeps
 * them in step with a controller that holds the state. Listeners on the controller's observables
 * refresh the menu, the title and the capture mode; taps travel the other way through callbacks
 * with guarded pointers. Capture is a mode: the menu asks for it, rows get chosen, and the capture
 * bar saves them as pictures and ends it. The controller has to exist before the widgets are
 * built, since they read it while being made.
 */
#include "ui/message/message_detail.h"

#include "core/get.h"
#include "core/widgets/back_scope.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "platform/standard_folders_qt.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/run_hook.h"
#include "ui/common/stateful_window.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/menu_panel.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/dialog/close_actions.h"
#include "ui/dialog/progress_dialog.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/attachment_strip.h"
#include "ui/message/bubble_list.h"
#include "ui/message/capture_appbar.h"
#include "ui/message/message_composer.h"
#include "ui/message/message_detail_capture.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_detail_list_item.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_option_grid.h"
#include "ui/message/message_title_block.h"
#include "ui/message/search_message_detail.h"
#include "util/cprint.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"
#include "util/widgets/vc_color.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using marvik::data::MessageData;

MessageDetail::MessageDetail(const QVariantMap &arguments, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("messageDetail"));
    // The controller receives its arguments before it is registered, so whatever registration sets
    // off already finds them.
    auto made = std::make_unique<MessageDetailController>();
    made->setArguments(arguments);
    m_controller = Get::put<MessageDetailController>(std::move(made));

    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("messageDetailScreen"));
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_menu = new PopupMenuController(this, PopupMenuController::Look::DropDown);
    // The holder stays the same widget for the page's whole life and rebuildMenu only swaps its
    // content. That lets the app bar and the listeners keep pointing at it.
    m_menuHolder = new QWidget(this);
    m_menuHolder->setObjectName(QStringLiteral("messageDetailMenu"));
    auto *holder = new QVBoxLayout(m_menuHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    rebuildMenu();
    const QPointer<MessageDetail> self(this);
    CaptureAppbarParts parts;
    parts.back = [self] {
        if (self)
            self->back();
    };
    parts.search = [self] {
        if (self)
            self->openSearch();
    };
    parts.moreMenu = m_menuHolder;
    parts.menuController = m_menu;
    // This also fills m_titleBlock, whose title label the listeners further down are attached to,
    // so it must come before them.
    parts.titleElement = buildTitle();
    parts.cancel = [self] {
        if (self && self->m_controller)
            self->m_controller->endCapture();
    };
    m_appbar = new CaptureAppbar(parts);
    column->addWidget(m_appbar);

    m_list = makeBubbleList(m_controller.data(), VCColor::pageGrey(),
                            [](const MessageData &row, int index, MessageDetailController &controller) {
                                return messageDetailListItem(row, index, &controller, controller.fontSize());
                            });
    m_list->setObjectName(QStringLiteral("messageDetailList"));
    column->addWidget(m_list, 1);

    // The composing bar's place.
    m_composer = new QWidget;
    m_composer->setObjectName(QStringLiteral("messageDetailComposer"));
    // The frame's light grey, not the platform's window colour, under the input row.
    m_composer->setAutoFillBackground(true);
    QPalette composerPalette = m_composer->palette();
    composerPalette.setColor(QPalette::Window, VCColor::pageGrey());
    m_composer->setPalette(composerPalette);
    auto *composer = new QVBoxLayout(m_composer);
    composer->setContentsMargins(0, 0, 0, 0);
    composer->setSpacing(0);
    column->addWidget(m_composer);
    // Needs the layout set just above, and creates the input row and the capture bar that
    // showCaptureMode switches below.
    buildComposer();

    MessageDetailController *c = m_controller;
    // The room type decides which entries getMoreMenu adds, so the panel is built anew instead of
    // being adjusted.
    c->messageRoomType.listen(m_menuHolder, [this](const QString &) {
        rebuildMenu();
        showTitle();
    });
    c->showAddContact.listen(m_menuHolder, [this](bool) { rebuildMenu(); });
    c->isGroup.listen(m_titleBlock.title, [this](bool) { showTitle(); });
    c->contactSeq.listen(m_titleBlock.title, [this](qint64) { showTitle(); });
    c->subTitle.listen(m_titleBlock.title, [this](const QString &) { showTitle(); });
    // The title is read through getTitle rather than observed, so a change in the rows triggers a
    // fresh read too.
    c->messageList.rows.listen(m_titleBlock.title, [this](const QList<MessageData> &) { showTitle(); });

    connect(this, &MessageDetail::captureRequested, this, [this] {
        if (!m_controller)
            return;
        m_controller->startCapture();
        // Focus is taken only from a widget inside this page; a field in another window keeps it.
        if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
            focused->clearFocus();
    });
    // Applied once by hand for the starting state, so that either the input row or the capture bar
    // is hidden before any change is reported.
    showCaptureMode(c->isCapture());
    c->isCapture.listen(m_composer, [this](bool on) { showCaptureMode(on); });

    // Back leaves capture mode first; the page closes only from the normal mode.
    BackScope::set(this, [self](const BackAnswer &answer) {
        if (self && self->m_controller && self->m_controller->isCapture()) {
            self->m_controller->endCapture();
            answer(false);
            return;
        }
        runHook(HomeServices::instance().getUnreadCount);
        answer(true);
    });
    StatefulWindow::wrap(this, screen);
}

void MessageDetail::buildComposer() {
    MessageDetailController *c = m_controller;
    const QPointer<MessageDetailController> controller(c);
    const auto send = [controller] {
        if (controller)
            controller->sendMessage();
    };
    auto *composer = static_cast<QVBoxLayout *>(m_composer->layout());
    composer->addWidget(new AttachmentStrip(c->attachments));
    const auto options = [controller](MessageInputRow *row) {
        MessageOptionActions actions;
        // The option button took the focus from the input; a picker hands it back first, so the
        // input has it again (and takes the keys) once the picker's window has gone.
        const QPointer<QPlainTextEdit> editor(row->editor());
        // Makes one click handler out of a pointer to a MessageAttachments method. The inner
        // lambda outlives this function, so it captures by value, and it tests both guarded
        // pointers because the editor and the controller can disappear independently.
        const auto picking = [controller, editor](void (MessageAttachments::*pick)()) {
            return [controller, editor, pick] {
                if (editor)
                    editor->setFocus(Qt::OtherFocusReason);
                if (controller)
                    (controller->attachments.*pick)();
            };
        };
        actions.getImage = picking(&MessageAttachments::getImage);
        actions.getCamera = picking(&MessageAttachments::getCamera);
        actions.getFiles = picking(&MessageAttachments::getFiles);
        actions.infoForCallNumber = [controller] {
            if (controller)
                controller->infoForCallNumber();
        };
        actions.reserveMessage = [controller] {
            if (controller)
                controller->reserveMessage();
        };
        QWidget *view = getOptionView(actions);
        view->setObjectName(QStringLiteral("messageOptions"));
        return view;
    };
    // The composer object only does the wiring and may go at the end of this function; the widgets
    // stay in the layout and their pointers are kept here. onEnter is left out, so Enter sends
    // just as the button does.
    const MessageComposer bound(this, composer,
                                {c, c->attachments, c->inputText, c->messageKind, c->showOptions},
                                {.onSend = send, .options = options});
    m_inputRow = bound.row();
    m_options = bound.options();
    buildCaptureBar();
}

void MessageDetail::buildCaptureBar() {
    auto *face = new QWidget;
    face->setObjectName(QStringLiteral("messageCaptureBarFace"));
    // The face and the icon let mouse events through, so the ink well around them gets the tap
    // wherever it lands on the bar.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette white = face->palette();
    white.setColor(QPalette::Window, Qt::white);
    face->setPalette(white);
    face->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    CustomIconButton::Options iconSize;
    iconSize.iconSize = QSizeF(20, 20);
    auto *icon = new CustomIconButton(QStringLiteral("assets/images/img_file_download.png"), {}, iconSize);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon, 0, Qt::AlignCenter);
    const QPointer<MessageDetail> self(this);
    m_captureBar = new CInkWell(face, [self] {
        if (self)
            self->captureTapped();
    });
    m_captureBar->setObjectName(QStringLiteral("messageCaptureBar"));
    DesignUnits::follow(m_captureBar, [bar = m_captureBar] { bar->setFixedHeight(DesignUnits::h(48)); });
    // The strip, the input row and the option view hold places 0, 1 and 2 by now, so the bar lands
    // right under the row and the option view moves to 3. Adding a widget earlier in buildComposer
    // would shift this number.
    static_cast<QVBoxLayout *>(m_composer->layout())->insertWidget(2, m_captureBar);
}

// The input row and the capture bar get opposite values, so they take turns in the same place.
void MessageDetail::showCaptureMode(bool on) {
    m_appbar->setCaptureMode(on);
    m_inputRow->setVisible(!on);
    m_captureBar->setVisible(on);
}

void MessageDetail::setCaptureFolders(std::shared_ptr<marvik::platform::StandardFolders> folders) {
    m_folders = std::move(folders);
}

void MessageDetail::captureTapped() {
    if (!m_controller)
        return;
    // Tested before the indicator is shown: an empty choice gives only the toast, and capture mode
    // stays on so that rows can still be chosen.
    if (m_controller->captureIndexes.isEmpty()) {
        Util::showToast(QStringLiteral("캡쳐할 대화를 선택해주세요."));
        return;
    }
    const DialogHandle busy = showProgressDialog();
    // The indicator shows before the rows are drawn.
    QTimer::singleShot(0, this, [this, busy] {
        const QString result = capture();
        busy.close();
        // The indicator is closed before the result is looked at, so it goes away either way. An
        // empty result leaves the mode and the chosen rows as they were; otherwise the result is
        // itself the text of the toast.
        if (result.isEmpty() || !m_controller)
            return;
        m_controller->endCapture();
        Util::showToast(result);
    });
}

QString MessageDetail::capture() {
    if (!m_controller)
        return {};
    // The Qt folders are made only when setCaptureFolders gave none, so a replacement has to be
    // set before the first capture.
    if (!m_folders)
        m_folders = std::make_shared<marvik::platform::QtStandardFolders>();
    const int width = window()->width();
    // A copy, so sorting does not reorder the controller's own selection. Rows chosen as 7, 2, 5
    // become 2, 5, 7 here and 7, 5, 2 after the reversal below.
    QList<qint64> chosen = m_controller->captureIndexes;
    std::sort(chosen.begin(), chosen.end());
    const QList<MessageData> &rows = m_controller->messageList.rows();
    QList<QImage> pictures;
    for (const qint64 index : chosen) {
        // A position outside the present rows is skipped, and the others are still drawn.
        if (index < 0 || index >= rows.size())
            continue;
        // The row is built only for its picture, at the window's width, and destroyed at the end
        // of each turn. However many rows are chosen, only one such widget exists at a time.
        MessageDetailListItem2 item(rows[index], width, m_controller->fontSize());
        pictures << item.picture();
    }
    // The positions count from the newest; the pictures go oldest first.
    std::reverse(pictures.begin(), pictures.end());
    return ConversationCapture::save(pictures, width, ConversationCapture::folder(*m_folders));
}

MessageDetail::~MessageDetail() {
    // The menu is taken down before its holder is deleted, since the menu controller may still be
    // showing it.
    m_menu->hideMenu();
    // Once shown, the menu lives in the window between showings.
    delete m_menuHolder;
    // The instance is passed along with the type, because a newer page may have registered its own
    // controller under the same type by now.
    Get::removeInstance(typeid(MessageDetailController), m_controller);
}

MessageDetailController *MessageDetail::controller() const {
    return m_controller;
}

void MessageDetail::open(const QVariantMap &arguments) {
    // Returns before the removal below, so a call without a navigator leaves the registered
    // controller alone.
    if (!NavigationService::instance().navigatorKey())
        return;
    // A page still open underneath can lose its controller here, which is one reason why the
    // handlers test m_controller before using it.
    Get::remove<MessageDetailController>();
    pushPage<MessageDetail>(arguments);
}

QWidget *MessageDetail::buildTitle() {
    m_titleBlock = messageTitleBlock(QStringLiteral("messageDetail"));
    showTitle();
    return m_titleBlock.block;
}

void MessageDetail::showTitle() {
    m_titleBlock.show(m_controller->getTitle(), m_controller->subTitle(), m_controller->isGroup(),
                      m_controller->contactSeq());
}

QWidget *MessageDetail::getMoreMenu() {
    // "PERSONAL" gives the call entry and the receiver editor, "CONTACT" gives only the receiver
    // view, and any other type gives the editor and the view. The add-contact entry depends on its
    // own flag, and capture is always last. All of this is read once, so a later change needs
    // rebuildMenu.
    const QString type = m_controller->messageRoomType();
    const QPointer<MessageDetailController> c = m_controller;
    const QPointer<MessageDetail> self(this);
    std::vector<MenuPanelEntry> entries;
    // The number is read when the entry is tapped, not when the menu is built, so a changed number
    // needs no rebuild.
    if (type == QLatin1String("PERSONAL"))
        entries.push_back({QStringLiteral("전화걸기"), QStringLiteral("messageMenuCall"), [c] {
                               if (c)
                                   c->makeCall(c->opponentNumber);
                           }});
    if (type != QLatin1String("CONTACT"))
        entries.push_back(
            {QStringLiteral("수신인 추가/삭제"), QStringLiteral("messageMenuSelectReceiver"), [c] {
                 if (c)
                     c->openSelectReceiver();
             }});
    if (type != QLatin1String("PERSONAL"))
        entries.push_back({QStringLiteral("수신인 보기"), QStringLiteral("messageMenuReceivers"), [c] {
                               if (c)
                                   c->showReserveReceiver();
                           }});
    if (m_controller->showAddContact())
        entries.push_back({QStringLiteral("연락처에 추가"), QStringLiteral("messageMenuAddContact"), [c] {
                               if (c)
                                   c->addContact();
                           }});
    // The entry only emits the signal; the constructor connects it to the code that starts the
    // capture and clears the focus.
    entries.push_back({QStringLiteral("대화 캡쳐"), QStringLiteral("messageMenuCapture"), [self] {
                           if (self)
                               Q_EMIT self->captureRequested();
                       }});
    MenuPanelStyle style;
    style.width = 150;
    style.fontSize = 12;
    style.shadow = true;
    return menuPanel(entries, m_menu, style);
}

void MessageDetail::rebuildMenu() {
    QLayout *holder = m_menuHolder->layout();
    // takeAt hands the layout item over to the caller, so it is deleted here. The widget is
    // deleted later, because a rebuild may be running inside the click of one of its own entries,
    // and hidden at once so it does not show beside the new panel.
    while (QLayoutItem *item = holder->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    holder->addWidget(getMoreMenu());
    // The number of entries may have changed, so the holder takes the size of the new panel.
    m_menuHolder->adjustSize();
}

void MessageDetail::back() {
    // Without a controller the page still closes; only the refresh of the unread count is left
    // out.
    if (!m_controller)
        return closePageIfTop(this);
    runHook(HomeServices::instance().getUnreadCount);
    closePageIfTop(this);
}

void MessageDetail::openSearch() {
    if (!m_controller)
        return;
    // The record can be empty. The search then gets an invalid QVariant for it and an empty
    // number, while the room id still comes from the controller. A record without a number gives
    // an empty string as well.
    const auto &record = m_controller->messageData;
    cprint(QStringLiteral("detailController.data === ") + m_controller->roomId);
    SearchMessageDetail::open(
        {{QStringLiteral("messageData"), record ? QVariant::fromValue(*record) : QVariant()},
         {QStringLiteral("roomId"), m_controller->roomId},
         {QStringLiteral("opponentNumber"), record ? record->opponentNumber.value_or(QString()) : QString()},
         {QStringLiteral("searchWord"), QString()}});
}
