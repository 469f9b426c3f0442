/*
 * Streams https replies to disk, one Job per download in m_jobs under an id that the network
 * callbacks use to find it again. Data runs from readyRead through header and size checks into a
 * QSaveFile, then to the progress handler; finished drains the rest, compares lengths and commits.
 * An ending goes through take(), which removes the job from the map before anything else happens,
 * so a late signal or a nested call finds nothing. Destroying a Job is the cleanup: it stops the
 * reply and removes uncommitted files. Handlers may cancel or delete the downloader, so code after
 * them must not assume that either still exists.
 */
#include "platform/file_downloader_qt.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

namespace marvik::platform {

namespace {

// Why a write to file failed, in words a log reader can act on: QSaveFile reports a full disk
// as "Unknown error". systemError is errno right after the failing call.
QString writeFailure(const QSaveFile &file, int systemError, qint64 pending) {
    // The folder is judged, not the file, because QSaveFile normally puts its temporary file
    // beside the target.
    const QString folder = QFileInfo(file.fileName()).absolutePath();
    const QStorageInfo disk(folder);
    // Free space is compared as well as errno, since Qt may not leave a useful errno behind. A
    // commit passes pending 0, which qMax raises to 1, so only a disk with no free byte counts as
    // full there.
    if (systemError == ENOSPC || systemError == EDQUOT ||
        (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < qMax<qint64>(pending, 1)))
        return QStringLiteral("the disk holding %1 is full").arg(folder);
    if (systemError == EACCES || systemError == EPERM || systemError == EROFS ||
        !QFileInfo(folder).isWritable() || disk.isReadOnly())
        return QStringLiteral("%1 is not writable").arg(folder);
    return file.errorString();
}

bool isHttps(const QUrl &url) {
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

// The first of "name.ext", "name (1).ext", "name (2).ext", ... that nobody has, made at once
// as an empty file that only this download fills (created exclusively, so two downloads never
// choose the same name); empty when none can be made.
QString reserveFreeName(const QString &path, QString *why) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Only the last dot splits, and a leading dot does not: "a.tar.gz" gives "a.tar (1).gz", and
    // ".profile" gives ".profile (1)".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    constexpr int tries = 1000;
    for (int n = 0; n < tries; ++n) {
        const QString candidate =
            info.dir().filePath(n == 0 ? name : QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension));
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        // A failed open on a name that does not exist is no clash but, for instance, a missing
        // folder, so trying further numbers would not help.
        if (!QFileInfo::exists(candidate)) {
            *why = QStringLiteral("cannot create %1: %2").arg(candidate, file.errorString());
            return {};
        }
    }
    *why = QStringLiteral("no free name for %1").arg(path);
    return {};
}

} // namespace

struct QtFileDownloader::Job {
    QPointer<QObject> context;
    // A null QPointer can mean "none given" or "destroyed since"; this flag tells them apart for
    // contextAlive().
    bool hadContext = false;
    ProgressHandler onProgress;
    DoneHandler onDone;
    QNetworkReply *reply = nullptr;
    std::unique_ptr<QSaveFile> file;
    // The empty file that holds a chosen name until the download replaces it.
    QString reservedName;
    QMetaObject::Connection contextGone;
    bool headersChecked = false;
    bool requireLength = true;
    bool requireBody = false;
    qint64 maxBytes = -1;
    // -1 until a length is announced, and for the whole download when none is and requireLength is
    // off.
    qint64 total = -1;
    qint64 received = 0;

    ~Job() {
        QObject::disconnect(contextGone);
        if (reply) {
            // abort() emits finished() at once; without the disconnect first, that would call back
            // into the downloader while the job is being destroyed.
            reply->disconnect();
            reply->abort();
            // Not deleted with the manager: this may run inside the reply's own signal.
            reply->setParent(nullptr);
            reply->deleteLater();
        }
        // A QSaveFile that is not committed removes its temporary file.
        if (file)
            file->cancelWriting();
        // Still set here only if the download did not commit; complete() clears it so that the
        // finished file is not removed.
        if (!reservedName.isEmpty())
            QFile::remove(reservedName);
    }

    bool contextAlive() const { return !hadContext || context; }
};

QtFileDownloader::QtFileDownloader(const QSslConfiguration &tls, QObject *parent)
    : FileDownloader(parent), m_nam(new QNetworkAccessManager(this)), m_tls(tls) {}

