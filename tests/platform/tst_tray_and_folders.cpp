/*
 * Checks the tray icon and the standard folders, each in its Qt form and as a test double. Menu
 * entries pair a text with a callback bound to a context object, and the tests trigger the
 * resulting actions directly. Clicks are simulated by emitting the signals of the wrapped
 * QSystemTrayIcon, so no user or visible tray is needed. The folder tests look at real
 * directories, including the removal of the private one together with its owner.
 */
#include "doubles/standard_folders_double.h"
#include "doubles/tray_icon_double.h"

#include "platform/standard_folders_qt.h"
#include "platform/tray_icon_qt.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace marvik::platform;

class TestTrayAndFolders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trayMenuHoldsTheEntriesInOrder();
    void trayActionsSkipAGoneContext();
    void trayReportsClicksByButton_data();
    void trayReportsClicksByButton();
    void trayDoubleRecordsAndClicks();
    void privateTemporaryFolderIsTheUsersAlone();
    void standardFoldersAreAbsolute();
};

void TestTrayAndFolders::trayMenuHoldsTheEntriesInOrder() {
    QtTrayIcon tray;
    QStringList ran;
    QObject context;
    // The callbacks capture locals by reference. The context is declared after the tray and so
    // dies first, which ends the callbacks before the tray itself is destroyed.
    tray.setMenu({{QStringLiteral("보기"), [&] { ran << QStringLiteral("show"); }},
                  {QStringLiteral("숨기기"), [&] { ran << QStringLiteral("hide"); }},
                  TrayMenuEntry::separatorLine(),
                  {QStringLiteral("종료"), [&] { ran << QStringLiteral("exit"); }}},
                 &context);
    const QList<QAction *> actions = tray.menu()->actions();
    QCOMPARE(actions.size(), 4);
    QStringList texts;
    // Separators have no text worth comparing, so they are written as "-" to pin their place among
    // the entries.
    for (QAction *a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texts, (QStringList{QStringLiteral("보기"), QStringLiteral("숨기기"), QStringLiteral("-"),
                                 QStringLiteral("종료")}));
    QCOMPARE(tray.systemTrayIcon()->contextMenu(), tray.menu());
    // Triggering the last entry before the first shows that each action runs its own callback, not
    // merely the next in line.
    actions[3]->trigger();
    actions[0]->trigger();
    QCOMPARE(ran, (QStringList{QStringLiteral("exit"), QStringLiteral("show")}));

    // A new menu replaces the old one.
    tray.setMenu({{QStringLiteral("종료"), [&] { ran << QStringLiteral("exit2"); }}}, &context);
    // The menu is fetched again, as the actions listed earlier belong to the replaced one and must
    // not be used any more.
    QCOMPARE(tray.menu()->actions().size(), 1);
}

void TestTrayAndFolders::trayActionsSkipAGoneContext() {
    QtTrayIcon tray;
    bool ran = false;
    auto context = std::make_unique<QObject>();
    tray.setMenu({{QStringLiteral("종료"), [&] { ran = true; }}}, context.get());
    // The context goes while the menu and its action remain, so the trigger below reaches an
    // action whose receiver is gone.
    context.reset();
    tray.menu()->actions().first()->trigger();
    QVERIFY(!ran);
}

// Both enums travel as int: the reason is cast back before it is emitted, the click is compared as
// a number.
void TestTrayAndFolders::trayReportsClicksByButton_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("click");
    QTest::newRow("left") << int(QSystemTrayIcon::Trigger) << int(TrayIcon::Click::Left);
    QTest::newRow("right") << int(QSystemTrayIcon::Context) << int(TrayIcon::Click::Right);
    QTest::newRow("double") << int(QSystemTrayIcon::DoubleClick) << int(TrayIcon::Click::Double);
    QTest::newRow("middle") << int(QSystemTrayIcon::MiddleClick) << int(TrayIcon::Click::Middle);
}

