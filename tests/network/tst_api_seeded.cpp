// The client against the sandbox's seeded service: sign in, then every read reads its record.
#include "api_fixture.h"

using namespace marvik::sandbox;
using namespace marvik::data;

// The single test signs in, copies the token and line number from the login reply into the
// preferences, and then sends fifteen reads that go out with those values. Replies arrive
// asynchronously, so results are examined after settle() has returned true.
class TstApiSeeded : public QObject {
    Q_OBJECT
private:
    // Made once for the class and dereferenced to build the fixture of a test, so it has to exist
    // before init() runs.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ApiFixture> f;

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        f = std::make_unique<ApiFixture>(*ca);
        f->server->enableSeededData();
        // Starts signed out: an empty token and line -1, so what the reads use later comes from
        // the login reply.
        f->preference->setAuthToken(QString());
        f->preference->setCurrentUserSeq(-1);
    }
    void cleanup() { f.reset(); }

    void signInAndReadEverything() {
        const SeedOptions seed;
        std::optional<ResultUser> user;
        f->api->login(
            seed.userId, [&](const ResultUser &r) { user = r; }, seed.password);
        QVERIFY(f->settle());
        // The checks run left to right and stop at the first empty level, which makes the
        // dereferences on the next line valid.
        QVERIFY(user && user->resultData && user->resultData->user);
        const User &teacher = *user->resultData->user;
        QVERIFY(teacher.userLineList && !teacher.userLineList->isEmpty());
        QVERIFY(teacher.softphone);
        QCOMPARE(f->preference->getSoftPhoneAccount().value(QStringLiteral("softphone_number")),
                 seed.sipNumber);
        // Has to happen before the reads. The token in the reply is bare, so the scheme is put in
        // front here; a line without a number falls back to -1.
        f->preference->setAuthToken(QStringLiteral("Bearer ") + user->resultData->token);
        f->preference->setCurrentUserSeq(teacher.userLineList->first().userLineSeq.value_or(-1));

        QStringList done;
        // Returns a callback that accepts arguments of any type and number, so one helper fits
        // callbacks with different result types. It ignores the content and appends its name to
        // done when called.
        auto mark = [&done](const char *name) {
            return [&done, name](const auto &...) { done << QLatin1String(name); };
        };
        f->api->getUserInfo(mark("getUserInfo"));
        // The first callback is left empty; just the second one counts as the answer here.
        f->api->loadPCSetting([] {}, mark("loadPCSetting"));
        f->api->getMessageUsage(mark("getMessageUsage"));
        f->api->sendNumberSearch(mark("sendNumberSearch"));
        f->api->getVersion(mark("getVersion"));
        f->api->getSetting(mark("getSetting"));
        f->api->getAbsenceSetting(mark("getAbsenceSetting"));
        f->api->getPossibleSetting(mark("getPossibleSetting"));
        f->api->getColoringSetting(mark("getColoringSetting"));
        f->api->getCallList(QString(), mark("getCallList"), 1, 100);
        f->api->getRecordList(0, mark("getRecordList"), 1);
        f->api->getAddressList(mark("getAddressList"), 1);
        f->api->groupList(mark("groupList"));
        f->api->getMessageList(mark("getMessageList"), 1, QString(), 100);
        f->api->getReserveMessageList(mark("getReserveMessageList"));
        QVERIFY(f->settle());
        // An empty log means that no read led to an entry in the recorded UI.
        QCOMPARE(f->ui.log(), QStringList());
        // Replies may finish in any order, so both lists are sorted. Lists keep duplicates, so a
        // callback that ran twice fails the comparison just as a missing one does.
        done.sort();
        QStringList expected{QStringLiteral("getUserInfo"),
                             QStringLiteral("loadPCSetting"),
                             QStringLiteral("getMessageUsage"),
                             QStringLiteral("sendNumberSearch"),
                             QStringLiteral("getVersion"),
                             QStringLiteral("getSetting"),
                             QStringLiteral("getAbsenceSetting"),
                             QStringLiteral("getPossibleSetting"),
                             QStringLiteral("getColoringSetting"),
                             QStringLiteral("getCallList"),
                             QStringLiteral("getRecordList"),
                             QStringLiteral("getAddressList"),
                             QStringLiteral("groupList"),
                             QStringLiteral("getMessageList"),
                             QStringLiteral("getReserveMessageList")};
        expected.sort();
        QCOMPARE(done, expected);
    }
};

QTEST_MAIN(TstApiSeeded)
#include "tst_api_seeded.moc"
