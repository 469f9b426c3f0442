/*
 * Tests how a tap on a sound row becomes a playing preview and how that preview ends.
 * Util::audioPlayer finds the open screen's controller by the row's type, has it stop what is
 * playing, picks an address and starts a player that the controller owns. A TestOwner plays the
 * controller's part, and a pool of player doubles records the calls, so most tests run without
 * sound; the last plays a generated file through the real player. The player factory is shared
 * state and must be set before a row is tapped. A released player is deleted later, so tests run
 * the deferred deletions before checking that it is gone.
 */
#include "doubles/audio_player_double.h"
#include "fetched.h"

#include "core/controller.h"
#include "network/data/absence_sound_data.h"
#include "network/data/coloring_sound_data.h"
#include "network/data/coloring_text_data.h"
#include "network/data/data_ringtone.h"
#include "network/data/possible_sound_data.h"
#include "util/widgets/sound_preview_owner.h"
#include "util/widgets/util.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using namespace marvik::data;
using marvik::platform::AudioPlayerDouble;

namespace {

// A screen's controller owning the rows of its types.
template <class... Items> class TestOwner : public Controller, public SoundPreviewOwner {
public:
    // Registers this object as the owner for each of its row types. That registration is how a tap
    // finds its screen, as a row holds no link to it.
    TestOwner() { ownSoundItems<Items...>(this); }
    void stopAudioPlayer() override {
        // Counts each request to stop, even when nothing is playing, so tests can tell how often a
        // tap asked for it.
        ++stops;
        for (SoundPreviewState *row : rows)
            release(*row);
    }
    QString soundGender() const override { return gender; }
    // Points at rows that belong to the test. A test that expects an earlier preview to be stopped
    // has to list its rows here, or the loop above has nothing to release.
    QList<SoundPreviewState *> rows;
    QString gender = QStringLiteral("F");
    int stops = 0;
};

// 16-bit mono PCM: a tone of ms milliseconds.
QByteArray toneWav(int ms) {
    const int rate = 8000;
    // 300 ms at 8000 samples a second gives 2400 samples, which is 4800 bytes at two bytes each.
    const int samples = rate * ms / 1000;
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)), data.data() + 2 * i);
    QByteArray wav("RIFF");
    const auto u32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char *>(&v), 2); };
    // The size in a RIFF header leaves out the first eight bytes. What remains is 36 bytes of
    // headers and the samples: 4836 for 300 ms.
    u32(36 + quint32(data.size()));
    wav += "WAVEfmt ";
    // The format block in its fixed order: length 16, PCM, one channel, sample rate, bytes a
    // second, bytes a sample, bits a sample. The comma operator keeps that order, which function
    // arguments would not.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    wav += "data";
    u32(quint32(data.size()));
    return wav + data;
}

// The plain address is set in any case, and a voice's address only when asked for, so a test can
// see whether a missing voice falls back to the plain one.
template <class Item> Item voicedRow(qint64 seq, bool male, bool female) {
    Item item(QStringLiteral("row"), seq);
    item.file_url = QStringLiteral("https://files.test/plain.wav");
    if (male)
        item.file_url_male = QStringLiteral("https://files.test/male.wav");
    if (female)
        item.file_url_female = QStringLiteral("https://files.test/female.wav");
    return item;
}

} // namespace

// Util::audioPlayer: one preview per screen, the voice rule, completion and failure.
class TstSoundPreview : public QObject {
    Q_OBJECT
    marvik::platform::AudioPlayerDoublePool pool;

    AudioPlayerDouble *last() const { return pool.created.isEmpty() ? nullptr : pool.created.last().data(); }
    // Objects released with deleteLater() go when control returns to the event loop. Sending those
    // events here removes them at once, for all objects.
    static void deferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    void init() {
        pool.created.clear();
        SoundPreviewOwner::setPlayerFactory(pool.factory());
    }
    // The factory is static and would outlast the test; an empty one brings back the program's own
    // player.
    void cleanup() { SoundPreviewOwner::setPlayerFactory({}); }

