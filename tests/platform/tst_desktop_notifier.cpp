/*
 * Runs a real dbus-daemon on a private address and checks how QtDesktopNotifier talks to a
 * notification service there. init() opens the connection daemonN and puts the fake service on it,
 * and makeNotifier() opens appN for the notifier, where N is m_round. A notice goes from show() to
 * the fake's Notify slot, which records it and returns an id; signal() sends clicks and closings
 * back, and the click handler receives the notice's payload. A test has to let the id reply arrive
 * before it signals a click. The last tests cover the tray fallback, having nowhere to show, and
 * the test double.
 */
#include "doubles/desktop_notifier_double.h"
#include "doubles/tray_icon_double.h"

#include "platform/desktop_notifier_qt.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace marvik::platform;

namespace {

// Serves both as the bus name the fake claims and as the interface of the signals it sends, since
// the two are spelled alike.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

// A notification daemon on the test's private bus that records what it is asked.
class FakeNotificationDaemon : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // What one Notify call carried; the icon and timeout arguments are not kept.
    struct Notice {
        QString appName;
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Notice> notices;
    // Starts at 0 so that the first new notice gets id 1. Zero itself is never handed out, because
    // in replacesId it means that nothing is replaced.
    uint lastId = 0;

public Q_SLOTS:
    // QtDBus picks the slot by its argument types, so the unnamed parameters have to stay even
    // though they are ignored.
    uint Notify(const QString &appName, uint replacesId, const QString &, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int) {
        notices << Notice{appName, replacesId, summary, body, actions, hints};
        // A replacement keeps its id and leaves lastId alone: after id 1, a call with replacesId 1
        // returns 1 again, and the next new notice gets 2.
        return replacesId ? replacesId : ++lastId;
    }
};

class TestDesktopNotifier : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void sendsTheNoticeToTheDaemon();
    void clickHandsThePayloadToTheHandler();
    void sameIdReplacesTheEarlierNotice();
    void clicksThatMustNotReachTheHandler_data();
    void clicksThatMustNotReachTheHandler();
    void fallsBackToTheTrayWithoutADaemon();
    void nowhereToShowIsReported();
    void doubleRecordsAndClicks();

private:
    void signal(const QString &name, const QVariantList &args);
    DesktopNotice notice(const QString &room) const;
    // A notifier on the private bus, beside the fake daemon.
    std::unique_ptr<QtDesktopNotifier> makeNotifier(TrayIcon *fallback);

    // Holds both the bus configuration and the bus socket. It is declared before m_bus, so the
    // folder is deleted after the process object is gone.
    QTemporaryDir m_dir;
    QProcess m_bus;
    QString m_address;
    // Made anew by init(), so ids start at 1 again and the tests can use literal ids.
    std::unique_ptr<FakeNotificationDaemon> m_daemon;
    // Part of both connection names. connectToBus() hands back an existing connection when the
    // name is already known, so a new number ensures a new connection.
    int m_round = 0;
};

