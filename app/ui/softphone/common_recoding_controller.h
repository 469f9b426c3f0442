#pragma once

#include "core/controller.h"
#include "network/data/call_data.h"
#include "ui/common/paged_list.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>

class APIController;
namespace marvik::platform {
class AudioPlayer;
class FileDownloader;
class ProcessLauncher;
class StandardFolders;
} // namespace marvik::platform

// What the recordings screen saves with; tests hand their own folders and launcher.
struct RecodingPlatform {
    std::shared_ptr<marvik::platform::StandardFolders> folders;
    std::shared_ptr<marvik::platform::FileDownloader> downloader;
    std::shared_ptr<marvik::platform::ProcessLauncher> launcher;

    static RecodingPlatform createDefault();
};

// The recorded calls of the current line (or of one contact), grouped by day, with the one playing
// row and the downloads.
class CommonRecodingController : public Controller {
    Q_OBJECT
public:
    using CallData = marvik::data::CallData;

    CommonRecodingController();
    ~CommonRecodingController() override;

    // The route's arguments; read at onReady.
    void setArguments(const QVariantMap &arguments) { m_arguments = arguments; }
    void setPlatform(RecodingPlatform platform) { m_platform = std::move(platform); }

    void onReady() override;
    void onClose() override;

    void loadData();
    // Stops and releases every row's player.
    void playerInit();
    // The play button of row index.
    void play(qsizetype index);
    // The precaution dialog for row index; confirming saves the recording.
    void showWarningPopup(qsizetype index);
    void fileDownload(qsizetype index, const QString &fileName, const QString &address);

    static QString downloadFileName(const CallData &row);
    // Downloads, the documents, support, library and temporary folders, in that order.
    static QString targetFolder(const marvik::platform::StandardFolders &folders);

    qint64 contactSeq = 0;
    PagedList<CallData> recordList;

    bool isDownloading(qsizetype index) const;

private:
    struct Download;
    void finishDownload(quint64 id, bool ok, const QString &folder);
    const RecodingPlatform &platform();

    APIController *m_api = nullptr;
    QVariantMap m_arguments;
    RecodingPlatform m_platform;
    std::vector<std::unique_ptr<Download>> m_downloads;
};
