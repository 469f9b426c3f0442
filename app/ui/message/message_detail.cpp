#include "ui/message/message_detail.h"

#include "core/back_scope.h"
#include "core/design_units.h"
#include "core/get.h"
#include "core/navigator.h"
#include "ui/address/address_services.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/menu_panel.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/dialog/close_actions.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/attachment_strip.h"
#include "ui/message/capture_appbar.h"
#include "ui/message/enter_send.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_detail_list_item.h"
#include "ui/message/message_detail_pinch.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_option_grid.h"
#include "ui/message/message_services.h"
#include "util/cprint.h"
#include "util/navigation_service.h"
#include "windows/stateful_window.h"

#include <QApplication>
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QScrollArea>
#include <QVBoxLayout>

using marvik::data::MessageData;

namespace {

const QColor listBackground(0xFFF6F6F8);
const QColor titleColor(0xFF141414);
const QColor subTitleColor(0xFF888888);

} // namespace

MessageDetail::MessageDetail(const QVariantMap &arguments, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("messageDetail"));
    auto made = std::make_unique<MessageDetailController>();
    made->setArguments(arguments);
    m_controller = Get::put<MessageDetailController>(std::move(made));
    m_pinch = std::make_unique<PinchFontScale>(m_controller->textSize);

    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("messageDetailScreen"));
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_menu = new PopupMenuController(this);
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
    parts.titleElement = buildTitle();
    m_appbar = new CaptureAppbar(parts);
    column->addWidget(m_appbar);

    m_list = new PagedListView([this](int index) -> QWidget * {
        if (!m_controller)
            return new QWidget;
        const QList<MessageData> &rows = m_controller->messageList.rows();
        if (index < 0 || index >= rows.size())
            return new QWidget;
        return messageDetailListItem(rows[index], index, m_controller, m_controller->fontSize());
    });
    m_list->setObjectName(QStringLiteral("messageDetailList"));
    m_list->setFromBottom(true);
    m_list->setBackgroundColor(listBackground);
    m_list->setRowMargins(0, 8, 0, 8);
    m_list->scrollArea()->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    m_list->scrollArea()->viewport()->grabGesture(Qt::PinchGesture);
    column->addWidget(m_list, 1);

    // The composing bar's place.
    m_composer = new QWidget;
    m_composer->setObjectName(QStringLiteral("messageDetailComposer"));
    // The frame's light grey, not the platform's window colour, under the input row.
    m_composer->setAutoFillBackground(true);
    QPalette composerPalette = m_composer->palette();
    composerPalette.setColor(QPalette::Window, listBackground);
    m_composer->setPalette(composerPalette);
    auto *composer = new QVBoxLayout(m_composer);
    composer->setContentsMargins(0, 0, 0, 0);
    composer->setSpacing(0);
    column->addWidget(m_composer);
    buildComposer();

    MessageDetailController *c = m_controller;
    bindPagedList(m_list, c->messageList);
    c->fontSize.listen(m_list, [this](double) {
        QList<qsizetype> built;
        for (int i = 0; i < m_list->builtRowCount(); ++i)
            built << i;
        m_list->refreshRows(built);
    });
    m_list->setScrollEnabled(c->scrollEnabled());
    c->scrollEnabled.listen(m_list, [this](bool on) { m_list->setScrollEnabled(on); });
    c->messageRoomType.listen(m_menuHolder, [this](const QString &) {
        rebuildMenu();
        showTitle();
    });
    c->showAddContact.listen(m_menuHolder, [this](bool) { rebuildMenu(); });
    c->isGroup.listen(m_title, [this](bool) { showTitle(); });
    c->contactSeq.listen(m_title, [this](qint64) { showTitle(); });
    c->subTitle.listen(m_title, [this](const QString &) { showTitle(); });
    c->messageList.rows.listen(m_title, [this](const QList<MessageData> &) { showTitle(); });

    BackScope::set(this, [](const BackAnswer &answer) {
        runHook(HomeServices::instance().getUnreadCount);
        answer(true);
    });
    qApp->installEventFilter(this);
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
    m_inputRow = new MessageInputRow(c->attachments, c->messageKind, c->showOptions, send);
    composer->addWidget(m_inputRow);
    MessageOptionActions actions;
    actions.getImage = [controller] {
        if (controller)
            controller->attachments.getImage();
    };
    actions.getCamera = [controller] {
        if (controller)
            controller->attachments.getCamera();
    };
    actions.getFiles = [controller] {
        if (controller)
            controller->attachments.getFiles();
    };
    actions.infoForCallNumber = [controller] {
        if (controller)
            controller->infoForCallNumber();
    };
    actions.reserveMessage = [controller] {
        if (controller)
            controller->reserveMessage();
    };
    m_options = getOptionView(actions);
    m_options->setObjectName(QStringLiteral("messageOptions"));
    composer->addWidget(m_options);
    m_options->setVisible(c->showOptions());
    c->showOptions.listen(m_options, [this](bool on) { m_options->setVisible(on); });

    CustomTextField *input = m_inputRow->input();
    connect(input, &CustomTextField::textChanged, c, [c](const QString &text) { c->inputText.set(text); });
    c->inputText.listen(input, [input](const QString &text) {
        if (input->text() != text)
            input->setText(text);
    });
    m_enter = new EnterToSend(this, m_inputRow->editor(), send);
}

