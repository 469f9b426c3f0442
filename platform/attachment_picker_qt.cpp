/*
 * Lets the user choose pictures or files in a non-modal-loop QFileDialog, or take a photo in a
 * small camera dialog, and hands the result to a callback later. Both file pickers share one
 * dialog builder, which puts a proxy over the file list to word its columns in Korean, and differ
 * in filter, start folder and how they report a cancel. The camera path runs from a capture
 * session through a saved JPEG to a single answering function that every ending goes through. The
 * folders object supplies the start folders and the place for photos.
 */
#include "platform/attachment_picker_qt.h"

#include "platform/standard_folders_qt.h"

#include <QApplication>
#include <QCamera>
#include <QCameraDevice>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QImageCapture>
#include <QLabel>
#include <QLocale>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

namespace marvik::platform {

namespace {

// The size, kind and date columns of the file list in Korean whatever the system's language, like
// the dialog's buttons: sizes and dates through the Korean locale, kinds named by the extension.
class KoreanFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Replaces only the display text of the columns after the name; other roles, such as icons and
    // alignment, and the name itself pass through. A source that is no QFileSystemModel is left
    // untouched as well.
    QVariant data(const QModelIndex &index, int role) const override {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || index.column() == 0 || !files)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, and the file model can only resolve its own indexes, so
        // it is mapped first.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
        switch (index.column()) {
        case 1:
            // Folders show no size. The traditional format counts in steps of 1024 with one
            // decimal, so 1536 bytes read as 1.5 kilobytes.
            return info.isDir()
                       ? QString()
                       : korean.formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
        case 2:
            if (info.isDir())
                return QStringLiteral("폴더");
            // Only the part after the last dot counts: "a.tar.gz" becomes "GZ 파일", and a name
            // without an extension just "파일".
            return info.suffix().isEmpty() ? QStringLiteral("파일")
                                           : info.suffix().toUpper() + QStringLiteral(" 파일");
        case 3:
            return korean.toString(info.lastModified(), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// Builds the dialog without showing it, so that the caller can connect to finished before calling
// open(). The dialog deletes itself once closed, and the proxy, its child, goes with it. An empty
// filter leaves all files listed.
QFileDialog *openFileDialog(const QString &title, const QString &filter, const QString &folder) {
    auto *dialog = new QFileDialog(QApplication::activeWindow(), title, folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only the dialog of our own widgets lists through a proxy; a native one speaks the desktop's language.
    dialog->setProxyModel(new KoreanFileColumns(dialog));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    if (!filter.isEmpty())
        dialog->setNameFilter(filter);
    return dialog;
}

// Takes the first camera that reports facing backwards; where none does, as with a webcam of
// unspecified position, the system's default is used.
QCameraDevice rearCamera() {
    const auto cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice &camera : cameras)
        if (camera.position() == QCameraDevice::BackFace)
            return camera;
    return QMediaDevices::defaultVideoInput();
}

// A live preview with "촬영" and "취소"; answers once, with the saved picture's path or an empty
// path for a cancel or a camera error.
class CameraDialog : public QDialog {
public:
    CameraDialog(const QCameraDevice &device, const QString &folder, QObject *context,
                 AttachmentPicker::PathHandler onTaken)
        : QDialog(QApplication::activeWindow()), m_camera(device), m_folder(folder), m_context(context),
          m_hadContext(context != nullptr), m_onTaken(std::move(onTaken)) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("카메라"));
        auto *layout = new QVBoxLayout(this);
        m_preview = new QLabel(this);
        m_preview->setMinimumSize(320, 240);
        m_preview->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_preview);
        auto *buttons = new QHBoxLayout;
        auto *cancel = new QPushButton(QStringLiteral("취소"), this);
        auto *shoot = new QPushButton(QStringLiteral("촬영"), this);
        buttons->addWidget(cancel);
        buttons->addWidget(shoot);
        layout->addLayout(buttons);

        // The session joins the parts: the camera feeds both the image capture, which writes the
        // JPEG, and the sink, which delivers the preview frames.
        m_capture.setQuality(QImageCapture::VeryHighQuality);
        m_capture.setFileFormat(QImageCapture::JPEG);
        m_session.setCamera(&m_camera);
        m_session.setImageCapture(&m_capture);
        m_session.setVideoSink(&m_sink);
        // Each frame is fitted into the label with its proportions kept: a 1280x720 frame in a
        // 320x240 label is drawn 320x180, centred.
        connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            m_preview->setPixmap(
                QPixmap::fromImage(frame.toImage())
                    .scaled(m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        });
        // The path is answered on imageSaved, not on the click, because the file is complete only
        // then.
        connect(&m_capture, &QImageCapture::imageSaved, this,
                [this](int, const QString &fileName) { answer(fileName); });
        connect(&m_capture, &QImageCapture::errorOccurred, this, [this] { answer({}); });
        connect(&m_camera, &QCamera::errorOccurred, this, [this] { answer({}); });
        connect(cancel, &QPushButton::clicked, this, [this] { answer({}); });
        connect(shoot, &QPushButton::clicked, this, [this] {
            // Without a ready camera or a folder to save in, the click does nothing and the dialog
            // stays open.
            if (!m_capture.isReadyForCapture() || m_folder.isEmpty())
                return;
            // Milliseconds in the name keep pictures taken shortly after each other from sharing a
            // file.
            const QString name =
                QStringLiteral("camera_%1.jpg")
                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")));
            m_capture.captureToFile(m_folder + QLatin1Char('/') + name);
        });
        // Covers Escape and the window's close button, which reject the dialog without touching
        // the cancel button.
        connect(this, &QDialog::rejected, this, [this] { answer({}); });
        m_camera.start();
    }
    // A dialog deleted along with its parent window, without being closed, still answers here; the
    // members are alive until this body ends, so the camera can be stopped.
    ~CameraDialog() override { answer({}); }

private:
    // The first call wins and later ones return at once. The flag is set before close(), since
    // closing emits rejected, which calls back into this function.
    void answer(const QString &path) {
        if (m_answered)
            return;
        m_answered = true;
        m_camera.stop();
        // A null m_context alone is ambiguous: either the caller gave none, and the application
        // object receives the answer, or the caller's object has died, and the answer is dropped.
        // m_hadContext tells the two apart.
        if (!m_hadContext || m_context) {
            // Later, so the dialog is gone before the caller acts on the answer.
            QTimer::singleShot(0, m_context ? m_context.data() : QCoreApplication::instance(),
                               [onTaken = m_onTaken, path] { onTaken(path); });
        }
        // After a rejection the dialog is already hidden, so only an answer from a visible one has
        // to close it.
        if (isVisible())
            close();
    }

