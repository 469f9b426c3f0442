/*
 * Puts a single-line or a multi-line Qt editor behind one set of methods for text, filtering and
 * hiding. The constructor creates either m_line or m_multi, and the later methods branch on which
 * one is there. An edit travels from the editor's textChanged signal to applyFilters(), which
 * corrects the text and then emits the field's own textChanged. For the multi-line editor
 * fitLines() follows and sets the height to the wrapped lines; it also runs when the document's
 * size, the font or the padding changes.
 */
#include "ui/custom/custom_text_field.h"

#include "core/widgets/design_units.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/text_field_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextLayout>

namespace {

const QColor textColor(0xFF141414);
// fromRgba() is needed for the half transparency: the QColor constructor that takes such a number
// ignores its alpha part.
const QColor hintColor = QColor::fromRgba(0x80808080);
const QColor cursorColor(0xFF47B49E);

// Hides Qt's own cursor (ours is painted in the accent colour) and shows hidden text as "•".
class FieldStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return 0x2022;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

// An editor whose cursor is drawn, blinking, in the accent colour (Qt draws it in the text colour,
// so Qt's own is given no width).
template <typename Base> class AccentCursor : public Base {
public:
    explicit AccentCursor(QWidget *parent) : Base(parent) {
        // Decided at compile time, since QLineEdit has no setCursorWidth() and the branch for the
        // other base must not be compiled.
        if constexpr (std::is_base_of_v<QLineEdit, Base>) {
            // Created from the style's name, so the proxy owns a separate instance. Given the
            // application's style object itself, it would take ownership of that shared one.
            auto *style = new FieldStyle(QApplication::style()->name());
            // setStyle() does not take ownership; as a child the style is deleted with the editor.
            style->setParent(this);
            this->setStyle(style);
        } else {
            this->setCursorWidth(0);
        }
        // The flash time covers one on and one off phase, so 1000 ms gives a 500 ms interval. The
        // floor of 250 also keeps the timer from firing without pause when the flash time is 0.
        m_blink.setInterval(std::max(QGuiApplication::styleHints()->cursorFlashTime() / 2, 250));
        QObject::connect(&m_blink, &QTimer::timeout, this, [this] {
            m_on = !m_on;
            surface()->update();
        });
    }

protected:
    void focusInEvent(QFocusEvent *event) override {
        Base::focusInEvent(event);
        // Starts in the visible phase, so the cursor shows as soon as the field gets the focus.
        m_on = true;
        m_blink.start();
    }
    void focusOutEvent(QFocusEvent *event) override {
        Base::focusOutEvent(event);
        m_blink.stop();
    }
    void paintEvent(QPaintEvent *event) override {
        // The base paints first, so that the cursor lies on top of the text.
        Base::paintEvent(event);
        if (!this->hasFocus() || !m_on || this->isReadOnly())
            return;
        QPainter painter(surface());
        const QRect r = this->cursorRect();
        // A line edit's cursor rectangle surrounds the position; a text edit's starts at it.
        const int x = std::is_base_of_v<QLineEdit, Base> ? r.center().x() : r.left();
        painter.fillRect(QRect(x, r.top(), 2, r.height()), cursorColor);
    }

private:
    // A text edit paints on its viewport and gives its cursor rectangle in viewport coordinates,
    // so both the painter and the repaint requests have to use that widget.
    QWidget *surface() {
        if constexpr (std::is_base_of_v<QLineEdit, Base>)
            return this;
        else
            return this->viewport();
    }

    QTimer m_blink;
    bool m_on = true;
};

class AccentLineEdit : public AccentCursor<QLineEdit> {
public:
    using AccentCursor::AccentCursor;
};

// A scroll area keeps its viewport clear of its own margins only: the padding goes there, so the
// text sits inside it and not at the top of the field.
class AccentTextEdit : public AccentCursor<QPlainTextEdit> {
public:
    using AccentCursor::AccentCursor;
    // setViewportMargins() is protected in Qt, so it takes a subclass to reach it. The vertical
    // padding is also stored as a property, which can be read through a plain QPlainTextEdit
    // pointer.
    void setPadding(const QMargins &padding) {
        setViewportMargins(padding);
        setProperty(textFieldPaddingProperty, padding.top() + padding.bottom());
    }
};

QString CustomTextField::filterPassword(const QString &text) {
    // Built on the first call and reused, as filtering runs on every edit.
    static const QRegularExpression korean(QStringLiteral("[ㄱ-ㅎ|ㅏ-ㅣ|가-힣]"));
    QString out = text;
    out.remove(korean);
    return out;
}

// Compares with the ASCII range, since QChar::isDigit() would also accept the digits of other
// scripts. "12-3a" becomes "123".
QString CustomTextField::filterDigits(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    return out;
}

// Depends on how the field was created, not on whether the text is hidden now, so showing a
// password does not change what may be typed. The password filter takes precedence over
// digitsOnly.
QString CustomTextField::filtered(const QString &text) const {
    if (m_createdHidden)
        return filterPassword(text);
    return m_options.digitsOnly ? filterDigits(text) : text;
}

CustomTextField::CustomTextField(const QString &hintText, const QMarginsF &contentPadding, double fontSize,
                                 const Options &options, QWidget *parent)
    : QWidget(parent), m_createdHidden(options.obsecureText), m_hidden(options.obsecureText),
      m_options(options), m_fontSize(fontSize) {
    setObjectName(QStringLiteral("customTextField"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, textColor);
    palette.setColor(QPalette::PlaceholderText, hintColor);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, cursorColor);
    QWidget *edit = nullptr;
    // Exactly 1 gives the line edit. Other values give the multi-line editor, where zero or less
    // means no limit on the height.
    if (options.maxLines == 1) {
        m_line = new AccentLineEdit(this);
        m_line->setObjectName(QStringLiteral("customTextFieldEdit"));
        m_line->setFrame(false);
        m_line->setPlaceholderText(hintText);
        m_line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // QLineEdit enforces the length itself; QPlainTextEdit has no such limit, so
        // applyFilters() cuts its text.
        if (options.maxLength > 0)
            m_line->setMaxLength(options.maxLength);
        m_line->setEchoMode(m_hidden ? QLineEdit::Password : QLineEdit::Normal);
        // textChanged, unlike textEdited, is also sent for setText(), so text set by the program
        // is filtered too.
        connect(m_line, &QLineEdit::textChanged, this, [this] { applyFilters(); });
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            if (m_options.onSubmitted)
                m_options.onSubmitted(text());
        });
        edit = m_line;
    } else {
        m_multi = new AccentTextEdit(this);
        m_multi->setObjectName(QStringLiteral("customTextFieldEdit"));
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->setPlaceholderText(hintText);
        m_multi->setTabChangesFocus(true);
        // Removes the document's built-in margin, so that the given padding alone decides where
        // the text starts.
        m_multi->document()->setDocumentMargin(0);
        m_multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_multi->installEventFilter(this);
        // The filter goes first because it may replace the text; the height must fit the result.
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            applyFilters();
            fitLines();
        });
        // A new width wraps the text anew.
        connect(m_multi->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                this, [this] { fitLines(); });
        edit = m_multi;
    }
    // The padding and the font follow the window's size.
    DesignUnits::follow(edit, [this, edit, contentPadding, fontSize] {
        const QMargins padding(DesignUnits::w(contentPadding.left()), DesignUnits::h(contentPadding.top()),
                               DesignUnits::w(contentPadding.right()),
                               DesignUnits::h(contentPadding.bottom()));
        edit->setFont(DesignUnits::font(QStringLiteral("Medium"), fontSize));
        if (m_line) {
            m_line->setTextMargins(padding);
        } else {
            // The cast holds because the constructor stores nothing but an AccentTextEdit in
            // m_multi.
            static_cast<AccentTextEdit *>(m_multi)->setPadding(padding);
            fitLines();
        }
    });
    edit->setPalette(palette);
    // The hints for hidden text stay in force while the password is shown, as they follow
    // m_createdHidden.
    edit->setInputMethodHints(options.keyboardType |
                              (m_createdHidden ? Qt::ImhHiddenText | Qt::ImhNoPredictiveText : Qt::ImhNone));
    edit->setEnabled(options.enabled);
    layout->addWidget(edit, 1);
    // Giving the focus to the field passes it on to the editor.
    setFocusProxy(edit);

    if (m_createdHidden) {
        CustomIconButton::Options eye;
        eye.width = 40;
        eye.height = 40;
        // Of the 40 units of width, 8 on each side leave 24 for the icon.
        eye.padding = QMarginsF(8, 0, 8, 0);
        m_eye = new CustomIconButton(
            QStringLiteral("assets/images/icon_hide.png"), [this] { toggleHidden(); }, eye, this);
        m_eye->setObjectName(QStringLiteral("showPasswordButton"));
        // After the field in the Tab chain; Space shows or hides the text.
        m_eye->setFocusPolicy(Qt::TabFocus);
        layout->addWidget(m_eye, 0, Qt::AlignVCenter);
    }
    // Sets the height of the still empty editor, before any edit has caused a fit.
    if (m_multi)
        fitLines();
}

