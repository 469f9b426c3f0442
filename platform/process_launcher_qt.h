#pragma once

#include "platform/process_launcher.h"

namespace marvik::platform {

// ProcessLauncher on QProcess::startDetached and QDesktopServices; the shell's
// open verb is ShellExecuteW on Windows.
class QtProcessLauncher : public ProcessLauncher {
    Q_OBJECT
public:
    struct Options {
        // Where the mixers are looked for; empty: the PATH.
        QStringList searchPaths;
    };

    explicit QtProcessLauncher(QObject *parent = nullptr);
    QtProcessLauncher(Options options, QObject *parent);

    bool start(const QString &program, const QStringList &arguments) override;
    bool openFolder(const QString &folderPath) override;
    bool openFile(const QString &filePath) override;
    bool openSoundSettings() override;

private:
    Options m_options;
};

} // namespace marvik::platform
