/*
 * Runs the SIP transaction layer over a real WebSocket connection to a scripted peer and checks
 * what reaches the peer and what goes up as signals. A test either sends a request through the
 * layer and lets the peer script the replies, or has the peer send raw requests and reads the
 * layer's answers from the peer's list of received messages. The peer, transport and layer are
 * rebuilt for every test and are already connected when it begins. T1 is made very short so that
 * timeouts of 64 times T1 run out within a test.
 */
#include "scripted_peer.h"
#include "sip/transaction/transaction_layer.h"
#include "sip/transport/sip_transport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace marvik::sip;

namespace {

// In milliseconds. 64 * 20 gives 1280 ms for timers B, F and H, where the standard T1 of 500 ms
// would take 32 seconds.
constexpr int kT1 = 20;

// Leaves out the Via on purpose of the tests below: they read the branch from the message as it
// arrived at the peer. The To has no tag, so a tag found there later must come from a response.
SipMessage request(const QString &method, const QString &callId = QStringLiteral("call-1")) {
    SipMessage m = SipMessage::request(method, QStringLiteral("sip:bob@d.example"));
    m.addHeader(QStringLiteral("Max-Forwards"), QStringLiteral("70"));
    m.addHeader(QStringLiteral("To"), QStringLiteral("<sip:bob@d.example>"));
    m.addHeader(QStringLiteral("From"), QStringLiteral("<sip:alice@d.example>;tag=a1"));
    m.addHeader(QStringLiteral("Call-ID"), callId);
    m.addHeader(QStringLiteral("CSeq"), QStringLiteral("1 ") + method);
    return m;
}

// A request as the peer would send it, with its own Via.
QByteArray peerRequest(const QString &method, const QString &branch, int cseq = 1,
                       const QString &cseqMethod = {}) {
    // The first arg call fills %1 and %2 together, and each later one fills the lowest placeholder
    // left. With "ACK", a branch and cseq 2, the last header before Content-Length reads "CSeq: 2
    // ACK".
    return QStringLiteral("%1 sip:alice@x.invalid;transport=ws SIP/2.0\r\n"
                          "Via: SIP/2.0/WSS proxy.example;branch=%2\r\nMax-Forwards: 70\r\n"
                          "To: <sip:alice@d.example>\r\nFrom: <sip:bob@d.example>;tag=b1\r\n"
                          "Call-ID: in-1\r\nCSeq: %3 %4\r\nContent-Length: 0\r\n\r\n")
        .arg(method, branch)
        .arg(cseq)
        .arg(cseqMethod.isEmpty() ? method : cseqMethod)
        .toUtf8();
}

} // namespace

class TestSipTransaction : public QObject {
    Q_OBJECT

private:
    // Declared in order of dependence, so that default destruction, which runs backwards, also
    // takes the layer down before the transport it points to.
    std::unique_ptr<ScriptedPeer> m_peer;
    std::unique_ptr<SipTransport> m_transport;
    std::unique_ptr<TransactionLayer> m_layer;

private Q_SLOTS:
    void init() {
        m_peer = std::make_unique<ScriptedPeer>();
        QVERIFY(m_peer->listen());
        m_transport = std::make_unique<SipTransport>();
        m_layer = std::make_unique<TransactionLayer>(m_transport.get());
        m_layer->setTimers({kT1, 4000});
        WebSocketSettings ws;
        ws.url = m_peer->url();
        ws.trustedCas = m_peer->trustedCas();
        // The spy must exist before start(), or a quick connection could be missed and the wait
        // would time out.
        QSignalSpy connected(m_transport.get(), &SipTransport::connected);
        m_transport->start(ws, {});
        QVERIFY(connected.wait(5000));
        // The client side can report the connection before the peer has taken it up. Tests send
        // from the peer straight away, so both ends have to be ready.
        QTRY_VERIFY(m_peer->hasClient());
    }

