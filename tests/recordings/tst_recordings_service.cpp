// The recordings screen against the seeded stand-in over https: the real player, the shared list
// and the downloads into a temporary folder.
#include "recordings_fixture.h"

#include "platform/file_downloader_qt.h"
#include "ui/common/paged_list_view.h"
#include "ui/dialog/common_popup.h"
#include "ui/softphone/common_recoding_controller.h"
#include "ui/softphone/recoding_call.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>

using namespace marvik::sandbox;
using marvik::data::CallData;
using marvik::platform::AudioPlayer;

namespace {

// Drives the recordings screen end to end through its controller. A test calls start() for a fresh
// fixture, then usually open() for a page, and waits for the shared list to load before it acts on
// a row index. Rows are copied out of the list first: the copies share live values such as
// isPlaying, position and downloadPercent, so a copy taken before an action shows its effect. The
// audio player is read from the list again instead, because starting a row puts it there and
// starting another row takes it away. Checks then compare those values with the widgets, the
// server's request log and the download folder.
QList<qsizetype> recordingRows(const QList<CallData> &rows) {
    QList<qsizetype> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].viewType != marvik::data::ViewType::date)
            out << i;
    return out;
}

// The cast gives null for a row without a player as well as for an object of another type, so
// playingBReleasesA checks the result before it follows that player's lifetime.
AudioPlayer *playerOf(const CallData &row) {
    return qobject_cast<AudioPlayer *>(row.audioPlayer.data());
}

} // namespace

// One certificate authority serves the whole run, while the fixture is rebuilt for each test. The
// authority is declared first, so it is destroyed last and outlives a fixture that still exists at
// the end.
class TstRecordingsService : public QObject {
    Q_OBJECT
private:
    // Made once in initTestCase() and handed by reference to every fixture, downloader and
    // trusting player, so it has to stay alive between tests.
    std::unique_ptr<TestCa> ca;
    // Null between tests: start() fills it and cleanup() empties it, so open() may be called only
    // after start().
    std::unique_ptr<RecordingsFixture> f;

    // Hands the controller the fixture's folders and launcher, and a real downloader that accepts
    // the test authority, before the page is pushed. Pushing first would let the shown page run
    // for a moment with other platform parts.
    RecodingCall *open(const QVariantMap &arguments = {}) {
        auto *page = new RecodingCall(arguments);
        page->controller()->setPlatform(
            {f->folders,
             std::make_shared<marvik::platform::QtFileDownloader>(RecordingsFixture::testCaOnly(*ca)),
             f->launcher});
        f->navigator.push(page);
        return page;
    }
    // Clears the request log once the fixture stands, so that requests made while building it are
    // not counted. The tests that compare exact request lists or counts depend on this.
    void start(SeedOptions seed = {}) {
        f = std::make_unique<RecordingsFixture>(*ca, seed);
        f->api.server->clearRequests();
    }

private Q_SLOTS:
    // Qt Test runs this once before the tests and skips them all when it fails, which is why later
    // code dereferences ca without a check.
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    // Runs after each test, and also after one that failed halfway, so no page, server or download
    // folder carries over to the next test.
    void cleanup() { f.reset(); }

    // Plays the same file through two players that differ in their TLS configuration alone, so a
    // different outcome can come from nothing but the trusted authorities.
    void playerPlaysHttpsTrustingOnlyTheTestCa() {
        start();
        marvik::platform::QtAudioPlayer trusted(nullptr, RecordingsFixture::testCaOnly(*ca));
        // Attached before play(), since a spy records just the signals sent after it was made and
        // a short clip may end quickly.
        QSignalSpy completed(&trusted, &AudioPlayer::completed);
        QVERIFY(trusted.setSource(f->fileUrl(QStringLiteral("record-501.wav"))));
        trusted.play();
        QTRY_VERIFY_WITH_TIMEOUT(trusted.isPlaying(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);
        // Reaching the end must not clear the source.
        QCOMPARE(trusted.source(), f->fileUrl(QStringLiteral("record-501.wav")));

        // The system's CAs alone do not know the stand-in: no playback, an error instead.
        marvik::platform::QtAudioPlayer untrusting(nullptr, QSslConfiguration::defaultConfiguration());
        QSignalSpy failed(&untrusting, &AudioPlayer::errorOccurred);
        // setSource() succeeds here too, because it accepts the address without judging the
        // certificate. The refusal arrives later through errorOccurred, so the test has to start
        // playback and wait for it.
        QVERIFY(untrusting.setSource(f->fileUrl(QStringLiteral("record-501.wav"))));
        untrusting.play();
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() == 1, 5000);
        QVERIFY(!untrusting.isPlaying());
    }

