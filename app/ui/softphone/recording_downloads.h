#pragma once

#include "core/controller.h"
#include "network/data/call_data.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

namespace marvik::platform {
class FileDownloader;
class ProcessLauncher;
class StandardFolders;
} // namespace marvik::platform

// What the recordings are saved with; tests hand their own folders and launcher.
struct RecodingPlatform {
    std::shared_ptr<marvik::platform::StandardFolders> folders;
    std::shared_ptr<marvik::platform::FileDownloader> downloader;
    std::shared_ptr<marvik::platform::ProcessLauncher> launcher;

    static RecodingPlatform createDefault();
};

// The recordings being saved. They belong to the session, not to the recordings screen, so
// leaving the screen loses none: each runs to its end and shows its completion notice, and one
// stopped with the session tells the teacher that it was cancelled. A file already in the folder
// is never replaced: the new one takes the next free "name (n).mp3".
class RecordingDownloads : public Controller {
    Q_OBJECT
public:
    using CallData = marvik::data::CallData;

    static inline const QString cancelledText = QStringLiteral("녹음 파일 저장이 취소되었습니다.");
    // The playback cap: a recording over it is no recording.
    static const qint64 maxBytes;

    // The registered one, made on first use.
    static RecordingDownloads *instance();

    // Saves row's recording from url as fileName in folder, with the row's percent; false when it
    // is refused at once.
    bool start(const CallData &row, const QUrl &url, const QString &folder, const QString &fileName,
               const RecodingPlatform &platform);
    bool isDownloading(qint64 callSeq) const;

    // The session ends: what still runs stops, and the teacher hears of it.
    void onClose() override;

private:
    struct Download {
        quint64 id = 0;
        CallData row;
        QString folder;
        RecodingPlatform platform;
    };
    void finish(quint64 id, bool ok);

    std::vector<Download> m_downloads;
};
