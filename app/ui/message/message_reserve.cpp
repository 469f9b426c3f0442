/*
 * Shows the reserved messages as a list of cards and starts viewing, editing and cancelling them.
 * The rows come from the messageList of the controller: a change of it rebuilds the cards through
 * showRows, and a cancel removes nothing here but has the controller load again. Whether a card is
 * open is kept in the isExpanded of its message, not in the widget. The static builders of texts
 * and arguments read a message without touching the page, and handlers that need the page or its
 * controller hold a QPointer and check it before use.
 */
#include "ui/message/message_reserve.h"

#include "controller/session_end.h"
#include "core/clock.h"
#include "core/get.h"
#include "core/widgets/app_fonts.h"
#include "core/widgets/design_units.h"
#include "network/api/api_controller.h"
#include "network/api/multipart_form.h"
#include "ui/common/run_hook.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/rounded_card.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/common_popup.h"
#include "ui/message/conversation_title.h"
#include "ui/message/dialog_group_reserve_list.h"
#include "ui/message/message_reserve_controller.h"
#include "ui/message/message_reserve_modify.h"
#include "ui/message/message_services.h"
#include "ui/message/select_receiver.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using marvik::data::ContactMobile;
using marvik::data::MessageData;
using marvik::data::ResultCommon;

namespace {

const QColor secondLine(0xFF666666);
const QColor timeColor(0xFF888888);

const QString personal = QStringLiteral("PERSONAL");
const QString group = QStringLiteral("GROUP");
const QString contact = QStringLiteral("CONTACT");

// A small green button with white text.
class GreenChip : public QWidget {
public:
    explicit GreenChip(const QString &text, double fontSize) : m_text(text), m_fontSize(fontSize) {}
    QString text() const { return m_text; }
    QSize sizeHint() const override {
        const QFontMetrics metrics(DesignUnits::font(AppFonts::medium, m_fontSize));
        // Measured in the font paintEvent draws with. As the text is drawn centred, the extra
        // w(16) and h(8) come out as 8 units of padding at the left and right and 4 above and
        // below.
        return {metrics.horizontalAdvance(m_text) + DesignUnits::w(16), metrics.height() + DesignUnits::h(8)};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(VCColor::accent());
        const int radius = DesignUnits::r(4);
        painter.drawRoundedRect(rect(), radius, radius);
        painter.setPen(Qt::white);
        painter.setFont(DesignUnits::font(AppFonts::medium, m_fontSize));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    double m_fontSize;
};

} // namespace

CInkWell *chipButton(const QString &text, double fontSize, const QString &name, std::function<void()> onTap) {
    auto *chip = new GreenChip(text, fontSize);
    // The chip lies on top of the ink well's area, so it has to let mouse events through for the
    // well to see the tap.
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *well = new CInkWell(chip, std::move(onTap));
    well->setObjectName(name);
    return well;
}

MessageReserve::MessageReserve(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("messageReserve"));
    SessionEnd::holdsTeacherData<MessageReserveController>();
    Get::put<APIController>();
    m_controller = Get::put<MessageReserveController>();

    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), {.appbarTitle = QStringLiteral("예약문자")});
    frame->setObjectName(QStringLiteral("messageReserveScreen"));
    QVBoxLayout *column = frame->column();

    m_rowsHolder = new QWidget;
    m_rows = new QVBoxLayout(m_rowsHolder);
    DesignUnits::follow(m_rowsHolder, [this] {
        const int margin = DesignUnits::w(10);
        m_rows->setContentsMargins(margin, margin, margin, margin);
        m_rows->setSpacing(DesignUnits::h(10));
    });
    // This stretch keeps a short list at the top and must stay the last item: showRows inserts in
    // front of it and clears the layout down to this one item.
    m_rows->addStretch(1);
    m_scroll = frame->addScrollingBody(m_rowsHolder, QStringLiteral("messageReserveList"));

    CustomTextStyle emptyStyle;
    emptyStyle.align = Qt::AlignCenter;
    emptyStyle.fontColor = timeColor;
    m_empty = new CustomText(emptyText, emptyStyle);
    m_empty->setObjectName(QStringLiteral("messageReserveEmpty"));
    column->addWidget(m_empty, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    auto *single = new BottomButton(QStringLiteral("1:1/단체문자 예약"), [] {
        SelectReceiver::open(
            {{QStringLiteral("canApplicate"), true}, {QStringLiteral("from"), QStringLiteral("reserve")}});
    });
    single->setObjectName(QStringLiteral("messageReserveSingle"));
    auto *groupButton =
        new BottomButton(QStringLiteral("그룹문자 예약"), [] { showGroupReserveListPopup(); });
    groupButton->setObjectName(QStringLiteral("messageReserveGroup"));
    buttons->addWidget(single, 1);
    buttons->addWidget(groupButton, 1);
    column->addLayout(buttons);

    // Draws what the controller holds at this moment, so the empty text or the list is already
    // chosen before a reply arrives; later changes come through the listener, which is bound to
    // this widget.
    showRows(m_controller->messageList());
    m_controller->messageList.listen(this, [this](const QList<MessageData> &rows) { showRows(rows); });
}