    void playingBReleasesA() {
        start();
        RecodingCall *page = open();
        auto &list = page->controller()->recordList;
        // The test needs two playable rows. Day headers are left out of the count, so the two
        // indexes need not be neighbours in the list.
        QTRY_VERIFY(recordingRows(list.rows.value()).size() >= 2);
        const auto rows = recordingRows(list.rows.value());
        const CallData a = list.rows.value()[rows[0]];
        const CallData b = list.rows.value()[rows[1]];
        page->controller()->play(rows[0]);
        QTRY_VERIFY_WITH_TIMEOUT(a.isPlaying.value(), 5000);
        // A QPointer turns null when its object is destroyed, which lets the test watch the first
        // player disappear without keeping it alive.
        QPointer<AudioPlayer> playerA = playerOf(list.rows.value()[rows[0]]);
        QVERIFY(playerA);
        QVERIFY(page->list()
                    ->rowWidget(int(rows[0]))
                    ->findChild<QWidget *>(QStringLiteral("seekArea"))
                    ->isVisible());

        page->controller()->play(rows[1]);
        QTRY_VERIFY_WITH_TIMEOUT(b.isPlaying.value(), 5000);
        // Checked without waiting: by the time the second row reports that it plays, the first
        // must already be stopped and back at position 0.
        QVERIFY(!a.isPlaying.value());
        QCOMPARE(a.position.value(), 0.0);
        QVERIFY(!list.rows.value()[rows[0]].audioPlayer);
        // The row lets go of its player at once, but the object itself may be deleted later by the
        // event loop, so this check polls where the one above does not.
        QTRY_VERIFY(!playerA);
        // The registry shared by the process must hold the second row's player alone; a count of 2
        // would mean the first was dropped from the row but still registered.
        QCOMPARE(RecordingPlayers::instance().count(), 1);
        QVERIFY(!page->list()
                     ->rowWidget(int(rows[0]))
                     ->findChild<QWidget *>(QStringLiteral("seekArea"))
                     ->isVisible());
    }

    // The bar of the playing row: a click seeks there, a drag only where it is let go.
    void seekBarSeeksWhereItIsClickedOrLetGo_data() {
        QTest::addColumn<bool>("drag");
        QTest::newRow("click at three quarters") << false;
        QTest::newRow("drag from a quarter to three quarters") << true;
    }
    void seekBarSeeksWhereItIsClickedOrLetGo() {
        QFETCH(bool, drag);
        // A minute long: playing alone never reaches three quarters while the test runs.
        SeedOptions seed;
        seed.toneMs = 60000;
        start(seed);
        RecodingCall *page = open();
        auto &list = page->controller()->recordList;
        QTRY_VERIFY(!recordingRows(list.rows.value()).isEmpty());
        const qsizetype index = recordingRows(list.rows.value()).first();
        const CallData row = list.rows.value()[index];
        page->controller()->play(index);
        // Waits for the duration as well as for playback, because a place on the bar becomes a
        // time through it: three quarters of 60000 ms is 45000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(row.isPlaying.value() && row.duration.value() == 60000.0, 10000);
        // The row has to be in view before its bar can be visible and take mouse events.
        page->list()->scrollToRow(int(index));
        auto *bar = page->list()->rowWidget(int(index))->findChild<QSlider *>(QStringLiteral("seekBar"));
        QVERIFY(bar && bar->isVisible());
        AudioPlayer *player = playerOf(list.rows.value()[index]);
        // The mouse is released at 0.75 in both cases. With a drag it is pressed at 0.25 first;
        // without one the press is at the release point. The callback runs while the button is
        // still down.
        RecordingsFixture::pressAndRelease(bar, 0.75, drag ? std::optional(0.25) : std::nullopt, [&] {
            // Held: nothing sought yet.
            QTest::qWait(100);
            // A seek on press would already show here: 0.25 of 60000 is 15000 for the drag, and
            // the click would land near 45000. Ordinary playback is still far below both.
            QVERIFY(player->position() < 15000);
        });
        // The target is 45000. The window leaves 3000 below it for rounding on the bar and 5000
        // above it for the playback that continues after the seek.
        QTRY_VERIFY_WITH_TIMEOUT(row.position.value() > 42000 && row.position.value() < 50000, 10000);
        QVERIFY(row.isPlaying.value());
    }

