#pragma once

#include <QWidget>

// A white segment of a grouped card: it draws the sides getBorder gives for its marker, each 1
// design unit wide (by the smaller scale factor), so consecutive segments read as one card.
class CardBox : public QWidget {
    Q_OBJECT
public:
    explicit CardBox(const QString &viewType, QWidget *parent = nullptr);

    const QString &viewType() const { return m_viewType; }

    // The sides of the marker's border inside rect.
    static void paintBorder(QPainter &painter, const QRect &rect, const QString &viewType);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_viewType;
};
