/*
 * Feeds raw bytes to the sandbox's query decoder and multipart parser and compares the results.
 * The query rows fix the order of splitting and decoding. The multipart tests cover one body full
 * of edge cases and then a set of broken ones, where the parser must fail, give an error text and
 * keep only the parts it had completed.
 */
#include "request_parsing.h"

#include <QTest>

using namespace marvik::sandbox;

class TestSandboxParsing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesQueries_data();
    void decodesQueries();
    void readsMultipart();
    void rejectsBrokenMultipart_data();
    void rejectsBrokenMultipart();
};

using Items = QList<QPair<QString, QString>>;

void TestSandboxParsing::decodesQueries_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<Items>("expected");
    QTest::newRow("empty") << QByteArray() << Items{};
    // The query has to be split at & and = before the percent codes are decoded. Decoding first
    // would turn %26 into & and break this one pair into two. A bare plus likewise becomes a blank
    // before %2B is decoded.
    QTest::newRow("encoded plus stays a plus")
        << QByteArray("q=a%2Bb%26c%3Dd%20e%20%EA%B0%80")
        << Items{{QStringLiteral("q"), QStringLiteral("a+b&c=d e 가")}};
    QTest::newRow("bare plus is a blank")
        << QByteArray("q=a+b") << Items{{QStringLiteral("q"), QStringLiteral("a b")}};
    // The result is a list and not a map: the two b entries both stay, with a between them.
    QTest::newRow("order and repeats kept") << QByteArray("b=2&a=1&b=3")
                                            << Items{{QStringLiteral("b"), QStringLiteral("2")},
                                                     {QStringLiteral("a"), QStringLiteral("1")},
                                                     {QStringLiteral("b"), QStringLiteral("3")}};
    // Of the four pieces between the & signs, the empty one is dropped, which leaves three items.
    // A key without = gets an empty value, just like x=.
    QTest::newRow("key without value, empty value, empty pair")
        << QByteArray("flag&x=&&y=1")
        << Items{{QStringLiteral("flag"), QStringLiteral("")},
                 {QStringLiteral("x"), QStringLiteral("")},
                 {QStringLiteral("y"), QStringLiteral("1")}};
    // The split is at the first =, so the rest of the piece, a=b, is the value.
    QTest::newRow("only the first equals splits")
        << QByteArray("k=a=b") << Items{{QStringLiteral("k"), QStringLiteral("a=b")}};
}

void TestSandboxParsing::decodesQueries() {
    QFETCH(QByteArray, raw);
    QFETCH(Items, expected);
    QCOMPARE(decodeFormQuery(raw), expected);
}

void TestSandboxParsing::readsMultipart() {
    // The body holds text before the first boundary, line breaks inside a value, a data line that
    // starts with two dashes but is no boundary, and a part without data.
    const QByteArray body = "preamble\r\n"
                            "--XyZ09\r\n"
                            "Content-Disposition: form-data; name=\"msg\"\r\n\r\n"
                            "안녕\r\n두 줄\r\n"
                            "--XyZ09\r\n"
                            "Content-Disposition: form-data; name=\"uploadFile\"; filename=\"사진 1.png\"\r\n"
                            "Content-Type: image\r\n\r\n"
                            "\x89PNG\r\n--not-the-boundary\r\n"
                            "--XyZ09\r\n"
                            "Content-Disposition: form-data; name=\"fileIdLst\"\r\n\r\n"
                            "\r\n"
                            "--XyZ09--\r\n";
    QList<MultipartPart> parts;
    QString error;
    // The boundary is quoted in the header but not in the body, so the parser has to strip the
    // quotes.
    QVERIFY2(parseMultipart("multipart/form-data; boundary=\"XyZ09\"", body, parts, error),
             qPrintable(error));
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0].name, QByteArray("msg"));
    QCOMPARE(QString::fromUtf8(parts[0].data), QStringLiteral("안녕\r\n두 줄"));
    // A plain field is told from an upload by whether its header has a filename.
    QVERIFY(!parts[0].hasFileName);
    QCOMPARE(parts[1].name, QByteArray("uploadFile"));
    QVERIFY(parts[1].hasFileName);
    QCOMPARE(parts[1].fileName, QStringLiteral("사진 1.png"));
    QCOMPARE(parts[1].contentType, QByteArray("image"));
    // The line break before a boundary belongs to the boundary, so the data ends without it, while
    // the break inside the data stays.
    QCOMPARE(parts[1].data, QByteArray("\x89PNG\r\n--not-the-boundary"));
    QCOMPARE(parts[2].name, QByteArray("fileIdLst"));
    QCOMPARE(parts[2].data, QByteArray());
}

// partsKept is how many parts were complete before the fault.
void TestSandboxParsing::rejectsBrokenMultipart_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("partsKept");
    const QByteArray ct = "multipart/form-data; boundary=b1";
    QTest::newRow("no boundary parameter") << QByteArray("multipart/form-data") << QByteArray("--b1--") << 0;
    QTest::newRow("boundary absent from body") << ct << QByteArray("hello") << 0;
    // No boundary closes part a, so its data xyz does not count as a part.
    QTest::newRow("body ends inside a part")
        << ct << QByteArray("--b1\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nxyz") << 0;
    // The second --b1 closes part a, but nothing closes b, which gives 1.
    QTest::newRow("second part unterminated")
        << ct
        << QByteArray("--b1\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--b1\r\n"
                      "Content-Disposition: form-data; name=\"b\"\r\n\r\n2")
        << 1;
    QTest::newRow("header line without colon")
        << ct << QByteArray("--b1\r\nbogus header\r\n\r\n1\r\n--b1--") << 0;
}

void TestSandboxParsing::rejectsBrokenMultipart() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, partsKept);
    QList<MultipartPart> parts;
    QString error;
    // parts may hold entries even though the call failed, so a caller must go by the return value.
    QVERIFY(!parseMultipart(contentType, body, parts, error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(parts.size(), partsKept);
}

QTEST_GUILESS_MAIN(TestSandboxParsing)
#include "tst_sandbox_parsing.moc"
