#pragma once

#include <QFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

// A text whose web and e-mail addresses are links opened in an external application.
class LinkInText : public QWidget {
    Q_OBJECT
public:
    // The two patterns every use passes.
    static const QString webPattern;
    static const QString emailPattern;

    struct Span {
        QString text;
        bool isLink = false;
        bool operator==(const Span &) const = default;
    };

    LinkInText(const QString &text, double fontSize, const QString &urlPattern = webPattern,
               const QString &mailPattern = emailPattern, QWidget *parent = nullptr);

    // The web pattern in parentheses, "|", the e-mail pattern in parentheses.
    static QRegularExpression checkRegExp(const QString &urlPattern = webPattern,
                                          const QString &mailPattern = emailPattern);
    // Pieces and matches in turn: piece, match, piece, ..., piece (pieces may be empty).
    static QList<Span> linkText(const QString &text, const QRegularExpression &pattern = checkRegExp());
    // The address a tapped match opens, or none: only http, https and mailto ever open; a match
    // without a scheme gets "mailto:" (e-mail) or "https://" (web address) in front.
    static std::optional<QUrl> linkTarget(const QString &match, const QString &urlPattern = webPattern,
                                          const QString &mailPattern = emailPattern);
    // Opens the tapped match through the current LinkOpener; false when nothing was opened.
    bool openLink(const QString &match) const;

    const QList<Span> &spans() const { return m_spans; }
    // The link under a point of the widget, if any.
    std::optional<QString> linkAt(QPoint point) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The bubbles' text wrapping: text in font "Medium" at fontSize (design units) with the formats,
    // broken at "\n" and at words (or anywhere) into lines of width, one under the other.
    static void layOut(QTextLayout &layout, const QString &text, double fontSize,
                       const QList<QTextLayout::FormatRange> &formats, int width);
    // The widest line and the height of a laid-out text.
    static QSize laidOutSize(const QTextLayout &layout);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The text laid out at width, kept until the width or the font changes: sizing, painting and
    // pointing all reuse it, so a long text is not laid out again at every paint.
    const QTextLayout &laidOut(int width) const;
    QList<QTextLayout::FormatRange> formats() const;

    QString m_plain;
    double m_fontSize;
    QString m_urlPattern;
    QString m_mailPattern;
    QList<Span> m_spans;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable int m_layoutWidth = -1;
    mutable QFont m_layoutFont;
    mutable std::optional<QSize> m_natural;
    mutable QFont m_naturalFont;
};
