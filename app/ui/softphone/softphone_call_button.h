#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A call screen control: a square picture with its label below; the pointer is the hand over it.
class SoftphoneCallButton : public QAbstractButton {
    Q_OBJECT
public:
    // side: the picture's side in pixels.
    SoftphoneCallButton(const QString &assetPath, const QString &label, int side, QWidget *parent = nullptr);

    void setImage(const QString &assetPath);
    QString imagePath() const { return m_path; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    QPixmap m_image;
    int m_side;
};
