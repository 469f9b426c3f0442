#include "gallery.h"
#include "loopback_service.h"
#include "signed_in_app.h"
#include "test_paths.h"
#include "xvfb_process.h"

#include "core/widgets/navigator.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "util/preference.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// The program as built (build/marvik with data/app.so) on a real X server, signed in against the
// stand-in service, driven to a handful of screens; each picture it draws on X is compared with
// the gallery's picture of the same screen with the same data, drawn in this process offscreen
// through the same start-up. Both sign in to the one service as the same teacher.
class TstLookXvfb : public QObject {
    Q_OBJECT
private:
    // A pixel differs when one of its channels is further apart than this; the share of such
    // pixels must stay below maxShare.
    static constexpr int channelTolerance = 24;
    static constexpr double maxShare = 0.02;

    LoopbackService service;
    std::unique_ptr<SignedInApp> twin;
    QByteArray twinToken;
    QTemporaryDir home;
    QProcess xvfb;
    QString display;
    QProcess program;
    QString windowId;
    QPoint windowOrigin;

    QProcessEnvironment childEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("MARVIK_CONFIG"), qEnvironmentVariable("MARVIK_CONFIG"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

    QByteArray run(const QString &tool, const QStringList &args) const {
        QProcess p;
        p.setProcessEnvironment(childEnvironment());
        p.start(tool, args);
        p.waitForFinished(15000);
        return p.readAllStandardOutput();
    }

    // The program's 324 x 720 window and its place on the screen.
    bool findWindow() {
        static const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"marvik\""));
        for (const QString &l : QString::fromUtf8(run(QStringLiteral("xwininfo"),
                                                      {QStringLiteral("-root"), QStringLiteral("-tree")}))
                                    .split(QLatin1Char('\n'))) {
            const auto m = line.match(l);
            if (!m.hasMatch())
                continue;
            const QString info =
                QString::fromUtf8(run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), m.captured(1)}));
            const auto value = [&](const char *key) {
                return QRegularExpression(QString::fromLatin1(key) + QStringLiteral(":\\s*(-?\\d+)"))
                    .match(info)
                    .captured(1)
                    .toInt();
            };
            if (value("Width") == 324 && value("Height") == 720 &&
                info.contains(QStringLiteral("IsViewable"))) {
                windowId = m.captured(1);
                windowOrigin = QPoint(value("Absolute upper-left X"), value("Absolute upper-left Y"));
                return true;
            }
        }
        return false;
    }

    QImage shot() const {
        return QImage::fromData(run(QStringLiteral("import"),
                                    {QStringLiteral("-window"), windowId, QStringLiteral("png:-")}),
                                "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }

    static double differingShare(const QImage &a, const QImage &b) {
        if (a.size() != b.size() || a.isNull())
            return 1.0;
        qint64 differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
            const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if (std::abs(qRed(pa[x]) - qRed(pb[x])) > channelTolerance ||
                    std::abs(qGreen(pa[x]) - qGreen(pb[x])) > channelTolerance ||
                    std::abs(qBlue(pa[x]) - qBlue(pb[x])) > channelTolerance)
                    ++differing;
        }
        return double(differing) / (double(a.width()) * a.height());
    }

    // Whether the twin (or the program: the other token) asked for a path starting with prefix
    // since request index from.
    bool asked(bool byTwin, qsizetype from, const QString &prefix) const {
        const auto requests = service.server.requests();
        for (qsizetype i = from; i < requests.size(); ++i)
            if ((requests[i].header("Authorization") == twinToken) == byTwin &&
                requests[i].path.startsWith(prefix))
                return true;
        return false;
    }

    QWidget *twinWindow() { return &twin->window; }
    Navigator *twinNavigator() { return rootScreen()->navigator(); }

    // The twin settled: no busy indicator or popup over its screen.
    bool twinQuiet() { return !twinNavigator()->topDialog(); }

    // Taps the same place in the twin and in the program: the centre of target in the twin, or
    // the given point of target. Each has arrived once it shows the screen and, with a prefix,
    // has asked the service for its path. Empty when both arrived, else what did not happen.
    QString tap(QWidget *target, std::function<bool()> twinArrived, const QString &prefix, QPoint at = {}) {
        if (!target)
            return QStringLiteral("nothing to tap");
        const QPoint local = at.isNull() ? target->rect().center() : at;
        const QPoint inWindow = target->mapTo(twinWindow(), local);
        const qsizetype before = service.server.requests().size();
        QTest::mouseClick(target, Qt::LeftButton, {}, local);
        if (!QTest::qWaitFor(
                [&] {
                    return twinArrived() && (prefix.isEmpty() || asked(true, before, prefix)) && twinQuiet();
                },
                20000))
            return QStringLiteral("the twin did not arrive");

        const QPoint onScreen = windowOrigin + inWindow;
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(onScreen.x()), QString::number(onScreen.y()),
             QStringLiteral("click"), QStringLiteral("1")});
        // Away from the window, so no row stays hovered.
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
        if (!prefix.isEmpty() && !QTest::qWaitFor([&] { return asked(false, before, prefix); }, 20000))
            return QStringLiteral("the program did not ask for ") + prefix;
        return {};
    }

    // The program's picture once three shots in a row agree (its replies drawn, its busy
    // indicator gone). A screen that never settles compares as it last was.
    QImage settledShot() {
        QImage last = shot();
        int same = 0;
        (void)QTest::qWaitFor(
            [&] {
                const QImage next = shot();
                same = differingShare(last, next) == 0.0 ? same + 1 : 0;
                last = next;
                return same >= 2;
            },
            20000);
        return last;
    }

    // Compares the program's picture with the twin's, saved as gallery look_<name> and
    // look_<name>_x; returns the share of differing pixels.
    double compare(const QString &name) {
        if (!gallery::save(twinWindow(), QStringLiteral("look_") + name))
            return 1.0;
        const QImage twinShot =
            QImage(gallery::directory() + QStringLiteral("/look_") + name + QStringLiteral(".png"))
                .convertToFormat(QImage::Format_RGB32);
        const QImage programShot = settledShot();
        programShot.save(gallery::directory() + QStringLiteral("/look_") + name + QStringLiteral("_x.png"));
        const double share = differingShare(twinShot, programShot);
        qInfo().noquote()
            << QStringLiteral("%1: %2 % of the pixels differ").arg(name).arg(share * 100, 0, 'f', 2);
        return share;
    }

    static bool isLight(const QImage &image, QPoint at) { return qGray(image.pixel(at)) > 200; }

    QImage programPicture(const QString &name) {
        return QImage(gallery::directory() + QStringLiteral("/look_") + name + QStringLiteral("_x.png"));
    }

    QWidget *topPageChild(const QString &name) {
        QWidget *page = twinNavigator()->topPage();
        if (!page)
            return nullptr;
        for (QWidget *w : page->findChildren<QWidget *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    void tapTab(int index, const QString &tabPage, const QString &prefix) {
        auto *bar = twinNavigator()->topPage()->findChild<CircularBottomNavigation *>();
        QVERIFY(bar);
        const QString missed = tap(
            bar,
            [&] {
                QWidget *page = twinNavigator()->topPage()->findChild<QWidget *>(tabPage);
                return page && page->isVisible() && !bar->isAnimating() &&
                       page->mapTo(twinWindow(), QPoint(0, 0)).x() == 0;
            },
            prefix, bar->tabRect(index).center());
        QVERIFY2(missed.isEmpty(), qPrintable(tabPage + QStringLiteral(": ") + missed));
    }

    void tapInPage(const QString &target, const QString &page, const QString &prefix) {
        QWidget *w = topPageChild(target);
        QVERIFY2(w, qPrintable(target + QStringLiteral(" is not on the twin's screen")));
        const QString missed = tap(
            w,
            [&] {
                QWidget *top = twinNavigator()->topPage();
                return top && top->objectName() == page && top->mapTo(twinWindow(), QPoint(0, 0)).x() == 0;
            },
            prefix);
        QVERIFY2(missed.isEmpty(), qPrintable(page + QStringLiteral(": ") + missed));
    }

    void back(const QString &toPage) {
        QWidget *w = topPageChild(QStringLiteral("appbarBack"));
        QVERIFY(w);
        QWidget *leaving = twinNavigator()->topPage();
        const QString missed = tap(w,
                                   [&] {
                                       QWidget *top = twinNavigator()->topPage();
                                       return top != leaving && top && top->objectName() == toPage;
                                   },
                                   {});
        QVERIFY2(missed.isEmpty(), qPrintable(toPage + QStringLiteral(": ") + missed));
        // The program's page has gone too.
        settledShot();
    }

private Q_SLOTS:
    void initTestCase() {
        for (const QString &tool : {QStringLiteral("Xvfb"), QStringLiteral("xwininfo"),
                                    QStringLiteral("xdotool"), QStringLiteral("import")})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QFAIL(
                    qPrintable(QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(tool)));
        const QString marvik = marvik::test::binaryDir() + QStringLiteral("/marvik");
        QVERIFY2(QFile::exists(marvik), "build/marvik is not built");
        QVERIFY(home.isValid());
        QDir(home.path()).mkpath(QStringLiteral("config/Tarnwell"));
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QString started = service.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));

        // The twin first: its token tells its requests from the program's.
        twin = std::make_unique<SignedInApp>();
        const QString signedIn = twin->start(false);
        QVERIFY2(signedIn.isEmpty(), qPrintable(signedIn));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const auto &r : service.server.requests())
                    if (r.hasHeader("Authorization"))
                        twinToken = r.header("Authorization");
                return !twinToken.isEmpty();
            }(),
            20000);

        // The program signs in by itself with the stored id and password, as after a restart.
        {
            Preference stored(home.filePath(QStringLiteral("config/Tarnwell/Marvik.ini")));
            stored.setUserId(service.seed.userId);
            stored.setUserPassword(service.seed.password);
        }

        QString error;
        display = startXvfb(xvfb, {QStringLiteral("-dpi"), QStringLiteral("96")}, &error);
        QVERIFY2(!display.isEmpty(), qPrintable(error));

        program.setProcessEnvironment(childEnvironment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const qsizetype before = service.server.requests().size();
        program.start(marvik);
        QVERIFY(program.waitForStarted(10000));
        QVERIFY2(QTest::qWaitFor([&] { return findWindow(); }, 30000), "the program's window did not show");
        // Signed in and on the home screen, which asks for the unread count as it starts.
        QVERIFY2(QTest::qWaitFor(
                     [&] { return asked(false, before, QStringLiteral("/message/unReadCount/")); }, 30000),
                 "the program did not reach the home screen");
        QTRY_VERIFY(twinQuiet());
    }

    void cleanupTestCase() {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(5000)) {
                program.kill();
                program.waitForFinished(5000);
            }
        }
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            xvfb.waitForFinished(5000);
        }
        twin.reset();
    }

    void contactsTab() {
        tapTab(0, QStringLiteral("pageAddress"), QStringLiteral("/contact/list/"));
        QTRY_VERIFY(topPageChild(QStringLiteral("addressItemTap")));
        QVERIFY(compare(QStringLiteral("contacts")) < maxShare);
    }

    // Its body light under the dark title bar, as on every light screen.
    void contactDetail() {
        tapInPage(QStringLiteral("addressItemTap"), QStringLiteral("addressDetailRenew"),
                  QStringLiteral("/contact/detail/"));
        QTRY_VERIFY(!topPageChild(QStringLiteral("addressDetailLoading")));
        QVERIFY(compare(QStringLiteral("contact_detail")) < maxShare);
        const QImage x = programPicture(QStringLiteral("contact_detail"));
        QVERIFY2(isLight(x, QPoint(5, 700)), "the contact detail's body is dark");
    }

    void recordings() {
        tapInPage(QStringLiteral("addressDetailRecords"), QStringLiteral("recodingCall"),
                  QStringLiteral("/call/record-list/"));
        QVERIFY(compare(QStringLiteral("recordings")) < maxShare);
        const QImage x = programPicture(QStringLiteral("recordings"));
        QVERIFY2(isLight(x, QPoint(5, 700)), "the recordings list's empty area is dark");
        back(QStringLiteral("addressDetailRenew"));
        back(QStringLiteral("home"));
    }

    void conversation() {
        tapTab(1, QStringLiteral("pageMessage"), QStringLiteral("/message/list/"));
        QTRY_VERIFY(topPageChild(QStringLiteral("messageListTap")));
        tapInPage(QStringLiteral("messageListTap"), QStringLiteral("messageDetail"),
                  QStringLiteral("/message/detail/"));
        QVERIFY(compare(QStringLiteral("conversation")) < maxShare);
        back(QStringLiteral("home"));
    }

    void settingsTab() {
        // The tab loaded with the home screen.
        tapTab(4, QStringLiteral("pageSetting"), {});
        QVERIFY(compare(QStringLiteral("settings")) < maxShare);
    }
};

QTEST_MAIN(TstLookXvfb)
#include "tst_look_xvfb.moc"
