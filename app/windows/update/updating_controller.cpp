/*
 * Runs an update as a chain of callbacks: startUpdate() requests the download, onDownloaded()
 * makes a private copy and has its signature checked, onVerified() compares digest and version,
 * and install() passes the copy to the system launcher. Each start raises m_generation, and
 * completion callbacks carrying an older number return without effect. The progress page follows
 * the run through status and progress. The timers only show the fallback dialog; they neither
 * cancel the run nor change its status.
 */
#include "windows/update/updating_controller.h"

#include "core/clock.h"
#include "platform/url_launcher.h"
#include "util/app_settings.h"
#include "util/logger.h"
#include "windows/update/pe_version.h"
#include "windows/update/update_popups.h"
#include "windows/update/version_rule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

using marvik::platform::CodeSignatureResult;
using marvik::platform::DownloadProgress;
using marvik::platform::DownloadRequest;
using marvik::platform::DownloadResult;

UpdatingController::UpdatingController(UpdaterServices services) : m_services(std::move(services)) {}

UpdatingController::~UpdatingController() {
    if (m_downloadId && m_services.downloader)
        m_services.downloader->cancel(m_downloadId);
}

void UpdatingController::startUpdate() {
    // The id is non-zero only while a download is under way, so a second start replaces the
    // running download instead of adding one beside it.
    if (m_downloadId) {
        m_services.downloader->cancel(m_downloadId);
        m_downloadId = 0;
    }
    stopTimer(m_watchdog);
    stopTimer(m_postWrite);
    // Nothing here stops a signature check that is already running; its late result is dropped
    // because it carries the previous number.
    ++m_generation;
    status.set(UpdatStatus::downloading);
    progress.set(0);

    const std::optional<QString> file = getTempfilesDirectory();
    if (!file) {
        fail(QStringLiteral("await getDownloadFileLocation start err : no private temporary folder"));
        return;
    }
    installerFile = file;
    QString error;
    if (!downloadRelease(*file, downloadUrl, &error))
        fail(QStringLiteral("await downloadRelease start err : ") + error);
}

std::optional<QString> UpdatingController::getTempfilesDirectory() {
    const QString folder = m_services.folders ? m_services.folders->privateTemporary() : QString();
    if (folder.isEmpty())
        return std::nullopt;
    const QString file = QDir(folder).absoluteFilePath(installerFileName);
    logger().i(QStringLiteral("file path: ") + file);
    return file;
}

std::optional<QString> UpdatingController::downloadRelease(const QString &file, const QString &url,
                                                           QString *error) {
    if (!m_services.downloader) {
        if (error)
            *error = QStringLiteral("no downloader");
        return std::nullopt;
    }
    // Started once per download and not restarted by progress: a download still running after 20 s
    // brings up the dialog and continues behind it.
    m_watchdog = Clock::current().startTimer(watchdogMs, false, this, [this] { showFallback(); });
    m_total = -1;
    const quint64 generation = m_generation;
    const auto onProgress = [this](const DownloadProgress &p) {
        // Without a known total there is no percentage to work out, so the bar keeps its value
        // until the download ends.
        if (p.total <= 0)
            return;
        m_total = p.total;
        // Leaves out the chunk that has just arrived and rounds down: with 50 of 200 bytes
        // received, 10 of them in this chunk, it gives 40 * 100 / 200 = 20. The final 100 is left
        // to onDownloaded().
        progress.set(int((p.received - p.chunk) * 100 / p.total));
    };
    const auto onDone = [this, generation, file](const DownloadResult &result) {
        // Must come before m_downloadId is cleared: by now that id may belong to a newer download.
        if (generation != m_generation)
            return;
        m_downloadId = 0;
        if (!result.ok) {
            stopTimer(m_watchdog);
            fail(QStringLiteral("download failed : ") + result.error);
            return;
        }
        onDownloaded(file, result.bytes);
    };
    // A reply without its length, or whose body is shorter or longer than announced, is an error.
    const quint64 id = m_services.downloader->download(DownloadRequest{QUrl(url), file, true}, this,
                                                       onProgress, onDone, error);
    // An id of 0 means the request did not start. The watchdog is stopped so that only the
    // caller's failure dialog appears, not a second one 20 s later.
    if (!id) {
        stopTimer(m_watchdog);
        return std::nullopt;
    }
    m_downloadId = id;
    return file;
}

namespace {

// The SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray digestOf(const QString &path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

} // namespace

void UpdatingController::onDownloaded(const QString &file, qint64 bytes) {
    // With no total known, a finished download counts as 100, the value at which the bar's label
    // changes to installing.
    progress.set(m_total > 0 ? int(bytes * 100 / m_total) : 100);
    stopTimer(m_watchdog);
    QString error;
    const std::optional<QString> copy = makeCheckedCopy(file, &error);
    if (!copy) {
        logger().i(QStringLiteral("installer copy failed : ") + error);
        status.set(UpdatStatus::error);
        showFallback();
        return;
    }
    checkedFile = copy;
    const quint64 generation = m_generation;
    // The callback holds its own copy of the path, since a newer run may replace checkedFile
    // before the answer comes.
    m_services.verifier->verify(*copy, AppSettings::current().installerPublisher, this,
                                [this, generation, copy = *copy](const CodeSignatureResult &result) {
                                    if (generation == m_generation)
                                        onVerified(copy, result);
                                });
}

