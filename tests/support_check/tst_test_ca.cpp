#include "test_ca.h"

#include <QProcess>
#include <QSslCertificate>
#include <QtTest>

// The test CA is what every HTTPS and WSS suite trusts: its server certificate
// must chain to it and name the loopback address.
class TestCaCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serverCertificateChainsToCa() {
        auto ca = TestCa::create();
        QVERIFY(ca);
        QProcess verify;
        verify.start(QStringLiteral("openssl"), {QStringLiteral("verify"), QStringLiteral("-CAfile"),
                                                 ca->caCertPath(), ca->serverCertPath()});
        QVERIFY(verify.waitForFinished());
        QCOMPARE(verify.exitCode(), 0);
        QVERIFY(ca->serverCertificate()
                    .subjectAlternativeNames()
                    .values(QSsl::IpAddressEntry)
                    .contains(QStringLiteral("127.0.0.1")));
        QVERIFY(!ca->serverKey().isNull());
    }
};

QTEST_MAIN(TestCaCheck)
#include "tst_test_ca.moc"