MessageReserve::~MessageReserve() {
    // Passes its own instance along with the type, so the call names the controller this page was
    // using. The QPointer is null if that controller has already been destroyed.
    Get::removeInstance(typeid(MessageReserveController), m_controller);
}

MessageReserveController *MessageReserve::controller() const {
    return m_controller;
}

void MessageReserve::open() {
    pushPage<MessageReserve>();
}

// A personal reservation is titled with its contact name, empty when there is none. Other types
// get a group title with the count, where anything but "GROUP", a missing type included, is
// treated as "CONTACT".
QString MessageReserve::getTitle(const MessageData &message) {
    const QString type = message.messageRoomType.value_or(QString());
    if (type == personal)
        return message.contactName.value_or(QString());
    return ConversationTitle::group(type == group ? group : contact, message.groupCnt);
}

// Gives text for personal reservations, and an empty string for other or missing types, on which
// messageListItem leaves the second line out altogether.
QString MessageReserve::getSubTitle(const MessageData &message) {
    if (message.messageRoomType.value_or(QString()) != personal)
        return {};
    return ConversationTitle::labelled(message.contactTypeDisplayName.value_or(QString()),
                                       message.opponentNumber.value_or(QString()));
}

// The year is compared with the clock at the moment the row is built: on 31 December 2024 a
// reservation for 1 January 2025 shows its year, and a list rebuilt the next day shows it without.
// An empty or missing date is not formatted and leaves just the closing words.
QString MessageReserve::getSendTimeText(const MessageData &message) {
    const QString date = message.sendDate.value_or(QString());
    const QString pattern = Util::isSameYear(date, Clock::current().now())
                                ? QStringLiteral("M월 d일(E) a h:mm")
                                : QStringLiteral("yyyy년 M월 d일(E) a h:mm");
    return (date.isEmpty() ? QString() : Util::formatDate(date, pattern)) +
           QStringLiteral(" 에 발송 예약 됨");
}

// Packs one message into the map the view-and-modify screen is opened with. The message and its
// contact each go in as a list of one. A missing contactName stays a null QVariant and so can be
// told from an empty name, while the other missing texts become empty strings. The "from" key is
// present just for editing; a view has no such key at all.
QVariantMap MessageReserve::modifyArguments(const MessageData &message, bool modify) {
    QVariantMap arguments{
        {QStringLiteral("messageData"), QVariant::fromValue(QList<MessageData>{message})},
        {QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{message.getContactMobile()})},
        {QStringLiteral("roomId"), message.roomId.value_or(QString())},
        {QStringLiteral("contactSeq"), message.contactSeq},
        {QStringLiteral("contactName"), message.contactName ? QVariant(*message.contactName) : QVariant()},
        {QStringLiteral("contactTypeDisplayName"), message.getDisplayName()},
        {QStringLiteral("opponentNumber"), message.opponentNumber.value_or(QString())},
        {QStringLiteral("messageRoomType"), message.messageRoomType.value_or(QString())}};
    if (modify)
        arguments.insert(QStringLiteral("from"), QStringLiteral("modify"));
    return arguments;
}