    void cleanup() {
        // The layer holds a plain pointer to the transport, so it goes first; the peer goes last
        // so that the transport does not see its connection drop during teardown.
        m_layer.reset();
        m_transport.reset();
        m_peer.reset();
    }

    void timersBAndFFireAt64T1_data() {
        QTest::addColumn<QString>("method");
        QTest::newRow("F (non-INVITE)") << "OPTIONS";
        QTest::newRow("B (INVITE)") << "INVITE";
    }

    void timersBAndFFireAt64T1() {
        QFETCH(QString, method);
        QElapsedTimer clock;
        clock.start();
        ClientTransaction *t = m_layer->sendRequest(request(method));
        QSignalSpy failed(t, &ClientTransaction::failed);
        // Up to 3840 ms, three times the nominal 1280 ms, to leave room for a slow machine. The
        // lower bound below is 1280 * 95 / 100 - 5 = 1211 ms.
        QVERIFY(failed.wait(64 * kT1 * 3));
        // Coarse timers may fire up to 5 % early; the timer must not be a short one.
        QVERIFY(clock.elapsed() >= 64 * kT1 * 95 / 100 - 5);
        // Both kinds of request report a timeout as 408, although no such response came over the
        // wire.
        QCOMPARE(failed.first().at(0).toInt(), 408);
    }

    void nonSuccessToInviteIsAckedByTheTransaction() {
        ClientTransaction *t = m_layer->sendRequest(request(QStringLiteral("INVITE")));
        QSignalSpy responses(t, &ClientTransaction::responseReceived);
        QTRY_COMPARE(m_peer->received.size(), 1);
        const SipMessage invite = m_peer->received.first();
        m_peer->send(ScriptedPeer::reply(invite, 180, QStringLiteral("Ringing")));
        m_peer->send(ScriptedPeer::reply(invite, 486, QStringLiteral("Busy Here")));
        // The ACK at the peer shows that the client has handled the 486, so the number of
        // responses can be read next without another wait.
        QTRY_COMPARE(m_peer->requests(QStringLiteral("ACK")).size(), 1);
        QCOMPARE(responses.size(), 2); // 180 and 486
        // timer D is 0 on a reliable transport: a late copy of the 486 reaches nobody
        QSignalSpy stray(m_layer.get(), &TransactionLayer::strayResponse);
        m_peer->send(ScriptedPeer::reply(invite, 486, QStringLiteral("Busy Here")));
        // Waiting for the stray signal proves that the late 486 has been processed. Without it,
        // the unchanged count of 2 could just mean that the message had not arrived yet.
        QVERIFY(stray.wait(2000));
        QCOMPARE(responses.size(), 2);
        const SipMessage ack = m_peer->requests(QStringLiteral("ACK")).first();
        // An ACK for a failure belongs to the INVITE's own transaction, so it repeats the branch,
        // request URI and CSeq number. The To tag is the exception: the INVITE had none, so it has
        // to be copied from the response.
        QCOMPARE(ack.vias().first().branch(), invite.vias().first().branch());
        QCOMPARE(ack.requestUri(), invite.requestUri());
        QCOMPARE(ack.to()->tag(), QStringLiteral("peer1"));
        QCOMPARE(ack.cseq()->number, invite.cseq()->number);
        QCOMPARE(ack.cseq()->method, QStringLiteral("ACK"));
    }

