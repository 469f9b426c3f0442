#pragma once

#include "platform/file_downloader.h"

#include <QPointer>
#include <QSslConfiguration>

#include <map>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace marvik::platform {

// FileDownloader on QNetworkAccessManager. Redirects are followed only to
// https addresses; compressed replies are not asked for, so the announced
// length is the length of the bytes written.
class QtFileDownloader : public FileDownloader {
    Q_OBJECT
public:
    // tls: the trust the client uses; tests pass their own CA.
    explicit QtFileDownloader(const QSslConfiguration &tls, QObject *parent = nullptr);
    ~QtFileDownloader() override;

    quint64 download(const DownloadRequest &request, QObject *context, ProgressHandler onProgress,
                     DoneHandler onDone, QString *error = nullptr) override;
    void cancel(quint64 id) override;

    // No data for this long ends the download with an error.
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }

private:
    struct Job;

    // False once the download has ended (or this downloader is gone).
    bool onReadyRead(quint64 id);
    void onFinished(quint64 id);
    // Empty when status and length allow the body to be written.
    QString checkHeaders(Job &job);
    void fail(quint64 id, const QString &error);
    void complete(quint64 id);
    std::unique_ptr<Job> take(quint64 id);

    QNetworkAccessManager *m_nam;
    QSslConfiguration m_tls;
    int m_transferTimeoutMs = 60000;
    quint64 m_nextId = 1;
    std::map<quint64, std::unique_ptr<Job>> m_jobs;
};

} // namespace marvik::platform
