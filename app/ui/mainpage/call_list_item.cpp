/*
 * Turns entries of the call history into widgets. callListItem picks between a plain day header
 * and a CallListItem, which stacks a main line, an optional strip of three buttons and a divider.
 * The texts, the icon path and the argument maps come from free functions that depend on the row's
 * data, apart from the day header, which also asks the clock. A contactSeq of 0 is treated
 * throughout the texts as a number without a contact.
 */
#include "ui/mainpage/call_list_item.h"

#include "core/clock.h"
#include "core/widgets/design_units.h"
#include "network/data/list_position.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/card_box.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/icon_over_label.h"
#include "ui/custom/row_parts.h"
#include "util/widgets/util.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QVBoxLayout>

using marvik::data::CallData;
using marvik::data::ContactMobile;

namespace {

constexpr int tapIntervalMs = 300;
const QColor textColor(0xFF141414);
const QColor greyColor(0xFF888888);

CustomText *text(const QString &value, double size, const QColor &color, const QString &name) {
    return rowText(value, size, color, name);
}

// An image that lets taps through to its tap area.
QWidget *image(const QString &path, double size, const QString &name) {
    CustomIconButton::Options options;
    options.iconSize = QSizeF(size, size);
    auto *picture = new CustomIconButton(path, {}, options);
    picture->setObjectName(name);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both sides use the width scale, so the picture stays square when width and height scale
    // differently.
    picture->setFixedSize(DesignUnits::w(size), DesignUnits::w(size));
    return picture;
}

// An absent value becomes an invalid QVariant, so the receiver can tell it from a text that is
// present but empty.
QVariant textOrNull(const std::optional<QString> &value) {
    return value ? QVariant(*value) : QVariant();
}

} // namespace

namespace CallListText {

// A row without callTime skips the comparison with today and leaves the missing time to
// formatDate.
QString header(const CallData &row) {
    if (row.callTime && Util::isToday(*row.callTime, Clock::current().now()))
        return QStringLiteral("오늘");
    return Util::formatDate(row.callTime, QStringLiteral("yyyy년 MM월 dd일"));
}

// The blank is added even when no count follows. With contactName "Office", three calls give
// "Office (3)" and a single call gives "Office " with the blank at its end.
QString name(const CallData &row) {
    QString line = row.contactSeq != 0 ? row.contactName.value_or(QStringLiteral("알수없음"))
                                       : Util::phonePretty(row.opponentNumber.value_or(QString()));
    line += u' ';
    if (row.callCount >= 2)
        line += QStringLiteral("(%1)").arg(row.callCount);
    return line;
}

// Empty for a number without a contact, because name() already shows the number in that case.
QString number(const CallData &row) {
    if (row.contactSeq == 0)
        return {};
    const QString pretty = Util::phonePretty(row.opponentNumber.value_or(QString()));
    if (row.contactNickname && !row.contactNickname->isEmpty())
        return *row.contactNickname + u' ' + pretty;
    return pretty;
}

// The table is built once, at the first call. Kinds must match exactly, including upper case; an
// unknown one gets the empty default of QHash::value.
QString icon(const std::optional<QString> &callType) {
    static const QHash<QString, QString> images{
        {QStringLiteral("SEND"), QStringLiteral("assets/images/img_send.png")},
        {QStringLiteral("RECV"), QStringLiteral("assets/images/img_recv.png")},
        {QStringLiteral("REJECT"), QStringLiteral("assets/images/img_reject.png")},
        {QStringLiteral("NOT_CONNECTED"), QStringLiteral("assets/images/img_not_connected.png")},
        {QStringLiteral("MISSED"), QStringLiteral("assets/images/img_missed.png")},
    };
    return callType ? images.value(*callType) : QString();
}

} // namespace CallListText

// The opponents entry is a list holding just this row's contact. Only contactName may be null in
// the map; an absent room or number is passed as an empty string.
QVariantMap callMessageArguments(const CallData &row) {
    return {{QStringLiteral("roomId"), row.roomId.value_or(QString())},
            {QStringLiteral("contactSeq"), row.contactSeq},
            {QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{row.getContactMobile()})},
            {QStringLiteral("contactName"), textOrNull(row.contactName)},
            {QStringLiteral("contactTypeDisplayName"), row.getDisplayName()},
            {QStringLiteral("opponentNumber"), row.opponentNumber.value_or(QString())}};
}

// Here absent texts stay null, and isModify is true for every row, whereas the contact row passes
// on the card's own flag.
QVariantMap callDetailArguments(const CallData &row) {
    return {{QStringLiteral("contactSeq"), row.contactSeq},
            {QStringLiteral("phoneNumber"), textOrNull(row.opponentNumber)},
            {QStringLiteral("groupSection"), textOrNull(row.groupSection)},
            {QStringLiteral("isModify"), true}};
}

