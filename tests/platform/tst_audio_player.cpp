/*
 * Checks the audio players at three levels: the rule for allowed addresses, the real player on a
 * short generated WAV, and the double together with the lazy wrapper that makes its player on
 * demand. The real player loads and plays asynchronously, so its cases attach signal spies before
 * they act and then wait on the counts. The double moves only when a test calls finishLoading() or
 * playToEnd(), so its cases need no waiting. initTestCase() writes the sound that the real player
 * cases share.
 */
#include "doubles/audio_player_double.h"

#include "platform/audio_player_lazy.h"
#include "platform/audio_player_qt.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

using namespace marvik::platform;

namespace {

// A mono 16-bit PCM WAV of a 440 Hz tone.
QByteArray toneWav(int ms, int rate = 8000) {
    // For 400 ms at 8000 Hz this is 3200 samples, so 6400 data bytes and a file of 6444. The
    // product is taken in 32 bits before the division, which at 8000 Hz holds for sounds up to
    // about 536 seconds.
    const quint32 samples = quint32(rate) * quint32(ms) / 1000;
    const quint32 dataBytes = samples * 2;
    QByteArray wav(44 + int(dataBytes), '\0');
    char *p = wav.data();
    // WAV fields are little-endian whatever the host is, and the offsets below are absolute
    // positions in the 44-byte header.
    auto u32 = [&](int at, quint32 v) { qToLittleEndian(v, p + at); };
    auto u16 = [&](int at, quint16 v) { qToLittleEndian(v, p + at); };
    memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own tag and size field, 8 bytes: 44 - 8 + 6400 = 6436 for the
    // 400 ms tone.
    u32(4, 36 + dataBytes);
    memcpy(p + 8, "WAVEfmt ", 8);
    // The length of the format block that follows, without its tag and this field.
    u32(16, 16);
    u16(20, 1); // PCM
    u16(22, 1); // mono
    u32(24, quint32(rate));
    // Bytes per second: one channel of 2-byte samples, so 16000 at 8000 Hz. It must agree with the
    // rate, the 2-byte frame and the 16 bits written around it.
    u32(28, quint32(rate) * 2);
    u16(32, 2);
    u16(34, 16);
    memcpy(p + 36, "data", 4);
    u32(40, dataBytes);
    // The peak of 8000 is about a quarter of the 16-bit range, so no sample can overflow the cast.
    for (quint32 i = 0; i < samples; ++i)
        qToLittleEndian(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)), p + 44 + 2 * i);
    return wav;
}

} // namespace

// Holds the cases and the temporary folder for their sound files, which is removed along with this
// object.
class TestAudioPlayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void allowsOnlyHttpsResourcesAndLocalFiles_data();
    void allowsOnlyHttpsResourcesAndLocalFiles();
    void realPlayerRefusesPlainHttp();
    void realPlayerLoadsAndPlaysALocalWav();
    void realPlayerLoopsUntilStopped();
    void realPlayerReportsABrokenFile();
    void realPlayerSignalsDieWithThePlayer();
    void doubleFollowsThePlayerContract();
    void lazyPlayerIsMadeAtFirstLoadOrPlay_data();
    void lazyPlayerIsMadeAtFirstLoadOrPlay();

private:
    QTemporaryDir m_dir;
    QString m_wav;
};

void TestAudioPlayer::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_wav = m_dir.filePath(QStringLiteral("ring.wav"));
    QFile f(m_wav);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(toneWav(400));
}

void TestAudioPlayer::allowsOnlyHttpsResourcesAndLocalFiles_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << QUrl(QStringLiteral("https://example.invalid/web/pc/wav/message.wav")) << true;
    // QUrl lowers the scheme while parsing, so capitals must not change the verdict.
    QTest::newRow("HTTPS upper case") << QUrl(QStringLiteral("HTTPS://example.invalid/a.wav")) << true;
    QTest::newRow("qrc") << QUrl(QStringLiteral("qrc:/assets/sounds/ring.wav")) << true;
    QTest::newRow("local file") << QUrl::fromLocalFile(QStringLiteral("/usr/share/sounds/a.wav")) << true;
    QTest::newRow("http") << QUrl(QStringLiteral("http://example.invalid/a.wav")) << false;
    // A file address with a host names a network share, not a local file, and is refused although
    // its scheme matches the row above.
    QTest::newRow("share on another host") << QUrl(QStringLiteral("file://fileserver/share/a.wav")) << false;
    QTest::newRow("rtsp") << QUrl(QStringLiteral("rtsp://example.invalid/a")) << false;
    // The scheme alone is not enough: an address without a host is refused too.
    QTest::newRow("https without host") << QUrl(QStringLiteral("https:///a.wav")) << false;
    QTest::newRow("empty") << QUrl() << false;
}

void TestAudioPlayer::allowsOnlyHttpsResourcesAndLocalFiles() {
    QFETCH(QUrl, url);
    QFETCH(bool, allowed);
    QCOMPARE(AudioPlayer::isAllowedSource(url), allowed);
}

