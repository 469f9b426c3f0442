/*
 * Answers each folder question by asking Qt afresh and returning an absolute path. The fixed
 * folders share one helper, while the private temporary folder is the only state: it is created
 * inside the general temporary folder on first request and then reused.
 */
#include "platform/standard_folders_qt.h"

#include <QDir>
#include <QStandardPaths>

namespace marvik::platform {

namespace {

QString location(QStandardPaths::StandardLocation where) {
    const QString path = QStandardPaths::writableLocation(where);
    // The empty case is kept apart because QDir on an empty path means the working directory,
    // which would pass for a real folder.
    return path.isEmpty() ? QString() : QDir(path).absolutePath();
}

} // namespace

QString QtStandardFolders::temporary() const {
    return QDir(QDir::tempPath()).absolutePath();
}

QString QtStandardFolders::downloads() const {
    return location(QStandardPaths::DownloadLocation);
}

QString QtStandardFolders::documents() const {
    return location(QStandardPaths::DocumentsLocation);
}

QString QtStandardFolders::pictures() const {
    return location(QStandardPaths::PicturesLocation);
}

QString QtStandardFolders::support() const {
    // Qt builds this path from the application and organisation names, so they must be set before
    // the call.
    return location(QStandardPaths::AppLocalDataLocation);
}

QString QtStandardFolders::library() const {
#ifdef Q_OS_MACOS
    return QDir::home().filePath(QStringLiteral("Library"));
#else
    return {};
#endif
}

QString QtStandardFolders::privateTemporary() {
    // A failed creation leaves an invalid object, so the next call tries again; a valid one keeps
    // returning the same path. Qt replaces the X's with random characters.
    if (!m_private || !m_private->isValid())
        m_private =
            std::make_unique<QTemporaryDir>(QDir(temporary()).filePath(QStringLiteral("marvik-XXXXXX")));
    return m_private->isValid() ? m_private->path() : QString();
}

} // namespace marvik::platform
