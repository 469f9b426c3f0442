/*
 * Drives the incoming and calling screens with scripted call events and reads back what their
 * widgets show. Most tests follow one path: listen, let a call come in, then send further events
 * or click a button and look at the navigator's top page or the agent's log. Call time runs on the
 * fixture's manual clock, while pictures come over a real HTTPS connection from a local server
 * that lives as long as the test class.
 */
#include "engine_fixture.h"
#include "gallery.h"
#include "test_ca.h"

#include "controller/softphone/dial_controller.h"
#include "core/get.h"
#include "sandbox_server.h"
#include "ui/custom/custom_text.h"
#include "ui/softphone/avatar.h"
#include "ui/softphone/network_image_cache.h"
#include "ui/softphone/softphone_call_button.h"
#include "ui/softphone/softphone_call_input_page.h"
#include "ui/softphone/softphone_calling_page.h"
#include "ui/softphone/split_phone_number.h"
#include "util/app_settings.h"

#include <QFile>
#include <QTest>

using Kind = SoftphoneCallEventKind;

namespace {

// A label that is missing and one that is hidden give the same result. isVisibleTo() asks about
// visibility relative to the page, so the answer does not depend on the page itself being on
// screen.
QString textOf(QWidget *page, const QString &name) {
    auto *text = page->findChild<CustomText *>(name);
    return text && text->isVisibleTo(page) ? text->text() : QStringLiteral("<hidden>");
}

} // namespace

// The call screens with real widgets: what they show, what their controls do, the number
// format and the caller picture fetched over HTTPS.
class TstCallScreens : public QObject {
    Q_OBJECT
private:
    // One fixture object for all tests; setUp() and tearDown() renew its contents around each of
    // them.
    EngineFixture f;
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<marvik::sandbox::SandboxServer> web;

    // Points the settings and the engine's caller picture at the local server. The extra CA file
    // is what lets its certificate be accepted. It needs the engine, so it can only be called
    // after setUp().
    void useWebServer() {
        AppSettings settings = AppSettings::current();
        settings.serviceWebUrl = web->baseUrl().toString();
        settings.extraCaFile = ca->caCertPath();
        AppSettings::setCurrent(settings);
        f.engine()->callerPictureUrl.set(settings.serviceWebUrl +
                                         QStringLiteral("/web/pc/img/callprofile.png"));
    }
    // Announces a call the way the agent would. The test must have called f.listen() before, and
    // the incoming screen is on top when this returns.
    ScriptedCall *incoming(const QString &user) {
        ScriptedCall *call = f.agent()->newCall(user);
        f.agent()->emitState(call, Kind::Initiated);
        return call;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        web = std::make_unique<marvik::sandbox::SandboxServer>();
        QVERIFY(web->start(ca->serverCertificate(), ca->serverKey()));
        // The service's default caller picture: our own avatar drawing.
        QFile avatar(QStringLiteral(":/assets/icons/avatar.png"));
        // A missing resource would otherwise be served as an empty picture and show up only later,
        // as an avatar that never loads.
        QVERIFY(avatar.open(QIODevice::ReadOnly));
        const marvik::sandbox::Reply picture = marvik::sandbox::Reply::text(avatar.readAll(), "image/png");
        web->script("GET", QStringLiteral("/web/pc/img/callprofile.png"), picture);
    }
    void cleanupTestCase() { web.reset(); }
    // The picture cache is shared by the process, so it is emptied here; otherwise a picture
    // fetched by one test would be found by the next without a request.
    void init() {
        f.setUp();
        NetworkImageCache::instance().clear();
    }
    void cleanup() { f.tearDown(); }