    // Calls play() on the same row three times: the first starts it, the second pauses and the
    // third resumes. It then lets the clip run out.
    void pauseResumeKeepPositionAndTheEndRewinds() {
        SeedOptions seed;
        // Long enough to be paused after 300 ms with sound left, and short enough to reach its end
        // within the later timeout.
        seed.toneMs = 1500;
        start(seed);
        RecodingCall *page = open();
        auto &list = page->controller()->recordList;
        QTRY_VERIFY(!recordingRows(list.rows.value()).isEmpty());
        const qsizetype index = recordingRows(list.rows.value()).first();
        const CallData row = list.rows.value()[index];
        page->controller()->play(index);
        QTRY_VERIFY_WITH_TIMEOUT(row.position.value() >= 300, 5000);
        QCOMPARE(row.duration.value(), 1500.0);
        page->controller()->play(index);
        QTRY_VERIFY(!row.isPlaying.value());
        QWidget *seek = page->list()->rowWidget(int(index))->findChild<QWidget *>(QStringLiteral("seekArea"));
        QVERIFY(!seek->isVisible());
        const double paused = row.position.value();
        // A player that kept running would move on by about 300 ms here, so an equal position
        // proves the pause.
        QTest::qWait(300);
        QCOMPARE(row.position.value(), paused);
        page->controller()->play(index);
        QTRY_VERIFY(row.isPlaying.value());
        // Not an exact comparison, because playback may have advanced since the resume; a restart
        // from 0 would still fail it.
        QVERIFY(row.position.value() >= paused);
        QVERIFY(seek->isVisible());

        QTRY_VERIFY_WITH_TIMEOUT(!row.isPlaying.value(), 5000);
        QCOMPARE(row.position.value(), 0.0);
        QVERIFY(!seek->isVisible());
        // Finishing differs from being replaced by another row: the player stays with its row,
        // rewound and paused, so it can be played again.
        QVERIFY(list.rows.value()[index].audioPlayer);
        QCOMPARE(playerOf(list.rows.value()[index])->state(), AudioPlayer::State::Paused);
    }

    void nonHttpsRecordNeverPlays_data() {
        QTest::addColumn<QString>("record");
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:1/files/record-501.wav");
        QTest::newRow("local file") << QStringLiteral("file:///tmp/record-501.wav");
        QTest::newRow("empty") << QString();
        // The scheme is right but the host is empty, so a check of the scheme alone would let this
        // one through.
        QTest::newRow("no host") << QStringLiteral("https:///files/record-501.wav");
    }
    void nonHttpsRecordNeverPlays() {
        QFETCH(QString, record);
        start();
        RecodingCall *page = open();
        auto &list = page->controller()->recordList;
        QTRY_VERIFY(!recordingRows(list.rows.value()).isEmpty());
        const qsizetype index = recordingRows(list.rows.value()).first();
        // Swaps the address after the list has loaded, so the refusal has to happen in play() and
        // not while the reply is read.
        list.updateRows({index}, [&](QList<CallData> &rows) { rows[index].record = record; });
        page->controller()->play(index);
        // Something that must not happen cannot be polled for, so the test waits a fixed time and
        // then finds no player on the row and none registered.
        QTest::qWait(300);
        QVERIFY(!list.rows.value()[index].audioPlayer);
        QVERIFY(!list.rows.value()[index].isPlaying.value());
        QCOMPARE(RecordingPlayers::instance().count(), 0);
    }

