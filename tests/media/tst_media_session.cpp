#include "media_test_peer.h"

#include <QSignalSpy>
#include <QTest>

using namespace marvik::media;

class TestMediaSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toneArrivesBothWays();
};

void TestMediaSession::toneArrivesBothWays() {
    MediaTestPeer a, b(660.0);
    QVERIFY(a.start(loopbackConfig()));
    QVERIFY(b.start(loopbackConfig()));
    QSignalSpy failedA(a.session(), &MediaSession::failed);
    QSignalSpy failedB(b.session(), &MediaSession::failed);
    const Negotiated n = negotiate(a.session(), b.session());
    qInfo().noquote() << n.offer << "\n----\n" << n.answer;
    QVERIFY(!n.answer.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(b.session()->receivedBuffers() > 20, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(a.session()->receivedBuffers() > 20, 15000);
    qInfo() << a.session()->receivedLevel() << b.session()->receivedLevel();
    QCOMPARE(failedA.count(), 0);
    QCOMPARE(failedB.count(), 0);
}

QTEST_GUILESS_MAIN(TestMediaSession)
#include "tst_media_session.moc"