    // The number of digits left after cleaning decides the grouping. Only the ten-digit case also
    // looks at how the number begins.
    void splitPhoneNumber_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("11 digits 3-4-4") << "01012345678"
                                         << "010-1234-5678";
        QTest::newRow("10 digits from 02: 2-4-4") << "0212345678"
                                                  << "02-1234-5678";
        QTest::newRow("other 10 digits: 3-3-4") << "0311234567"
                                                << "031-123-4567";
        // The 02 rule is for ten digits only, so nine digits are cut 3-3-3 even when they start
        // with 02.
        QTest::newRow("9 digits 3-3-3") << "021234567"
                                        << "021-234-567";
        QTest::newRow("8 digits 4-4") << "15881234"
                                      << "1588-1234";
        QTest::newRow("7 digits 3-3-1") << "1234567"
                                        << "123-456-7";
        // The third group is empty here, but its hyphen is still written.
        QTest::newRow("6 digits 3-3-0") << "123456"
                                        << "123-456-";
        QTest::newRow("5 digits 3-2") << "12345"
                                      << "123-45";
        QTest::newRow("4 digits 3-1") << "1234"
                                      << "123-4";
        QTest::newRow("hyphens removed first") << "010-1234-5678"
                                               << "010-1234-5678";
        // Removing +82 leaves 1012345678. No zero is put back, so it counts as ten digits not
        // starting with 02 and is cut 3-3-4.
        QTest::newRow("+82 mobile without its zero") << "+821012345678"
                                                     << "101-234-5678";
        QTest::newRow("blanks removed") << "010 1234 5678"
                                        << "010-1234-5678";
        QTest::newRow("3 digits unchanged") << "112"
                                            << "112";
        // Twelve digits have no grouping, and the input is returned as it was given, not the
        // version with the hyphens removed.
        QTest::newRow("12 digits unchanged, hyphens kept") << "0101-2345-6789"
                                                           << "0101-2345-6789";
    }
    void splitPhoneNumber() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        QCOMPARE(::splitPhoneNumber(input), expected);
    }

    // The grouping alone would cut a four-digit number 3-1, turning 1588 into 158-8.
    // callScreenNumber() leaves such numbers alone and passes longer ones on to be grouped.
    void fourCharacterNumbersAreShownUnchanged() {
        QCOMPARE(callScreenNumber(QStringLiteral("1588")), QStringLiteral("1588"));
        QCOMPARE(callScreenNumber(QStringLiteral("01012345678")), QStringLiteral("010-1234-5678"));
    }

    void incomingScreenShowsTheCallerAndTheLookup() {
        f.listen();
        incoming(QStringLiteral("01099998888"));
        QWidget *page = f.navigator->topPage();
        QCOMPARE(page->objectName(), QStringLiteral("softphoneCallInputPage"));
        QCOMPARE(textOf(page, QStringLiteral("callStatus")), QStringLiteral("전화가 왔습니다."));
        QCOMPARE(textOf(page, QStringLiteral("callNumber")), QStringLiteral("010-9999-8888"));
        QCOMPARE(textOf(page, QStringLiteral("callName")), QStringLiteral("미등록 연락처"));
        QCOMPARE(textOf(page, QStringLiteral("callNickname")), QStringLiteral("<hidden>"));
        marvik::data::ContactMobile contact;
        contact.contactSeq = 42;
        contact.contactName = QStringLiteral("김민수");
        contact.contactNickname = QStringLiteral("민수 아버지");
        f.server->answerLookup(contact);
        QCOMPARE(textOf(page, QStringLiteral("callName")), QStringLiteral("김민수"));
        QCOMPARE(textOf(page, QStringLiteral("callNickname")), QStringLiteral("민수 아버지"));
    }

    void rejectSends603AndClosesTheScreen() {
        f.listen();
        incoming(QStringLiteral("01099998888"));
        auto *reject =
            f.navigator->topPage()->findChild<SoftphoneCallButton *>(QStringLiteral("rejectButton"));
        QCOMPARE(reject->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(reject, Qt::LeftButton);
        // The whole log is compared, so the rejection must be the only thing the agent was asked
        // to do.
        QCOMPARE(f.agent()->log, QStringList{QStringLiteral("hangup 603 -> 603")});
        // A depth of 1 means that only the page below the call screens is left.
        QCOMPARE(f.navigator->depth(), 1);
    }

    void acceptKeepsTheIncomingScreenUnderTheCallingScreen() {
        f.listen();
        ScriptedCall *call = incoming(QStringLiteral("1588"));
        QTest::mouseClick(
            f.navigator->topPage()->findChild<SoftphoneCallButton *>(QStringLiteral("acceptButton")),
            Qt::LeftButton);
        // The click does not have to reach the agent at once, so the answer is waited for before
        // the call is moved on.
        QTRY_VERIFY(f.agent()->log.contains(QStringLiteral("answer 1588")));
        f.agent()->emitState(call, Kind::Accepted);
        QWidget *calling = f.navigator->topPage();
        QCOMPARE(calling->objectName(), QStringLiteral("softphoneCallingPage"));
        // Index 0 is the first page, so the incoming screen is still there at index 1 with the
        // calling screen above it.
        QCOMPARE(f.navigator->pageAt(1)->objectName(), QStringLiteral("softphoneCallInputPage"));
        QCOMPARE(textOf(calling, QStringLiteral("callNumber")), QStringLiteral("1588"));
        // Accepted alone does not start the call time: the dialling text stays until Confirmed
        // arrives and switches the label to 00:00.
        QCOMPARE(textOf(calling, QStringLiteral("callStatus")), QStringLiteral("전화 발신중입니다"));
        f.agent()->emitState(call, Kind::Confirmed);
        QCOMPARE(textOf(calling, QStringLiteral("callStatus")), QStringLiteral("00:00"));
        // 65000 ms are 65 s, shown as one minute and five seconds.
        f.clock->clock.advance(65000);
        QCOMPARE(textOf(calling, QStringLiteral("callStatus")), QStringLiteral("01:05"));
    }

    // The picture is compared directly after each click, without waiting, so it must change within
    // the click itself.
    void micButtonTogglesItsPictureAtOnce() {
        f.listen();
        ScriptedCall *call = incoming(QStringLiteral("01099998888"));
        f.agent()->emitState(call, Kind::Accepted);
        auto *mic = f.navigator->topPage()->findChild<SoftphoneCallButton *>(QStringLiteral("micButton"));
        QCOMPARE(mic->imagePath(), QStringLiteral("assets/icons/lightmode/softphone_mic_on.png"));
        QTest::mouseClick(mic, Qt::LeftButton);
        QCOMPARE(mic->imagePath(), QStringLiteral("assets/icons/lightmode/softphone_mic_off.png"));
        QTest::mouseClick(mic, Qt::LeftButton);
        QCOMPARE(mic->imagePath(), QStringLiteral("assets/icons/lightmode/softphone_mic_on.png"));
        // Only the last two entries are compared, as the log may hold others from before the
        // clicks.
        QCOMPARE(f.agent()->log.mid(f.agent()->log.size() - 2),
                 QStringList({QStringLiteral("mute"), QStringLiteral("unmute")}));
        auto *hangup =
            f.navigator->topPage()->findChild<SoftphoneCallButton *>(QStringLiteral("hangupButton"));
        QCOMPARE(mic->height(), hangup->height());
        // For the 324 wide screen this gives 204 / 4 = 51.
        QCOMPARE(SoftphoneCallingPage::controlSide(), (324 - 120) / 4);
        QTest::mouseClick(hangup, Qt::LeftButton);
        QCOMPARE(f.navigator->depth(), 1);
    }

    // Sets up four kinds of address: one that is served, one the server has no picture for, one
    // with plain http and an empty one. Only the first and the last may end with a picture.
    void avatarFetchesOverHttpsOnly() {
        useWebServer();
        const QString base = web->baseUrl().toString();
        Avatar fetched(base + QStringLiteral("/web/pc/img/callprofile.png"));
        QTRY_VERIFY(fetched.hasPicture());
        Avatar missing(base + QStringLiteral("/web/pc/img/none.png"));
        Avatar plain(QStringLiteral("http://127.0.0.1:%1/web/pc/img/callprofile.png").arg(web->port()));
        Avatar fallback{QString()};
        // The empty address has its picture immediately, so nothing is fetched for it.
        QVERIFY(fallback.hasPicture());
        // A picture that must not come gives no event to wait for, so some real time is allowed to
        // pass before checking that both circles are still empty.
        QTest::qWait(300);
        QVERIFY(!missing.hasPicture());
        QVERIFY(!plain.hasPicture());
        QCOMPARE(fetched.size(), QSize(96, 96));
        // Kept once fetched: a second circle with the same address asks nothing.
        Avatar again(base + QStringLiteral("/web/pc/img/callprofile.png"));
        QTRY_VERIFY(again.hasPicture());
        // One request for two circles. The server lives for the whole class, so a test that
        // fetched this picture earlier would raise the count.
        QCOMPARE(web->requestsTo(QStringLiteral("/web/pc/img/callprofile.png")).size(), 1);
    }

    // Saves the incoming, dialling and connected screens of one call as pictures. Apart from the
    // avatar and the saving itself nothing is checked here.
    void gallery() {
        useWebServer();
        f.navigator->resize(324, 720);
        Get::existing<DialController>()->SetDefaultCallInfo();
        f.listen();
        ScriptedCall *call = incoming(QStringLiteral("01099998888"));
        marvik::data::ContactMobile contact;
        contact.contactSeq = 42;
        contact.contactName = QStringLiteral("김민수");
        contact.contactNickname = QStringLiteral("민수 아버지");
        f.server->answerLookup(contact);
        // The avatar loads in real time, so each new screen is saved only once its picture is
        // there.
        QTRY_VERIFY(f.navigator->topPage()->findChild<Avatar *>()->hasPicture());
        QVERIFY(gallery::save(f.navigator, QStringLiteral("call_incoming")));
        f.agent()->emitState(call, Kind::Accepted);
        QTRY_VERIFY(f.navigator->topPage()->findChild<Avatar *>()->hasPicture());
        QVERIFY(gallery::save(f.navigator, QStringLiteral("call_dialling")));
        f.agent()->emitState(call, Kind::Confirmed);
        // Makes the connected screen show 01:23.
        f.clock->clock.advance(83000);
        QVERIFY(gallery::save(f.navigator, QStringLiteral("call_connected")));
    }
};

QTEST_MAIN(TstCallScreens)
#include "tst_call_screens.moc"
