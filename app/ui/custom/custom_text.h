#pragma once

#include <QColor>
#include <QWidget>

enum class TextOverflow { None, Clip, Ellipsis };

struct CustomTextStyle {
    double fontSize = 15; // design units
    QColor fontColor = Qt::black;
    QString fontFamily = QStringLiteral("Medium");
    Qt::Alignment align = Qt::AlignLeft;
    int maxLine = -1; // no limit
    TextOverflow overflow = TextOverflow::None;
    bool underline = false;
    double lineHeight = 1.0; // times the font size
};

// The shared text: plain text, lines lineHeight times the font size apart, wrapped at word boundaries.
class CustomText : public QWidget {
    Q_OBJECT
public:
    explicit CustomText(const QString &text, const CustomTextStyle &style = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    const CustomTextStyle &style() const { return m_style; }
    void setStyle(const CustomTextStyle &style);
    QFont textFont() const;
    // How many lines the text takes at the given width (after maxLine).
    int lineCountFor(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Line {
        QString text;
        double width;
    };
    std::vector<Line> layoutLines(int width) const;
    int linePixels() const;

    QString m_text;
    CustomTextStyle m_style;
};