// Replacing m_checkedFolder deletes the previous run's folder and the copy in it. The member keeps
// the new folder alive after this returns, because the check and the launched installer still need
// the file.
std::optional<QString> UpdatingController::makeCheckedCopy(const QString &file, QString *error) {
    const QString folder = m_services.folders ? m_services.folders->privateTemporary() : QString();
    // A fresh folder only this user can open (QTemporaryDir makes it 0700), for every download.
    m_checkedFolder =
        std::make_unique<QTemporaryDir>(QDir(folder).filePath(QStringLiteral("checked-XXXXXX")));
    if (folder.isEmpty() || !m_checkedFolder->isValid()) {
        *error = QStringLiteral("no private folder for the check");
        return std::nullopt;
    }
    const QString copy = m_checkedFolder->filePath(installerFileName);
    QFile source(file);
    QFile target(copy);
    if (!source.open(QIODevice::ReadOnly) ||
        !target.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
        *error = source.isOpen() ? target.errorString() : source.errorString();
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!source.atEnd()) {
        // Copies in pieces of up to 1 MiB (1 << 20 bytes), so the installer is never held in
        // memory whole. An empty piece before the end is a read failure; without that test the
        // loop could spin forever.
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            *error = QStringLiteral("cannot copy the installer: ") + target.errorString();
            return std::nullopt;
        }
        // Hashes the bytes in memory as they are written, so the digest does not depend on reading
        // the copy back.
        hash.addData(chunk);
    }
    // Flushed explicitly because close() returns no result: a full disk would otherwise go
    // unnoticed here.
    if (!target.flush()) {
        *error = QStringLiteral("cannot copy the installer: ") + target.errorString();
        return std::nullopt;
    }
    target.close();
    // Read-only from here on: the bytes checked are the bytes started.
    target.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    m_checkedDigest = hash.result();
    return copy;
}

void UpdatingController::onVerified(const QString &file, const CodeSignatureResult &result) {
    if (!result.valid) {
        logger().i(QStringLiteral("installer signature refused : ") + result.error);
        status.set(UpdatStatus::error);
        showFallback();
        return;
    }
    // Reads the copy again after the signature check. An unreadable file gives an empty digest,
    // which cannot equal the stored SHA-256, so it is refused too.
    if (digestOf(file) != m_checkedDigest) {
        logger().i(QStringLiteral("installer changed after its check; it is not started"));
        status.set(UpdatStatus::error);
        showFallback();
        return;
    }
    // The installer's own version decides, whatever the server said: an older release, signed as
    // it should be, is never started in place of the running program.
    const std::optional<QString> version = peProductVersionOf(file);
    if (!version || !VersionRule::isOlder(VersionRule::installedVersion(), *version)) {
        logger().i(QStringLiteral("installer version %1 is not newer than %2; it is not started")
                       .arg(version.value_or(QStringLiteral("(none)")), VersionRule::installedVersion()));
        status.set(UpdatStatus::error);
        showFallback();
        return;
    }
    // Covers an install() that returns without launching: the timer stays running and the dialog
    // follows 10 s later.
    m_postWrite = Clock::current().startTimer(postWriteMs, false, this, [this] { showFallback(); });
    status.set(UpdatStatus::readyToInstall);
    install(file);
}

void UpdatingController::install(const QString &file) {
    const QFileInfo info(file);
    if (!info.isFile()) {
        logger().i(QStringLiteral("Installer does not exists, you have to download it first"));
        return;
    }
    // openUri: the system's handler for the file starts it.
    const QUrl address = QUrl::fromLocalFile(info.absoluteFilePath());
    auto &launcher = marvik::platform::UrlLauncher::instance();
    if (!launcher.canLaunch(address) || !launcher.launch(address)) {
        logger().i(QStringLiteral("Error"));
        return;
    }
    stopTimer(m_postWrite);
    // Shown after a successful launch as well, since its text tells the user what to do if the
    // file does not open.
    showFallback();
}

void UpdatingController::initTimer(QObject *page) {
    // The timer's handle is not kept, so stopTimer() cannot reach it, and a finished or restarted
    // download does not hold back this dialog.
    Clock::current().startTimer(progressPageMs, false, page ? page : this, [this] { showFallback(); });
}

void UpdatingController::fail(const QString &logLine) {
    logger().i(logLine);
    // The state first: the progress page leaves on it, before the fallback dialog shows.
    status.set(UpdatStatus::error);
    progress.set(0);
    showFallback();
}

void UpdatingController::showFallback() {
    showUpdatingErrorDialog(downloadUrl);
}

// Takes the member by reference to clear it; a null one, never started or already deleted, is
// fine. deleteLater() leaves the deletion to the event loop.
void UpdatingController::stopTimer(QPointer<ClockTimer> &timer) {
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
    timer = nullptr;
}
