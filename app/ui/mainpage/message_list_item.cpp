/*
 * Turns one row of the message list into its widget. messageListItem chooses by view type between
 * a plain day header and a MessageListItem card. The card's constructor wraps the layout from
 * buildContent in a tap area, and paintEvent draws the background and border behind it. Titles and
 * numbers come from the text functions above the widgets, while the unread dot keeps listening to
 * the row's badge after the card is built.
 */
#include "ui/mainpage/message_list_item.h"

#include "core/clock.h"
#include "core/widgets/design_units.h"
#include "network/data/list_position.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/card_box.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/popup_sheet.h"
#include "ui/message/conversation_title.h"
#include "util/widgets/util.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using marvik::data::MessageData;

namespace {

constexpr int tapIntervalMs = 300;
const QColor textColor(0xFF141414);
const QColor greyColor(0xFF888888);
const QString light = QStringLiteral("Light");

} // namespace

// A PERSONAL row with contactSeq 0 is titled by its formatted number; with another contactSeq it
// takes the contact's name, or the unknown title when the name is absent.
QString getContactName(const MessageData &row) {
    const QString type = row.messageRoomType.value_or(QString());
    if (type == QLatin1String("PERSONAL"))
        return row.contactSeq != 0 ? row.contactName.value_or(ConversationTitle::unknown)
                                   : Util::phonePretty(row.opponentNumber.value_or(QString()));
    // Any type other than PERSONAL and GROUP, a missing one included, is titled as CONTACT.
    return ConversationTitle::group(type == QLatin1String("GROUP") ? type : QStringLiteral("CONTACT"),
                                    row.groupCnt);
}

namespace MessageListText {

QString header(const MessageData &row) {
    // The date is dereferenced only after the check; a row without one falls through to
    // formatDate. Today is judged by the application's Clock, so a replaced clock changes the
    // result.
    if (row.sendDate && Util::isToday(*row.sendDate, Clock::current().now()))
        return QStringLiteral("오늘");
    return Util::formatDate(row.sendDate, QStringLiteral("yyyy년 MM월 dd일"));
}

QString number(const MessageData &row) {
    // A missing room type compares unequal to PERSONAL, so such a row also gives an empty text.
    if (row.contactSeq == 0 || row.messageRoomType != QStringLiteral("PERSONAL"))
        return {};
    return ConversationTitle::labelled(row.getDisplayName(), row.opponentNumber.value_or(QString()));
}

} // namespace MessageListText

// The widget is returned without a parent, so the caller has to place it in one or delete it.
// onTap is not used for a day header, which does not react to taps.
QWidget *messageListItem(const MessageData &row, std::function<void()> onTap) {
    if (row.viewType == marvik::data::ViewType::date) {
        auto *header = new QWidget;
        header->setObjectName(QStringLiteral("messageListHeaderRow"));
        auto *layout = new QVBoxLayout(header);
        layout->setContentsMargins(DesignUnits::w(4), DesignUnits::h(18), 0, DesignUnits::h(8));
        layout->addWidget(
            rowText(MessageListText::header(row), 14, textColor, QStringLiteral("messageListHeader")));
        return header;
    }
    return new MessageListItem(row, std::move(onTap));
}

MessageListItem::MessageListItem(const MessageData &row, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_viewType(row.viewType) {
    setObjectName(QStringLiteral("messageListItem"));
    auto *column = new QVBoxLayout(this);
    // The margins keep the tap area off the left, top and right edges, where it would cover the
    // border that paintEvent draws on this widget.
    column->setContentsMargins(1, 1, 1, 0);
    column->setSpacing(0);
    auto *tap = new CInkWell(buildContent(row), std::move(onTap), tapIntervalMs);
    tap->setObjectName(QStringLiteral("messageListTap"));
    column->addWidget(tap);
    // Top and middle cards get an inset line at their foot; every other view type ends without
    // one.
    if (m_viewType == marvik::data::ViewType::top || m_viewType == marvik::data::ViewType::middle) {
        auto *inset = new QHBoxLayout;
        inset->setContentsMargins(DesignUnits::w(15), 0, DesignUnits::w(15), 0);
        inset->addWidget(dividerLine(QStringLiteral("messageListDivider")));
        column->addLayout(inset);
    }
}

QWidget *MessageListItem::buildContent(const MessageData &row) {
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(DesignUnits::w(15), DesignUnits::h(14), DesignUnits::w(15),
                               DesignUnits::h(14));
    column->setSpacing(DesignUnits::h(5));

    auto *first = new QHBoxLayout;
    first->setSpacing(DesignUnits::w(6));
    CustomText *title = rowText(getContactName(row), 14, textColor, QStringLiteral("messageListName"));
    // This is a copy of the label's style, so the changes take effect only once setStyle hands it
    // back.
    CustomTextStyle titleStyle = title->style();
    titleStyle.maxLine = 1;
    titleStyle.overflow = TextOverflow::Ellipsis;
    title->setStyle(titleStyle);
    // The stretch gives the title all the spare width, which keeps the time and arrow at the right
    // edge and cuts a long name with an ellipsis.
    first->addWidget(title, 1);
    first->addWidget(rowText(Util::formatDate(row.sendDate, QStringLiteral("a h:mm")), 11, greyColor,
                             QStringLiteral("messageListTime"), light),
                     0, Qt::AlignVCenter);
    first->addWidget(PopupSheets::image(QStringLiteral("assets/images/img_message_list_arrow.png"), 15,
                                        QStringLiteral("messageListArrow")),
                     0, Qt::AlignVCenter);
    column->addLayout(first);

    const QString number = MessageListText::number(row);
    // A stranger's number is already the title, and group rows have no single number; number() is
    // empty for both and the line is left out.
    if (!number.isEmpty())
        column->addWidget(rowText(number, 13, textColor, QStringLiteral("messageListNumber"), light));

    auto *last = new QHBoxLayout;
    last->setSpacing(DesignUnits::w(10));
    CustomText *preview = rowText(row.messageContent.value_or(QString()), 12, greyColor,
                                  QStringLiteral("messageListPreview"), light);
    CustomTextStyle previewStyle = preview->style();
    // A long message is cut after two lines, which bounds the height of the card.
    previewStyle.maxLine = 2;
    previewStyle.overflow = TextOverflow::Ellipsis;
    previewStyle.lineHeight = 1.3;
    preview->setStyle(previewStyle);
    last->addWidget(preview, 1);
    m_dot = PopupSheets::image(QStringLiteral("assets/images/main_new.png"), 13,
                               QStringLiteral("messageListDot"));
    // Its place stays when hidden, so the preview does not reflow as the dot comes and goes.
    QSizePolicy keep = m_dot->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_dot->setSizePolicy(keep);
    last->addWidget(m_dot, 0, Qt::AlignBottom);
    column->addLayout(last);

    // Called once for the count the row holds now, then again through listen when the badge
    // changes: 0 hides the dot, 1 or more shows it. Only the dot's pointer is captured, so the
    // lambda does not depend on the card or on the row reference.
    const auto showDot = [dot = m_dot](qint64 unread) { dot->setVisible(unread > 0); };
    showDot(row.unreadBadge.value());
    row.unreadBadge.listen(m_dot, showDot);
    return content;
}

void MessageListItem::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The fill comes first, as it would otherwise paint over the border.
    painter.fillRect(rect(), Qt::white);
    CardBox::paintBorder(painter, rect(), m_viewType);
}