QWidget *CustomTextField::editor() const {
    return m_line ? static_cast<QWidget *>(m_line) : m_multi;
}

QString CustomTextField::text() const {
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void CustomTextField::setText(const QString &text) {
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
}

void CustomTextField::toggleHidden() {
    // A field not created hidden has no eye button, and the code below uses m_eye unconditionally.
    if (!m_createdHidden)
        return;
    m_hidden = !m_hidden;
    if (m_line)
        m_line->setEchoMode(m_hidden ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setImage(m_hidden ? QStringLiteral("assets/images/icon_hide.png")
                             : QStringLiteral("assets/images/icon_eye.png"));
}

// Replacing the text makes the editor report a change again. m_filtering turns that nested call
// away, so the field's own signal goes out once, with the corrected text.
void CustomTextField::applyFilters() {
    if (m_filtering)
        return;
    const QString current = text();
    QString wanted = filtered(current);
    // The limit applies after filtering, so dropped characters do not count towards it.
    if (m_multi && m_options.maxLength > 0 && wanted.size() > m_options.maxLength)
        wanted.truncate(m_options.maxLength);
    // Text that is already right is not set again, as that would move the cursor and clear the
    // undo history.
    if (wanted != current) {
        m_filtering = true;
        if (m_line) {
            // Keep the cursor where it was, less the characters dropped before it.
            const int cursor = m_line->cursorPosition();
            // Filters the part before the cursor on its own. With digitsOnly, "12a3" and the
            // cursor at 3, "12a" becomes "12": one character is gone and the cursor goes to 2.
            const int removedBefore =
                int(current.left(cursor).size() - filtered(current.left(cursor)).size());
            m_line->setText(wanted);
            m_line->setCursorPosition(std::max(0, cursor - removedBefore));
        } else {
            QTextCursor cursor = m_multi->textCursor();
            const int position = cursor.position();
            m_multi->setPlainText(wanted);
            cursor = m_multi->textCursor();
            // A position beyond the end would be refused, so it is capped: with the text cut to
            // 100 characters, position 101 becomes 100.
            cursor.setPosition(std::min<int>(position, int(wanted.size())));
            m_multi->setTextCursor(cursor);
        }
        m_filtering = false;
    }
    // Also sent when filtering has undone the edit, so a listener can get the same text twice in a
    // row.
    Q_EMIT textChanged(text());
}

void CustomTextField::fitLines() {
    // Laying the blocks out may report a new document size, which lands here again.
    static bool fitting = false;
    if (fitting)
        return;
    fitting = true;
    // Every block laid out at the editor's width, the ones out of sight too, so wrapped lines count.
    QAbstractTextDocumentLayout *layout = m_multi->document()->documentLayout();
    int lines = 0;
    for (QTextBlock block = m_multi->document()->begin(); block.isValid(); block = block.next()) {
        // Called for its side effect: it lays the block out, and without that the line count below
        // could be missing or stale.
        layout->blockBoundingRect(block);
        // A blank block counts as one line, so an empty field keeps the height of a line.
        lines += std::max(1, block.layout()->lineCount());
    }
    // With maxLines 4, six wrapped lines show 4 and two show 2; with 0 all six show.
    const int shown = m_options.maxLines > 0 ? std::min(lines, m_options.maxLines) : lines;
    m_multi->setFixedHeight(textFieldHeightFor(m_multi, shown));
    // The new height can leave the cursor's line out of view, and there are no scroll bars to
    // bring it back.
    m_multi->ensureCursorVisible();
    fitting = false;
}

// Serves the multi-line editor, which has no returnPressed signal. With the Done action, Return or
// Enter submits and is swallowed, even without a callback, so no line break is added; with Shift
// held the key reaches the editor and starts a new line.
bool CustomTextField::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_multi && event->type() == QEvent::KeyPress &&
        m_options.textInputAction == TextInputAction::Done) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            if (m_options.onSubmitted)
                m_options.onSubmitted(text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