void TestTrayAndFolders::trayReportsClicksByButton() {
    QFETCH(int, reason);
    QFETCH(int, click);
    QtTrayIcon tray;
    QSignalSpy spy(&tray, &TrayIcon::activated);
    // Emitting Qt's own signal takes the same path as a real click, from the wrapped icon to
    // TrayIcon::activated.
    Q_EMIT tray.systemTrayIcon()->activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(spy.size(), 1);
    // The first emission's first argument is the click kind.
    QCOMPARE(int(spy.first().first().value<TrayIcon::Click>()), click);

    QSignalSpy messages(&tray, &TrayIcon::messageClicked);
    Q_EMIT tray.systemTrayIcon()->messageClicked();
    QCOMPARE(messages.size(), 1);
}

// The double has to behave like the real icon where callers depend on it: it keeps the menu, runs
// callbacks on demand and emits clicks.
void TestTrayAndFolders::trayDoubleRecordsAndClicks() {
    TrayIconDouble tray;
    QStringList ran;
    QObject context;
    tray.setIcon(QStringLiteral("data/assets/icons/marvik.ico"));
    tray.setToolTip(QStringLiteral("Marvik"));
    tray.setMenu({{QStringLiteral("보기"), [&] { ran << QStringLiteral("show"); }},
                  TrayMenuEntry::separatorLine(),
                  {QStringLiteral("종료"), [&] { ran << QStringLiteral("exit"); }}},
                 &context);
    tray.show();
    QCOMPARE(tray.menuTexts(),
             (QStringList{QStringLiteral("보기"), QStringLiteral("-"), QStringLiteral("종료")}));
    QVERIFY(tray.trigger(QStringLiteral("종료")));
    // An unknown text returns false and runs nothing, so the list below holds "exit" alone.
    QVERIFY(!tray.trigger(QStringLiteral("없음")));
    QCOMPARE(ran, QStringList{QStringLiteral("exit")});
    QVERIFY(tray.isVisible());
    QSignalSpy clicks(&tray, &TrayIcon::activated);
    tray.click(TrayIcon::Click::Left);
    QCOMPARE(clicks.size(), 1);
}

void TestTrayAndFolders::privateTemporaryFolderIsTheUsersAlone() {
    // Declared outside the block so that the path can still be checked after the folder's owner is
    // destroyed.
    QString path;
    {
        QtStandardFolders folders;
        path = folders.privateTemporary();
        QVERIFY(!path.isEmpty());
        QCOMPARE(folders.privateTemporary(), path); // one folder for the life of the object
        const QFileInfo info(path);
        QVERIFY(info.isDir());
        QVERIFY(path.startsWith(folders.temporary()));
        // Masks out the owner's bits and requires the rest to be zero: mode 0700 passes, 0750
        // fails.
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        // A second object alive at the same time gets a folder of its own.
        QtStandardFolders other;
        QVERIFY(other.privateTemporary() != path);
    }
    // Leaving the block destroyed the owner, and the directory has to go with it.
    QVERIFY(!QFileInfo::exists(path));
}

void TestTrayAndFolders::standardFoldersAreAbsolute() {
    // Test mode is a process-wide switch, so it is turned off again further down.
    QStandardPaths::setTestModeEnabled(true);
    QtStandardFolders folders;
    for (const QString &p :
         {folders.temporary(), folders.downloads(), folders.documents(), folders.support()})
        QVERIFY2(p.isEmpty() || QDir::isAbsolutePath(p), qPrintable(p));
    QVERIFY(!folders.temporary().isEmpty());
    QStandardPaths::setTestModeEnabled(false);

    StandardFoldersDouble d;
    d.documentsPath = QStringLiteral("/home/t/Documents");
    // A path that was not set on the double reads as empty, not as some default of the machine.
    QVERIFY(d.downloads().isEmpty());
    QCOMPARE(d.documents(), QStringLiteral("/home/t/Documents"));
}

QTEST_MAIN(TestTrayAndFolders)
#include "tst_tray_and_folders.moc"
