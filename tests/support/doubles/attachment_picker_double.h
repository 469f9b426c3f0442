#pragma once

#include "platform/attachment_picker.h"

#include <QList>

namespace marvik::platform {

// Picks nothing itself: each request takes the next scripted answer of its source, or a cancel
// when none is left, and answers it at the next turn of the event loop.
class AttachmentPickerDouble : public AttachmentPicker {
    Q_OBJECT
public:
    using AttachmentPicker::AttachmentPicker;

    void pickImages(QObject *context, PathsHandler onPicked) override;
    void takePicture(QObject *context, PathHandler onTaken) override;
    void pickFiles(QObject *context, ChoiceHandler onPicked) override;

    QList<QStringList> images;               // album answers; an empty list is a cancel
    QList<QString> pictures;                 // camera answers; an empty path is a cancel
    QList<std::optional<QStringList>> files; // file answers; none is a cancel

    int requests = 0; // every request of any source
};

} // namespace marvik::platform
