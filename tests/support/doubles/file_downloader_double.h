#pragma once

#include "platform/file_downloader.h"

#include <QByteArray>
#include <QList>
#include <QPointer>

namespace marvik::platform {

// Downloads nothing: records each request and lets a test report progress,
// completion (writing the given bytes to the target file) or failure.
class FileDownloaderDouble : public FileDownloader {
    Q_OBJECT
public:
    using FileDownloader::FileDownloader;

    quint64 download(const DownloadRequest &request, QObject *context, ProgressHandler onProgress,
                     DoneHandler onDone, QString *error = nullptr) override;
    void cancel(quint64 id) override;

    struct Entry {
        quint64 id = 0;
        DownloadRequest request;
        bool active = true; // false once finished, failed or cancelled
    };
    QList<Entry> requests;

    // The next download() is refused with this text (then cleared).
    QString refuseNext;

    void progress(quint64 id, qint64 received, qint64 total, qint64 chunk);
    // Writes content to the request's file and reports success.
    void finish(quint64 id, const QByteArray &content);
    void fail(quint64 id, const QString &error);
    quint64 lastId() const { return requests.isEmpty() ? 0 : requests.last().id; }

private:
    struct Handlers {
        quint64 id;
        QPointer<QObject> context;
        bool hadContext;
        ProgressHandler onProgress;
        DoneHandler onDone;
    };
    Handlers *handlers(quint64 id);
    void end(quint64 id, const DownloadResult &result);

    QList<Handlers> m_handlers;
    quint64 m_nextId = 1;
};

} // namespace marvik::platform
