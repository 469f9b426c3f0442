#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "windows/update/updat_status.h"
#include "windows/update/updater_services.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include <optional>

class ClockTimer;

// The download updater: fetches the installer into a private temporary folder, copies it into a
// folder of its own that nothing else can write, checks the signature and publisher of that copy,
// and hands exactly that copy to the system to start, once its bytes are still the ones checked and
// its own version is newer than the running program's. Every failure ends in the fallback dialog,
// which sends the user to the download address.
class UpdatingController : public Controller {
    Q_OBJECT
public:
    static constexpr qint64 watchdogMs = 20000;
    static constexpr qint64 postWriteMs = 10000;
    static constexpr qint64 progressPageMs = 30000;
    static inline const QString installerFileName = QStringLiteral("marvik_installer.exe");

    explicit UpdatingController(UpdaterServices services = UpdaterServices::createDefault());
    ~UpdatingController() override;

    Rx<UpdatStatus> status{UpdatStatus::idle};
    Rx<int> progress{0};
    QString downloadUrl;
    std::optional<QString> installerFile;
    // The copy that is checked and started.
    std::optional<QString> checkedFile;

    // Starts downloading downloadUrl into the installer file; returns once the request is under way.
    void startUpdate();
    // The progress page's fallback: the dialog 30 s after the page opened, unless the page (the
    // controller when none is given) has gone by then.
    void initTimer(QObject *page = nullptr);

    // The installer file in the private temporary folder, or none when there is no such folder.
    std::optional<QString> getTempfilesDirectory();
    // Starts the download and returns the file at once; none (with *error) when it cannot start.
    std::optional<QString> downloadRelease(const QString &file, const QString &url, QString *error);

private:
    void fail(const QString &logLine);
    void onDownloaded(const QString &file, qint64 bytes);
    // The download copied into a fresh private folder, read-only; none when it cannot be made.
    std::optional<QString> makeCheckedCopy(const QString &file, QString *error);
    void onVerified(const QString &file, const marvik::platform::CodeSignatureResult &result);
    void install(const QString &file);
    void showFallback();
    void stopTimer(QPointer<ClockTimer> &timer);

    UpdaterServices m_services;
    quint64 m_downloadId = 0;
    quint64 m_generation = 0;
    qint64 m_total = -1;
    QPointer<ClockTimer> m_watchdog;
    QPointer<ClockTimer> m_postWrite;
    std::unique_ptr<QTemporaryDir> m_checkedFolder;
    QByteArray m_checkedDigest; // of the copy as it was made, before its check
};
