#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace marvik::platform {

struct DownloadRequest {
    QUrl url;         // https only
    QString filePath; // replaced only by a complete download
    // Without a Content-Length the size cannot be checked: the updater refuses such a reply.
    bool requireLength = true;
    // An empty body is an error (a recording of zero bytes is no recording).
    bool requireBody = false;
    // A body over this many bytes is an error, found while it arrives; -1 for no limit.
    qint64 maxBytes = -1;
    // A file already at filePath stays: the download takes the first free "name (n).ext" instead.
    bool keepExisting = false;
};

struct DownloadProgress {
    qint64 received = 0; // bytes so far, this chunk included
    qint64 total = -1;   // the announced length, -1 when none was announced
    qint64 chunk = 0;    // bytes of the chunk that just arrived
};

struct DownloadResult {
    bool ok = false;
    QString filePath; // where the file went (keepExisting may have chosen another name)
    qint64 bytes = 0;
    QString error;
};

// Streams an https address into a file, reporting every chunk. A body shorter
// or longer than its announced length is an error, and a failed download
// leaves no partial file behind.
class FileDownloader : public QObject {
    Q_OBJECT
public:
    using ProgressHandler = std::function<void(const DownloadProgress &)>;
    using DoneHandler = std::function<void(const DownloadResult &)>;

    using QObject::QObject;

    // Returns the download's id, or 0 when it is refused at once (not https, the
    // file cannot be created); *error then says why and no handler is ever called.
    // Handlers run on this thread and never once context is gone; its destruction
    // cancels the download.
    virtual quint64 download(const DownloadRequest &request, QObject *context, ProgressHandler onProgress,
                             DoneHandler onDone, QString *error = nullptr) = 0;
    // Stops a download without calling its handlers; its partial file is removed.
    virtual void cancel(quint64 id) = 0;
};

} // namespace marvik::platform