void TestAudioPlayer::realPlayerRefusesPlainHttp() {
    QtAudioPlayer player(nullptr, QSslConfiguration::defaultConfiguration());
    // A good source goes in first, so that the last check can show it being dropped rather than
    // never set.
    QVERIFY(player.setSource(QUrl::fromLocalFile(m_wav)));
    QSignalSpy errors(&player, &AudioPlayer::errorOccurred);
    QVERIFY(!player.setSource(QUrl(QStringLiteral("http://127.0.0.1:9/ring.wav"))));
    // Counted without waiting: the error is signalled before setSource() returns.
    QCOMPARE(errors.size(), 1);
    // The earlier source is dropped: nothing plays on after a refused address.
    QVERIFY(player.source().isEmpty());
}

void TestAudioPlayer::realPlayerLoadsAndPlaysALocalWav() {
    QtAudioPlayer player(nullptr, QSslConfiguration::defaultConfiguration());
    QSignalSpy loaded(&player, &AudioPlayer::loaded);
    QSignalSpy states(&player, &AudioPlayer::stateChanged);
    QSignalSpy errors(&player, &AudioPlayer::errorOccurred);
    player.setLooping(false);
    QVERIFY(player.setSource(QUrl::fromLocalFile(m_wav)));
    QTRY_COMPARE(loaded.size(), 1);
    QVERIFY(errors.isEmpty());
    // The decoder may round the length, so 350 to 450 ms is accepted for the 400 ms tone.
    QVERIFY2(qAbs(player.duration() - 400) <= 50, qPrintable(QString::number(player.duration())));

    player.play();
    QVERIFY(player.isPlaying());
    // The first recorded change is Playing, so loading by itself must not signal a state.
    QCOMPARE(states.first().first().value<AudioPlayer::State>(), AudioPlayer::State::Playing);
    player.pause();
    QCOMPARE(player.state(), AudioPlayer::State::Paused);
    player.stop();
    QCOMPARE(player.state(), AudioPlayer::State::Stopped);
    QCOMPARE(states.last().first().value<AudioPlayer::State>(), AudioPlayer::State::Stopped);

    // Played once to its end: completed, and stopped.
    QSignalSpy completed(&player, &AudioPlayer::completed);
    // The spy was made after the stop() above, so it counts only ends reached from here on.
    player.play();
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 5000);
    QCOMPARE(player.state(), AudioPlayer::State::Stopped);
    QVERIFY(errors.isEmpty());

    // Opening the same address again, as a preview does after its end, reports it ready again.
    QVERIFY(player.setSource(QUrl::fromLocalFile(m_wav)));
    // The spy still holds the first load, so the second one brings the count to 2, and likewise
    // for completed below.
    QTRY_COMPARE(loaded.size(), 2);
    QCOMPARE(player.position(), 0);
    player.play();
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 2, 5000);
}

void TestAudioPlayer::realPlayerLoopsUntilStopped() {
    QtAudioPlayer player(nullptr, QSslConfiguration::defaultConfiguration());
    QSignalSpy loaded(&player, &AudioPlayer::loaded);
    QSignalSpy completed(&player, &AudioPlayer::completed);
    player.setLooping(true);
    QVERIFY(player.setSource(QUrl::fromLocalFile(m_wav)));
    QTRY_COMPARE(loaded.size(), 1);
    player.play();
    QTest::qWait(1200); // three times the sound's length
    QVERIFY(player.isPlaying());
    // Going round must not count as an end; a listener that acts on completed() would otherwise
    // fire during the loop.
    QVERIFY(completed.isEmpty());
    player.stop();
    QCOMPARE(player.state(), AudioPlayer::State::Stopped);
}