    // A voice is played when one is chosen, the row has an address for it and its seq is above
    // zero; otherwise the plain address is used. Seq 0 and seq -1 both give plain although both
    // voices are there.
    void voice_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<bool>("male");
        QTest::addColumn<bool>("female");
        QTest::addColumn<QString>("played");
        const QString plain = QStringLiteral("https://files.test/plain.wav");
        const QString male = QStringLiteral("https://files.test/male.wav");
        const QString female = QStringLiteral("https://files.test/female.wav");
        QTest::newRow("text F") << "text" << qint64(3) << "F" << true << true << female;
        QTest::newRow("text F without female") << "text" << qint64(3) << "F" << true << false << plain;
        QTest::newRow("text M") << "text" << qint64(3) << "M" << true << true << male;
        QTest::newRow("text M without male") << "text" << qint64(3) << "M" << false << true << plain;
        QTest::newRow("text seq 0") << "text" << qint64(0) << "F" << true << true << plain;
        QTest::newRow("text, no voice chosen") << "text" << qint64(2) << "" << true << true << plain;
        QTest::newRow("working hours M") << "possible" << qint64(1) << "M" << true << true << male;
        QTest::newRow("working hours seq -1") << "possible" << qint64(-1) << "M" << true << true << plain;
        // Both voices and a valid seq are given, so the row's type alone decides for the plain
        // address.
        QTest::newRow("ringback music ignores the voice")
            << "music" << qint64(3) << "F" << true << true << plain;
    }
    void voice() {
        QFETCH(QString, kind);
        QFETCH(qint64, seq);
        QFETCH(bool, male);
        QFETCH(bool, female);
        TestOwner<ColoringSoundData, ColoringTextData, PossibleSoundData> owner;
        owner.gender = fetched<QString>("gender");
        if (kind == QLatin1String("text")) {
            // The kind is turned into a real type here, because the owner and the voice rule both
            // follow from the static type of the row.
            auto item = voicedRow<ColoringTextData>(seq, male, female);
            Util::audioPlayer(item);
        } else if (kind == QLatin1String("possible")) {
            auto item = voicedRow<PossibleSoundData>(seq, male, female);
            Util::audioPlayer(item);
        } else {
            auto item = voicedRow<ColoringSoundData>(seq, male, female);
            Util::audioPlayer(item);
        }
        QVERIFY(last());
        // Compared as a whole, so the order counts too: looping is switched off and the source set
        // before play.
        QCOMPARE(last()->calls, (QStringList{QStringLiteral("loop off"),
                                             QStringLiteral("setSource ") + fetched<QString>("played"),
                                             QStringLiteral("play")}));
        // One stop although nothing was playing: a tap clears the screen first without checking.
        QCOMPARE(owner.stops, 1);
    }

    void ownerByType() {
        TestOwner<AbsenceSoundData> absence;
        TestOwner<DataRingtone> ringtones;
        DataRingtone tone;
        tone.ringtone.uri = QStringLiteral("qrc:/assets/sounds/ring.wav");
        Util::audioPlayer(tone);
        QCOMPARE(ringtones.stops, 1);
        // Both owners are open at once, so this shows that the tap reached the one registered for
        // the row's type and left the other alone.
        QCOMPARE(absence.stops, 0);
        QCOMPARE(last()->source(), QUrl(tone.ringtone.uri));
        // As a child of the owner, the player is destroyed together with the screen.
        QCOMPARE(last()->parent(), static_cast<QObject *>(&ringtones));

        // A row whose screen is not open plays nothing.
        ColoringSoundData orphan(QStringLiteral("x"), 1);
        // With a usable address, the lack of an owner is the one reason left for nothing to play.
        orphan.file_url = QStringLiteral("https://files.test/a.wav");
        const qsizetype made = pool.created.size();
        Util::audioPlayer(orphan);
        QCOMPARE(pool.created.size(), made);
        QVERIFY(!orphan.player);
    }

    void oneScreenOnePreview() {
        TestOwner<AbsenceSoundData> owner;
        AbsenceSoundData a(QStringLiteral("a"), 1), b(QStringLiteral("b"), 2);
        a.file_url = QStringLiteral("https://files.test/a.wav");
        b.file_url = QStringLiteral("https://files.test/b.wav");
        owner.rows = {&a, &b};
        Util::audioPlayer(a);
        QVERIFY(a.player && a.isPlaying.value());
        // A guarded pointer, as the test later has to see that this player was deleted.
        QPointer<AudioPlayerDouble> first = last();
        Util::audioPlayer(b);
        // One stop for each tap. The second releases a before b starts, so a's button changes at
        // once, while its player is stopped and waits for deletion.
        QCOMPARE(owner.stops, 2);
        QVERIFY(!a.player && !a.isPlaying.value());
        QCOMPARE(first->calls.last(), QStringLiteral("stop"));
        QVERIFY(b.player && b.isPlaying.value());
        deferredDeletes();
        QVERIFY(!first);
    }

    void completionClears() {
        TestOwner<AbsenceSoundData> owner;
        AbsenceSoundData a(QStringLiteral("a"), 1);
        a.file_url = QStringLiteral("https://files.test/a.wav");
        AbsenceSoundData shown = a; // the row as a list widget holds it
        Util::audioPlayer(a);
        // The copy was made before the tap and still sees the change: copies of a row share the
        // playing state, so a widget holding its own copy stays up to date.
        QVERIFY(shown.isPlaying.value());
        AudioPlayerDouble *player = last();
        player->finishLoading(1000);
        player->playToEnd();
        QVERIFY(!shown.isPlaying.value());
        // mid(3) skips the three calls that started the preview. At the end the source is set
        // again and the player paused.
        QCOMPARE(player->calls.mid(3), (QStringList{QStringLiteral("setSource https://files.test/a.wav"),
                                                    QStringLiteral("pause")}));
        deferredDeletes();
        QVERIFY(!a.player);
        Util::audioPlayer(a);
        // A finished player is not used again; the second tap makes a new one.
        QCOMPARE(pool.created.size(), 2);
        QVERIFY(a.player && a.isPlaying.value());
    }

    void nothingWithoutAnAddress() {
        TestOwner<AbsenceSoundData> owner;
        AbsenceSoundData playing(QStringLiteral("p"), 1), silent(QStringLiteral("s"), 2);
        playing.file_url = QStringLiteral("https://files.test/p.wav");
        owner.rows = {&playing, &silent};
        Util::audioPlayer(playing);
        Util::audioPlayer(silent);
        // A row with no address still stops the one playing, since the stop comes before the
        // address is looked at. The pool stays at one player.
        QCOMPARE(owner.stops, 2);
        QVERIFY(!playing.player && !playing.isPlaying.value());
        QVERIFY(!silent.player);
        QCOMPARE(pool.created.size(), 1);
    }

    void failureReleases_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("failLater");
        // Refused during the tap itself, so the row is already released when audioPlayer returns.
        // The other case plays first and fails afterwards.
        QTest::newRow("plain http refused") << "http://files.test/a.wav" << false;
        QTest::newRow("load fails") << "https://files.test/a.wav" << true;
    }
    void failureReleases() {
        TestOwner<AbsenceSoundData> owner;
        AbsenceSoundData a(QStringLiteral("a"), 1);
        a.file_url = fetched<QString>("address");
        Util::audioPlayer(a);
        QPointer<AudioPlayerDouble> player = last();
        if (fetched<bool>("failLater")) {
            QVERIFY(a.isPlaying.value());
            player->fail(QStringLiteral("404"));
        }
        QVERIFY(!a.isPlaying.value());
        deferredDeletes();
        QVERIFY(!player && !a.player);
        Util::audioPlayer(a);
        // The second tap gets a player of its own in both cases, so a failure does not leave the
        // row stuck.
        QCOMPARE(pool.created.size(), 2);
    }

    void realPlaybackToTheEnd() {
        // Takes out the double that init() has just installed, so this test uses the real player.
        SoundPreviewOwner::setPlayerFactory({});
        QTemporaryDir dir;
        QFile wav(dir.filePath(QStringLiteral("preview.wav")));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write(toneWav(300));
        // Closing writes out what is still buffered; the player opens the file by its address and
        // needs all of it.
        wav.close();
        TestOwner<AbsenceSoundData> owner;
        AbsenceSoundData a(QStringLiteral("a"), 1);
        a.file_url = QUrl::fromLocalFile(wav.fileName()).toString();
        bool played = false;
        // Keeps the fact that playing was once true. The sound lasts 300 ms, and polling the state
        // could miss it.
        a.isPlaying.listen(&owner, [&played](bool on) { played = played || on; });
        Util::audioPlayer(a);
        QVERIFY(a.player);
        QTRY_VERIFY_WITH_TIMEOUT(played, 10000);
        // The player is let go after the sound has ended, so its absence marks the end, and the
        // button must be back by then.
        QTRY_VERIFY_WITH_TIMEOUT(!a.player, 10000);
        QVERIFY(!a.isPlaying.value());
    }
};

QTEST_MAIN(TstSoundPreview)
#include "tst_sound_preview.moc"
