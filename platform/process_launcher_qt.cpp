/*
 * Starts programs detached and opens folders, files and sound settings with the desktop's own
 * means. The open operations check the path first, then go to a Windows program or the shell
 * there, or to QDesktopServices elsewhere. Success means that the launch was accepted, not that
 * the program did its work.
 */
#include "platform/process_launcher_qt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_WIN
#include "platform/win32/shell_open.h"
#endif

namespace marvik::platform {

#ifdef Q_OS_WIN
namespace {

// Windows' own programs by full path: a bare name would also be looked for in
// the current folder, where anyone could have put a program of that name.
QString systemProgram(const QString &name) {
    const QString root = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"));
    // Only these two folders are searched, System32 first. A program found in neither gives an
    // empty path, which start() refuses.
    return QStandardPaths::findExecutable(name, {root + QStringLiteral("\\System32"), root});
}

} // namespace
#endif

// Default options leave searchPaths empty, so mixers are looked up in the PATH.
QtProcessLauncher::QtProcessLauncher(QObject *parent) : QtProcessLauncher(Options{}, parent) {}

QtProcessLauncher::QtProcessLauncher(Options options, QObject *parent)
    : ProcessLauncher(parent), m_options(std::move(options)) {}

bool QtProcessLauncher::start(const QString &program, const QStringList &arguments) {
    if (program.trimmed().isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

bool QtProcessLauncher::openFolder(const QString &folderPath) {
    // The type check keeps a file from being opened through the folder call; a missing path fails
    // it too.
    if (!isLocalAbsolutePath(folderPath) || !QFileInfo(folderPath).isDir())
        return false;
#ifdef Q_OS_WIN
    return start(systemProgram(QStringLiteral("explorer.exe")),
                 {QDir::toNativeSeparators(QDir::cleanPath(folderPath))});
#else
    // fromLocalFile keeps a "#" in a folder name as part of the path; parsed as a URL, it would
    // begin a fragment.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::cleanPath(folderPath)));
#endif
}

bool QtProcessLauncher::openFile(const QString &filePath) {
    if (!isLocalAbsolutePath(filePath) || !QFileInfo(filePath).isFile())
        return false;
#ifdef Q_OS_WIN
    return shellOpen(QDir::toNativeSeparators(QDir::cleanPath(filePath)).toStdWString());
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::cleanPath(filePath)));
#endif
}

bool QtProcessLauncher::openSoundSettings() {
#ifdef Q_OS_WIN
    return start(systemProgram(QStringLiteral("control.exe")), {QStringLiteral("mmsys.cpl,,1")});
#else
    // The input-devices page of each mixer, the nearest to the recording page.
    const QList<QPair<QString, QStringList>> mixers{
        {QStringLiteral("pavucontrol"), {QStringLiteral("--tab=4")}},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
    };
    for (const auto &[name, args] : mixers) {
        const QString path = QStandardPaths::findExecutable(name, m_options.searchPaths);
        // The first mixer found decides the result: if it fails to start, the next one is not
        // tried.
        if (!path.isEmpty())
            return start(path, args);
    }
    return false;
#endif
}

} // namespace marvik::platform
