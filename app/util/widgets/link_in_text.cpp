/*
 * Splits a text once into plain and link spans, draws it with QTextLayout and turns a pointer
 * position back into the link under it. The constructor makes the spans with linkText(), formats()
 * colours them, and laidOut() keeps the wrapped layout that heightForWidth(), painting and
 * linkAt() share. A release on a link goes through openLink() and linkTarget() to the LinkOpener.
 * Character positions tie these steps together, so the spans joined in order must give back the
 * text exactly.
 */
#include "util/widgets/link_in_text.h"

#include "core/widgets/design_units.h"
#include "ui/custom/link_opener.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLine>

#include <cmath>

// The scheme is optional, but a dot with characters on both sides is required: "example.com"
// matches, "localhost" does not.
const QString LinkInText::webPattern =
    QStringLiteral(R"((?:(?:https?|ftp):\/\/)?[\w/\-?=%.]+\.[\w/\-?=%.&]+)");
const QString LinkInText::emailPattern =
    QStringLiteral("([a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9-]+\\.[a-zA-Z]+)");

LinkInText::LinkInText(const QString &text, double fontSize, const QString &urlPattern,
                       const QString &mailPattern, QWidget *parent)
    : QWidget(parent), m_plain(text), m_fontSize(fontSize), m_urlPattern(urlPattern),
      m_mailPattern(mailPattern), m_spans(linkText(text, checkRegExp(urlPattern, mailPattern))) {
    setObjectName(QStringLiteral("linkInText"));
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hover.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRegularExpression LinkInText::checkRegExp(const QString &urlPattern, const QString &mailPattern) {
    // Both patterns go in with one arg() call, so a percent sign in the first is not taken for a
    // place marker of the second.
    return QRegularExpression(QStringLiteral("(%1)|(%2)").arg(urlPattern, mailPattern));
}

// "see a.co now" gives "see ", the link "a.co" and " now"; "a.co" alone gives an empty piece, the
// link and an empty piece. An empty text gives one empty piece.
QList<LinkInText::Span> LinkInText::linkText(const QString &text, const QRegularExpression &pattern) {
    QList<Span> spans;
    qsizetype at = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // A caller's pattern may match nothing at a position. Skipping that leaves "at" alone, so
        // the characters stay in the next piece.
        if (match.capturedLength() == 0)
            continue;
        spans.append({text.mid(at, match.capturedStart() - at), false});
        spans.append({match.captured(), true});
        at = match.capturedEnd();
    }
    spans.append({text.mid(at), false});
    return spans;
}

std::optional<QUrl> LinkInText::linkTarget(const QString &match, const QString &urlPattern,
                                           const QString &mailPattern) {
    // Matches hold ":" only in a leading "scheme://" (neither pattern allows it elsewhere).
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    QString address;
    const QRegularExpressionMatch hasScheme = scheme.match(match);
    if (hasScheme.hasMatch()) {
        address = match;
    } else if (QRegularExpression(mailPattern).match(match).hasMatch()) {
        address = QStringLiteral("mailto:") + match;
    } else if (QRegularExpression(urlPattern).match(match).hasMatch()) {
        address = QStringLiteral("https://") + match;
    } else {
        return std::nullopt;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString s = url.scheme().toLower();
    if ((s == QLatin1String("http") || s == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    if (s == QLatin1String("mailto") && !url.path().isEmpty())
        return url;
    // A scheme outside these three, such as ftp, ends here even though the web pattern accepts it.
    return std::nullopt;
}

bool LinkInText::openLink(const QString &match) const {
    const auto target = linkTarget(match, m_urlPattern, m_mailPattern);
    if (!target)
        return false;
    LinkOpener::current().open(*target);
    return true;
}

// The ranges follow each other without a gap: spans of 4, 4 and 4 characters give starts 0, 4 and
// 8.
QList<QTextLayout::FormatRange> LinkInText::formats() const {
    QList<QTextLayout::FormatRange> ranges;
    int at = 0;
    for (const Span &span : m_spans) {
        QTextLayout::FormatRange range;
        range.start = at;
        range.length = int(span.text.size());
        range.format.setForeground(span.isLink ? QColor(Qt::blue) : QColor(Qt::black));
        range.format.setFontUnderline(span.isLink);
        ranges << range;
        at += int(span.text.size());
    }
    return ranges;
}

void LinkInText::layOut(QTextLayout &layout, const QString &text, double fontSize,
                        const QList<QTextLayout::FormatRange> &formats, int width) {
    // QTextLayout breaks only at the Unicode line separator; a typed "\n" would show as a space.
    // One character for one keeps the formats' and the links' positions.
    QString broken = text;
    broken.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(broken);
    layout.setFont(DesignUnits::font(QStringLiteral("Medium"), fontSize));
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A widget not yet sized can ask for width 0, hence at least 1. The width is set before
        // the height is read, since it decides what the line holds.
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

QSize LinkInText::laidOutSize(const QTextLayout &layout) {
    double widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    // Rounded up so that a fraction of a pixel is not cut off: 120.2 becomes 121.
    return {int(std::ceil(widest)), int(std::ceil(layout.boundingRect().height()))};
}

// The text and font size are set only in the constructor, so width and font suffice as the key.
// The returned reference lasts until a call with another width or font replaces the layout.
const QTextLayout &LinkInText::laidOut(int width) const {
    const QFont font = DesignUnits::font(QStringLiteral("Medium"), m_fontSize);
    if (!m_layout || m_layoutWidth != width || m_layoutFont != font) {
        m_layout = std::make_unique<QTextLayout>();
        layOut(*m_layout, m_plain, m_fontSize, formats(), width);
        m_layoutWidth = width;
        m_layoutFont = font;
    }
    return *m_layout;
}

int LinkInText::heightForWidth(int width) const {
    return int(std::ceil(laidOut(width).boundingRect().height()));
}

QSize LinkInText::sizeHint() const {
    const QFont font = DesignUnits::font(QStringLiteral("Medium"), m_fontSize);
    if (!m_natural || m_naturalFont != font) {
        QTextLayout layout;
        // A width this large leaves typed line breaks as practically the only ones. The local
        // layout keeps the one cached for the real width in place.
        layOut(layout, m_plain, m_fontSize, formats(), 100000);
        m_natural = laidOutSize(layout);
        m_naturalFont = font;
    }
    return *m_natural;
}

std::optional<QString> LinkInText::linkAt(QPoint point) const {
    const QTextLayout &layout = laidOut(width());
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (!line.rect().contains(point))
            continue;
        // The line's rectangle spans the full width, so the blank space after a short line must be
        // ruled out.
        if (point.x() > line.naturalTextWidth())
            return std::nullopt;
        const int index = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        int at = 0;
        for (const Span &span : m_spans) {
            // The range is half open, so an empty piece never matches: with "a.co" alone, index 0
            // passes over the empty first piece and finds the link.
            if (index >= at && index < at + span.text.size())
                return span.isLink ? std::optional<QString>(span.text) : std::nullopt;
            at += int(span.text.size());
        }
    }
    return std::nullopt;
}

void LinkInText::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    laidOut(width()).draw(&painter, QPointF(0, 0));
}

void LinkInText::mouseMoveEvent(QMouseEvent *event) {
    setCursor(linkAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void LinkInText::mousePressEvent(QMouseEvent *event) {
    // Accepting a press on a link keeps it from the parent widgets; any other press goes on to
    // them.
    if (linkAt(event->position().toPoint()))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void LinkInText::mouseReleaseEvent(QMouseEvent *event) {
    if (const auto link = linkAt(event->position().toPoint())) {
        event->accept();
        openLink(*link);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
