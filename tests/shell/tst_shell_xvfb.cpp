/*
 * Drives the application as a separate process and judges it by what the X server reports, not by
 * calls into its code. initTestCase prepares a private home and configuration and starts the
 * display, and the child processes started here afterwards get the same environment. Windows are
 * found by title and size in xwininfo's output, their absolute geometry gives the points to click,
 * and xdotool sends the input. As the processes run independently, the tests poll for a state or
 * wait a fixed time before they look.
 */
#include "test_paths.h"
#include "xvfb_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QTest>

#include <functional>

// The real window on a real X server: the test starts its own Xvfb (and, for the tray, the small
// tray host trayer), runs the module's code in a host process, and looks at and clicks the window
// from outside with xwininfo and xdotool.
class TstShellXvfb : public QObject {
    Q_OBJECT
private:
    // The bottom-right check compares window edges with these, so they must equal the size of the
    // Xvfb screen.
    static constexpr int screenWidth = 1280;
    static constexpr int screenHeight = 1024;

    QTemporaryDir home;
    QProcess xvfb;
    QString display;

    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        bool viewable = false;
    };

    // The environment for child processes; display must already be set. Configuration and runtime
    // folders lie in the temporary home, so the user's own settings are neither read nor changed.
    // With no session bus address, the tray icon has to use the X11 system tray, which is what
    // trayer hosts.
    QProcessEnvironment childEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("MARVIK_CONFIG"), home.filePath(QStringLiteral("marvik.json")));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

    // Blocks for up to 10 s and returns standard output alone. A tool that fails or cannot start
    // usually gives an empty string, which the callers read as "no such window" or as zero
    // geometry.
    QString run(const QString &program, const QStringList &args) const {
        QProcess p;
        p.setProcessEnvironment(childEnvironment());
        p.start(program, args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Windows named name (any name when empty), by id, from the whole tree.
    QList<QPair<QString, Geometry>> windowsNamed(const QString &name) const {
        QList<QPair<QString, Geometry>> found;
        const QString tree =
            run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        // A tree line such as   0x400007 "marvik": (...)   gives the id 0x400007 and the name
        // marvik. A window without a name is listed without quotes, so it does not match, even
        // when any name is wanted.
        static const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"([^\"]*)\""));
        for (const QString &l : tree.split(QLatin1Char('\n'))) {
            const auto m = line.match(l);
            if (m.hasMatch() && (name.isEmpty() || m.captured(2) == name))
                found.append({m.captured(1), geometry(m.captured(1))});
        }
        return found;
    }

    // Absolute coordinates are used because xdotool's mousemove takes screen positions, while
    // relative ones would depend on the parent window.
    Geometry geometry(const QString &id) const {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        auto value = [&](const char *key) {
            const QRegularExpression re(QString::fromLatin1(key) + QStringLiteral(":\\s*(-?\\d+)"));
            // Without a match the capture is empty and toInt() gives 0. The search is
            // case-sensitive, so "Width" finds the window's width and not the "Border width" line.
            return re.match(info).captured(1).toInt();
        };
        Geometry g;
        g.x = value("Absolute upper-left X");
        g.y = value("Absolute upper-left Y");
        g.width = value("Width");
        g.height = value("Height");
        // IsViewable means that the window and all its ancestors are mapped. A hidden window keeps
        // its id and size, so this flag is what tells hidden from shown.
        g.viewable = info.contains(QStringLiteral("Map State: IsViewable"));
        return g;
    }

    // The application window: the 324 x 720 one.
    QString mainWindow() const {
        // The title alone could match another window of the process, so the size decides as well.
        // The result is empty until the window exists, which lets callers poll with it.
        for (const auto &w : windowsNamed(QStringLiteral("marvik")))
            if (w.second.width == 324 && w.second.height == 720)
                return w.first;
        return {};
    }

    // Moves and clicks in one xdotool run, at screen coordinates. Button 1 is the left one, 3 the
    // right one.
    void click(int x, int y, int button = 1) const {
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                        QStringLiteral("click"), QString::number(button)});
    }

    // Returns without waiting for the window, so callers poll for it. The test object is the
    // parent, so a host left over by a failed check is still destroyed with it. The host's output
    // is forwarded into the test's own.
    QProcess *startHost() {
        auto *host = new QProcess(this);
        host->setProcessEnvironment(childEnvironment());
        host->setProcessChannelMode(QProcess::ForwardedChannels);
        host->start(marvik::test::binaryDir() + QStringLiteral("/shell_host"));
        return host;
    }

    // Asks first and kills after 3 s. A process that has already ended is left alone, so this can
    // be called at any point.
    static void stop(QProcess *p) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