    QCamera m_camera;
    QMediaCaptureSession m_session;
    QImageCapture m_capture;
    QVideoSink m_sink;
    QLabel *m_preview = nullptr;
    QString m_folder;
    QPointer<QObject> m_context;
    bool m_hadContext;
    AttachmentPicker::PathHandler m_onTaken;
    bool m_answered = false;
};

} // namespace

QtAttachmentPicker::QtAttachmentPicker(std::unique_ptr<StandardFolders> folders, QObject *parent)
    : AttachmentPicker(parent),
      m_folders(folders ? std::move(folders) : std::make_unique<QtStandardFolders>()) {}

QtAttachmentPicker::~QtAttachmentPicker() = default;

namespace {

// The first of the folders that is there; the home folder when none is.
QString firstFolder(const QStringList &folders) {
    // The list is in order of preference. The empty check matters because QDir of an empty string
    // means the working folder, which exists and would be chosen.
    for (const QString &folder : folders)
        if (!folder.isEmpty() && QDir(folder).exists())
            return folder;
    return QDir::homePath();
}

} // namespace

QString QtAttachmentPicker::albumFolder() const {
    return firstFolder({m_folders->pictures(), m_folders->documents()});
}

QString QtAttachmentPicker::filesFolder() const {
    return firstFolder({m_folders->documents()});
}

void QtAttachmentPicker::pickImages(QObject *context, PathsHandler onPicked) {
    QFileDialog *dialog =
        openFileDialog(QStringLiteral("앨범"), QStringLiteral("사진 (*.gif *.png *.jpg *.jpeg *.bmp *.webp)"),
                       albumFolder());
    // With context as the receiver, the connection ends when it is destroyed, and the handler is
    // not called. The dialog can still be read here, as its deletion on close is deferred.
    connect(dialog, &QDialog::finished, context, [dialog, onPicked = std::move(onPicked)](int result) {
        onPicked(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
    });
    dialog->open();
}

void QtAttachmentPicker::takePicture(QObject *context, PathHandler onTaken) {
    if (QMediaDevices::videoInputs().isEmpty()) {
        // Even without a camera the answer goes through the event loop, so the handler does not
        // run before this call has returned.
        QTimer::singleShot(0, context, [onTaken = std::move(onTaken)] { onTaken({}); });
        return;
    }
    auto *dialog = new CameraDialog(rearCamera(), m_folders->privateTemporary(), context, std::move(onTaken));
    dialog->open();
}

void QtAttachmentPicker::pickFiles(QObject *context, ChoiceHandler onPicked) {
    QFileDialog *dialog = openFileDialog(QStringLiteral("파일"), {}, filesFolder());
    connect(dialog, &QDialog::finished, context, [dialog, onPicked = std::move(onPicked)](int result) {
        // Unlike the album picker's empty list, a cancel here gives nullopt, so the caller can
        // tell it from a list.
        onPicked(result == QDialog::Accepted ? std::optional<QStringList>(dialog->selectedFiles())
                                             : std::nullopt);
    });
    dialog->open();
}

} // namespace marvik::platform
