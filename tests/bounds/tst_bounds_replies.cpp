#include "api_fixture.h"
#include "process_memory.h"

#include "util/logger.h"

#include <QProcess>
#include <QTest>

// Replies that cost more than their bytes on the wire: a few kilobytes of gzip that inflate to
// millions of records, and a body of tiny records just under the size cap. Each is refused with
// the reader's reason before it costs more than a little memory, and no caller sees part of it.
// The service runs in a process of its own, so that the memory measured is the client's alone.
class TstBoundsReplies : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;

    // The stand-in serving kind, started and answering; its base address, or empty.
    QString startServer(QProcess &server, const QString &kind) {
        server.setProgram(QStringLiteral(BOUNDS_REPLY_SERVER));
        server.setArguments({ca->serverCertPath(), ca->serverKeyPath(), kind});
        server.start();
        if (!server.waitForStarted(10000) ||
            !QTest::qWaitFor([&server] { return server.canReadLine(); }, 60000))
            return {};
        return QString::fromLatin1(server.readLine().trimmed());
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }

    void replyCostingMoreThanItsBytesIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("9 KB of gzip, 3 M records") << "gzip"
                                                   << "encoded as gzip, which was not asked for";
        QTest::newRow("32 MiB of tiny records") << "plain"
                                                << "holds more than 250000 values";
    }
    void replyCostingMoreThanItsBytesIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QProcess server;
        const QString base = startServer(server, kind);
        QVERIFY2(!base.isEmpty(), server.readAllStandardError().constData());
        ApiFixture f(*ca);
        AppSettings settings = AppSettings::current();
        settings.apiBaseUrl = base;
        AppSettings::setCurrent(settings);
        f.api->onInit();
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });

        bool succeeded = false;
        bool failed = false;
        bool ended = false;
        const double grown = process_memory::peakGrowthMiB([&] {
            f.api->getMessageList([&](const marvik::data::ResultMessage &) { succeeded = true; }, 1,
                                  QString(), 100, [&] { failed = true; });
            ended = QTest::qWaitFor([&] { return succeeded || failed; }, 120000);
        });
        setConsoleSink({});
        server.kill();
        server.waitForFinished();

        QVERIFY(ended);
        QVERIFY(failed);
        QVERIFY(!succeeded);
        // As any unreadable reply: the internal-error message, and the reason in the log.
        QCOMPARE(f.ui.log(), QStringList{QStringLiteral("internal")});
        QVERIFY2(lines.join(u'\n').contains(reason), qPrintable(lines.join(u'\n')));
        QVERIFY2(grown >= 0, "the peak of resident memory cannot be measured here");
        if (process_memory::boundsHold)
            QVERIFY2(grown < 64, qPrintable(QStringLiteral("resident memory grew %1 MiB").arg(grown)));
    }
};

QTEST_MAIN(TstBoundsReplies)
#include "tst_bounds_replies.moc"