    void everySuccessToInviteGoesUpWithoutAck() {
        ClientTransaction *t = m_layer->sendRequest(request(QStringLiteral("INVITE")));
        QSignalSpy responses(t, &ClientTransaction::responseReceived);
        QTRY_COMPARE(m_peer->received.size(), 1);
        const SipMessage invite = m_peer->received.first();
        // Two 2xx with different To tags stand for two forks that both answered. The transaction
        // must outlive the first one, or the second would have no receiver.
        m_peer->send(ScriptedPeer::reply(invite, 200, QStringLiteral("OK"), QStringLiteral("fork1")));
        m_peer->send(ScriptedPeer::reply(invite, 200, QStringLiteral("OK"), QStringLiteral("fork2")));
        QTRY_COMPARE(responses.size(), 2);
        QCOMPARE(responses[1].at(0).value<SipMessage>().to()->tag(), QStringLiteral("fork2"));
        // An ACK sent by mistake needs time to arrive; checking for zero at once would pass too
        // early.
        QTest::qWait(50);
        QCOMPARE(m_peer->requests(QStringLiteral("ACK")).size(), 0); // the dialog's job
    }

    void responsesForOthersAreIgnored() {
        ClientTransaction *t = m_layer->sendRequest(request(QStringLiteral("OPTIONS")));
        QSignalSpy responses(t, &ClientTransaction::responseReceived);
        QSignalSpy stray(m_layer.get(), &TransactionLayer::strayResponse);
        QTRY_COMPARE(m_peer->received.size(), 1);
        SipMessage other = ScriptedPeer::reply(m_peer->received.first(), 200, QStringLiteral("OK"));
        // This Via names another host, while the second reply below has our own host but a branch
        // that no transaction uses. One stray signal is expected for the two, and the pending
        // OPTIONS must see neither.
        other.setHeader(QStringLiteral("Via"),
                        QStringLiteral("SIP/2.0/WSS elsewhere.invalid;branch=z9hG4bKzz"));
        m_peer->send(other);
        SipMessage wrongBranch = ScriptedPeer::reply(m_peer->received.first(), 200, QStringLiteral("OK"));
        wrongBranch.setHeader(
            QStringLiteral("Via"),
            QStringLiteral("SIP/2.0/WSS %1;branch=z9hG4bKnope").arg(m_transport->viaHost()));
        m_peer->send(wrongBranch);
        QTRY_COMPARE(stray.size(), 1);
        QCOMPARE(responses.size(), 0);
    }

    void serverRetransmissionsAndAckAbsorption() {
        QList<ServerTransaction *> created;
        QSignalSpy acks(m_layer.get(), &TransactionLayer::ackReceived);
        connect(m_layer.get(), &TransactionLayer::requestReceived, this, [&](ServerTransaction *t) {
            created << t;
            // Answering inside the signal gives both transactions a final response at once: 200
            // for the INFO, 486 for the INVITE. The transaction can then repeat that response by
            // itself.
            t->respond(t->isInvite() ? 486 : 200, QStringLiteral("Done"), QStringLiteral("t1"));
        });
        m_peer->sendRaw(peerRequest(QStringLiteral("INFO"), QStringLiteral("z9hG4bKinfo")));
        m_peer->sendRaw(peerRequest(QStringLiteral("INVITE"), QStringLiteral("z9hG4bKinv"), 2));
        // These two are the answers. Requests travel in order on one connection, so created[0] is
        // the INFO and created[1] the INVITE.
        QTRY_COMPARE(m_peer->received.size(), 2);
        // the INVITE again: answered from the transaction, not passed up
        m_peer->sendRaw(peerRequest(QStringLiteral("INVITE"), QStringLiteral("z9hG4bKinv"), 2));
        QTRY_COMPARE(m_peer->received.size(), 3);
        QCOMPARE(m_peer->received[2].statusCode(), 486);
        QCOMPARE(created.size(), 2);
        // ACK of the 486 (same branch) is absorbed; ACK of a 2xx (new branch) goes up
        QSignalSpy absorbed(created[1], &ServerTransaction::ackReceived);
        // This has to come before timer H ends the INVITE transaction, 1280 ms at this T1, because
        // the ACK is matched to it by branch.
        m_peer->sendRaw(peerRequest(QStringLiteral("ACK"), QStringLiteral("z9hG4bKinv"), 2));
        QVERIFY(absorbed.wait(2000));
        m_peer->sendRaw(peerRequest(QStringLiteral("ACK"), QStringLiteral("z9hG4bKother"), 2));
        QTRY_COMPARE(acks.size(), 1);
        // The one that went up is the 2xx's: the absorbed ACK did not leak past the transaction.
        QCOMPARE(acks.first().at(0).value<SipMessage>().vias().first().branch(),
                 QStringLiteral("z9hG4bKother"));
    }