void MessageReserve::showRows(const QList<MessageData> &rows) {
    // The last item is the stretch under the rows.
    while (m_rows->count() > 1) {
        // takeAt removes the item from the layout and hands it over, so it is deleted below, but
        // the row widget is still a child of the holder. It is hidden at once so that it doesn't
        // show among the new rows, and deleteLater keeps it alive until control is back in the
        // event loop, in case one of its own handlers led here.
        QLayoutItem *item = m_rows->takeAt(0);
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Inserting at the row's own index keeps the order of the list and pushes the stretch along:
    // after three rows it sits at index 3.
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_rows->insertWidget(int(i), messageListItem(rows[i], i));
    // The list and the empty text share the space above the buttons, so exactly one of them is
    // visible.
    m_empty->setVisible(rows.isEmpty());
    m_scroll->setVisible(!rows.isEmpty());
}

// Builds one card: the text lines inside a tap area, and under them the action bar that the tap
// opens and closes. The handlers keep copies of the message, since the row passed in belongs to a
// list that the next reload replaces. The index is stored as the "rowIndex" property and has no
// part in the actions, which go by the message itself.
QWidget *MessageReserve::messageListItem(const MessageData &message, qsizetype index) {
    auto *card = new RoundedCard(nullptr, {.radius = 8, .border = QColor()});
    card->setObjectName(QStringLiteral("messageReserveItem"));
    card->setProperty("rowIndex", qlonglong(index));
    auto *column = new QVBoxLayout(card);
    column->setSpacing(0);
    DesignUnits::follow(card, [column] {
        column->setContentsMargins(DesignUnits::w(15), DesignUnits::h(12), DesignUnits::w(15),
                                   DesignUnits::h(12));
    });

    auto *lines = new QWidget;
    auto *text = new QVBoxLayout(lines);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(DesignUnits::h(6));
    auto *first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->addWidget(rowText(getTitle(message), 16, Qt::black, QStringLiteral("messageReserveTitle")), 1);
    const QPointer<MessageReserve> self(this);
    // A reservation that isn't personal, one with a missing type included, has its receivers
    // behind this button; a personal one names its single receiver in the title and the second
    // line.
    if (message.messageRoomType.value_or(QString()) != personal)
        first->addWidget(chipButton(QStringLiteral("수신인"), 11, QStringLiteral("messageReserveReceivers"),
                                    [self, message] {
                                        if (self)
                                            self->showReceivers(message);
                                    }),
                         0, Qt::AlignVCenter);
    text->addLayout(first);
    const QString subTitle = getSubTitle(message);
    if (!subTitle.isEmpty())
        text->addWidget(rowText(subTitle, 13, secondLine, QStringLiteral("messageReserveSubTitle"),
                                QStringLiteral("Light")));
    text->addWidget(rowText(getSendTimeText(message), 13, timeColor, QStringLiteral("messageReserveTime")));
    // The tap sets isExpanded on this copy while the bar further down listens on message, so
    // copies of a message have to share one isExpanded state for the bar to open. The lambda is
    // mutable because set changes its captured copy.
    MessageData held = message;
    auto *tap = new CInkWell(lines, [held]() mutable { held.isExpanded.set(!held.isExpanded.value()); });
    tap->setObjectName(QStringLiteral("messageReserveTap"));
    column->addWidget(tap);

    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("messageReserveActions"));
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, DesignUnits::h(10), 0, 0);
    row->setSpacing(DesignUnits::w(6));
    // Both buttons lead to the same screen and differ in the "from" argument alone. It needs no
    // check of the page, as it uses just the held message and static functions.
    const auto openModify = [held](bool modify) {
        MessageReserveModify::open(modifyArguments(held, modify));
    };
    row->addWidget(chipButton(QStringLiteral("보기"), 13, QStringLiteral("messageReserveView"),
                              [openModify] { openModify(false); }),
                   1);
    row->addWidget(chipButton(QStringLiteral("수정"), 13, QStringLiteral("messageReserveModify"),
                              [openModify] { openModify(true); }),
                   1);
    row->addWidget(chipButton(QStringLiteral("예약취소"), 13, QStringLiteral("messageReserveCancel"),
                              [self, held] {
                                  if (self)
                                      self->cancel(held);
                              }),
                   1);
    column->addWidget(actions);
    // The starting state is read from the message, so a card built for a message that is already
    // expanded comes up open. The listener is bound to the bar and stops with it when the card is
    // deleted.
    actions->setVisible(message.isExpanded.value());
    message.isExpanded.listen(actions, [actions](const bool &open) { actions->setVisible(open); });
    return card;
}

// Hands the receivers popup to the hook in MessageServices. Unlike getTitle, it passes the room
// type on unchanged, so a missing type reaches the title as an empty string.
void MessageReserve::showReceivers(const MessageData &message) {
    runHook(MessageServices::instance().showReserveReceiver,
            QVariantMap{
                {QStringLiteral("groupId"), message.groupId.value_or(QString())},
                {QStringLiteral("sendDate"), message.sendDate.value_or(QString())},
                {QStringLiteral("title"),
                 ConversationTitle::group(message.messageRoomType.value_or(QString()), message.groupCnt)}});
}

// Asks first and sends the request on confirmation. The handlers hold the sequence number and a
// guarded controller pointer rather than the page, so a reply that comes after the page is gone
// still shows the toast and skips the reload. The card stays until init has brought a list without
// it.
void MessageReserve::cancel(const MessageData &message) {
    const QPointer<MessageReserveController> controller = m_controller;
    const qint64 seq = message.messageSeq;
    CommonPopupOptions options;
    options.isPositive = false;
    options.onConfirmClick = [controller, seq] {
        MultipartForm form;
        form.addField(QStringLiteral("messageSeq"), QString::number(seq));
        Get::put<APIController>()->reserveCancel(
            [controller](const ResultCommon &) {
                Util::showToast(QStringLiteral("예약문자가 취소되었습니다."));
                if (controller)
                    controller->init();
            },
            form);
    };
    showPopup(commonPopup(QStringLiteral("예약한 문자를 취소하겠습니까?"), options));
}
