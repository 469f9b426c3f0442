/*
 * Splits a download into a lasting record in requests and a set of handlers that lives until the
 * download ends. The test's calls find the handlers by id, and finish() and fail() both go through
 * end(), which retires them before reporting.
 */
#include "file_downloader_double.h"

#include <QFile>

namespace marvik::platform {

quint64 FileDownloaderDouble::download(const DownloadRequest &request, QObject *context,
                                       ProgressHandler onProgress, DoneHandler onDone, QString *error) {
    // A refusal returns 0, records no request and calls no handler. Real ids start at 1, so 0 is
    // never one of them.
    if (!refuseNext.isEmpty()) {
        if (error)
            *error = refuseNext;
        refuseNext.clear();
        return 0;
    }
    const quint64 id = m_nextId++;
    requests << Entry{id, request, true};
    m_handlers << Handlers{id, context, context != nullptr, std::move(onProgress), std::move(onDone)};
    return id;
}

void FileDownloaderDouble::cancel(quint64 id) {
    for (Entry &e : requests)
        if (e.id == id)
            e.active = false;
    // The record stays in requests, marked inactive; without handlers, later progress or results
    // reach nobody.
    m_handlers.removeIf([id](const Handlers &h) { return h.id == id; });
}

FileDownloaderDouble::Handlers *FileDownloaderDouble::handlers(quint64 id) {
    for (Handlers &h : m_handlers)
        if (h.id == id && (!h.hadContext || h.context))
            return &h;
    return nullptr;
}

void FileDownloaderDouble::progress(quint64 id, qint64 received, qint64 total, qint64 chunk) {
    // From a copy: the handler may cancel, which drops it.
    if (Handlers *h = handlers(id); h && h->onProgress) {
        const ProgressHandler onProgress = h->onProgress;
        onProgress(DownloadProgress{received, total, chunk});
    }
}

void FileDownloaderDouble::finish(quint64 id, const QByteArray &content) {
    for (const Entry &e : requests) {
        if (e.id != id)
            continue;
        QFile f(e.request.filePath);
        // Failing to open the file, or a short write, is reported as a failed download.
        const bool written = f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
        end(id, DownloadResult{written, e.request.filePath, content.size(),
                               written ? QString() : QStringLiteral("cannot write the file")});
        return;
    }
}

void FileDownloaderDouble::fail(quint64 id, const QString &error) {
    for (const Entry &e : requests)
        if (e.id == id)
            end(id, DownloadResult{false, e.request.filePath, 0, error});
}

void FileDownloaderDouble::end(quint64 id, const DownloadResult &result) {
    Handlers *h = handlers(id);
    // Taken out before cancel() removes the entry it lives in. The download is thus already
    // inactive when the handler runs, and is reported at most once.
    DoneHandler done = h ? std::move(h->onDone) : DoneHandler();
    cancel(id);
    if (done)
        done(result);
}

} // namespace marvik::platform