    void timerHEndsAnUnackedInvite() {
        QList<ServerTransaction *> created;
        connect(m_layer.get(), &TransactionLayer::requestReceived, this, [&](ServerTransaction *t) {
            created << t;
            t->respond(603, QStringLiteral("Decline"), QStringLiteral("t1"));
        });
        m_peer->sendRaw(peerRequest(QStringLiteral("INVITE"), QStringLiteral("z9hG4bKh"), 1));
        QTRY_COMPARE(created.size(), 1);
        // QPointer turns null when the object is deleted, which is how the test sees the
        // transaction end without touching a dead pointer.
        QPointer<ServerTransaction> t = created.first();
        QTRY_VERIFY_WITH_TIMEOUT(!t, 64 * kT1 * 3);
        // after H the same INVITE is a new transaction
        m_peer->sendRaw(peerRequest(QStringLiteral("INVITE"), QStringLiteral("z9hG4bKh"), 1));
        // Were the old transaction still there, it would answer this copy itself and the count
        // would stay at 1.
        QTRY_COMPARE(created.size(), 2);
    }

    void cancelMatchesThePendingInvite() {
        QList<ServerTransaction *> created;
        // The handler does not respond, which keeps the INVITE pending so that there is something
        // to cancel.
        connect(m_layer.get(), &TransactionLayer::requestReceived, this,
                [&](ServerTransaction *t) { created << t; });
        QSignalSpy cancels(m_layer.get(), &TransactionLayer::cancelReceived);
        m_peer->sendRaw(peerRequest(QStringLiteral("CANCEL"), QStringLiteral("z9hG4bKnone"), 5));
        QTRY_COMPARE(m_peer->received.size(), 1);
        // No INVITE has this branch, and no code in the test replies, so the 481 comes from the
        // layer itself.
        QCOMPARE(m_peer->received[0].statusCode(), 481);
        m_peer->sendRaw(peerRequest(QStringLiteral("INVITE"), QStringLiteral("z9hG4bKc"), 5));
        QTRY_COMPARE(created.size(), 1);
        m_peer->sendRaw(peerRequest(QStringLiteral("CANCEL"), QStringLiteral("z9hG4bKc"), 5));
        QVERIFY(cancels.wait(2000));
        // The signal carries the INVITE's transaction, not one for the CANCEL, so the receiver
        // knows which call to end.
        QCOMPARE(cancels.first().at(0).value<ServerTransaction *>(), created.first());
        QTRY_COMPARE(m_peer->received.size(), 2);
        // The 200 answers the CANCEL, as its CSeq method shows. The INVITE still has no final
        // response at this point; that is left to whoever receives the signal.
        QCOMPARE(m_peer->received[1].statusCode(), 200);
        QCOMPARE(m_peer->received[1].cseq()->method, QStringLiteral("CANCEL"));
    }

    void transportLossFailsPendingRequests() {
        ClientTransaction *t = m_layer->sendRequest(request(QStringLiteral("OPTIONS")));
        QSignalSpy failed(t, &ClientTransaction::failed);
        // Dropping the client only after the request has arrived makes sure that it is a sent,
        // unanswered request that fails.
        QTRY_COMPARE(m_peer->received.size(), 1);
        m_peer->dropClient();
        QVERIFY(failed.wait(3000));
        // The code tells the causes apart: timer F could also fire within the 3000 ms wait, but it
        // would report 408.
        QCOMPARE(failed.first().at(0).toInt(), 503);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include must follow because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSipTransaction)
#include "tst_sip_transaction.moc"
