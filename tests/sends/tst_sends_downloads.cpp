// Recordings saved from the recordings screen against the stand-in over https: a file of the same
// name is never replaced, names keep no format characters and only the digits of the time, the
// playback cap holds while the bytes arrive, and a download outlives its screen (or, stopped with
// the session, says so).
#include "compose_fixture.h"
#include "recordings_fixture.h"

#include "controller/session_end.h"
#include "platform/file_downloader_qt.h"
#include "ui/softphone/common_recoding_controller.h"
#include "ui/softphone/recoding_call.h"
#include "ui/softphone/recording_downloads.h"

#include <QDir>

using namespace marvik::sandbox;
using marvik::data::CallData;
using OptText = std::optional<QString>;

namespace {

// Only the start of the finished notice; the text shown ends with the download folder's path.
const QString doneText = QStringLiteral("다운로드 완료");

// Byte i is i * 13 + 5 cut to eight bits: 5, 18, 31 and so on. As 13 is odd, all 256 values come
// up before the pattern repeats, so a lost or swapped piece is likely to break the comparison.
QByteArray recordingBytes(int size) {
    QByteArray body(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        body[i] = char(i * 13 + 5);
    return body;
}

} // namespace

class TstSendsDownloads : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<RecordingsFixture> f;
    // Row that save() and row() work on. It is valid only after open() has returned a page.
    qsizetype index = -1;

