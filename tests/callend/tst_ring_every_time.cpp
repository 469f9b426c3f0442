// Sounds that play every time, heard at the sink: the real Qt Multimedia backend plays into a
// private PulseAudio null sink whose monitor the suite reads back. A player that only says it
// plays, while its stream carries silence, fails here.
#include "engine_fixture.h"
#include "pulse_null_sink.h"
#include "recordings_fixture.h"

#include "controller/softphone/new_message_notices.h"
#include "controller/softphone/softphone_services.h"
#include "platform/audio_player_qt.h"
#include "ui/common/recording_players.h"
#include "ui/custom/c_ink_well.h"
#include "ui/softphone/common_record_detail_controller.h"
#include "ui/softphone/record_detail.h"

#include <QSignalSpy>
#include <QtEndian>

#include <cmath>
#include <numbers>

using marvik::platform::AudioPlayer;
using marvik::platform::QtAudioPlayer;
using Kind = SoftphoneCallEventKind;

namespace {

// Sound enough to tell a playing stream from a silent one, on a loaded machine too.
constexpr int heardMs = 300;
// The longest a sound may take to come out once play() was called.
constexpr int startWithinMs = 2500;
// How long a stopped or loaded player waits before it plays again; longer than startWithinMs, so
// that a sound delayed by the wait fails.
constexpr int waitMs = 3000;

// A mono 16-bit PCM WAV of a 440 Hz tone.
QByteArray toneWav(int ms) {
    const int rate = 8000;
    const int samples = rate * ms / 1000;
    QByteArray wav(44 + 2 * samples, '\0');
    char *p = wav.data();
    const auto u32 = [p](int at, quint32 v) { qToLittleEndian(v, p + at); };
    const auto u16 = [p](int at, quint16 v) { qToLittleEndian(v, p + at); };
    memcpy(p, "RIFF", 4);
    u32(4, quint32(36 + 2 * samples));
    memcpy(p + 8, "WAVEfmt ", 8);
    u32(16, 16);
    u16(20, 1);
    u16(22, 1);
    u32(24, rate);
    u32(28, rate * 2);
    u16(32, 2);
    u16(34, 16);
    memcpy(p + 36, "data", 4);
    u32(40, quint32(2 * samples));
    for (int i = 0; i < samples; ++i)
        qToLittleEndian(qint16(8000 * std::sin(2 * std::numbers::pi * 440 * i / rate)), p + 44 + 2 * i);
    return wav;
}

} // namespace

class TstRingEveryTime : public QObject {
    Q_OBJECT
private:
    PulseNullSink sink;
    QTemporaryDir dir;
    std::unique_ptr<TestCa> ca;

