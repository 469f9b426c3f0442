/*
 * The row for writing a message: an options button, the text field, a label with the message kind
 * and the send button. Typing sets the shared kind from the text's byte count, and a change of
 * that kind or of the attachments rewrites the label. The options panel and the editor's focus
 * exclude each other through the shared flag. The attachments, the kind and the flag are held by
 * reference, so they must outlive the row.
 */
#include "ui/message/message_input_row.h"

#include "core/widgets/app_fonts.h"
#include "core/widgets/design_units.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/row_parts.h"
#include "ui/custom/text_field_lines.h"
#include "ui/message/message_attachments.h"
#include "util/preference.h"
#include "util/widgets/util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

MessageInputRow::MessageInputRow(MessageAttachments &attachments, Rx<QString> &messageKind,
                                 Rx<bool> &showOptions, std::function<void()> onSend, QWidget *parent)
    : QWidget(parent), m_attachments(attachments), m_messageKind(messageKind), m_showOptions(showOptions) {
    // On white wherever it stands, like the attachment strip above it.
    withBackground(this, Qt::white);
    CustomIconButton::Options icon;
    icon.width = 25;
    icon.height = 25;
    icon.iconSize = QSizeF(25, 25);
    m_option = new CustomIconButton(
        QStringLiteral("assets/images/search_add.png"),
        [this] {
            // Dropping the focus matters for the way back: the next tap into the editor then
            // brings a FocusIn, which closes the options in eventFilter().
            m_showOptions.set(!m_showOptions());
            editor()->clearFocus();
        },
        icon, this);

    CustomTextField::Options field;
    field.maxLength = 1000;
    field.maxLines = 5;
    field.textInputAction = TextInputAction::Newline;
    m_input = new CustomTextField(QStringLiteral("메시지 입력"), QMarginsF(10, 8, 10, 8), 13, field, this);
    m_input->setObjectName(QStringLiteral("messageInput"));

    m_kind = new QLabel(this);
    m_kind->setObjectName(QStringLiteral("messageKind"));
    m_kind->setTextFormat(Qt::PlainText);
    QPalette palette = m_kind->palette();
    palette.setColor(QPalette::WindowText, QColor(0xFF9E9E9E));
    m_kind->setPalette(palette);

    m_send = new CustomIconButton(QStringLiteral("assets/images/send.png"), std::move(onSend), icon, this);
    m_send->setObjectName(QStringLiteral("sendButton"));

    // The buttons and the kind stand on the input's last line: each centred in a cell one input
    // line high, the cells at the bottom, so the hint and the first line share the buttons' centre.
    QList<QWidget *> cells;
    const auto onLastLine = [this, &cells](QWidget *widget) {
        auto *cell = new QWidget(this);
        auto *centre = new QVBoxLayout(cell);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(widget, 0, Qt::AlignCenter);
        cells << cell;
        return cell;
    };
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(onLastLine(m_option), 0, Qt::AlignBottom);
    layout->addWidget(m_input, 1, Qt::AlignBottom);
    layout->addWidget(onLastLine(m_kind), 0, Qt::AlignBottom);
    layout->addWidget(onLastLine(m_send), 0, Qt::AlignBottom);
    // The lambda outlives the constructor, so it keeps its own copy of the cell list. It has to
    // come after the layout calls above, which fill that list; an earlier copy would miss cells
    // and leave their height unset.
    DesignUnits::follow(this, [this, layout, cells] {
        layout->setContentsMargins(DesignUnits::w(10), DesignUnits::h(5), DesignUnits::w(10),
                                   DesignUnits::h(5));
        layout->setSpacing(DesignUnits::w(8));
        m_kind->setFont(DesignUnits::font(AppFonts::medium, 10));
        for (QWidget *cell : cells)
            cell->setFixedHeight(textFieldHeightFor(editor(), 1));
    });

    connect(m_input, &CustomTextField::textChanged, this,
            [this](const QString &text) { m_messageKind.set(kindOf(text)); });
    editor()->installEventFilter(this);
    m_messageKind.listen(this, [this](const QString &) { showKind(); });
    m_attachments.attachments.listen(this, [this](const QStringList &) { showKind(); });
    // The label has no text until this call, which shows the kind and attachments as they stand at
    // the start.
    showKind();
}

// The limit is inclusive and counts bytes, not characters: 90 bytes are still SMS, 91 make it LMS.
QString MessageInputRow::kindOf(const QString &text) {
    return Util::countStringBytes(text) <= 90 ? QStringLiteral("SMS") : QStringLiteral("LMS");
}

// Attachments change just the label. The shared kind keeps the SMS or LMS worked out from the
// text, so removing the last attachment brings that one back.
QString MessageInputRow::labelText(const QString &kind, bool hasAttachments) {
    return hasAttachments ? QStringLiteral("MMS") : kind;
}

QString MessageInputRow::numberNotice() {
    const Preference &preference = Preference::instance();
    return preference.getClassInfo() + QStringLiteral(" 선생님의 전화번호는 ") + preference.getSendNumber() +
           QStringLiteral(" 입니다.");
}

QPlainTextEdit *MessageInputRow::editor() const {
    return qobject_cast<QPlainTextEdit *>(m_input->editor());
}

// The event is observed and passed on, so the editor still receives its focus.
bool MessageInputRow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == editor() && event->type() == QEvent::FocusIn)
        m_showOptions.set(false);
    return QWidget::eventFilter(watched, event);
}

void MessageInputRow::showKind() {
    m_kind->setText(labelText(m_messageKind(), !m_attachments.isEmpty()));
}
