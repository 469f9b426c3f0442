#include "ui/softphone/common_recoding_controller.h"

#include "core/get.h"
#include "core/navigator.h"
#include "network/api/api_controller.h"
#include "platform/audio_player.h"
#include "platform/file_downloader_qt.h"
#include "platform/process_launcher_qt.h"
#include "platform/standard_folders_qt.h"
#include "ui/common/recording_players.h"
#include "ui/common/recording_rows.h"
#include "ui/dialog/common_popup.h"
#include "ui/softphone/warning_popup.h"
#include "util/app_settings.h"
#include "util/navigation_service.h"

#include <QDir>
#include <QSslCertificate>
#include <QSslConfiguration>

using marvik::data::CallData;
using marvik::platform::AudioPlayer;

namespace {

// Keeps the whole path within what every desktop accepts.
constexpr int maxNamePart = 80;

bool isHttps(const QUrl &url) {
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

// Drops what Windows refuses in a file name, so the name stays inside the target folder.
QString fileNamePart(const QString &text) {
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    QString out;
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f && !refused.contains(c))
            out.append(c);
    if (out.size() > maxNamePart) {
        out.truncate(maxNamePart);
        if (out.back().isHighSurrogate())
            out.chop(1);
    }
    return out;
}

} // namespace

struct CommonRecodingController::Download {
    quint64 id = 0;
    CallData row;
};

RecodingPlatform RecodingPlatform::createDefault() {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (const QString extra = AppSettings::current().extraCaFile; !extra.isEmpty())
        tls.addCaCertificates(QSslCertificate::fromPath(extra));
    return {std::make_shared<marvik::platform::QtStandardFolders>(),
            std::make_shared<marvik::platform::QtFileDownloader>(tls),
            std::make_shared<marvik::platform::QtProcessLauncher>()};
}

CommonRecodingController::CommonRecodingController()
    : recordList(this, PageMerges::byDay<CallData>(),
                 [this](const PageRequest &request, PagedList<CallData>::Apply apply,
                        PagedList<CallData>::Failed failed) {
                     m_api->getRecordList(
                         contactSeq,
                         [apply](const marvik::data::ResultRecoding &reply) {
                             const auto &data = reply.resultData;
                             apply(data ? data->content : std::nullopt, data ? data->totalPages : 0);
                         },
                         request.page, failed);
                 }),
      m_api(Get::put<APIController>()) {}

CommonRecodingController::~CommonRecodingController() = default;

void CommonRecodingController::onReady() {
    if (m_arguments.contains(QStringLiteral("contactSeq")))
        contactSeq = m_arguments.value(QStringLiteral("contactSeq")).toLongLong();
    loadData();
}

void CommonRecodingController::onClose() {
    playerInit();
    // A closed screen saves nothing: the partial files go with the downloads.
    for (const auto &d : m_downloads)
        if (m_platform.downloader)
            m_platform.downloader->cancel(d->id);
    m_downloads.clear();
}

void CommonRecodingController::loadData() {
    recordList.reload();
}

void CommonRecodingController::playerInit() {
    RecordingRows::playerInit(recordList);
}

void CommonRecodingController::play(qsizetype index) {
    RecordingRows::play(recordList, index, this);
}

void CommonRecodingController::showWarningPopup(qsizetype index) {
    const QList<CallData> &rows = recordList.rows.value();
    if (index < 0 || index >= rows.size())
        return;
    const CallData row = rows[index];
    const QPointer<CommonRecodingController> self(this);
    showPopup(warningPopup([self, index, row] {
        if (self)
            self->fileDownload(index, downloadFileName(row), row.record.value_or(QString()));
    }));
}

bool CommonRecodingController::isDownloading(qsizetype index) const {
    const QList<CallData> &rows = recordList.rows.value();
    if (index < 0 || index >= rows.size())
        return false;
    return std::any_of(m_downloads.begin(), m_downloads.end(),
                       [&rows, index](const auto &d) { return d->row.callSeq == rows[index].callSeq; });
}

const RecodingPlatform &CommonRecodingController::platform() {
    if (!m_platform.downloader)
        m_platform = RecodingPlatform::createDefault();
    return m_platform;
}

void CommonRecodingController::fileDownload(qsizetype index, const QString &fileName,
                                            const QString &address) {
    const QList<CallData> &rows = recordList.rows.value();
    if (index < 0 || index >= rows.size() || isDownloading(index))
        return;
    const QUrl url(address);
    if (!isHttps(url))
        return;
    const RecodingPlatform &p = platform();
    QString folder = targetFolder(*p.folders);
#ifdef Q_OS_WIN
    if (folder.isEmpty()) {
        folder = QStringLiteral("c:\\temp");
        QDir().mkpath(folder);
    }
#endif
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    auto download = std::make_unique<Download>();
    download->row = rows[index];
    CallData row = download->row;
    const auto progress = [row](const marvik::platform::DownloadProgress &at) mutable {
        // A percent only when the length is known.
        if (at.total > 0)
            row.downloadPercent.set(qMin(100.0, double(at.received) * 100.0 / double(at.total)));
    };
    Download *raw = download.get();
    const auto done = [this, raw, folder](const marvik::platform::DownloadResult &result) {
        finishDownload(raw->id, result.ok, folder);
    };
    const marvik::platform::DownloadRequest request{url, QDir(folder).filePath(fileName), false, true};
    download->id = p.downloader->download(request, this, progress, done);
    if (download->id != 0)
        m_downloads.push_back(std::move(download));
}

void CommonRecodingController::finishDownload(quint64 id, bool ok, const QString &folder) {
    const auto it =
        std::find_if(m_downloads.begin(), m_downloads.end(), [id](const auto &d) { return d->id == id; });
    if (it == m_downloads.end())
        return;
    CallData row = (*it)->row;
    m_downloads.erase(it);
    if (!ok) {
        // Nothing was saved: the ring goes, and no message is shown.
        row.downloadPercent.set(0);
        return;
    }
    row.downloadPercent.set(100);
    Navigator *navigator = NavigationService::instance().navigatorKey();
    if (!navigator || navigator->dialogCount() > 0)
        return;
    CommonPopupOptions options;
    options.buttonNum = 1;
    options.isPositive = true;
    showPopup(
        commonPopup(QStringLiteral("다운로드 완료\n\n아래의 폴더에서\n확인하세요.\n") + folder, options));
    if (m_platform.launcher)
        m_platform.launcher->openFolder(folder);
}

QString CommonRecodingController::downloadFileName(const CallData &row) {
    QString kind;
    if (row.callType == QStringLiteral("RECV"))
        kind = QStringLiteral("수신");
    else if (row.callType == QStringLiteral("SEND"))
        kind = QStringLiteral("발신");
    QString time = row.callTime.value_or(QString());
    time.remove(u'-').remove(u' ').remove(u':');
    return kind + u'_' + fileNamePart(row.contactName.value_or(QString())) + u'_' + fileNamePart(time) +
           QStringLiteral(".mp3");
}

QString CommonRecodingController::targetFolder(const marvik::platform::StandardFolders &folders) {
    for (const QString &folder : {folders.downloads(), folders.documents(), folders.support(),
                                  folders.library(), folders.temporary()})
        if (!folder.isEmpty())
            return folder;
    return {};
}