void TestAudioPlayer::realPlayerReportsABrokenFile() {
    const QString broken = m_dir.filePath(QStringLiteral("broken.wav"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("RIFF\x10\0\0\0WAVEjunkjunk");
    f.close();
    QtAudioPlayer player(nullptr, QSslConfiguration::defaultConfiguration());
    QSignalSpy errors(&player, &AudioPlayer::errorOccurred);
    QSignalSpy loaded(&player, &AudioPlayer::loaded);
    // The address is acceptable, so setSource() succeeds; the bad content shows only later, as an
    // error signal and without loaded().
    QVERIFY(player.setSource(QUrl::fromLocalFile(broken)));
    QTRY_VERIFY(!errors.isEmpty());
    QVERIFY(loaded.isEmpty());
}

void TestAudioPlayer::realPlayerSignalsDieWithThePlayer() {
    auto *player = new QtAudioPlayer(nullptr, QSslConfiguration::defaultConfiguration());
    int reached = 0;
    // The listener outlives the player, so the connections end through the player's deletion and
    // not through the receiver's.
    QObject listener;
    connect(player, &AudioPlayer::loaded, &listener, [&] { ++reached; });
    connect(player, &AudioPlayer::stateChanged, &listener, [&] { ++reached; });
    player->setSource(QUrl::fromLocalFile(m_wav));
    player->play();
    delete player; // while loading and playing
    // Read after the delete, so signals sent earlier or during destruction do not matter. The wait
    // then runs the event loop, where a late callback from the media backend would show up.
    const int before = reached;
    QTest::qWait(300);
    QCOMPARE(reached, before);
}

void TestAudioPlayer::doubleFollowsThePlayerContract() {
    AudioPlayerDoublePool pool;
    QObject owner;
    AudioPlayer *player = pool.factory()(&owner);
    QCOMPARE(player->parent(), &owner);
    AudioPlayerDouble &d = *pool.created.first();
    QSignalSpy completed(&d, &AudioPlayer::completed);
    QSignalSpy positions(&d, &AudioPlayer::positionChanged);

    QVERIFY(!d.setSource(QUrl(QStringLiteral("http://x.invalid/a.wav"))));
    // The refused address left no source behind, so play() has no effect on the state, though the
    // call is still recorded.
    d.play();
    QCOMPARE(d.state(), AudioPlayer::State::Stopped); // nothing to play

    QVERIFY(d.setSource(QUrl(QStringLiteral("https://x.invalid/rec.mp3"))));
    // Stands in for the media backend reporting a length of 150000 ms, which leaves room for the
    // seek to 60000.
    d.finishLoading(150000);
    d.play();
    d.seek(60000);
    QCOMPARE(positions.last().first().toLongLong(), 60000);
    d.playToEnd();
    QCOMPARE(completed.size(), 1);
    QCOMPARE(d.state(), AudioPlayer::State::Stopped);

    d.setLooping(true);
    d.play();
    d.playToEnd();
    QCOMPARE(completed.size(), 1); // a loop never completes
    // The log keeps refused and fruitless calls as well, in order, but not finishLoading() and
    // playToEnd(), which are the test's own levers.
    QCOMPARE(d.calls,
             (QStringList{QStringLiteral("setSource http://x.invalid/a.wav"), QStringLiteral("play"),
                          QStringLiteral("setSource https://x.invalid/rec.mp3"), QStringLiteral("play"),
                          QStringLiteral("seek 60000"), QStringLiteral("loop on"), QStringLiteral("play")}));
}

void TestAudioPlayer::lazyPlayerIsMadeAtFirstLoadOrPlay_data() {
    QTest::addColumn<bool>("loadFirst");
    // Either call may be the first to need a player, so each row reaches the creation by one of
    // them.
    QTest::newRow("ring: load, loop, play") << true;
    QTest::newRow("play before any source") << false;
}

void TestAudioPlayer::lazyPlayerIsMadeAtFirstLoadOrPlay() {
    QFETCH(bool, loadFirst);
    AudioPlayerDoublePool pool;
    QObject owner;
    // The lazy factory wraps the pool's factory and calls it later; the cast gives null if it
    // returned another kind of player.
    auto *lazy = qobject_cast<LazyAudioPlayer *>(LazyAudioPlayer::factory(pool.factory())(&owner));
    QVERIFY(lazy);
    QCOMPARE(lazy->parent(), &owner);
    // The spies listen to the wrapper, so they count only what it passes on from the player
    // inside.
    QSignalSpy states(lazy, &AudioPlayer::stateChanged);
    QSignalSpy loaded(lazy, &AudioPlayer::loaded);

    // Stopping, pausing, seeking and asking make nothing, and the looping asked for is kept.
    lazy->stop();
    lazy->pause();
    lazy->seek(100);
    lazy->setLooping(true);
    QCOMPARE(lazy->state(), AudioPlayer::State::Stopped);
    QCOMPARE(lazy->source(), QUrl());
    QCOMPARE(lazy->duration(), 0);
    QVERIFY(lazy->isLooping());
    QVERIFY(pool.created.isEmpty());
    QVERIFY(!lazy->made());

    const QUrl ring(QStringLiteral("https://web.example.test/web/pc/wav/face_talk_wait_0.wav"));
    if (loadFirst)
        QVERIFY(lazy->setSource(ring));
    else
        lazy->play();
    QCOMPARE(pool.created.size(), 1);
    AudioPlayerDouble *made = pool.created.first();
    QCOMPARE(lazy->made(), made);
    QCOMPARE(made->parent(), lazy);
    // The looping was set before this player existed, so the wrapper had to remember it and apply
    // it on creation.
    QVERIFY(made->isLooping());
    if (loadFirst) {
        QCOMPARE(lazy->source(), ring);
        made->finishLoading(4000);
        lazy->play();
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(lazy->duration(), 4000);
        QCOMPARE(lazy->state(), AudioPlayer::State::Playing);
        // One change for one play(): the wrapper must not add a signal of its own to the forwarded
        // one.
        QCOMPARE(states.size(), 1);
    }
    lazy->stop();
    QCOMPARE(made->calls.last(), QStringLiteral("stop"));
    QVERIFY(!lazy->setSource(QUrl(QStringLiteral("http://x.invalid/a.wav")))); // the real player's refusal
    // A refusal neither replaces the inner player nor makes a second one.
    QCOMPARE(pool.created.size(), 1);
}

QTEST_GUILESS_MAIN(TestAudioPlayer)
#include "tst_audio_player.moc"