private Q_SLOTS:
    // A missing tool fails the run instead of skipping it. The folders and the configuration file
    // must be there before a host starts, as its environment points at them.
    void initTestCase() {
        for (const QString &tool : {QStringLiteral("Xvfb"), QStringLiteral("xwininfo"),
                                    QStringLiteral("xdotool"), QStringLiteral("trayer")})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QFAIL(
                    qPrintable(QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(tool)));
        QVERIFY(home.isValid());
        QDir(home.path()).mkpath(QStringLiteral("config"));
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        // The XDG rules ask for a runtime folder that its owner alone can access, and Qt warns
        // about other permissions.
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile config(home.filePath(QStringLiteral("marvik.json")));
        // The server addresses all point at the local machine, so the host has no outside service
        // to reach during these tests.
        QVERIFY(config.open(QIODevice::WriteOnly));
        // Written without a raw string: moc reads this file too.
        config.write("{\"apiBaseUrl\": \"https://127.0.0.1:1\", \"webBaseUrl\": \"https://127.0.0.1:1/web\", "
                     "\"serviceWebUrl\": \"https://127.0.0.1:1\", \"softphoneServerHost\": \"127.0.0.1\"}");
        config.close();

        QString error;
        display = startXvfb(xvfb, {}, &error); // 1280 x 1024, as screenWidth and screenHeight say
        QVERIFY2(!display.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase() { stop(&xvfb); }

    // No tray host: the window sits at the bottom-right, and closing it only minimises it.
    void windowAtTheBottomRightAndNoTray() {
        QProcess *host = startHost();
        QString id;
        QVERIFY(
            QTest::qWaitFor([&] { return !(id = mainWindow()).isEmpty() && geometry(id).viewable; }, 20000));
        // Lets the placement settle, then the geometry is read again, as the one seen while
        // polling may be an early one.
        QTest::qWait(300);
        const Geometry g = geometry(id);
        QCOMPARE(g.width, 324);
        QCOMPARE(g.height, 720);
        QCOMPARE(g.x + g.width, screenWidth);
        QCOMPARE(g.y + g.height, screenHeight);

        // For a 324 x 720 window in the corner of the 1280 x 1024 screen, x is 956 and y is 304,
        // so the click lands at (1257, 320).
        click(g.x + g.width - 23, g.y + 16); // the close button
        // A fixed wait, because the check is that nothing happens: polling for a visible window
        // would succeed at once, before a hide could take effect.
        QTest::qWait(800);
        QVERIFY(geometry(id).viewable); // never hidden where nothing could bring it back
        QCOMPARE(host->state(), QProcess::Running);
        stop(host);
    }

    // With a tray: close hides, a left click on the icon shows the same window, and the menu's
    // last entry "종료" ends the process with 0 a second later.
    void hideToTrayShowAndExit() {
        QProcess trayer;
        trayer.setProcessEnvironment(childEnvironment());
        trayer.start(QStringLiteral("trayer"),
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("left"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                      QStringLiteral("--width"), QStringLiteral("100"), QStringLiteral("--height"),
                      QStringLiteral("32"), QStringLiteral("--SetDockType"), QStringLiteral("false")});
        Geometry panel;
        // The panel must be up before the host starts, so that the application finds a tray from
        // the beginning.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto panels = windowsNamed(QStringLiteral("panel"));
                if (!panels.isEmpty())
                    panel = panels.first().second;
                return !panels.isEmpty();
            },
            10000));
        // True for a viewable window that lies wholly inside the panel and is at most 64 pixels
        // each way. The size limit keeps out the panel itself, which is 100 wide.
        const auto inPanel = [&](const Geometry &g) {
            return g.viewable && g.width <= 64 && g.height <= 64 && g.x >= panel.x &&
                   g.x + g.width <= panel.x + panel.width && g.y >= panel.y &&
                   g.y + g.height <= panel.y + panel.height;
        };

        QProcess *host = startHost();
        QString id;
        QVERIFY(
            QTest::qWaitFor([&] { return !(id = mainWindow()).isEmpty() && geometry(id).viewable; }, 20000));
        Geometry icon;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The icon is looked for by place, not by title. A window 1 pixel wide is passed
                // over, as it does not yet have an icon's size.
                for (const auto &w : windowsNamed({}))
                    if (!w.first.isEmpty() && inPanel(w.second) && w.second.width > 1) {
                        icon = w.second;
                        return true;
                    }
                return false;
            },
            10000));
        QTest::qWait(300);
        // The position before hiding, compared with the one after the tray brings the window back.
        const Geometry before = geometry(id);

        // On a loaded machine the first click can come before the window takes input: click again
        // until it acts, a few times.
        const auto clickUntil = [&](int x, int y, const std::function<bool()> &done) {
            for (int attempt = 0; attempt < 5; ++attempt) {
                click(x, y);
                // Returns as soon as the condition holds and clicks again only after 3 s without
                // effect, so an action that worked is not undone by a second click. Five attempts
                // allow about 15 s in all.
                if (QTest::qWaitFor(done, 3000))
                    return true;
            }
            return false;
        };
        QVERIFY(
            clickUntil(before.x + before.width - 23, before.y + 16, [&] { return !geometry(id).viewable; }));
        QTest::qWait(300);
        QCOMPARE(host->state(), QProcess::Running);

        // Left click on the icon: show.
        QVERIFY(clickUntil(icon.x + icon.width / 2, icon.y + icon.height / 2,
                           [&] { return geometry(id).viewable; }));
        // The same id shows that the window was hidden and mapped again, not replaced by a new
        // one.
        QCOMPARE(mainWindow(), id);
        const Geometry after = geometry(id);
        QCOMPARE(after.x, before.x);
        QCOMPARE(after.y, before.y);

        click(icon.x + icon.width / 2, icon.y + icon.height / 2, 3); // the menu
        // The menu needs time to open and take the keyboard. In a newly opened menu, with no entry
        // selected, Up goes to the last one.
        QTest::qWait(700);
        run(QStringLiteral("xdotool"),
            {QStringLiteral("key"), QStringLiteral("Up")}); // the last entry, "종료"
        QTest::qWait(200);
        QElapsedTimer elapsed;
        // Started before the key is sent, so the measured time includes the xdotool run. The bound
        // of 900 ms leaves 100 ms of slack under the nominal second, and waitForFinished sets the
        // upper limit of 10 s.
        elapsed.start();
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(host->waitForFinished(10000));
        QVERIFY2(elapsed.elapsed() >= 900, "the window closes one second after the exit");
        QCOMPARE(host->exitStatus(), QProcess::NormalExit);
        // The host calls exit(0) when its window is destroyed, so a code of 0 shows that the menu
        // entry closed the window and did not just end the process some other way.
        QCOMPARE(host->exitCode(), 0);
        stop(&trayer);
    }
};

// No QApplication here: this process opens no window, and the display does not exist until
// initTestCase has started it.
QTEST_GUILESS_MAIN(TstShellXvfb)
#include "tst_shell_xvfb.moc"