void TestDesktopNotifier::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QFAIL("dbus-daemon is not installed (scripts/setup installs it)");
    QFile conf(m_dir.filePath(QStringLiteral("bus.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // With unix:dir the daemon chooses the socket name inside the temporary folder itself, which
    // is why the address has to be read back from its output. The policy lets a client own the
    // notification name.
    conf.write(
        QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                       "<allow own=\"*\"/></policy></busconfig>\n")
            .arg(m_dir.path())
            .toUtf8());
    // Flushes the text to disk before the daemon reads it.
    conf.close();
    // Without forking, the daemon stays the direct child that terminate() can reach, and its
    // address is printed to standard output.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + conf.fileName(), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
    QVERIFY(m_bus.waitForStarted());
    // The address line appears only once the daemon is listening, so waiting for a full line also
    // waits for the bus to be ready.
    QTRY_VERIFY(m_bus.canReadLine());
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
}

void TestDesktopNotifier::cleanupTestCase() {
    m_bus.terminate();
    m_bus.waitForFinished(5000);
}

void TestDesktopNotifier::init() {
    ++m_round;
    QDBusConnection daemonBus =
        QDBusConnection::connectToBus(m_address, QStringLiteral("daemon%1").arg(m_round));
    QVERIFY(daemonBus.isConnected());
    m_daemon = std::make_unique<FakeNotificationDaemon>();
    // For the fallback test the service name stays without an owner, which is how the notifier
    // meets a bus that has no daemon.
    if (QByteArray(QTest::currentTestFunction()) != "fallsBackToTheTrayWithoutADaemon") {
        // The object is exported before the name is claimed, so whoever finds the service also
        // finds its path.
        QVERIFY(daemonBus.registerObject(kPath, m_daemon.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(daemonBus.registerService(kService));
    }
}

// Closing the daemon connection gives up the service name, which the next init() has to be able to
// claim. The fake is destroyed after its connection is dropped.
void TestDesktopNotifier::cleanup() {
    QDBusConnection::disconnectFromBus(QStringLiteral("daemon%1").arg(m_round));
    QDBusConnection::disconnectFromBus(QStringLiteral("app%1").arg(m_round));
    m_daemon.reset();
}

// Looks up the daemon's connection by name, so it works only after init(). A failed check here is
// recorded but returns from this helper alone; the calling test carries on.
void TestDesktopNotifier::signal(const QString &name, const QVariantList &args) {
    QDBusMessage msg = QDBusMessage::createSignal(kPath, kService, name);
    msg.setArguments(args);
    QVERIFY(QDBusConnection(QStringLiteral("daemon%1").arg(m_round)).send(msg));
}

// Uses the round's one app connection, so two notifiers made in the same test would share it.
std::unique_ptr<QtDesktopNotifier> TestDesktopNotifier::makeNotifier(TrayIcon *fallback) {
    return std::make_unique<QtDesktopNotifier>(
        QStringLiteral("app.id"), fallback,
        QDBusConnection::connectToBus(m_address, QStringLiteral("app%1").arg(m_round)), nullptr);
}

// The body holds markup characters so that the tests can tell escaped text from plain text.
// Notices made here share one id, so a second one replaces the first unless the caller sets
// another id.
DesktopNotice TestDesktopNotifier::notice(const QString &room) const {
    return DesktopNotice{
        QStringLiteral("New Message"),
        QStringLiteral("MARVIK"),
        QStringLiteral("새로운 메시지가 도착했습니다. <b>&"),
        QStringLiteral("/opt/marvik/assets/icons/ic_launcher.png"),
        {{QStringLiteral("roomId"), room}, {QStringLiteral("opponentNumber"), QStringLiteral("01012345678")}},
        QStringLiteral("{\"messageSeq\":\"\"}")};
}

void TestDesktopNotifier::sendsTheNoticeToTheDaemon() {
    auto owned = makeNotifier(nullptr);
    QtDesktopNotifier &notifier = *owned;
    QVERIFY(notifier.show(notice(QStringLiteral("r1"))));
    // The fake lives in this thread and its slot runs from the event loop, so the check has to
    // spin the loop instead of looking once.
    QTRY_COMPARE(m_daemon->notices.size(), 1);
    const auto &n = m_daemon->notices.first();
    QCOMPARE(n.summary, QStringLiteral("MARVIK"));
    // Plain text even where the daemon reads markup.
    QCOMPARE(n.body, QStringLiteral("새로운 메시지가 도착했습니다. &lt;b&gt;&amp;"));
    QCOMPARE(n.replacesId, 0u);
    // Under the notification specification, a click on the notice itself is reported as the action
    // named default, and this is offered by the sender.
    QVERIFY(n.actions.contains(QStringLiteral("default")));
    QCOMPARE(n.hints.value(QStringLiteral("image-path")).toString(),
             QStringLiteral("file:///opt/marvik/assets/icons/ic_launcher.png"));
    QVERIFY(!n.appName.isEmpty());
}

void TestDesktopNotifier::clickHandsThePayloadToTheHandler() {
    auto owned = makeNotifier(nullptr);
    QtDesktopNotifier &notifier = *owned;
    QList<QVariantMap> clicks;
    QObject context;
    notifier.setClickHandler(&context, [&](const QVariantMap &p) { clicks << p; });
    notifier.show(notice(QStringLiteral("room-7")));
    QTRY_COMPARE(m_daemon->lastId, 1u);
    QTest::qWait(50); // the reply with the id reaches the notifier
    signal(QStringLiteral("ActionInvoked"), {1u, QStringLiteral("default")});
    QTRY_COMPARE(clicks.size(), 1);
    QCOMPARE(clicks.first().value(QStringLiteral("roomId")).toString(), QStringLiteral("room-7"));
    QCOMPARE(clicks.first().value(QStringLiteral("opponentNumber")).toString(),
             QStringLiteral("01012345678"));
}

void TestDesktopNotifier::sameIdReplacesTheEarlierNotice() {
    auto owned = makeNotifier(nullptr);
    QtDesktopNotifier &notifier = *owned;
    QList<QVariantMap> clicks;
    QObject context;
    notifier.setClickHandler(&context, [&](const QVariantMap &p) { clicks << p; });
    notifier.show(notice(QStringLiteral("first")));
    QTRY_COMPARE(m_daemon->notices.size(), 1);
    // The notifier must learn id 1 from the reply before the second show(), or it has nothing to
    // pass as replacesId.
    QTest::qWait(50);
    notifier.show(notice(QStringLiteral("second")));
    QTRY_COMPARE(m_daemon->notices.size(), 2);
    QCOMPARE(m_daemon->notices[1].replacesId, 1u);
    QTest::qWait(50);
    // The replacement kept id 1, so a click on 1 must now yield the second payload and no longer
    // the first.
    signal(QStringLiteral("ActionInvoked"), {1u, QStringLiteral("default")});
    QTRY_COMPARE(clicks.size(), 1);
    QCOMPARE(clicks.first().value(QStringLiteral("roomId")).toString(), QStringLiteral("second"));
}

// The value in the what column selects the branch in the test body; the row name appears in the
// report.
void TestDesktopNotifier::clicksThatMustNotReachTheHandler_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("another action") << "action";
    QTest::newRow("a notice of another program") << "unknown id";
    QTest::newRow("a closed notice") << "closed";
    QTest::newRow("the handler's context is gone") << "context gone";
}

void TestDesktopNotifier::clicksThatMustNotReachTheHandler() {
    QFETCH(QString, what);
    auto owned = makeNotifier(nullptr);
    QtDesktopNotifier &notifier = *owned;
    int clicks = 0;
    auto context = std::make_unique<QObject>();
    notifier.setClickHandler(context.get(), [&](const QVariantMap &) { ++clicks; });
    notifier.show(notice(QStringLiteral("r")));
    QTRY_COMPARE(m_daemon->lastId, 1u);
    QTest::qWait(50);
    if (what == QStringLiteral("action"))
        signal(QStringLiteral("ActionInvoked"), {1u, QStringLiteral("dismiss")});
    // The fake has given out id 1 alone, so 42 stands for a notice that some other program sent.
    if (what == QStringLiteral("unknown id"))
        signal(QStringLiteral("ActionInvoked"), {42u, QStringLiteral("default")});
    if (what == QStringLiteral("closed")) {
        // Reason 2 means dismissed by the user. The click sent right after it must find the
        // payload already forgotten.
        signal(QStringLiteral("NotificationClosed"), {1u, 2u});
        signal(QStringLiteral("ActionInvoked"), {1u, QStringLiteral("default")});
    }
    if (what == QStringLiteral("context gone")) {
        context.reset();
        signal(QStringLiteral("ActionInvoked"), {1u, QStringLiteral("default")});
    }
    // A control click afterwards proves the signals above were delivered.
    QSignalSpy any(&notifier, &DesktopNotifier::clicked);
    DesktopNotice control = notice(QStringLiteral("control"));
    // A different id makes this a new notice, so the fake answers 2 instead of reusing 1.
    control.id = QStringLiteral("control");
    notifier.show(control);
    QTRY_COMPARE(m_daemon->lastId, 2u);
    QTest::qWait(50);
    signal(QStringLiteral("ActionInvoked"), {2u, QStringLiteral("default")});
    QTRY_COMPARE(any.size(), 1);
    // The control click is the one that counts, giving 1. With the context gone the handler is
    // silent for the control too, giving 0.
    QCOMPARE(clicks, what == QStringLiteral("context gone") ? 0 : 1);
}

void TestDesktopNotifier::fallsBackToTheTrayWithoutADaemon() {
    TrayIconDouble tray;
    auto owned = makeNotifier(&tray);
    QtDesktopNotifier &notifier = *owned;
    QList<QVariantMap> clicks;
    QObject context;
    notifier.setClickHandler(&context, [&](const QVariantMap &p) { clicks << p; });
    QVERIFY(notifier.show(notice(QStringLiteral("tray-room"))));
    QTRY_COMPARE(tray.messages.size(), 1);
    QCOMPARE(tray.messages.first().title, QStringLiteral("MARVIK"));
    // The tray gets the body unescaped, unlike the daemon.
    QCOMPARE(tray.messages.first().text, QStringLiteral("새로운 메시지가 도착했습니다. <b>&"));
    tray.clickMessage();
    // Checked without waiting, so the tray click has to reach the handler before clickMessage()
    // returns.
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.first().value(QStringLiteral("roomId")).toString(), QStringLiteral("tray-room"));
}

void TestDesktopNotifier::nowhereToShowIsReported() {
    TrayIconDouble tray;
    tray.available = false;
    // Built by hand because makeNotifier() would connect to the working bus. With this dead
    // address and an unavailable tray, both routes are closed and show() must return false.
    QtDesktopNotifier notifier(QStringLiteral("app.id"), &tray,
                               QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                             QStringLiteral("app%1").arg(m_round)),
                               nullptr);
    QVERIFY(!notifier.show(notice(QStringLiteral("r"))));
    QVERIFY(tray.messages.isEmpty());
}

void TestDesktopNotifier::doubleRecordsAndClicks() {
    DesktopNotifierDouble notifier(QStringLiteral("app.id"));
    // Before anything was shown there is nothing to click, and the double says so by returning
    // false.
    QVERIFY(!notifier.clickLast());
    QVariantMap got;
    QObject context;
    notifier.setClickHandler(&context, [&](const QVariantMap &p) { got = p; });
    QVERIFY(notifier.show(notice(QStringLiteral("d"))));
    QCOMPARE(notifier.shown.size(), 1);
    QVERIFY(notifier.clickLast());
    QCOMPARE(got.value(QStringLiteral("roomId")).toString(), QStringLiteral("d"));
    notifier.canShow = false;
    QVERIFY(!notifier.show(notice(QStringLiteral("e"))));
}

// A core application is enough, because the tray is a double and needs no display.
QTEST_GUILESS_MAIN(TestDesktopNotifier)
#include "tst_desktop_notifier.moc"
