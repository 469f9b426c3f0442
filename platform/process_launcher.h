#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace marvik::platform {

// Starts other programs. Programs get their arguments directly, never through
// a shell; the open operations take only existing local paths.
class ProcessLauncher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A detached program with its arguments as given; false when it cannot start.
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
    // The file manager on an existing local folder.
    virtual bool openFolder(const QString &folderPath) = 0;
    // An existing local file with the shell's "open" verb (its registered handler).
    virtual bool openFile(const QString &filePath) = 0;
    // The sound settings on their recording page: the Sound control panel on
    // Windows, an installed mixer elsewhere; false when there is none.
    virtual bool openSoundSettings() = 0;

    // An absolute local path, not a share on another machine.
    static bool isLocalAbsolutePath(const QString &path);
};

} // namespace marvik::platform