QtFileDownloader::~QtFileDownloader() {
    // Jobs go while the network manager, a child deleted later by QObject's destructor, is still
    // there for their replies to abort against. No done handler is called.
    m_jobs.clear();
}

// Returns 0 with the reason in error when refused, and then no handler ever runs; ids start at 1,
// so 0 is free for this. After a valid id, failures are reported through onDone instead.
quint64 QtFileDownloader::download(const DownloadRequest &request, QObject *context,
                                   ProgressHandler onProgress, DoneHandler onDone, QString *error) {
    auto refuse = [error](const QString &why) -> quint64 {
        if (error)
            *error = why;
        return 0;
    };
    if (!isHttps(request.url))
        return refuse(QStringLiteral("only https addresses are downloaded"));
    if (request.filePath.isEmpty())
        return refuse(QStringLiteral("no target file"));

    auto job = std::make_unique<Job>();
    QString target = request.filePath;
    if (request.keepExisting) {
        QString why;
        target = reserveFreeName(request.filePath, &why);
        if (target.isEmpty())
            return refuse(why);
        // Recorded before the file is opened, so that if the open below fails, the Job's
        // destructor removes the placeholder.
        job->reservedName = target;
    }
    // Bytes go to a temporary file and replace the target only at commit, so an existing file
    // survives a failed download.
    job->file = std::make_unique<QSaveFile>(target);
    if (!job->file->open(QIODevice::WriteOnly))
        return refuse(QStringLiteral("cannot write %1: %2").arg(target, job->file->errorString()));
    job->context = context;
    job->hadContext = context != nullptr;
    job->onProgress = std::move(onProgress);
    job->onDone = std::move(onDone);
    job->requireLength = request.requireLength;
    job->requireBody = request.requireBody;
    job->maxBytes = request.maxBytes;

    QNetworkRequest req(request.url);
    req.setSslConfiguration(m_tls);
    // With this policy the reply waits at each redirect until redirectAllowed is emitted, which
    // the redirected handler below does for https only. A sixth redirect ends the reply with an
    // error.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(5);
    req.setTransferTimeout(m_transferTimeoutMs);
    // Asking for identity keeps Qt from inflating the body behind the announced length.
    req.setRawHeader("Accept-Encoding", "identity");

    const quint64 id = m_nextId++;
    QNetworkReply *reply = m_nam->get(req);
    job->reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [this, id, reply](const QUrl &to) {
        if (isHttps(to))
            Q_EMIT reply->redirectAllowed();
        else
            fail(id, QStringLiteral("redirect to a non-https address refused"));
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, id] { onReadyRead(id); });
    connect(reply, &QNetworkReply::finished, this, [this, id] { onFinished(id); });
    // A dying context cancels the download silently; Job drops this connection when it ends first.
    if (context)
        job->contextGone = connect(context, &QObject::destroyed, this, [this, id] { cancel(id); });
    m_jobs.emplace(id, std::move(job));
    return id;
}

void QtFileDownloader::cancel(quint64 id) {
    // The returned Job is destroyed right here, which aborts the reply and removes the files;
    // onDone is not called. An unknown or ended id does nothing.
    take(id);
}

std::unique_ptr<QtFileDownloader::Job> QtFileDownloader::take(quint64 id) {
    const auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return nullptr;
    std::unique_ptr<Job> job = std::move(it->second);
    m_jobs.erase(it);
    return job;
}

// Success is remembered, a failure is not, since the caller ends the job on any error. The status
// comes first, so that the length of an error page is never taken for that of the file.
QString QtFileDownloader::checkHeaders(Job &job) {
    if (job.headersChecked)
        return {};
    const int status = job.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        return QStringLiteral("HTTP status %1").arg(status);
    const QVariant length = job.reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        job.total = length.toLongLong();
    else if (job.requireLength)
        return QStringLiteral("the reply announces no length");
    // An unknown length (-1) passes here; the running count in onReadyRead then enforces the
    // limit.
    if (job.maxBytes >= 0 && job.total > job.maxBytes)
        return QStringLiteral("the reply announces %1 bytes, over the limit of %2")
            .arg(job.total)
            .arg(job.maxBytes);
    job.headersChecked = true;
    return {};
}

