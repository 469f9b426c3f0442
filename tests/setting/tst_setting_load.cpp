#include "fetched.h"
#include "setting_fixture.h"
#include "setting_replies.h"

#include <QTest>

using marvik::sandbox::Reply;

namespace {

const QString kLine1 = QStringLiteral("05071234567");
const QString kLine2 = QStringLiteral("05071234568");

namespace r = setting_replies;

// Gives the text of the resultData part alone; the callers wrap it in the envelope with the result
// code. Leaving out the last argument fills in the usual summaries.
QByteArray settingReply(const r::Json &lines, bool softphone, const r::Json &setting = r::setting()) {
    return r::text(r::data(lines, softphone, setting));
}

// A single line unlike the seeded ones, so a test can tell that this reply was applied. Its
// baseSendNumber is the number the re-registration test stores to mean unchanged.
const r::Json kOneLine =
    r::Json::parse(R"([{"userLineSeq":301,"lineNumber":"07011112222","lineType":"PERSONAL",
    "isArs":true,"baseSendNumber":"0255501234","baseMessageNumber":"07011112222","expiredDate":"2028-01-01",
    "sendNumberList":[{"sendNumber":"0255501234","type":"ARS"}]}])");

} // namespace

// The settings load against the stand-in: the current-line preferences, the SIP re-registration,
// replies missing parts, and replies that arrive after the session ended.
class TstSettingLoad : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<SettingFixture> f;

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    // Signs in for every data row, but leaves the request log as it is. A test that counts
    // requests must clear the log or count from its current size.
    void init() {
        f = std::make_unique<SettingFixture>(*ca);
        QVERIFY(f->signIn());
    }
    void cleanup() { f.reset(); }

    void preferencesFollowTheServer_data() {
        // The two stored columns go in before the load; the others are expected after it.
        QTest::addColumn<QString>("storedLine");
        QTest::addColumn<qint64>("storedSeq");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expired");
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<QString>("classInfo");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("display");
        const QStringList first{kLine1, QStringLiteral("025550100")};
        QTest::newRow("nothing stored: the first line") << QString() << qint64(-1) << kLine1 << "2027-02-28"
                                                        << qint64(101) << "1학년 3반" << first << kLine1;
        // The number and the sequence are looked up separately. The second line is listed, so it
        // stays with its expiry 2027-06-30; 999 is not, so 101 takes over, and class, numbers and
        // display follow the sequence.
        QTest::newRow("line listed, sequence gone: number stays, the rest from the first line")
            << kLine2 << qint64(999) << kLine2 << "2027-06-30" << qint64(101) << "1학년 3반" << first
            << kLine1;
        QTest::newRow("second line by both: not a school line, no class")
            << kLine2 << qint64(102) << kLine2 << "2027-06-30" << qint64(102) << "" << QStringList{kLine2}
            << kLine2;
        // The reverse case: the unknown number falls back to the first line and its expiry
        // 2027-02-28, while 102 is kept and brings the second line's numbers.
        QTest::newRow("line gone, sequence listed: decided apart")
            << QStringLiteral("01000000000") << qint64(102) << kLine1 << "2027-02-28" << qint64(102) << ""
            << QStringList{kLine2} << kLine2;
    }
    void preferencesFollowTheServer() {
        QFETCH(QString, storedLine);
        QFETCH(qint64, storedSeq);
        Preference &prefs = *f->api.preference;
        // Both must be stored before the load, which decides by them which line stays current.
        prefs.setCurrentUserLine(storedLine);
        prefs.setCurrentUserSeq(storedSeq);
        QVERIFY(f->load());
        QFETCH(QString, line);
        QCOMPARE(prefs.getCurrentUserLine(), line);
        QCOMPARE(prefs.getExpiredDate(), fetched<QString>("expired"));
        QCOMPARE(prefs.getCurrentUserSeq(), fetched<qint64>("seq"));
        QCOMPARE(prefs.getClassInfo(), fetched<QString>("classInfo"));
        QCOMPARE(f->stored(QStringLiteral("display_numbers")).toStringList(),
                 fetched<QStringList>("numbers"));
        QCOMPARE(prefs.getSendNumber(), fetched<QString>("display"));
        QCOMPARE(f->stored(QStringLiteral("call_type")).toString(), QStringLiteral("F"));

        PageSettingController *tab = f->tab();
        QCOMPARE(tab->lineCount(), 2);
        QCOMPARE(tab->currentLineNumber(), line);
        QCOMPARE(*tab->currentLine().lineNumber, line);
        QCOMPARE(tab->linePrefix(), QStringLiteral("050"));
        QCOMPARE(tab->loadedUser().marvikPoint, qint64(1200));
        const auto &lines = *tab->loadedUser().userLineList;
        // The view type depends on the position in the list; with two lines the first is the top
        // and the second the bottom.
        QCOMPARE(lines[0].viewType, QStringLiteral("top"));
        QCOMPARE(lines[1].viewType, QStringLiteral("bottom"));
        QVERIFY(tab->possibleEnabled() && !tab->absenceEnabled() && tab->coloringEnabled());
        QCOMPARE(tab->ringbackTitle(), QStringLiteral("잔잔한 피아노"));
        QVERIFY(f->api.ui.shown.isEmpty());
    }

    // The first four columns set up the case. The account is expected to be written when the reply
    // has one and the load is forced or the number changed; a restart also needs a running engine.
    void reRegistration_data() {
        QTest::addColumn<bool>("engine");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("numberChanged");
        QTest::addColumn<bool>("softphone");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("same number") << true << false << false << true << false << false;
        QTest::newRow("forced with the same number") << true << true << false << true << true << true;
        QTest::newRow("changed number") << true << false << true << true << true << true;
        QTest::newRow("no softphone, forced") << true << true << true << false << false << false;
        QTest::newRow("no engine: only the record") << false << true << false << true << true << false;
    }
    void reRegistration() {
        QFETCH(bool, engine);
        QFETCH(bool, softphone);
        Preference &prefs = *f->api.preference;
        // Matches the line of the scripted reply, so the current line stays the same and the send
        // number is all that can differ between rows.
        prefs.setCurrentUserLine(QStringLiteral("07011112222"));
        prefs.setCurrentUserSeq(301);
        // The reply brings 0255501234. Storing 0299999999 therefore counts as a change, storing
        // the same number does not.
        prefs.setSendNumber(fetched<bool>("numberChanged") ? QStringLiteral("0299999999")
                                                           : QStringLiteral("0255501234"));
        // A recognisable old account: if "old" is still there after the load, nothing was written.
        prefs.setSoftPhoneData(QStringLiteral("{\"softphone_number\":\"old\"}"));
        f->api.server->scriptOnce(
            "GET", QStringLiteral("/call/setting"),
            Reply::envelope(QStringLiteral("000"), {}, settingReply(kOneLine, softphone)));
        if (engine)
            f->addEngine();
        QVERIFY(f->load(fetched<bool>("forced")));

        const QMap<QString, QString> account = prefs.getSoftPhoneAccount();
        QCOMPARE(account.value(QStringLiteral("softphone_number")),
                 fetched<bool>("written") ? QStringLiteral("07080001001") : QStringLiteral("old"));
        if (fetched<bool>("written"))
            QCOMPARE(account.value(QStringLiteral("softphone_password")), QStringLiteral("pw"));
        // The load must neither create an engine where there was none nor remove the one that was
        // there.
        QCOMPARE(Get::existing<SoftphoneController>() != nullptr, engine);
        if (!engine)
            return;
        if (fetched<bool>("restarted")) {
            // The restart may finish after the load returns, so the log is polled. The comparison
            // also fixes the order: unregister, stop, start.
            QTRY_COMPARE(f->agent->log, (QStringList{QStringLiteral("unregister"), QStringLiteral("stop"),
                                                     QStringLiteral("start")}));
            QCOMPARE(f->agent->settings->authorizationUser, QStringLiteral("07080001001"));
        } else {
            // Something that must not happen cannot be polled for, so a late restart gets 300 ms
            // to show itself.
            QTest::qWait(300);
            QVERIFY(f->agent->log.isEmpty());
        }
        QCOMPARE(f->navigator->depth(), 1);
    }

    // Each reply after the seeded load: a load ends at the first step missing its part, and later
    // steps keep what the seeded load set (lines 2, teacher 1001, working hours on, "F").
    void replyMissingPartsStops_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<qint64>("userSeq");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("possible");
        QTest::addColumn<QString>("ringback");
        const QString seeded = QStringLiteral("잔잔한 피아노");
        // Differs from the seeded state in call type, working hours and ringback, so the row with
        // the whole reply shows that each of them was taken over.
        const r::Json all = {{"call_type", "T"},
                             {"call_possible", r::possible(false)},
                             {"call_absence", r::absence(false)},
                             {"coloring", r::coloring(true, 1)}};
        QTest::newRow("no resultData: nothing")
            << QByteArray("null") << 2 << qint64(1001) << kLine1 << "keep" << true << seeded;
        // The user is taken over before the lines are looked at: the sequence changes from 1001 to
        // 7 and the line count to 0, while the stored line and number stay.
        QTest::newRow("no lines: ends after the user")
            << settingReply(r::Json::array(), true) << 0 << qint64(7) << kLine1 << "keep" << true << seeded;
        QTest::newRow("no line list at all")
            << settingReply(nullptr, true) << 0 << qint64(7) << kLine1 << "keep" << true << seeded;
        // The absence and ringback parts are present, but they come after the missing one and are
        // not applied. Ringback keeps its seeded title although the reply carries another.
        QTest::newRow("no call_possible: the line is kept, the summaries not")
            << settingReply(kOneLine, true,
                            {{"call_type", "T"},
                             {"call_absence", r::absence(true)},
                             {"coloring", r::coloring(false, 1)}})
            << 1 << qint64(7) << "07011112222"
            << "0255501234" << true << seeded;
        QTest::newRow("whole reply") << settingReply(kOneLine, false, all) << 1 << qint64(7) << "07011112222"
                                     << "0255501234" << false << "내 연결음";
    }
    void replyMissingPartsStops() {
        QFETCH(QString, display);
        Preference &prefs = *f->api.preference;
        // A marker no reply contains; finding it after the load means the send number was not
        // written.
        prefs.setSendNumber(QStringLiteral("keep"));
        f->addEngine();
        f->api.server->scriptOnce("GET", QStringLiteral("/call/setting"),
                                  Reply::envelope(QStringLiteral("000"), {}, fetched<QByteArray>("data")));
        QVERIFY(f->load());
        PageSettingController *tab = f->tab();
        QCOMPARE(tab->lineCount(), fetched<int>("lineCount"));
        QCOMPARE(tab->loadedUser().userSeq, fetched<qint64>("userSeq"));
        QCOMPARE(prefs.getCurrentUserLine(), fetched<QString>("line"));
        QCOMPARE(prefs.getSendNumber(), display);
        QCOMPARE(tab->possibleEnabled(), fetched<bool>("possible"));
        QCOMPARE(tab->ringbackTitle(), fetched<QString>("ringback"));
        // The two rows that replace the marker carry call type "T" and expect a general call, even
        // the one without call_possible. The three others end before that step.
        QCOMPARE(tab->isGeneralCall(), display != QLatin1String("keep"));
        // The changed number of a load that stopped before the summaries re-registers nothing.
        QTest::qWait(300);
        // The row with the whole reply changes the number and gets past the summaries, but its
        // reply has no softphone account, so it must stay quiet too.
        QVERIFY(f->agent->log.isEmpty());
        QVERIFY(f->api.ui.shown.isEmpty());
    }

    // The tab's reload entry point: one request per pull, nothing waited for.
    void refreshSendsOneRequest() {
        // The tab is loaded before the log is cleared, so only the request of init() is counted.
        // Settling before the count would let a second request show up.
        QVERIFY(f->load());
        f->api.server->clearRequests();
        f->tab()->init();
        QVERIFY(f->api.server->waitForRequests(1));
        QVERIFY(f->api.settle());
        QCOMPARE(f->api.server->requests().size(), 1);
        QCOMPARE(f->api.server->lastRequest().path, QStringLiteral("/call/setting"));
    }

    void replyAfterSignOutWritesNothing() {
        Preference &prefs = *f->api.preference;
        // Empties what the sign-in may have stored, so that a write by the late reply would be
        // visible.
        prefs.setCurrentUserLine(QString());
        prefs.setCurrentUserSeq(-1);
        Reply late = Reply::envelope(QStringLiteral("000"), {}, settingReply(kOneLine, true));
        late.delay = std::chrono::milliseconds(300);
        f->api.server->scriptOnce("GET", QStringLiteral("/call/setting"), late);
        f->addEngine();
        // The load is forced, the reply has an account and an engine is present: handled in a live
        // session, this reply would restart the agent.
        f->tab()->loadData(true);
        // The session may end only after the request has reached the server; the reply is then
        // still held back by its 300 ms delay.
        QVERIFY(f->api.server->waitForRequests(int(f->api.server->requests().size()) + 1));
        SessionEnd::run();
        QVERIFY(!Get::existing<PageSettingController>());
        // Twice the delay of the reply, so it has had time to arrive before the unchanged values
        // are checked.
        QTest::qWait(600);
        QVERIFY(prefs.getCurrentUserLine().isEmpty());
        QCOMPARE(prefs.getCurrentUserSeq(), qint64(-1));
        QVERIFY(f->agent->log.isEmpty());
    }
};

QTEST_MAIN(TstSettingLoad)
#include "tst_setting_load.moc"