QWidget *callListItem(const CallData &row, const CallListItemActions &actions) {
    // The date marker has to be checked first: such an entry is only a heading, so it gets no card
    // and its actions are left unused.
    if (row.viewType == marvik::data::ViewType::date) {
        auto *header = new QWidget;
        header->setObjectName(QStringLiteral("callListHeaderRow"));
        auto *layout = new QVBoxLayout(header);
        layout->setContentsMargins(DesignUnits::w(4), DesignUnits::h(18), 0, DesignUnits::h(8));
        layout->addWidget(text(CallListText::header(row), 13, greyColor, QStringLiteral("callListHeader")));
        return header;
    }
    return new CallListItem(row, actions);
}

// The view type is kept in a member because paintEvent needs it long after row may be gone; the
// rest of the row is used up while building.
CallListItem::CallListItem(const CallData &row, const CallListItemActions &actions, QWidget *parent)
    : QWidget(parent), m_viewType(row.viewType) {
    setObjectName(QStringLiteral("callListItem"));
    auto *column = new QVBoxLayout(this);
    // Child widgets are drawn over their parent, so one pixel is left free at the left, top and
    // right for the border that paintEvent draws.
    column->setContentsMargins(1, 1, 1, 0);
    column->setSpacing(0);
    column->addWidget(buildMainLine(row, actions));
    // The strip exists only if the row was open at construction. Nothing in this class adds or
    // removes it later, so opening or closing a row takes a new item.
    if (row.isOpen)
        column->addWidget(buildStrip(actions));
    if (m_viewType == marvik::data::ViewType::top || m_viewType == marvik::data::ViewType::middle) {
        auto *inset = new QHBoxLayout;
        inset->setContentsMargins(DesignUnits::w(16), 0, DesignUnits::w(16), 0);
        inset->addWidget(dividerLine(QStringLiteral("callListDivider")));
        column->addLayout(inset);
    }
}

QWidget *CallListItem::buildMainLine(const CallData &row, const CallListItemActions &actions) {
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(DesignUnits::w(16), DesignUnits::h(14), DesignUnits::w(16), DesignUnits::h(14));
    line->setSpacing(DesignUnits::w(12));

    // Missed calls and unknown kinds take 20 units, the others 17, centred in the same box.
    const QString icon = CallListText::icon(row.callType);
    // An absent callType does not equal "MISSED", but its icon path is empty, so it gets 20 units
    // as well; "SEND" gets 17.
    const double iconSize = row.callType == QLatin1String("MISSED") || icon.isEmpty() ? 20 : 17;
    auto *iconBox = new QWidget;
    iconBox->setFixedSize(DesignUnits::w(20), DesignUnits::w(20));
    auto *iconLayout = new QVBoxLayout(iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    QWidget *picture = image(icon, iconSize, QStringLiteral("callListIcon"));
    iconLayout->addWidget(picture, 0, Qt::AlignCenter);
    // Aligned to the top so that the icon stays beside the name while the text column grows from
    // two to as many as four lines.
    line->addWidget(iconBox, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(DesignUnits::h(4));
    texts->addWidget(text(CallListText::name(row), 15, textColor, QStringLiteral("callListName")));
    // Without a contact number() is empty, and an empty label would still take up a line and its
    // spacing.
    if (row.contactSeq != 0)
        texts->addWidget(text(CallListText::number(row), 13, textColor, QStringLiteral("callListNumber")));
    texts->addWidget(text(Util::formatDate(row.callTime, QStringLiteral("a h:mm")), 12, greyColor,
                          QStringLiteral("callListTime")));
    if (row.sttSummarization && !row.sttSummarization->isEmpty())
        texts->addWidget(text(*row.sttSummarization, 13, greyColor, QStringLiteral("callListSummary")));
    line->addLayout(texts, 1);

    // The tap area covers the main line alone. The strip is a sibling below it, so pressing one of
    // its buttons does not also toggle the row.
    auto *main = new CInkWell(content, actions.toggle, tapIntervalMs);
    main->setObjectName(QStringLiteral("callListMain"));
    return main;
}

QWidget *CallListItem::buildStrip(const CallListItemActions &actions) {
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("callListStrip"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(DesignUnits::w(8), 0, DesignUnits::w(8), DesignUnits::h(12));
    row->setSpacing(0);
    // tap is a reference into actions, so this table must not outlive the call. The labels are
    // Korean and need fromUtf8; the paths and object names are plain ASCII.
    const struct {
        const char *label;
        const char *image;
        const char *name;
        const std::function<void()> &tap;
    } buttons[] = {
        {"전화", "assets/images/icon_phone.png", "callListCall", actions.call},
        {"문자", "assets/images/icon_message.png", "callListMessage", actions.message},
        {"정보", "assets/images/icon_info.png", "callListInfo", actions.info},
    };
    for (const auto &b : buttons)
        row->addWidget(iconOverLabel(QString::fromLatin1(b.image), QString::fromUtf8(b.label),
                                     QString::fromLatin1(b.name), b.tap),
                       1);
    return strip;
}

void CallListItem::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The white fill has to come before the border, which it would otherwise cover.
    painter.fillRect(rect(), Qt::white);
    CardBox::paintBorder(painter, rect(), m_viewType);
}
