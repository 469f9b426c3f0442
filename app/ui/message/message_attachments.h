#pragma once

#include "core/rx.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <memory>

class MultipartForm;

namespace marvik::platform {
class AttachmentPicker;
}

// The attachments of the next send, shared by the conversation and the new reservation: up to
// three paths from the album, the camera or the file chooser, none over the size limit. Every
// pick replaces the list; a send that fails keeps it.
class MessageAttachments : public QObject {
    Q_OBJECT
public:
    static constexpr int maxCount = 3;

    explicit MessageAttachments(QObject *parent = nullptr);

    Rx<QStringList> attachments;

    // Album: a cancel empties the list.
    void getImage();
    // Camera: the list is emptied, then holds the picture when one was taken.
    void getCamera();
    // Files: a cancel keeps the list; refused files are dropped without a word.
    void getFiles();
    void remove(int index);
    void clear() { attachments.set({}); }
    bool isEmpty() const { return attachments().isEmpty(); }

    // One "uploadFile" part of type "image" per attachment, in order, under its base name. False,
    // with the popup that names them and nothing added, when files are over the limit by now.
    bool addUploadParts(MultipartForm &form) const;

    // The largest file a message carries (the setting "attachmentMaxKiB").
    static qint64 maxBytes();
    // The popup's text for files over the limit, naming them.
    static QString tooLargeText(const QStringList &names);

    // False when the lower-cased final extension is one we never send (programs, scripts, archives).
    static bool isPossibleExtension(const QString &path);
    // gif, png and jpg by the lower-cased final extension.
    static bool isImageFile(const QString &path);
    // The name after the last "/"; over 8 characters, its first 4, "..", and its extension.
    static QString checkFileName(const QString &path);
    // The 50-unit preview: the picture itself, or a grey chip with the shortened name.
    static QWidget *getFilePreview(const QString &path, QWidget *parent = nullptr);

    // Where every attachment list picks from; the desktop picker until replaced (tests).
    static marvik::platform::AttachmentPicker &picker();
    static void setPicker(std::shared_ptr<marvik::platform::AttachmentPicker> picker);

private:
    // Drops the files over the size limit, with a popup that names them; then keeps the first
    // three, and over three, the popup of what was picked half a second later.
    QStringList limited(QStringList paths, const QString &tooMany);
};

// A picture fitted into the tile, or (no picture, or one that cannot be read) the name chip. The
// picture is decoded once, off the UI thread and at the size it is shown, so a camera photo or a
// small file of huge dimensions never costs its full size; paints only draw what was fitted.
class FilePreview : public QWidget {
    Q_OBJECT
public:
    explicit FilePreview(const QString &path, QWidget *parent = nullptr);

    // A readable picture of a sane size (known from its header at once).
    bool showsPicture() const { return m_isPicture; }
    const QString &name() const { return m_name; }
    // What a paint draws, at the tile's size; null until the decoding is done.
    const QPixmap &shownPicture() const { return m_fitted; }

Q_SIGNALS:
    void pictureReady();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void decode(const QString &path);
    void decoded(const QImage &image, const QString &name);
    void fit();
    QSize pixelSize() const;

    bool m_isPicture = false;
    QImage m_decoded; // at the tile's size, never the picture's own
    QPixmap m_fitted;
    QString m_name;
};
