/*
 * Feeds push messages to PushHandler and checks which services it calls, in what order, and
 * whether it stores the data. Recorder stands in for the services: its callbacks note each call
 * and keep the arguments for later comparison. The handler also works on a real Preference in a
 * temporary folder, from which it takes the token and user id and into which it writes the push
 * data. pushes goes through the background entry point row by row, while the last test calls
 * showNotification directly.
 */
#include "util/preference.h"
#include "util/push_handler.h"

#include <QtTest>

namespace {

// Every service the handler reaches, recorded in call order.
struct Recorder {
    // Log lines go to their own list and do not appear here, so the expected call lists need not
    // mention them.
    QStringList calls;
    QList<LocalNotification> notifications;
    QStringList logs;
    QString sentLog;
    QString startedNumber;

    // The callbacks are matched to the fields of Services by position, so their order here must
    // follow that struct. They capture this, so the recorder has to outlive the handler; the tests
    // declare it first.
    PushHandler::Services services() {
        return {
            [this] { calls << QStringLiteral("unread"); },
            [this](const QString &token, const QString &userId, const QString &text) {
                // Token and user id become part of the entry, so the expected list checks them
                // too. The long text is kept apart in sentLog.
                calls << QStringLiteral("sendLog ") + token + QLatin1Char(' ') + userId;
                sentLog = text;
            },
            [this](const QString &number) {
                calls << QStringLiteral("softphone");
                startedNumber = number;
            },
            [this](const LocalNotification &n) {
                calls << QStringLiteral("notify");
                notifications << n;
            },
            [this](const QString &line) { logs << line; },
        };
    }
};

} // namespace

class TestPushHandler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pushes_data();
    void pushes();
    void notificationCarriesChannelAndPayload();

private:
    // Comes before m_pref so that the folder is still there when the store is destroyed; cleanup
    // follows the same order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Preference> m_pref;
};

void TestPushHandler::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_pref = std::make_unique<Preference>(m_dir->filePath(QStringLiteral("Marvik.ini")));
    QVERIFY(m_pref->setUserId(QStringLiteral("01012345678")));
    QVERIFY(m_pref->setAuthToken(QStringLiteral("Bearer t0k")));
    // A marker: if it is still there after a push, the handler left push_data alone.
    QVERIFY(m_pref->setPushData(QStringLiteral("before")));
}

void TestPushHandler::cleanup() {
    m_pref.reset();
    m_dir.reset();
}

// Gives the push data, the expected calls in order, and whether the data replaces the marker in
// push_data. Kinds other than message and board still notify but are not stored.
void TestPushHandler::pushes_data() {
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("storesData");
    QTest::newRow("message") << QVariantMap{{QStringLiteral("pushType"), QStringLiteral("message")},
                                            {QStringLiteral("message"), QStringLiteral("새 문자")}}
                             << QStringList{QStringLiteral("unread"), QStringLiteral("notify")} << true;
    QTest::newRow("board") << QVariantMap{{QStringLiteral("pushType"), QStringLiteral("board")},
                                          {QStringLiteral("message"), QStringLiteral("공지")}}
                           << QStringList{QStringLiteral("notify")} << true;
    QTest::newRow("other kind") << QVariantMap{{QStringLiteral("pushType"), QStringLiteral("promo")},
                                               {QStringLiteral("message"), QStringLiteral("안내")}}
                                << QStringList{QStringLiteral("notify")} << false;
    QTest::newRow("no kind") << QVariantMap{{QStringLiteral("message"), QStringLiteral("안내")}}
                             << QStringList{QStringLiteral("notify")} << false;
    // Without text there is nothing to notify about, yet the unread update and the storing still
    // happen.
    QTest::newRow("message without text")
        << QVariantMap{{QStringLiteral("pushType"), QStringLiteral("message")}}
        << QStringList{QStringLiteral("unread")} << true;
    // Calls are marked by push_type, a different key from the pushType of the rows above.
    QTest::newRow("call") << QVariantMap{{QStringLiteral("push_type"), QStringLiteral("FMC_PUSH_CALL")},
                                         {QStringLiteral("phone_number"), QStringLiteral("0212345678")}}
                          << QStringList{QStringLiteral("sendLog Bearer t0k 01012345678"),
                                         QStringLiteral("softphone")}
                          << false;
    // The softphone is started even without a number, and the message text does not lead to a
    // notification.
    QTest::newRow("call without number")
        << QVariantMap{{QStringLiteral("push_type"), QStringLiteral("FMC_PUSH_CALL")},
                       {QStringLiteral("message"), QStringLiteral("x")}}
        << QStringList{QStringLiteral("sendLog Bearer t0k 01012345678"), QStringLiteral("softphone")}
        << false;
    // A push_type of another value ends the handling: the pushType beside it, which would
    // otherwise update the unread state, notify and store, has no effect.
    QTest::newRow("other push_type") << QVariantMap{{QStringLiteral("push_type"), QStringLiteral("OTHER")},
                                                    {QStringLiteral("pushType"), QStringLiteral("message")},
                                                    {QStringLiteral("message"), QStringLiteral("x")}}
                                     << QStringList{} << false;
}

