#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace marvik::platform {

// Where attachments come from: pictures of the album, one picture of the camera, files of any
// type. Every answer arrives later on this thread, never once context is gone.
class AttachmentPicker : public QObject {
    Q_OBJECT
public:
    using PathsHandler = std::function<void(const QStringList &paths)>;
    using PathHandler = std::function<void(const QString &path)>;
    using ChoiceHandler = std::function<void(const std::optional<QStringList> &paths)>;

    using QObject::QObject;

    // Several pictures; a cancel answers an empty list.
    virtual void pickImages(QObject *context, PathsHandler onPicked) = 0;
    // One picture from the camera; a cancel, or no camera at all, answers an empty path.
    virtual void takePicture(QObject *context, PathHandler onTaken) = 0;
    // Several files of any type; a cancel answers no list at all.
    virtual void pickFiles(QObject *context, ChoiceHandler onPicked) = 0;
};

} // namespace marvik::platform