bool QtFileDownloader::onReadyRead(quint64 id) {
    const auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return false;
    Job &job = *it->second;
    if (job.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        // A redirect's body, or an error page: finished() reports it.
        job.reply->readAll();
        return true;
    }
    if (const QString error = checkHeaders(job); !error.isEmpty()) {
        fail(id, error);
        return false;
    }
    const QByteArray data = job.reply->readAll();
    if (data.isEmpty())
        return true;
    // Checked before writing: with 100 announced and 90 received, a chunk of 20 would make 110 and
    // fails the download.
    if (job.total >= 0 && job.received + data.size() > job.total) {
        fail(id, QStringLiteral("the reply is longer than its announced length %1").arg(job.total));
        return false;
    }
    // Matters when no length was announced, as checkHeaders could not apply the limit.
    if (job.maxBytes >= 0 && job.received + data.size() > job.maxBytes) {
        fail(id, QStringLiteral("the reply is over the limit of %1 bytes").arg(job.maxBytes));
        return false;
    }
    // Cleared so that an old ENOSPC from some other call is not blamed for this write.
    errno = 0;
    if (job.file->write(data) != data.size()) {
        fail(id, QStringLiteral("cannot write the file: ") + writeFailure(*job.file, errno, data.size()));
        return false;
    }
    job.received += data.size();
    if (!job.onProgress || !job.contextAlive())
        return true;
    // The handler may cancel the download, which frees the job with the handler itself, or even
    // delete this downloader: it runs from a copy.
    const QPointer<QtFileDownloader> self(this);
    const ProgressHandler onProgress = job.onProgress;
    onProgress(DownloadProgress{job.received, job.total, data.size()});
    // The job reference may dangle after the handler, so only the id is used, and self is tested
    // before m_jobs is touched.
    return self && m_jobs.count(id);
}

void QtFileDownloader::onFinished(quint64 id) {
    const auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return;
    if (it->second->reply->error() != QNetworkReply::NoError) {
        fail(id, it->second->reply->errorString());
        return;
    }
    // Writes whatever arrived since the last readyRead. False means the job has ended, by failure
    // or by the progress handler, and must not be touched.
    if (!onReadyRead(id))
        return;
    Job &job = *m_jobs.at(id);
    // Catches replies that Qt does not count as errors but that are not 200, such as 204:
    // onReadyRead discards their body and returns true.
    if (const QString error = checkHeaders(job); !error.isEmpty()) {
        fail(id, error);
        return;
    }
    if (job.total >= 0 && job.received != job.total) {
        fail(id, QStringLiteral("the reply is shorter (%1 bytes) than its announced length %2")
                     .arg(job.received)
                     .arg(job.total));
        return;
    }
    // A reply announcing length 0 passes the comparison above (0 equals 0), so emptiness needs its
    // own test.
    if (job.requireBody && job.received == 0) {
        fail(id, QStringLiteral("the reply is empty"));
        return;
    }
    complete(id);
}

void QtFileDownloader::fail(quint64 id, const QString &error) {
    std::unique_ptr<Job> job = take(id);
    if (!job)
        return;
    // Handler, context state and result are all taken out first, because the reset below frees the
    // job.
    DoneHandler done = std::move(job->onDone);
    const bool alive = job->contextAlive();
    DownloadResult result{false, job->file->fileName(), job->received, error};
    job.reset(); // removes the partial file before anyone hears of the failure
    if (done && alive)
        done(result);
}

void QtFileDownloader::complete(quint64 id) {
    std::unique_ptr<Job> job = take(id);
    if (!job)
        return;
    DownloadResult result{true, job->file->fileName(), job->received, {}};
    errno = 0;
    // Puts the temporary file in the target's place. If this fails, reservedName stays set and the
    // Job's destructor removes the placeholder.
    if (job->file->commit()) {
        job->reservedName.clear(); // the download took the name's place
    } else {
        result.ok = false;
        result.error = QStringLiteral("cannot write the file: ") + writeFailure(*job->file, errno, 0);
    }
    job->file.reset();
    DoneHandler done = std::move(job->onDone);
    const bool alive = job->contextAlive();
    job.reset();
    // Last step on purpose: nothing of this object is used afterwards, so the handler may delete
    // the downloader.
    if (done && alive)
        done(result);
}

} // namespace marvik::platform
