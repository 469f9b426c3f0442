#include "engine_fixture.h"
#include "fetched.h"
#include "setting_replies.h"

#include "core/get.h"
#include "network/data/result_setting.h"
#include "ui/setting/page_setting_controller.h"

#include <QTest>

using Kind = SoftphoneCallEventKind;

namespace {

// A settings reply of one line with the SIP account, as the settings load reads it.
marvik::data::ResultSetting replyWithAccount() {
    namespace r = setting_replies;
    const r::Json lines = {
        {{"userLineSeq", 5}, {"lineNumber", "01011112222"}, {"baseSendNumber", "0255501234"}}};
    return marvik::data::ResultSetting::fromJson(
        {{"resultCode", "000"}, {"resultData", r::data(lines, true)}});
}

} // namespace

// The settings load's re-registration on the user-agent double: pages stay while no call is up;
// a call is ended and its screens close; the agent starts again with the stored account.
class TstSettingReRegister : public QObject {
    Q_OBJECT
    EngineFixture f;

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void reRegistration_data() {
        QTest::addColumn<QString>("call"); // "", "ringing", "connected"
        QTest::addColumn<QStringList>("agentLog");
        QTest::addColumn<int>("depth");
        QTest::newRow("no call: the page above stays")
            << ""
            << QStringList{QStringLiteral("unregister"), QStringLiteral("stop"), QStringLiteral("start")}
            << 2;
        QTest::newRow("ringing: declined, screens closed")
            << "ringing"
            << QStringList{QStringLiteral("hangup 603 -> 603"), QStringLiteral("unregister"),
                           QStringLiteral("stop"), QStringLiteral("start")}
            << 1;
        QTest::newRow("connected: BYE, screens closed")
            << "connected"
            << QStringList{QStringLiteral("hangup none -> BYE"), QStringLiteral("unregister"),
                           QStringLiteral("stop"), QStringLiteral("start")}
            << 1;
    }
    void reRegistration() {
        QFETCH(QString, call);
        f.listen();
        if (call.isEmpty()) {
            auto *above = new Page;
            above->setObjectName(QStringLiteral("above"));
            f.navigator->push(above);
        } else {
            ScriptedCall *c = f.agent()->newCall(QStringLiteral("01099998888"));
            f.agent()->emitState(c, Kind::Initiated);
            if (call == QLatin1String("connected")) {
                f.agent()->emitState(c, Kind::Accepted);
                f.agent()->emitState(c, Kind::Confirmed);
                f.clock->clock.advance(3000);
            }
            f.processEvents();
            QVERIFY(f.navigator->depth() > 1);
            QVERIFY(f.engine()->currentCall());
        }
        f.agent()->log.clear();

        // Not registered: the load is applied as a reply would be, without a request.
        PageSettingController tab;
        tab.apply(replyWithAccount(), true);
        f.clock->clock.advance(200);
        f.processEvents();
        QCOMPARE(f.agent()->log, fetched<QStringList>("agentLog"));
        QCOMPARE(f.navigator->depth(), fetched<int>("depth"));
        QVERIFY(!f.engine()->currentCall());
        QVERIFY(f.engine()->listening());
        QCOMPARE(f.agent()->settings->authorizationUser, QStringLiteral("07080001001"));
        QCOMPARE(f.agent()->settings->webSocketUrl, QStringLiteral("wss://sip.example.test:7443"));
    }
};

QTEST_MAIN(TstSettingReRegister)
#include "tst_setting_reregister.moc"
