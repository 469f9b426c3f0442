#pragma once

#include "core/controller.h"
#include "network/data/call_data.h"
#include "ui/common/paged_list.h"
#include "ui/softphone/recording_downloads.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>

class APIController;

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
    const QVariantMap &arguments() const { return m_arguments; }
    void setPlatform(RecodingPlatform platform) { m_platform = std::move(platform); }

    void onReady() override;
    // Stops the players; the downloads go on without the screen.
    void onClose() override;

    void loadData();
    // Stops and releases every row's player.
    void playerInit();
    // The play button of row index.
    void play(qsizetype index);
    // The precaution dialog for row index; confirming saves the recording.
    void showWarningPopup(qsizetype index);
    // Saves the recording through RecordingDownloads, which outlives the screen.
    void fileDownload(qsizetype index, const QString &fileName, const QString &address);

    static QString downloadFileName(const CallData &row);
    // Downloads, the documents, support, library and temporary folders, in that order.
    static QString targetFolder(const marvik::platform::StandardFolders &folders);

    qint64 contactSeq = 0;
    PagedList<CallData> recordList;

    bool isDownloading(qsizetype index) const;

private:
    const RecodingPlatform &platform();

    APIController *m_api = nullptr;
    QVariantMap m_arguments;
    RecodingPlatform m_platform;
};
