/*
 * Runs recording downloads that outlive the screen that asked for them. start() hands a request to
 * the downloader and lists one entry for each accepted download; progress goes straight to the
 * row's percent, and the end goes to finish(), which drops the entry and reports success.
 * onClose() empties the list before it cancels, so an entry is settled by one of the two and not
 * by both. isDownloading() reads that same list.
 */
#include "ui/softphone/recording_downloads.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "core/widgets/navigator.h"
#include "platform/audio_player_qt.h"
#include "platform/file_downloader_qt.h"
#include "platform/process_launcher_qt.h"
#include "platform/standard_folders_qt.h"
#include "ui/dialog/common_popup.h"
#include "util/cprint.h"
#include "util/service_tls.h"
#include "util/widgets/navigation_service.h"

#include <QDir>

#include <algorithm>

using marvik::data::CallData;

const qint64 RecordingDownloads::maxBytes = marvik::platform::QtAudioPlayer::recordingMaxBytes;

RecodingPlatform RecodingPlatform::createDefault() {
    return {std::make_shared<marvik::platform::QtStandardFolders>(),
            std::make_shared<marvik::platform::QtFileDownloader>(serviceTls()),
            std::make_shared<marvik::platform::QtProcessLauncher>()};
}

RecordingDownloads *RecordingDownloads::instance() {
    SessionEnd::holdsTeacherData<RecordingDownloads>();
    return Get::put<RecordingDownloads>();
}

bool RecordingDownloads::start(const CallData &row, const QUrl &url, const QString &folder,
                               const QString &fileName, const RecodingPlatform &platform) {
    if (!platform.downloader)
        return false;
    marvik::platform::DownloadRequest request{url, QDir(folder).filePath(fileName), false, true};
    request.maxBytes = maxBytes;
    request.keepExisting = true;
    CallData progressRow = row;
    // 512 of 2048 bytes gives 25. A count that runs past the announced length, such as 2100 of
    // 2048, is held at 100. The lambda is mutable because it sets the percent on its own captured
    // row.
    const auto progress = [progressRow](const marvik::platform::DownloadProgress &at) mutable {
        // A percent only when the length is known.
        if (at.total > 0)
            progressRow.downloadPercent.set(qMin(100.0, double(at.received) * 100.0 / double(at.total)));
    };
    // The id is known only once download() returns; the handlers never run before that.
    auto id = std::make_shared<quint64>(0);
    const auto done = [this, id](const marvik::platform::DownloadResult &result) {
        // Why it failed (a full disk, a folder that is not writable) is for the log only.
        if (!result.ok)
            cprint(QStringLiteral("recording download failed: ") + result.error);
        finish(*id, result.ok);
    };
    *id = platform.downloader->download(request, this, progress, done);
    // An id of 0 means the downloader refused: no entry is listed, so isDownloading() is
    // unaffected by a false return.
    if (*id == 0)
        return false;
    // The entry holds the platform's shared pointers, so onClose() can cancel on the same
    // downloader that gave the id.
    m_downloads.push_back({*id, row, folder, platform});
    return true;
}

bool RecordingDownloads::isDownloading(qint64 callSeq) const {
    return std::any_of(m_downloads.begin(), m_downloads.end(),
                       [callSeq](const Download &d) { return d.row.callSeq == callSeq; });
}

void RecordingDownloads::finish(quint64 id, bool ok) {
    const auto it =
        std::find_if(m_downloads.begin(), m_downloads.end(), [id](const Download &d) { return d.id == id; });
    if (it == m_downloads.end())
        return;
    // Copied out because erase() invalidates the iterator; the copy also keeps the launcher alive
    // for openFolder() below.
    const Download download = *it;
    m_downloads.erase(it);
    CallData row = download.row;
    if (!ok) {
        // Nothing was saved: the ring goes, and no message is shown.
        row.downloadPercent.set(0);
        return;
    }
    row.downloadPercent.set(100);
    Navigator *navigator = NavigationService::instance().navigatorKey();
    // With another dialog open, or no navigator, the download still counts as complete at 100, but
    // neither the notice nor the folder is shown.
    if (!navigator || navigator->dialogCount() > 0)
        return;
    CommonPopupOptions options;
    options.buttonNum = 1;
    options.isPositive = true;
    showPopup(commonPopup(QStringLiteral("다운로드 완료\n\n아래의 폴더에서\n확인하세요.\n") + download.folder,
                          options));
    if (download.platform.launcher)
        download.platform.launcher->openFolder(download.folder);
}

void RecordingDownloads::onClose() {
    // The list is emptied before any cancel, so a done handler that runs because of the cancel
    // finds no entry in finish() and shows nothing. start() refuses a platform without a
    // downloader, so each entry here has one.
    const std::vector<Download> running = std::move(m_downloads);
    m_downloads.clear();
    for (const Download &d : running)
        d.platform.downloader->cancel(d.id);
    if (running.empty())
        return;
    CommonPopupOptions options;
    options.buttonNum = 1;
    options.isPositive = false;
    showPopup(commonPopup(cancelledText, options));
}
