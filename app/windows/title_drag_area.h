#pragma once

#include <QWidget>

// The title bar's move area with the product name: dragging moves the window, a double click
// maximises or restores it.
class TitleDragArea : public QWidget {
    Q_OBJECT
public:
    explicit TitleDragArea(QWidget *parent = nullptr);

    static inline const QString title = QStringLiteral(" Marvik");

    QSize sizeHint() const override;

Q_SIGNALS:
    void dragStarted();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
