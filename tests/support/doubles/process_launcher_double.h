#pragma once

#include "platform/process_launcher.h"

#include <QList>

namespace marvik::platform {

// Starts nothing; records every request and answers with `succeed`.
class ProcessLauncherDouble : public ProcessLauncher {
    Q_OBJECT
public:
    using ProcessLauncher::ProcessLauncher;

    bool start(const QString &program, const QStringList &arguments) override;
    bool openFolder(const QString &folderPath) override;
    bool openFile(const QString &filePath) override;
    bool openSoundSettings() override;

    struct Call {
        QString operation; // "start", "openFolder", "openFile", "openSoundSettings"
        QString target;    // the program, folder or file
        QStringList arguments;
        bool operator==(const Call &) const = default;
    };
    QList<Call> calls;
    bool succeed = true;
};

} // namespace marvik::platform