    QUrl writeTone(const QString &name, int ms) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(toneWav(ms)) < 0)
            return {};
        return QUrl::fromLocalFile(file.fileName());
    }
    // Sound comes out within startWithinMs of the mark.
    bool heardSince(qsizetype mark) {
        return QTest::qWaitFor([&] { return sink.soundMsSince(mark) >= heardMs; }, startWithinMs);
    }
    // The sink has been silent for ms: nothing plays, and a stopped player has waited that long.
    bool silentFor(int ms) {
        return QTest::qWaitFor([&] { return sink.trailingSilenceMs() >= ms; }, ms + 10000);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QString error;
        QVERIFY2(sink.start(&error), qPrintable(error));
        ca = TestCa::create();
        QVERIFY(ca);
    }

    // The ring (looping, stopped at the answer) and the message sound (once, to its end): the same
    // source again, three times, as three calls or messages of one run play it.
    void theSameSourcePlaysEveryTime_data() {
        QTest::addColumn<bool>("looping");
        QTest::newRow("ring: looping, stopped each time") << true;
        QTest::newRow("message sound: once, to its end") << false;
    }
    void theSameSourcePlaysEveryTime() {
        QFETCH(bool, looping);
        const QUrl tone = writeTone(QStringLiteral("tone.wav"), looping ? 1000 : 800);
        QVERIFY(!tone.isEmpty());
        QtAudioPlayer player(nullptr, QSslConfiguration::defaultConfiguration());
        QSignalSpy completed(&player, &AudioPlayer::completed);
        QSignalSpy errors(&player, &AudioPlayer::errorOccurred);
        for (int round = 1; round <= 3; ++round) {
            QVERIFY(silentFor(round == 1 ? heardMs : waitMs));
            const qsizetype mark = sink.mark();
            QVERIFY(player.setSource(tone));
            player.setLooping(looping);
            player.play();
            QVERIFY2(heardSince(mark),
                     qPrintable(
                         QStringLiteral("round %1: %2 ms of sound").arg(round).arg(sink.soundMsSince(mark))));
            QVERIFY(player.isPlaying());
            if (looping)
                player.stop();
            else
                QTRY_COMPARE_WITH_TIMEOUT(completed.size(), round, 5000);
        }
        QVERIFY(errors.isEmpty());
    }

    // A loaded source that waits before it plays (the transcript opened, then played); a paused
    // one that goes on; one moved while paused (±5 s, a bubble tap) that goes on from there.
    void aWaitingSourcePlaysAtOnce_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<qint64>("from");
        QTest::newRow("loaded, then played") << "load" << qint64(0);
        QTest::newRow("paused, then played on") << "pause" << qint64(-1);
        QTest::newRow("moved while paused, then played") << "seek" << qint64(5000);
    }
    void aWaitingSourcePlaysAtOnce() {
        QFETCH(QString, before);
        QFETCH(qint64, from);
        const QUrl tone = writeTone(QStringLiteral("long.wav"), 10000);
        QVERIFY(!tone.isEmpty());
        QtAudioPlayer player(nullptr, QSslConfiguration::defaultConfiguration());
        QSignalSpy loaded(&player, &AudioPlayer::loaded);
        QVERIFY(silentFor(heardMs));
        QVERIFY(player.setSource(tone));
        QTRY_COMPARE(loaded.size(), 1);
        if (before != QLatin1String("load")) {
            const qsizetype mark = sink.mark();
            player.play();
            QVERIFY(heardSince(mark));
            player.pause();
            if (before == QLatin1String("seek"))
                player.seek(from);
            else
                from = player.position();
        }
        QVERIFY(silentFor(waitMs));
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.position(), from);
        const qsizetype mark = sink.mark();
        player.play();
        QVERIFY2(heardSince(mark), qPrintable(QStringLiteral("%1 ms of sound").arg(sink.soundMsSince(mark))));
        QVERIFY(player.isPlaying());
        // It goes on from where it stood, not from the start.
        QVERIFY2(player.position() >= from, qPrintable(QString::number(player.position())));
        QTRY_VERIFY(player.position() > from + 200);
        player.stop();
    }

    // The engine's own ring, through IncomingRing and the program's players, fetched from the
    // stand-in over https: three incoming calls in a row, each ringing aloud; then three messages.
    void theRingAndTheMessageSoundPlayOnEveryCallAndMessage() {
        marvik::sandbox::SandboxServer web;
        QVERIFY(web.start(ca->serverCertificate(), ca->serverKey()));
        web.enableSeededData();
        EngineFixture f;
        f.setUp({}, SoftphoneServices::standardPlayers());
        AppSettings settings = AppSettings::current();
        settings.serviceWebUrl = web.baseUrl().toString();
        settings.extraCaFile = ca->caCertPath();
        AppSettings::setCurrent(settings);
        f.listen();

        for (int round = 1; round <= 3; ++round) {
            QVERIFY(silentFor(round == 1 ? heardMs : waitMs));
            const qsizetype mark = sink.mark();
            ScriptedCall *call = f.agent()->newCall(QStringLiteral("0102345000%1").arg(round));
            f.agent()->emitState(call, Kind::Initiated);
            QVERIFY2(
                heardSince(mark),
                qPrintable(QStringLiteral("call %1: %2 ms of ring").arg(round).arg(sink.soundMsSince(mark))));
            f.agent()->emitState(call, Kind::Failed, SoftphoneOriginator::Remote); // the caller gives up
            QTRY_COMPARE(f.navigator->depth(), 1);
        }
        // Fetched once, played from its copy after.
        QCOMPARE(web.requestsTo(QStringLiteral("/web/pc/wav/face_talk_wait_0.wav")).size(), 1);

        for (int round = 1; round <= 3; ++round) {
            QVERIFY(silentFor(waitMs));
            // Past the notice window: each message has a notice and a sound of its own.
            f.clock->clock.advance(NewMessageNotices::noticeWindowMs);
            const qsizetype mark = sink.mark();
            f.agent()->emitMessage({QStringLiteral("01023450009"), QStringLiteral("안녕하세요")});
            QTRY_COMPARE(f.server->unreadAsks.size(), 1);
            f.server->answerUnread(round);
            QVERIFY2(
                heardSince(mark),
                qPrintable(
                    QStringLiteral("message %1: %2 ms of sound").arg(round).arg(sink.soundMsSince(mark))));
        }
        f.tearDown();
    }

    // The transcript screen opened over a row that plays in the recordings list: the row's player
    // goes, only the transcript's is left, and its play control plays aloud after the teacher has
    // read a while.
    void theTranscriptPlaysAloudAndAloneAfterAWhile() {
        marvik::sandbox::SeedOptions seed;
        seed.toneMs = 10000;
        seed.transcriptLines = 5;
        RecordingsFixture f(*ca, seed);
        QObject row;
        bool rowReleased = false;
        AudioPlayer *rowPlayer = RecordingPlayers::instance().acquire(&row, [&] { rowReleased = true; });
        QVERIFY(rowPlayer->setSource(f.fileUrl(QStringLiteral("record-501.wav"))));
        const qsizetype rowMark = sink.mark();
        rowPlayer->play();
        QVERIFY(heardSince(rowMark));

        marvik::data::CallData recorded;
        recorded.callSeq = 501;
        recorded.opponentNumber = QStringLiteral("01023450002");
        recorded.record = f.fileUrl(QStringLiteral("record-501.wav")).toString();
        recorded.recordTime = QStringLiteral("00:10");
        auto *page = new RecordDetail({{QStringLiteral("recodingData"), QVariant::fromValue(recorded)}});
        f.navigator.push(page);
        CommonRecordDetailController *c = page->controller();
        QVERIFY(rowReleased);
        QCOMPARE(RecordingPlayers::instance().count(), 1);
        QVERIFY(c->player());
        QTRY_COMPARE_WITH_TIMEOUT(c->duration.value(), 10000.0, 5000);

        QVERIFY(silentFor(waitMs));
        QCOMPARE(c->position.value(), 0.0);
        auto *play = page->findChild<CInkWell *>(QStringLiteral("playControl"));
        QVERIFY(play);
        const qsizetype mark = sink.mark();
        QTest::mouseClick(play, Qt::LeftButton);
        QTRY_VERIFY(c->isPlaying.value());
        QVERIFY2(heardSince(mark), qPrintable(QStringLiteral("%1 ms of sound").arg(sink.soundMsSince(mark))));
        QTRY_VERIFY(c->position.value() >= 500);
        QCOMPARE(RecordingPlayers::instance().count(), 1);
        f.navigator.pop();
        QVERIFY(silentFor(heardMs));
    }
};

QTEST_MAIN(TstRingEveryTime)
#include "tst_ring_every_time.moc"
