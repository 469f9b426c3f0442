/*
 * Builds one page with two faces over a single controller: the message bubbles with the edit and
 * cancel buttons, and the edit area with the notice, the sending time and the input. Buttons
 * change the controller, above all its isEditing, and listeners bring the widgets in step, with
 * showMode swapping the faces. The controller has to be made first, because the title, the notice,
 * the time bar and the composer read it while they are built. Going back asks the controller's
 * backToView before the page may close, and the controller can close the page itself through its
 * closed signal.
 */
#include "ui/message/message_reserve_modify.h"

#include "core/get.h"
#include "core/widgets/back_scope.h"
#include "core/widgets/design_units.h"
#include "network/api/api_controller.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/close_actions.h"
#include "ui/message/message_attachments.h"
#include "ui/message/message_composer.h"
#include "ui/message/message_detail_list_item.h"
#include "ui/message/message_detail_pinch.h"
#include "ui/message/message_option_grid.h"
#include "ui/message/message_reserve.h"
#include "ui/message/message_reserve_date_picker.h"
#include "ui/message/message_reserve_modify_controller.h"
#include "ui/message/message_title_block.h"
#include "util/widgets/link_in_text.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using marvik::data::MessageData;

namespace {

const QColor noticeColor(0xFF666666);

} // namespace

void MessageReserveModify::open(const QVariantMap &arguments) {
    pushPage<MessageReserveModify>(arguments);
}

MessageReserveModify::MessageReserveModify(const QVariantMap &arguments, QWidget *parent)
    : QWidget(parent), m_arguments(arguments) {
    setObjectName(QStringLiteral("messageReserveModify"));
    Get::put<APIController>();
    // A controller left from an earlier visit is removed first, so that the one registered next is
    // the one made from these arguments and not one still holding another reservation.
    Get::remove<MessageReserveModifyController>();
    m_controller =
        Get::put<MessageReserveModifyController>(std::make_unique<MessageReserveModifyController>(arguments));
    MessageReserveModifyController *c = m_controller;
    const QPointer<MessageReserveModifyController> controller(c);
    const QPointer<MessageReserveModify> self(this);

    MarvikAppbarOptions bar;
    // buildTitle reads m_controller, so it can't move above the lines that set it.
    bar.titleElement = buildTitle();
    if (c->showReceiverButton) {
        bar.receiverElement =
            chipButton(QStringLiteral("수신인"), 11, QStringLiteral("modifyReceivers"), [controller] {
                if (controller)
                    controller->showReceivers();
            });
    }
    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), bar, [self] {
        if (self)
            self->back();
    });
    frame->setObjectName(QStringLiteral("messageReserveModifyScreen"));
    QVBoxLayout *column = frame->column();

    // View mode: the bubble list.
    auto *bubbles = new QWidget;
    m_bubbles = new QVBoxLayout(bubbles);
    m_bubbles->setContentsMargins(0, DesignUnits::h(8), 0, DesignUnits::h(8));
    // Keeps the bubbles at the top and must stay last; showBubbles clears the layout down to this
    // item and inserts before it.
    m_bubbles->addStretch(1);
    m_list = frame->addScrollingBody(bubbles, QStringLiteral("modifyBubbleList"));
    new BubblePinchArea(m_list->viewport(), c->textSize, pinchTargetOf(c));
    // Scrolling is switched through the scroll bar, which leaves the bubbles themselves enabled
    // while the controller has it off.
    c->scrollEnabled.listen(m_list, [this](bool on) { m_list->verticalScrollBar()->setEnabled(on); });
    // The font size is handed to each bubble when it is made, so a new size means building them
    // again.
    c->fontSize.listen(m_list, [this](double) { showBubbles(); });

    m_viewButtons = new QWidget;
    m_viewButtons->setObjectName(QStringLiteral("modifyViewButtons"));
    auto *buttons = new QHBoxLayout(m_viewButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    // Sets the state and nothing else; the isEditing listener below does the switch to the edit
    // area.
    auto *edit = new BottomButton(QStringLiteral("수정"), [controller] {
        if (controller)
            controller->isEditing.set(true);
    });
    edit->setObjectName(QStringLiteral("modifyEdit"));
    auto *cancel = new BottomButton(QStringLiteral("예약취소"), [controller] {
        if (controller)
            controller->cancelReservation();
    });
    cancel->setObjectName(QStringLiteral("modifyCancel"));
    buttons->addWidget(edit, 1);
    buttons->addWidget(cancel, 1);
    column->addWidget(m_viewButtons);

    // Edit mode: the notice with the tail, the time bar, the input and its one option.
    m_edit = new QWidget;
    m_edit->setObjectName(QStringLiteral("modifyEditArea"));
    auto *editColumn = new QVBoxLayout(m_edit);
    editColumn->setContentsMargins(0, 0, 0, 0);
    editColumn->setSpacing(0);
    editColumn->addWidget(buildInformation());
    editColumn->addStretch(1);
    // The bar gets the controller's own reserveTime, so a picked time is in place when
    // reserveModify runs, with no copying back.
    m_timeBar = new ReserveTimeBar(c->reserveTime);
    editColumn->addWidget(m_timeBar);
    const auto send = [controller] {
        if (controller)
            controller->reserveModify();
    };
    // Only the label reads it: the stored attachments make the kind "MMS".
    m_storedFiles = std::make_unique<MessageAttachments>();
    // One entry is added for each stored image, with "-" where the path is missing, because the
    // label depends on there being attachments and not on their paths. One image without a path is
    // thus enough to show "MMS".
    if (c->reservation)
        for (const auto &image : c->reservation->messageImageList)
            m_storedFiles->attachments.update(
                [&image](QStringList &paths) { paths << image.filePath.value_or(QStringLiteral("-")); });
    // Offers a single option out of the five of a conversation, since a reservation's attachments
    // can't be changed here.
    const auto options = [controller](MessageInputRow *) {
        auto *grid = new MessageOptionGrid(
            {{QStringLiteral("번호안내"), QStringLiteral("assets/images/icon_message_option_numberinfo.png"),
              [controller] {
                  if (controller)
                      controller->infoForCallNumber();
              }}});
        grid->setObjectName(QStringLiteral("modifyOptions"));
        return grid;
    };
    const auto enter = [controller] {
        // Enter in view mode does nothing.
        if (controller && controller->isEditMode())
            controller->reserveModify();
    };
    // The composer puts the input row and the options into the edit column, after the time bar. It
    // works on the controller's text, kind and option state and on the stored files, which is why
    // those are filled before this line.
    const MessageComposer bound(
        this, editColumn, {c, *m_storedFiles, c->inputText, c->messageKind, c->isOptionShow},
        {.onSend = send, .onEnter = enter, .options = options, .showWrittenText = true});
    // The composer object ends with the constructor, so the two widgets are taken from it here.
    m_inputRow = bound.row();
    m_options = bound.options();
    column->addWidget(m_edit, 1);

    c->isEditing.listen(this, [this](bool) { showMode(); });
    // The controller can't close a page itself, so it signals. The page closes just when it is on
    // top, which leaves a page opened over it alone.
    connect(c, &MessageReserveModifyController::closed, this, [self] {
        if (self)
            closePageIfTop(self);
    });
    // Answering false keeps the page: backToView returned true and so has used up the back press.
    // In the other cases, a missing controller included, true lets the page go. back() applies the
    // same rule to the app bar's button.
    BackScope::set(this, [self](const BackAnswer &answer) {
        if (self && self->m_controller && self->m_controller->backToView()) {
            answer(false);
            return;
        }
        answer(true);
    });
    // Both need the widgets made above, the list, the view buttons and the edit area, so they come
    // last. Without showMode both faces would be visible until the first change of isEditing.
    showBubbles();
    showMode();
}

