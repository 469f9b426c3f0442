/*
 * Checks what reaches the console: the prefix of cprint, the masking of secrets and the loggers'
 * record layout. A sink installed before each test collects the printed lines in a list. Masking
 * is tried on the bare function, through cprint and through a logger's format, because each of
 * these routes has to hide the secret by itself.
 */
#include "util/cprint.h"
#include "util/logger.h"

#include <QTest>

class TstLogging : public QObject {
    Q_OBJECT
private:
    // Filled by the sink in the order of printing, which lets the tests pick lines by index.
    QStringList console;

private Q_SLOTS:
    void init() {
        console.clear();
        // The lambda captures this, so cleanup must replace the sink before the test object is
        // destroyed.
        setConsoleSink([this](const QString &line) { console << line; });
    }
    void cleanup() { setConsoleSink({}); }

    void cprintPrefixesEveryValue() {
        cprint(QStringLiteral("로그인 실패"));
        cprint(42);
        cprint(QStringList{QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(console.value(0), QStringLiteral(">>>>>>>>>> 로그인 실패"));
        QCOMPARE(console.value(1), QStringLiteral(">>>>>>>>>> 42"));
        // The exact text form of a list is left open; only the prefix and the presence of both
        // elements are required.
        QVERIFY(console.value(2).startsWith(QStringLiteral(">>>>>>>>>> ")));
        QVERIFY(console.value(2).contains(QStringLiteral("a")) &&
                console.value(2).contains(QStringLiteral("b")));
    }

    void secretsAreMasked_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("secret");
        // The secret is given as it stands in the text, with %21 still encoded, because the search
        // is a plain substring match.
        QTest::newRow("sign-in query") << "GET /authorize/login?loginId=teacher&loginPw=s3cr%21t"
                                       << "s3cr%21t";
        QTest::newRow("web page address") << "https://web.example.com/main?userPw=hunter2&x=1"
                                          << "hunter2";
        QTest::newRow("header") << "Authorization: Bearer eyJhbGciOi.abc.def"
                                << "eyJhbGciOi";
        // Looks for a parameter name behind the first comma, so masking only the first parameter
        // of the header would fail.
        QTest::newRow("proxy header") << "Proxy-Authorization: Digest username=\"a\", response=\"9f\""
                                      << "response";
        QTest::newRow("json password") << R"({"softphone_password": "pw-123", "uuid": "u"})"
                                       << "pw-123";
        QTest::newRow("json token") << R"({"auth_token":"tok-999"})"
                                    << "tok-999";
        // Neither key nor value is quoted here, so masking cannot depend on JSON quotes.
        QTest::newRow("map text") << "{user_password: letmein, user_id: kim}"
                                  << "letmein";
    }
    void secretsAreMasked() {
        QFETCH(QString, text);
        QFETCH(QString, secret);
        const QString masked = redactSecrets(text);
        QVERIFY2(!masked.contains(secret), qPrintable(masked));
        cprint(text);
        QVERIFY(!console.join(QLatin1Char('\n')).contains(secret));
        // format returns the lines without printing them, so this check also works in builds where
        // the loggers stay silent.
        QVERIFY(!logger().format(Logger::Level::Info, text).join(QLatin1Char('\n')).contains(secret));
    }

    void ordinaryTextIsKept() {
        // Digits and dashes alone must not be taken for a secret.
        QCOMPARE(redactSecrets(QStringLiteral("전화번호 010-1234-5678 상태 000")),
                 QStringLiteral("전화번호 010-1234-5678 상태 000"));
    }

    void loggersPrintOnlyInDevelopmentBuilds() {
        mainLogger().i(QStringLiteral("entry"));
        logger().i(QStringLiteral("pretty"));
        // Both outcomes are tested, so the same test passes in either kind of build.
        if (Logger::developmentBuild()) {
            QVERIFY(console.join(QLatin1Char('\n')).contains(QStringLiteral("entry")));
            QVERIFY(console.join(QLatin1Char('\n')).contains(QStringLiteral("pretty")));
        } else {
            QVERIFY(console.isEmpty());
        }
        // The pretty printer boxes records at line length 50; the entry logger prints one line.
        const QStringList boxed = logger().format(Logger::Level::Info, QStringLiteral("a\nb"));
        // The top border is one character longer than the line length of 50.
        QCOMPARE(boxed.first().size(), 51);
        QCOMPARE(boxed.size(), 5);
        QCOMPARE(mainLogger().format(Logger::Level::Info, QStringLiteral("x")),
                 QStringList{QStringLiteral("[INFO] x")});
    }
};

QTEST_MAIN(TstLogging)
#include "tst_logging.moc"
