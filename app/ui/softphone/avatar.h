#pragma once

#include <QPixmap>
#include <QWidget>

// The caller's picture: a 96 x 96 circle filled with the picture at an address, cropped to cover;
// the empty address shows the default avatar, an address that cannot be fetched an empty circle.
class Avatar : public QWidget {
    Q_OBJECT
public:
    explicit Avatar(const QString &url, QWidget *parent = nullptr);

    void setUrl(const QString &url);
    QString url() const { return m_url; }
    bool hasPicture() const { return !m_picture.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_url;
    QPixmap m_picture;
    quint64 m_request = 0;
};