MessageReserveModify::~MessageReserveModify() {
    // Hands over this page's own instance with the type, so that the controller meant is the one
    // made for this page.
    Get::removeInstance(typeid(MessageReserveModifyController), m_controller);
}

MessageReserveModifyController *MessageReserveModify::controller() const {
    return m_controller;
}

// The app bar's way back: the first press in edit mode can return to the bubbles, and a press that
// backToView doesn't take closes the page.
void MessageReserveModify::back() {
    if (m_controller && m_controller->backToView())
        return;
    closePageIfTop(this);
}

QWidget *MessageReserveModify::buildTitle() {
    const MessageTitleBlock title = messageTitleBlock(QStringLiteral("modify"));
    title.show(m_controller->getTitle(), m_controller->subTitle, m_controller->isGroup,
               m_controller->contactSeq);
    return title.block;
}

QWidget *MessageReserveModify::buildInformation() {
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("modifyInformation"));
    auto *lines = new QVBoxLayout(block);
    DesignUnits::follow(block, [lines] {
        lines->setContentsMargins(DesignUnits::w(20), DesignUnits::h(20), DesignUnits::w(20),
                                  DesignUnits::h(10));
        lines->setSpacing(DesignUnits::h(4));
    });
    lines->addWidget(
        rowText(QStringLiteral("ⓘ 이용안내"), 14, Qt::black, QStringLiteral("modifyNoticeTitle")));
    for (const QString &line : {QStringLiteral("문자내용과 발송일시 수정만 가능합니다."),
                                QStringLiteral("첨부파일을 변경하거나 새로 첨부해야"),
                                QStringLiteral("하는 경우에는 새 예약문자를 작성하세요.")})
        lines->addWidget(rowText(line, 13, noticeColor, QStringLiteral("modifyNoticeLine")));
    // The text about the stored files is read once, while the page is built. When it is empty,
    // both the link and the gap above it are left out.
    const QString tail = m_controller->getFileString();
    if (!tail.isEmpty()) {
        auto *link = new LinkInText(tail, 13);
        link->setObjectName(QStringLiteral("modifyFileString"));
        lines->addSpacing(DesignUnits::h(10));
        lines->addWidget(link);
    }
    return block;
}

// Rebuilds the bubbles from the controller's list at its current font size. It runs once at the
// end of the constructor and again when the font size changes, so a change of messageList alone
// doesn't redraw them.
void MessageReserveModify::showBubbles() {
    while (m_bubbles->count() > 1) {
        QLayoutItem *item = m_bubbles->takeAt(0);
        if (QWidget *w = item->widget()) {
            // The bubble is out of the layout but still a child widget, so it is hidden now and
            // deleted once control returns to the event loop.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const QList<MessageData> &rows = m_controller->messageList;
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_bubbles->insertWidget(int(i),
                                messageDetailListItem(rows[i], int(i), nullptr, m_controller->fontSize()));
}

// Reads the mode from the controller rather than taking it as an argument, so the first call and
// the listener share one path. The list and its buttons go together, and the edit area is their
// opposite.
void MessageReserveModify::showMode() {
    const bool editing = m_controller->isEditMode();
    m_list->setVisible(!editing);
    m_viewButtons->setVisible(!editing);
    m_edit->setVisible(editing);
}
