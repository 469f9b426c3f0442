/*
 * Runs QtProcessLauncher against real programs, temporary folders and shell scripts, and checks
 * the recording double in the same terms. Started programs are observed through the files they
 * leave behind, which needs waiting; opened paths are caught in-process by a URL handler, which is
 * registered before the first test and removed after the last. The temporary folder and the
 * catcher are shared by the data rows, so the caught URLs are cleared in each row.
 */
#include "doubles/process_launcher_double.h"

#include "platform/process_launcher_qt.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace marvik::platform;

// Takes the file URLs that QDesktopServices would hand to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // Qt finds this slot by the name "open" given to setUrlHandler, so it has to remain a slot
    // that takes one QUrl.
    void open(const QUrl &url) { urls << url; }
};

class TestProcessLauncher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void startPassesArgumentsWithoutAShell();
    void startRefusesWhatCannotRun_data();
    void startRefusesWhatCannotRun();
    void opensOnlyExistingLocalPaths_data();
    void opensOnlyExistingLocalPaths();
    void soundSettingsOpenAnInstalledMixer_data();
    void soundSettingsOpenAnInstalledMixer();
    void doubleRecordsEveryRequest();

private:
    QString writeScript(const QString &dir, const QString &name);

    QTemporaryDir m_dir;
    UrlCatcher m_catcher;
};

void TestProcessLauncher::initTestCase() {
    QVERIFY(m_dir.isValid());
    // From here on openUrl calls for file URLs end in m_catcher, and no desktop program is opened
    // by the tests.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
}

void TestProcessLauncher::cleanupTestCase() {
    // The handler is a process-wide pointer to a member of this object, so it is withdrawn before
    // the object goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

QString TestProcessLauncher::writeScript(const QString &dir, const QString &name) {
    // Writes its arguments, one a line, where the test can read them.
    const QString path = dir + u'/' + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // "$0" is the script's own path, so a script called pavucontrol leaves pavucontrol.args beside
    // itself.
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void TestProcessLauncher::startPassesArgumentsWithoutAShell() {
    QTemporaryDir dir;
    QtProcessLauncher launcher;
    // A shell would split this name, run the command after ";" and expand $(id).
    const QString name = dir.filePath(QStringLiteral("made by touch; touch injected $(id) `id` *"));
    QVERIFY(launcher.start(QStringLiteral("touch"), {name}));
    // start returns without waiting for touch to finish, so the file may appear a little later.
    QTRY_VERIFY(QFile::exists(name));
    // A single entry with the whole name shows that the argument was neither split at its spaces
    // nor expanded.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QFileInfo(name).fileName()});
}

void TestProcessLauncher::startRefusesWhatCannotRun_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "  ";
    QTest::newRow("missing") << "/nonexistent/program";
}

void TestProcessLauncher::startRefusesWhatCannotRun() {
    QFETCH(QString, program);
    QtProcessLauncher launcher;
    // The refusal has to be in the return value itself; nothing is waited for.
    QVERIFY(!launcher.start(program, {}));
}

void TestProcessLauncher::opensOnlyExistingLocalPaths_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opened");
    QTest::newRow("folder") << "folder"
                            << "downloads" << true;
    QTest::newRow("folder given as a file") << "file"
                                            << "downloads" << false;
    QTest::newRow("file") << "file"
                          << "downloads/rec.mp3" << true;
    QTest::newRow("file given as a folder") << "folder"
                                            << "downloads/rec.mp3" << false;
    QTest::newRow("missing folder") << "folder"
                                    << "gone" << false;
    // Without the "=" this row would name the existing downloads folder and expect the opposite
    // result.
    QTest::newRow("relative path") << "folder"
                                   << "=downloads" << false;
    QTest::newRow("UNC path") << "file"
                              << "=//server/share/setup.exe" << false;
    // "=" alone yields an empty path; an empty cell without it would become the temporary folder
    // itself.
    QTest::newRow("empty") << "file"
                           << "=" << false;
}