    void everyPageIsAskedOnce() {
        SeedOptions seed;
        // Together with the recordings the fixture seeds anyway, these fill three pages.
        seed.extraRecordings = 230;
        start(seed);
        RecodingCall *page = open();
        auto &list = page->controller()->recordList;
        QTRY_VERIFY(list.totalPages.value() == 3);
        // Each scroll to the end may load one more page. The loop gives up after 40 rounds of 50
        // ms, about two seconds, and the comparison after it reports a list that got stuck.
        for (int round = 0; round < 40 && list.page.value() < 3; ++round) {
            page->list()->scrollToEnd();
            QTest::qWait(50);
        }
        QTRY_COMPARE(list.page.value(), 3);
        // Keeps scrolling on the last page, where a faulty guard would ask for page 3 again or for
        // a page 4.
        for (int round = 0; round < 5; ++round) {
            page->list()->scrollToEnd();
            QTest::qWait(50);
        }
        QList<QString> pages;
        for (const RecordedRequest &r : f->api.server->requestsTo(QStringLiteral("/call/record-list/101")))
            pages << r.queryValue(QStringLiteral("page"));
        QCOMPARE(pages, (QList<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        // Every seeded recording of the line once, each behind its day header.
        QSet<qint64> seen;
        for (const qsizetype i : recordingRows(list.rows.value()))
            seen.insert(list.rows.value()[i].callSeq);
        // A set drops duplicates, so equal sizes mean that no callSeq came in twice across page
        // borders.
        QCOMPARE(seen.size(), recordingRows(list.rows.value()).size());
        QVERIFY(seen.size() > 230);
    }

    void aContactsListUsesItsPath_data() {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("path");
        QTest::newRow("all") << QVariantMap{} << QStringLiteral("/call/record-list/101");
        // Contact 0 stands for no contact and must give the same path as no argument at all, not
        // one ending in /0.
        QTest::newRow("contact 0") << QVariantMap{{QStringLiteral("contactSeq"), 0}}
                                   << QStringLiteral("/call/record-list/101");
        QTest::newRow("contact 7") << QVariantMap{{QStringLiteral("contactSeq"), 7}}
                                   << QStringLiteral("/call/record-list/101/7");
    }
    void aContactsListUsesItsPath() {
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, path);
        start();
        open(arguments);
        QVERIFY(f->api.server->waitForRequests(1));
        // Waiting for one request is not enough; the size check also rules out a second one, for
        // instance to the unfiltered path.
        QTRY_COMPARE(f->api.server->requests().size(), 1);
        QCOMPARE(f->api.server->requests().first().path, path);
    }

    void download_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("saved");
        QByteArray body(40000, 'x');
        // Gives neighbouring bytes different values, so misplaced content shows up in the
        // comparison. The product wraps at 256: index 37 gives 259, stored as 3.
        for (int i = 0; i < body.size(); ++i)
            body[i] = char(i * 7);
        Reply whole = Reply::text(body, "audio/mpeg");
        // Sent in four pieces with pauses, so the downloader has to put the file together from
        // several reads.
        whole.pieces = 4;
        whole.pieceInterval = std::chrono::milliseconds(30);
        QTest::newRow("with length") << whole << true;
        Reply unsized = whole;
        // Without a length the client can tell the end of the body by the closing connection, so
        // closeAfter has to go with it.
        unsized.sendContentLength = false;
        unsized.closeAfter = true;
        QTest::newRow("without length") << unsized << true;
        QTest::newRow("404") << Reply::text("missing", "text/plain", 404) << false;
        Reply cut = whole;
        // The connection breaks before the announced length is reached; the part already received
        // must not be kept as a finished file.
        cut.delivery = Reply::Delivery::CutMidBody;
        QTest::newRow("cut body") << cut << false;
        // An empty body counts as a failed download, even though nothing went wrong on the way.
        QTest::newRow("zero bytes") << Reply::text(QByteArray(), "audio/mpeg") << false;
    }
    void download() {
        QFETCH(Reply, reply);
        QFETCH(bool, saved);
        start();
        f->api.server->script("GET", QStringLiteral("/files/save.mp3"), reply);
        RecodingCall *page = open();
        auto &list = page->controller()->recordList;
        QTRY_VERIFY(!recordingRows(list.rows.value()).isEmpty());
        const qsizetype index = recordingRows(list.rows.value()).first();
        const CallData row = list.rows.value()[index];
        QList<double> percents;
        row.downloadPercent.listen(page, [&percents](double p) { percents << p; });
        // Compared as a difference, so dialogs that were open before do not matter.
        const int dialogsBefore = f->navigator.dialogCount();
        page->controller()->fileDownload(index, QStringLiteral("a.mp3"),
                                         f->fileUrl(QStringLiteral("save.mp3")).toString());
        // A second tap while it runs is ignored.
        page->controller()->fileDownload(index, QStringLiteral("b.mp3"),
                                         f->fileUrl(QStringLiteral("save.mp3")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller()->isDownloading(index), 5000);
        // Leaves time for late effects, such as a second file or popup, before the absence checks.
        QTest::qWait(50);
        const QString path = f->downloads.filePath(QStringLiteral("a.mp3"));
        QCOMPARE(QFile::exists(path), saved);
        QVERIFY(!QFile::exists(f->downloads.filePath(QStringLiteral("b.mp3"))));
        // Hidden files are counted as well, so a partial file left behind under a temporary name
        // would fail this.
        QCOMPARE(QDir(f->downloads.path()).entryList(QDir::Files | QDir::Hidden).size(), saved ? 1 : 0);
        QCOMPARE(f->navigator.dialogCount(), dialogsBefore + (saved ? 1 : 0));
        QCOMPARE(f->launcher->calls.size(), saved ? 1 : 0);
        if (saved) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), reply.body);
            // The launcher is given the folder, not the saved file.
            QCOMPARE(f->launcher->calls.first().target, f->downloads.path());
            QCOMPARE(row.downloadPercent.value(), 100.0);
            // Without a total there is nothing to work out a share from, so the listener hears a
            // single step to 100.
            if (!reply.sendContentLength)
                QCOMPARE(percents, QList<double>{100.0});
        } else {
            QCOMPARE(row.downloadPercent.value(), 0.0);
        }
    }

    void aDialogOpenAtTheEndKeepsThePopupAway() {
        start();
        RecodingCall *page = open();
        auto &list = page->controller()->recordList;
        QTRY_VERIFY(!recordingRows(list.rows.value()).isEmpty());
        const qsizetype index = recordingRows(list.rows.value()).first();
        // Stands in for any dialog the user has open when the download finishes.
        showPopup(commonPopup(QStringLiteral("열린 대화상자")));
        page->controller()->fileDownload(index, QStringLiteral("c.mp3"),
                                         f->fileUrl(QStringLiteral("record-501.wav")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller()->isDownloading(index), 5000);
        QVERIFY(QFile::exists(f->downloads.filePath(QStringLiteral("c.mp3"))));
        // The one dialog is the popup opened above. The file is still saved, but neither the popup
        // for the finished download nor the launcher call follows.
        QCOMPARE(f->navigator.dialogCount(), 1);
        QVERIFY(f->launcher->calls.isEmpty());
    }
};

QTEST_MAIN(TstRecordingsService)
#include "tst_recordings_service.moc"