    // Returns null when no rows come within 5 seconds, so callers check the page before using it.
    // The platform is set before the push, so the screen never runs without the test's folder,
    // downloader and launcher.
    RecodingCall *open() {
        f = std::make_unique<RecordingsFixture>(*ca);
        auto *page = new RecodingCall();
        page->controller()->setPlatform(
            {f->folders,
             std::make_shared<marvik::platform::QtFileDownloader>(RecordingsFixture::testCaOnly(*ca)),
             f->launcher});
        f->navigator.push(page);
        auto &rows = page->controller()->recordList.rows;
        if (!QTest::qWaitFor([&] { return !rows.value().isEmpty(); }, 5000))
            return nullptr;
        // The list mixes date headings with recordings; the loop stops at the first row that is
        // not a heading, and leaves its position in the member.
        for (index = 0; index < rows.value().size(); ++index)
            if (rows.value()[index].viewType != marvik::data::ViewType::date)
                break;
        return page;
    }
    // Returns a copy. Tests that leave the screen take it beforehand and go on reading the
    // download's progress through it, as this lookup needs the living page.
    CallData row(RecodingCall *page) const { return page->controller()->recordList.rows.value()[index]; }
    void save(RecodingCall *page, const QString &fileName, const QString &served) {
        page->controller()->fileDownload(index, fileName, f->fileUrl(served).toString());
    }
    // Hidden files are listed too, so a leftover part under a dotted name would fail the tests
    // that expect an empty folder.
    QStringList saved() const {
        return QDir(f->downloads.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QByteArray contentOf(const QString &name) const {
        QFile file(f->downloads.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Eight pieces 80 ms apart stretch the reply over roughly half a second, which leaves time to
    // act in the middle of the download. A body of 40000 bytes comes in steps of 5000.
    void serveSlowly(const QString &name, const QByteArray &body) {
        Reply slow = Reply::text(body, "audio/mpeg");
        slow.pieces = 8;
        slow.pieceInterval = std::chrono::milliseconds(80);
        f->api.server->script("GET", QStringLiteral("/files/") + name, slow);
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void cleanup() {
        f.reset();
        Get::reset();
    }

    void theSameNameNeverReplacesAFile() {
        RecodingCall *page = open();
        QVERIFY(page);
        const QByteArray body = recordingBytes(30000);
        f->api.server->script("GET", QStringLiteral("/files/same.mp3"), Reply::text(body, "audio/mpeg"));
        {
            // The inner block closes this file, so its content is on disk before the first
            // download looks for a free name.
            QFile mine(f->downloads.filePath(QStringLiteral("수신_a.mp3")));
            QVERIFY(mine.open(QIODevice::WriteOnly));
            mine.write("the teacher's own file");
        }
        for (int i = 0; i < 2; ++i) {
            save(page, QStringLiteral("수신_a.mp3"), QStringLiteral("same.mp3"));
            // The row must be busy as soon as the call returns; otherwise the wait below could
            // pass before anything had started.
            QVERIFY(page->controller()->isDownloading(index));
            QTRY_VERIFY_WITH_TIMEOUT(!page->controller()->isDownloading(index), 5000);
        }
        // A space sorts before a dot, so the numbered copies come ahead of the plain name.
        QCOMPARE(saved(), (QStringList{QStringLiteral("수신_a (1).mp3"), QStringLiteral("수신_a (2).mp3"),
                                       QStringLiteral("수신_a.mp3")}));
        QCOMPARE(contentOf(QStringLiteral("수신_a.mp3")), QByteArray("the teacher's own file"));
        QCOMPARE(contentOf(QStringLiteral("수신_a (1).mp3")), body);
        QCOMPARE(contentOf(QStringLiteral("수신_a (2).mp3")), body);
    }

    void namesKeepNoFormatCharacters_data() {
        QTest::addColumn<OptText>("contactName");
        QTest::addColumn<OptText>("callTime");
        QTest::addColumn<QString>("expected");
        // The override would make a viewer show the letters after it backwards, so that gpm.exe
        // reads as exe.mpg. Only the invisible character goes; the visible letters stay in their
        // stored order.
        QTest::newRow("right-to-left override") << OptText(QStringLiteral("김민준\u202Egpm.exe"))
                                                << OptText(QStringLiteral("2026-12-15 09:12:30"))
                                                << QStringLiteral("수신_김민준gpm.exe_20261215091230.mp3");
        QTest::newRow("isolates, joiners and a byte-order mark")
            << OptText(QStringLiteral("\u2067a\u200Db\uFEFFc\u2069\u200E")) << OptText(QStringLiteral("2026"))
            << QStringLiteral("수신_abc_2026.mp3");
        // This character takes two UTF-16 units, so a filter that looks at single QChars would see
        // two surrogates and no format character.
        QTest::newRow("a format character beyond the basic plane")
            << OptText(QStringLiteral("x") + QString::fromUcs4(U"\U000E0001") + QStringLiteral("y"))
            << OptText(QStringLiteral("1")) << QStringLiteral("수신_xy_1.mp3");
        // The digits of the fraction and the zone are kept as well: 20261215, 091230, 5 and 0900
        // run together, while the separators, the override and the path part drop out.
        QTest::newRow("a time with more than digits")
            << OptText(QStringLiteral("A"))
            << OptText(QStringLiteral("2026-12-15T09:12:30.5+09:00\u202E/../x"))
            << QStringLiteral("수신_A_2026121509123050900.mp3");
        QTest::newRow("a time without digits")
            << OptText(QStringLiteral("A")) << OptText(QStringLiteral("../.."))
            << QStringLiteral("수신_A_.mp3");
    }
    void namesKeepNoFormatCharacters() {
        QFETCH(OptText, contactName);
        QFETCH(OptText, callTime);
        QFETCH(QString, expected);
        CallData call;
        call.callType = QStringLiteral("RECV");
        call.contactName = contactName;
        call.callTime = callTime;
        const QString name = CommonRecodingController::downloadFileName(call);
        QCOMPARE(name, expected);
        // Goes by whole code points, so a character stored as a surrogate pair is judged by its
        // real category.
        for (const char32_t c : name.toUcs4())
            QVERIFY(QChar::category(c) != QChar::Other_Format);
    }

    // Over the playback cap: refused from its announced length, before a byte is written.
    void aRecordingOverTheCapIsRefused() {
        RecodingCall *page = open();
        QVERIFY(page);
        Reply huge = Reply::text(recordingBytes(1000), "audio/mpeg");
        // The body has just 1000 bytes, so the announced length is the one thing that can trigger
        // the refusal.
        huge.contentLength = RecordingDownloads::maxBytes + 1;
        f->api.server->script("GET", QStringLiteral("/files/huge.mp3"), huge);
        save(page, QStringLiteral("huge.mp3"), QStringLiteral("huge.mp3"));
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller()->isDownloading(index), 5000);
        QVERIFY(saved().isEmpty());
        QCOMPARE(row(page).downloadPercent.value(), 0.0);
        QVERIFY(f->launcher->calls.isEmpty());
    }

    // Without a length the cap holds while the body arrives: the download stops at the limit.
    void theCapHoldsWhileTheBytesArrive() {
        f = std::make_unique<RecordingsFixture>(*ca);
        Reply unsized = Reply::text(recordingBytes(64 * 1024), "audio/mpeg");
        unsized.sendContentLength = false;
        // With no length given, closing the connection is what marks the end of the body.
        unsized.closeAfter = true;
        unsized.pieces = 8;
        unsized.pieceInterval = std::chrono::milliseconds(20);
        f->api.server->script("GET", QStringLiteral("/files/long.mp3"), unsized);
        marvik::platform::QtFileDownloader downloader(RecordingsFixture::testCaOnly(*ca));
        marvik::platform::DownloadRequest request{f->fileUrl(QStringLiteral("long.mp3")),
                                                  f->downloads.filePath(QStringLiteral("long.mp3")), false,
                                                  true};
        // The pieces are 8 KiB each, so two of them (16384 bytes) fit under the cap of 20480 and
        // the third would bring 24576.
        request.maxBytes = 20 * 1024;
        request.keepExisting = true;
        std::optional<marvik::platform::DownloadResult> result;
        qint64 largest = 0;
        QVERIFY(downloader.download(
            request, this, [&](const marvik::platform::DownloadProgress &p) { largest = p.received; },
            [&](const marvik::platform::DownloadResult &r) { result = r; }));
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
        QVERIFY(!result->ok);
        // The error must speak of the limit, so a broken connection cannot pass for the cap.
        QVERIFY2(result->error.contains(QStringLiteral("limit")), qPrintable(result->error));
        QVERIFY(largest <= request.maxBytes);
        QVERIFY(saved().isEmpty());
    }

    void leavingTheScreenLetsTheDownloadFinish() {
        RecodingCall *page = open();
        QVERIFY(page);
        const QByteArray body = recordingBytes(40000);
        serveSlowly(QStringLiteral("slow.mp3"), body);
        const CallData saving = row(page);
        save(page, QStringLiteral("발신_b.mp3"), QStringLiteral("slow.mp3"));
        QTRY_VERIFY_WITH_TIMEOUT(saving.downloadPercent.value() > 0, 5000);
        // Above 0 and below 100 shows that the screen is left while bytes are still coming; a
        // finished download would prove nothing.
        QVERIFY(saving.downloadPercent.value() < 100);
        f->navigator.pop();
        // Waits until the screen's controller is really gone, so what finishes afterwards cannot
        // depend on it.
        QTRY_VERIFY(!Get::isRegistered<CommonRecodingController>());
        QTRY_VERIFY_WITH_TIMEOUT(topPopupMessage(f->navigator).startsWith(doneText), 5000);
        QVERIFY(topPopupMessage(f->navigator).endsWith(f->downloads.path()));
        QCOMPARE(saved(), QStringList{QStringLiteral("발신_b.mp3")});
        QCOMPARE(contentOf(QStringLiteral("발신_b.mp3")), body);
        QCOMPARE(saving.downloadPercent.value(), 100.0);
        // The launcher is still called once at the end, although the screen that started the
        // download has closed.
        QCOMPARE(f->launcher->calls.size(), 1);
    }

    // Where a download must stop (the session ends), the teacher is told, and no part stays.
    void theSessionsEndTellsOfTheCancel() {
        RecodingCall *page = open();
        QVERIFY(page);
        serveSlowly(QStringLiteral("slow.mp3"), recordingBytes(40000));
        const CallData saving = row(page);
        save(page, QStringLiteral("발신_c.mp3"), QStringLiteral("slow.mp3"));
        QTRY_VERIFY_WITH_TIMEOUT(saving.downloadPercent.value() > 0, 5000);
        // The screen goes first, so the cancel notice has to come from the download's own side and
        // not from the page.
        f->navigator.pop();
        SessionEnd::run();
        QTRY_COMPARE_WITH_TIMEOUT(topPopupMessage(f->navigator), RecordingDownloads::cancelledText, 3000);
        QVERIFY(saved().isEmpty());
        QVERIFY(!Get::isRegistered<RecordingDownloads>());
        QVERIFY(f->launcher->calls.isEmpty());
    }
};

QTEST_MAIN(TstSendsDownloads)
#include "tst_sends_downloads.moc"