void TestProcessLauncher::opensOnlyExistingLocalPaths() {
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(bool, opened);
    // mkpath also succeeds when the folder is already there, so the rows can repeat this setup in
    // the shared folder.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("downloads")));
    QFile rec(m_dir.filePath(QStringLiteral("downloads/rec.mp3")));
    QVERIFY(rec.open(QIODevice::WriteOnly));
    rec.close();
    // "=" marks a path taken as it is written.
    const QString full = path.startsWith(u'=') ? path.mid(1) : m_dir.filePath(path);
    // A URL caught in an earlier row would otherwise be counted in this one.
    m_catcher.urls.clear();
    QtProcessLauncher launcher;
    const bool ok =
        operation == QStringLiteral("folder") ? launcher.openFolder(full) : launcher.openFile(full);
    QCOMPARE(ok, opened);
    // The handler runs inside the open call, so the list is complete by now. Exactly one URL is
    // expected, built from the same path.
    if (opened)
        QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl::fromLocalFile(full)});
    else
        QVERIFY(m_catcher.urls.isEmpty());
}

void TestProcessLauncher::soundSettingsOpenAnInstalledMixer_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("started");
    QTest::addColumn<QStringList>("arguments");
    // With both mixers installed pavucontrol is preferred; the control center is taken when it is
    // the only one.
    QTest::newRow("pavucontrol") << QStringList{QStringLiteral("pavucontrol"),
                                                QStringLiteral("gnome-control-center")}
                                 << "pavucontrol" << QStringList{QStringLiteral("--tab=4")};
    QTest::newRow("gnome-control-center") << QStringList{QStringLiteral("gnome-control-center")}
                                          << "gnome-control-center" << QStringList{QStringLiteral("sound")};
    // An empty "started" means that nothing can be opened and the call has to return false.
    QTest::newRow("none") << QStringList{} << "" << QStringList{};
}

void TestProcessLauncher::soundSettingsOpenAnInstalledMixer() {
    QFETCH(QStringList, installed);
    QFETCH(QString, started);
    QFETCH(QStringList, arguments);
    QTemporaryDir bin;
    for (const QString &name : installed)
        QVERIFY(!writeScript(bin.path(), name).isEmpty());
    // The launcher is given only this folder to search, so mixers installed on the machine that
    // runs the test don't affect the outcome.
    QtProcessLauncher launcher(QtProcessLauncher::Options{{bin.path()}}, nullptr);
    QCOMPARE(launcher.openSoundSettings(), !started.isEmpty());
    if (started.isEmpty())
        return;
    QFile args(bin.filePath(started + QStringLiteral(".args")));
    QTRY_VERIFY(args.exists());
    // The shell creates the redirected file before printf writes to it, so existing is not enough:
    // it has to hold something before it is read.
    QTRY_VERIFY(args.size() > 0);
    QVERIFY(args.open(QIODevice::ReadOnly));
    // Each argument ends in a newline, so "--tab=4\n" splits into the argument and an empty tail,
    // which SkipEmptyParts removes.
    QCOMPARE(QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts), arguments);
    // The other installed scripts must have left no argument file, which shows that just one mixer
    // was started.
    for (const QString &name : installed)
        if (name != started)
            QVERIFY(!QFile::exists(bin.filePath(name + QStringLiteral(".args"))));
}

void TestProcessLauncher::doubleRecordsEveryRequest() {
    ProcessLauncherDouble launcher;
    QVERIFY(launcher.start(QStringLiteral("explorer.exe"), {QStringLiteral("C:\\Users\\t\\Downloads")}));
    QVERIFY(launcher.openFolder(QStringLiteral("/home/t/Downloads")));
    // From here the double answers false, yet it still has to record the two calls that follow.
    launcher.succeed = false;
    QVERIFY(!launcher.openFile(QStringLiteral("/tmp/marvik/marvik_installer.exe")));
    QVERIFY(!launcher.openSoundSettings());
    using Call = ProcessLauncherDouble::Call;
    // The braced list stands in parentheses because the macro would otherwise split it at its
    // commas. Calls compare in the order they were made, with empty fields where a request has no
    // path or arguments.
    QCOMPARE(
        launcher.calls,
        (QList<Call>{{QStringLiteral("start"),
                      QStringLiteral("explorer.exe"),
                      {QStringLiteral("C:\\Users\\t\\Downloads")}},
                     {QStringLiteral("openFolder"), QStringLiteral("/home/t/Downloads"), {}},
                     {QStringLiteral("openFile"), QStringLiteral("/tmp/marvik/marvik_installer.exe"), {}},
                     {QStringLiteral("openSoundSettings"), {}, {}}}));
}

QTEST_MAIN(TestProcessLauncher)
#include "tst_process_launcher.moc"
