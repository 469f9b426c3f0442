#pragma once

#include <QTimer>
#include <QWidget>

// The turning arc of the accent colour that says "under way": the busy indicator's, and a list's
// while its first page comes. It turns only while it shows.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_turn;
    int m_angle = 0;
};
