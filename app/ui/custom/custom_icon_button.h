#pragma once

#include <QAbstractButton>
#include <QMargins>
#include <QPixmap>

#include <functional>
#include <optional>

// An image button without splash, hover or pressed look; the icon is centred in its box.
class CustomIconButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Options {
        std::optional<double> width{};  // design units; the icon's size with padding when absent
        std::optional<double> height{}; // design units
        QSizeF iconSize{};              // design units; the image's own size when empty
        QMarginsF padding{};            // design units
    };

    CustomIconButton(const QString &assetPath, std::function<void()> onPressed, const Options &options,
                     QWidget *parent = nullptr);

    void setImage(const QString &assetPath);
    QString imagePath() const { return m_path; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize iconPixels() const;

    QString m_path;
    QPixmap m_image;
    Options m_options;
};
