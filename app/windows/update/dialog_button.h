#pragma once

#include <QAbstractButton>
#include <QBrush>

// A flat dialog button filling its cell: a fill, a centred label, and the light grey of the
// dialogs' hover and focus.
class DialogButton : public QAbstractButton {
    Q_OBJECT
public:
    DialogButton(const QString &text, const QBrush &fill, const QColor &textColor, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QBrush m_fill;
    QColor m_textColor;
};
