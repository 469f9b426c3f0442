#pragma once

#include "platform/attachment_picker.h"
#include "platform/standard_folders.h"

#include <memory>

namespace marvik::platform {

// AttachmentPicker on the desktop: the album and the files through an asynchronous QFileDialog,
// the camera through QCamera and QImageCapture. Camera pictures go into the private temporary
// folder, which lives as long as this picker.
class QtAttachmentPicker : public AttachmentPicker {
    Q_OBJECT
public:
    // folders: where the pickers open and the private temporary folder come from; QtStandardFolders
    // when null.
    explicit QtAttachmentPicker(std::unique_ptr<StandardFolders> folders = nullptr,
                                QObject *parent = nullptr);
    ~QtAttachmentPicker() override;

    void pickImages(QObject *context, PathsHandler onPicked) override;
    void takePicture(QObject *context, PathHandler onTaken) override;
    void pickFiles(QObject *context, ChoiceHandler onPicked) override;

    // Where the pickers open: the teacher's pictures (the album, else her documents) or documents
    // (the files), else her home folder where those are missing; never the working folder.
    QString albumFolder() const;
    QString filesFolder() const;

private:
    std::unique_ptr<StandardFolders> m_folders;
};

} // namespace marvik::platform
