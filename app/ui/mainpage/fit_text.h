#pragma once

#include <QColor>
#include <QWidget>

// One centred line of text whose font shrinks, down to a minimum, until the line fits the width.
class FitText : public QWidget {
    Q_OBJECT
public:
    FitText(double fontSizeUnits, double minFontSizeUnits, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setColor(const QColor &color);
    // The pixel size the text is drawn at for the current width.
    int fittedPixelSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont fontAt(int pixelSize) const;

    QString m_text;
    QColor m_color = QColor(0xFF141414);
    double m_fontSize;
    double m_minFontSize;
};
