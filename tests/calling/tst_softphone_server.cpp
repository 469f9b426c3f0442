/*
 * Drives the softphone's service calls over HTTPS into a local sandbox and checks both the request
 * that arrives there and what the caller gets back. init() gives each test a new server, settings
 * and preferences, which cleanup() takes away again, while the certificate authority from
 * initTestCase() lasts for the whole run. The lookup tests use ApiSoftphoneServer on its own; the
 * sign-in and dialling tests put it under an EngineFixture through engineOnTheService(). A reply
 * has to be scripted before the request that it answers. The start-up test sends nothing and looks
 * at what the wiring registers.
 */
#include "engine_fixture.h"
#include "recording_api_reply_ui.h"
#include "scoped.h"
#include "test_ca.h"

#include "controller/softphone/api_softphone_server.h"
#include "controller/softphone/dial_controller.h"
#include "controller/softphone/sip_user_agent_adapter.h"
#include "core/get.h"
#include "main.h"
#include "network/api/api_controller.h"
#include "network/api/api_handover.h"
#include "sandbox_server.h"
#include "util/app_settings.h"
#include "wiring.h"

#include <QTest>

using marvik::sandbox::Reply;

// The engine's service calls through the real REST client, over HTTPS to the stand-in service.
class TstSoftphoneServer : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<marvik::sandbox::SandboxServer> server;
    std::unique_ptr<Preference> preference;
    std::unique_ptr<QTemporaryDir> dir;
    RecordingApiReplyUi ui;
    std::unique_ptr<Scoped<ApiReplyUi>> uiScope;

    // The engine on the scripted agent, its service calls through APIController to the sandbox.
    void engineOnTheService(EngineFixture &f) {
        // The settings are changed after setUp() and start from current(), so whatever is in force
        // by then stays, apart from the base URL and the CA file.
        f.setUp(std::make_unique<ApiSoftphoneServer>());
        AppSettings settings = AppSettings::current();
        settings.apiBaseUrl = server->baseUrl().toString();
        settings.extraCaFile = ca->caCertPath();
        AppSettings::setCurrent(settings);
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        // A failure here makes Qt Test skip the test functions, none of which could reach the
        // server without a certificate.
        QVERIFY(ca);
    }
    void init() {
        server = std::make_unique<marvik::sandbox::SandboxServer>();
        QVERIFY(server->start(ca->serverCertificate(), ca->serverKey()));
        AppSettings settings;
        settings.apiBaseUrl = server->baseUrl().toString();
        settings.extraCaFile = ca->caCertPath();
        AppSettings::setCurrent(settings);
        dir = std::make_unique<QTemporaryDir>();
        preference = std::make_unique<Preference>(dir->filePath(QStringLiteral("prefs.ini")));
        // setInstance() gets a bare pointer and the unique_ptr keeps ownership, so cleanup() has
        // to clear the instance before it deletes the object.
        Preference::setInstance(preference.get());
        preference->setAuthToken(QStringLiteral("Bearer tok-9"));
        // This number becomes the last part of the lookup path: the tests script
        // /contact/class-group-info/101 and never pass 101 to callCheckWebRTC().
        preference->setCurrentUserSeq(101);
        preference->setCurrentUserLine(QStringLiteral("05071234567"));
        uiScope = std::make_unique<Scoped<ApiReplyUi>>(&ui);
    }
    void cleanup() {
        // Goes first, so that what Get holds is let go while the reply UI, the preferences and the
        // server still exist.
        Get::reset();
        uiScope.reset();
        Preference::setInstance(nullptr);
        preference.reset();
        server.reset();
        AppSettings::setCurrent(AppSettings());
    }

    void callerLookup_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("name");
        QTest::newRow("a contact") << 200
                                   << QByteArray(R"({"contactSeq": 42, "groupSeq": 3, "contactName": "김민수",
                                                         "contactNickname": "민수 아버지"})")
                                   << true << "김민수";
        // A lookup that finds nobody still counts as answered: the callback runs once and the name
        // stays empty.
        QTest::newRow("no contact") << 200 << QByteArray("null") << true << "";
        // The envelope carries code 000 as in the other rows, so the HTTP status alone makes this
        // a failure, and the callback must not run at all.
        QTest::newRow("server error") << 500 << QByteArray("null") << false << "";
    }
    void callerLookup() {
        QFETCH(int, status);
        QFETCH(QByteArray, data);
        QFETCH(bool, answered);
        QFETCH(QString, name);
        server->script("GET", QStringLiteral("/contact/class-group-info/101"),
                       Reply::envelope(QStringLiteral("000"), QString(), data, status));
        ApiSoftphoneServer api;
        QObject context;
        int calls = 0;
        std::optional<marvik::data::ContactMobile> got;
        // The ampersand tests the query encoding: sent as it is, it would end the value, and the
        // service would read phoneNumber as 010.
        api.callCheckWebRTC(QStringLiteral("010&1234"), &context,
                            [&](const std::optional<marvik::data::ContactMobile> &contact) {
                                ++calls;
                                got = contact;
                            });
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->lastRequest().queryValue(QStringLiteral("phoneNumber")), QStringLiteral("010&1234"));
        // waitForRequests() tells only that the request has arrived. The extra time lets the reply
        // travel back, and would also let an unwanted callback show up in the 500 row.
        QTest::qWait(200);
        QCOMPARE(calls, answered ? 1 : 0);
        QCOMPARE(got ? got->contactName.value_or(QString()) : QString(), name);
        QVERIFY(ui.shown.isEmpty()); // the lookup shows no errors
    }

    void lookupForAGoneEngineIsDropped() {
        server->script(
            "GET", QStringLiteral("/contact/class-group-info/101"),
            Reply::envelope(QStringLiteral("000"), QString(), R"({"contactSeq": 1, "groupSeq": 1})"));
        ApiSoftphoneServer api;
        auto context = std::make_unique<QObject>();
        bool called = false;
        api.callCheckWebRTC(QStringLiteral("0101"), context.get(), [&](const auto &) { called = true; });
        // The context goes before the reply can be handled. The request still reaches the server,
        // so what is dropped is the callback, not the call.
        context.reset();
        QVERIFY(server->waitForRequests(1));
        QTest::qWait(200);
        QVERIFY(!called);
    }

    void signInLogReachesTheServiceWithoutThePassword() {
        EngineFixture f;
        engineOnTheService(f);
        server->script("POST", QStringLiteral("/call/internet-call-log-save"),
                       Reply::envelope(QStringLiteral("000"), QString()));
        f.engine()->initSoftphone(EngineFixture::account());
        f.clock->clock.advance(200);
        QVERIFY(server->waitForRequests(1));
        const auto request = server->lastRequest();
        QCOMPARE(request.path, QStringLiteral("/call/internet-call-log-save"));
        QCOMPARE(request.queryValue(QStringLiteral("loginId")), QStringLiteral("teacher01"));
        // The expected text is built from the settings that the agent was really given, so the
        // sign-in must have reached the agent by now.
        QCOMPARE(request.queryValue(QStringLiteral("message")),
                 SoftphoneSignIn::signInLogText(*f.agent()->settings));
        // init() stored a token ending in tok-9; the different one here shows that a token set
        // after init() is the one sent.
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-123"));
        // Percent-encoding leaves letters, digits and hyphens as they are, so a plain search of
        // the raw query would find this password.
        QVERIFY(!request.rawQuery.contains("s3cret-Pw"));
        QVERIFY(!request.body.contains("s3cret-Pw"));
        QVERIFY(ui.shown.isEmpty());
        f.tearDown();
    }

    void startUpMakesTheStandardEngineOnFirstUse() {
        Wiring::putStartControllers();
        QVERIFY(Get::isRegistered<SoftphoneController>());
        // existing() returns null where find() below makes the object, so the pair tells a
        // registered factory from a finished engine.
        QVERIFY(!Get::existing<SoftphoneController>()); // nothing is made before it is used
        SoftphoneController *engine = Get::find<SoftphoneController>();
        QVERIFY(engine);
        QVERIFY(qobject_cast<SipUserAgentAdapter *>(engine->agent()));
        QCOMPARE(engine->toastNotifier()->appId(), SoftphoneServices::noticeAppId());
        QVERIFY(!engine->listening());
        // Nothing in this test asks for the DialController by find(), so it must have been made by
        // the start-up or along with the engine.
        QVERIFY(Get::existing<DialController>());
        QVERIFY(Get::remove<SoftphoneController>());
    }

    void checkedNumberIsHandedToTheEngine() {
        EngineFixture f;
        engineOnTheService(f);
        f.listen();
        server->script("POST", QStringLiteral("/call/phone-number-check"),
                       Reply::envelope(QStringLiteral("000"), QString()));
        Get::put<APIController>()->makeCall(QStringLiteral("01055556666"));
        // The number passes through the scripted check first and reaches the agent only after that
        // reply, hence the polling instead of a direct comparison.
        QTRY_VERIFY(f.agent()->log.contains(QStringLiteral("call 01055556666")));
        QCOMPARE(f.engine()->callDirection(), std::optional(SoftphoneCallType::send));
        f.tearDown();
    }
};

QTEST_MAIN(TstSoftphoneServer)
#include "tst_softphone_server.moc"