MessageDetail::~MessageDetail() {
    qApp->removeEventFilter(this);
    m_menu->hideMenu();
    // Once shown, the menu lives in the window between showings.
    delete m_menuHolder;
    Get::removeInstance(typeid(MessageDetailController), m_controller);
}

MessageDetailController *MessageDetail::controller() const {
    return m_controller;
}

void MessageDetail::open(const QVariantMap &arguments) {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    if (!navigator)
        return;
    Get::remove<MessageDetailController>();
    navigator->push(new MessageDetail(arguments));
}

QWidget *MessageDetail::buildTitle() {
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("messageDetailTitleBlock"));
    auto *lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(DesignUnits::h(2));
    lines->addStretch(1);
    CustomTextStyle title;
    title.fontSize = 20;
    title.fontColor = titleColor;
    title.maxLine = 1;
    title.overflow = TextOverflow::Ellipsis;
    m_title = new CustomText(QString(), title);
    m_title->setObjectName(QStringLiteral("messageDetailTitle"));
    lines->addWidget(m_title);
    CustomTextStyle sub = title;
    sub.fontSize = 14;
    sub.fontColor = subTitleColor;
    m_subTitle = new CustomText(QString(), sub);
    m_subTitle->setObjectName(QStringLiteral("messageDetailSubTitle"));
    lines->addWidget(m_subTitle);
    lines->addStretch(1);
    showTitle();
    return block;
}

void MessageDetail::showTitle() {
    m_title->setText(m_controller->getTitle());
    const bool withSubTitle =
        !m_controller->isGroup() && m_controller->contactSeq() != 0 && !m_controller->subTitle().isEmpty();
    m_subTitle->setText(m_controller->subTitle());
    m_subTitle->setVisible(withSubTitle);
}

QWidget *MessageDetail::getMoreMenu() {
    const QString type = m_controller->messageRoomType();
    const QPointer<MessageDetailController> c = m_controller;
    const QPointer<MessageDetail> self(this);
    std::vector<MenuPanelEntry> entries;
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
    while (QLayoutItem *item = holder->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    holder->addWidget(getMoreMenu());
    m_menuHolder->adjustSize();
}

void MessageDetail::back() {
    if (!m_controller)
        return closePageIfTop(this);
    runHook(HomeServices::instance().getUnreadCount);
    closePageIfTop(this);
}

void MessageDetail::openSearch() {
    if (!m_controller)
        return;
    const auto &record = m_controller->messageData;
    cprint(QStringLiteral("detailController.data === ") + m_controller->roomId);
    runHook(MessageServices::instance().openSearchMessageDetail,
            QVariantMap{{QStringLiteral("messageData"), record ? QVariant::fromValue(*record) : QVariant()},
                        {QStringLiteral("roomId"), m_controller->roomId},
                        {QStringLiteral("opponentNumber"),
                         record ? record->opponentNumber.value_or(QString()) : QString()},
                        {QStringLiteral("searchWord"), QString()}});
}

void MessageDetail::pinchTo(double gestureScale) {
    if (const auto size = m_pinch->update(gestureScale, m_controller->fontSize()))
        m_controller->fontSize.set(*size);
}

void MessageDetail::pointersLifted() {
    if (m_pinching)
        m_pinch->end();
    m_pinching = false;
    m_controller->scrollEnabled.set(true);
    m_controller->storeFontSize();
}

bool MessageDetail::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (!m_controller)
        return false;
    if (type != QEvent::Gesture && type != QEvent::NativeGesture && type != QEvent::TouchBegin &&
        type != QEvent::TouchUpdate && type != QEvent::TouchEnd && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *viewport = m_list->scrollArea()->viewport();
    if (!widget || (widget != viewport && !viewport->isAncestorOf(widget)))
        return false;
    switch (type) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        // A second finger down: the list holds still for the pinch.
        if (static_cast<QTouchEvent *>(event)->pointCount() >= 2)
            m_controller->scrollEnabled.set(false);
        return false;
    case QEvent::TouchEnd:
    case QEvent::MouseButtonRelease:
        pointersLifted();
        return false;
    case QEvent::Gesture: {
        auto *gesture = static_cast<QGestureEvent *>(event);
        auto *pinch = static_cast<QPinchGesture *>(gesture->gesture(Qt::PinchGesture));
        if (!pinch)
            return false;
        if (pinch->state() == Qt::GestureStarted) {
            m_pinching = true;
            m_controller->scrollEnabled.set(false);
        } else if (pinch->state() == Qt::GestureUpdated) {
            pinchTo(pinch->totalScaleFactor());
        } else {
            pointersLifted();
        }
        gesture->accept(pinch);
        return true;
    }
    case QEvent::NativeGesture: {
        // A touchpad's pinch: the steps of one gesture multiply.
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::BeginNativeGesture) {
            m_pinching = true;
            m_nativeScale = 1;
            m_controller->scrollEnabled.set(false);
        } else if (native->gestureType() == Qt::ZoomNativeGesture) {
            m_nativeScale *= 1 + native->value();
            pinchTo(m_nativeScale);
        } else if (native->gestureType() == Qt::EndNativeGesture) {
            pointersLifted();
        }
        return true;
    }
    default:
        return false;
    }
}