void TestPushHandler::pushes() {
    QFETCH(QVariantMap, data);
    QFETCH(QStringList, calls);
    QFETCH(bool, storesData);
    Recorder recorder;
    PushHandler handler(*m_pref, recorder.services());
    handler._firebaseMessagingBackgroundHandler(PushMessage{data, std::nullopt});

    QCOMPARE(recorder.calls, calls);
    // One line is logged for each push, even when no service is called.
    QCOMPARE(recorder.logs.size(), 1);
    QVERIFY(
        recorder.logs.first().startsWith(QStringLiteral("_firebaseMessagingBackgroundHandler start - {")));
    // Read from the file through a separate QSettings object, so the value must have been written
    // out by the time the handler returns.
    const QString stored = QSettings(m_pref->fileName(), QSettings::IniFormat).value("push_data").toString();
    if (storesData)
        QCOMPARE(QJsonDocument::fromJson(stored.toUtf8()).object().toVariantMap(), data);
    else
        QCOMPARE(stored, QStringLiteral("before"));
    if (calls.contains(QStringLiteral("softphone"))) {
        // For the row without a number, value() gives an invalid QVariant whose text is empty, so
        // an empty number is expected.
        QCOMPARE(recorder.startedNumber, data.value(QStringLiteral("phone_number")).toString());
        QCOMPARE(recorder.sentLog, QStringLiteral("push background :: ") + PushHandler::dataText(data));
    }
}

void TestPushHandler::notificationCarriesChannelAndPayload() {
    Recorder recorder;
    PushHandler handler(*m_pref, recorder.services());
    const QVariantMap data{{QStringLiteral("pushType"), QStringLiteral("board")},
                           {QStringLiteral("message"), QStringLiteral("학부모 공지")}};
    // The title comes from the message itself, the body and big text from the "message" entry of
    // the data.
    handler.showNotification(PushMessage{data, QStringLiteral("제목")});
    QCOMPARE(recorder.notifications.size(), 1);
    const LocalNotification &n = recorder.notifications.first();
    QCOMPARE(n.title, std::optional<QString>(QStringLiteral("제목")));
    QCOMPARE(n.body, std::optional<QString>(QStringLiteral("학부모 공지")));
    QCOMPARE(n.bigText, QStringLiteral("학부모 공지"));
    QCOMPARE(n.channelId, QStringLiteral("MARVIK PUSH"));
    QCOMPARE(n.channelName, QStringLiteral("MARVIK CHANNEL"));
    QCOMPARE(n.channelDescription, QStringLiteral("MARVIK PUSH"));
    QCOMPARE(n.smallIcon, QStringLiteral("@mipmap/ic_launcher"));
    // Only the sign is checked, as the id has no fixed value to compare with.
    QVERIFY(n.id >= 0);
    // The payload carries the whole data map, not just the shown text.
    QCOMPARE(QJsonDocument::fromJson(n.payload.toUtf8()).object().toVariantMap(), data);
    QVERIFY(PushHandler::channel.highImportance && !PushHandler::channel.lights);
}

QTEST_GUILESS_MAIN(TestPushHandler)
#include "tst_push_handler.moc"
