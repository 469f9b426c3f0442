/*
 * Calls SessionSetup::run() directly with built replies and compares the outcome it returns with
 * what it left behind: preferences, engine calls, error messages and the page on top. The tests
 * pin how far a run gets. Without lines it stops before storing anything; without an account it
 * stops after the token, line and sender numbers; a full reply also stores the call type, sets up
 * the engine and opens the home page. The origin passed along tells the intro's automatic sign-in
 * from the login form, which differ in storing credentials and in when the engine is cleared.
 */
#include "sign_in_fixture.h"
#include "sign_in_replies.h"

#include "controller/intro_controller.h"
#include "controller/session_setup.h"
#include "ui/mainpage/home.h"

#include <QSettings>
#include <QTest>

using marvik::data::ResultUser;

namespace {

// Three lines: a school line, a personal line, and a bare line without type, numbers or expiry.
const char *threeLines = R"([
  {"userLineSeq": 11, "lineNumber": "0501", "lineType": "SCHOOL", "expiredDate": "2027-01-01",
   "baseSendNumber": "0501",
   "sendNumberList": [{"sendNumber": "0501"}, {"type": "ARS"}, {"sendNumber": "0201", "type": "ARS"}]},
  {"userLineSeq": 22, "lineNumber": "0502", "lineType": "PERSONAL", "expiredDate": "2027-02-02",
   "baseSendNumber": "0502", "sendNumberList": [{"sendNumber": "0502"}]},
  {"userLineSeq": 33, "lineNumber": "0503"}
])";

// The password holds a comma, braces, a colon and a space, so signedInSession() would notice if
// the account were flattened to text and split again.
const char *account = R"({"uuid": "u-1", "softphone_number": "07080001001", "softphone_password": "p,{}: w",
                          "wss_url": "wss://127.0.0.1:7443", "sip_uri": "127.0.0.1"})";

} // namespace

class TstSessionSetup : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<SignInFixture> f;
    QList<SessionSetup::Origin> origins;
    // Filled by the errorPopup callback from origin() in place of a dialog. It must be emptied
    // before each run whose messages are compared.
    QStringList shownErrors;

    // Only the login form carries typed credentials. For the intro both stay empty, and a run must
    // leave the stored ones alone.
    SessionSetup::Origin origin(SessionSetup::Form form) {
        SessionSetup::Origin o;
        o.form = form;
        if (form == SessionSetup::Form::Login) {
            o.userId = QStringLiteral("01012345678");
            o.password = QStringLiteral("typed pw");
        }
        // The callback holds this object's pointer, so an origin must not outlive the test object.
        // Here each one is passed straight into a run.
        o.errorPopup = [this](const QString &message) { shownErrors << message; };
        return o;
    }
    // Reads the preferences file by key through a second QSettings, for values checked in their
    // stored form. A key that was never written gives an invalid QVariant, which noAccount()
    // relies on.
    QVariant stored(const char *key) const {
        return QSettings(f->prefs->fileName(), QSettings::IniFormat).value(QLatin1String(key));
    }
    // Depth 1 is not enough, since init() already leaves one page there. The type of the top page
    // shows that it was replaced.
    bool onHome() const {
        return f->navigator->depth() == 1 && qobject_cast<Home *>(f->navigator->topPage());
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<SignInFixture>();
        shownErrors.clear();
        // A plain page at the bottom lets the failing runs show that they neither added nor
        // replaced a page: the depth stays 1.
        f->navigator->push(new Page);
    }
    void cleanup() { f.reset(); }

    // The line and the sequence are settled separately, each kept if the reply lists it and
    // otherwise taken from the first line. The expiry date follows the line; class info, sender
    // numbers and base number follow the sequence. A stored pair that disagrees can therefore end
    // up with values from two lines.
    void currentLine_data() {
        QTest::addColumn<QString>("storedLine");
        QTest::addColumn<qint64>("storedSeq");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<QString>("classInfo");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("base");
        // The first line lists three senders, but the middle one has no sendNumber and is skipped,
        // which leaves 0501 and 0201.
        const QStringList first{QStringLiteral("0501"), QStringLiteral("0201")};
        QTest::newRow("nothing stored: first line") << "" << -1LL << "0501"
                                                    << "2027-01-01" << 11LL << "1학년 3반" << first << "0501";
        // The class info is empty although the reply has one, because sequence 22 is a personal
        // line. The first row gets it from the school line.
        QTest::newRow("listed second line stays")
            << "0502" << 22LL << "0502"
            << "2027-02-02" << 22LL << "" << QStringList{QStringLiteral("0502")} << "0502";
        QTest::newRow("unlisted line and sequence: first line")
            << "0999" << 99LL << "0501"
            << "2027-01-01" << 11LL << "1학년 3반" << first << "0501";
        QTest::newRow("sequence -1, listed line: number stays, the rest from the first line")
            << "0502" << -1LL << "0502"
            << "2027-02-02" << 11LL << "1학년 3반" << first << "0501";
        QTest::newRow("listed line, unlisted sequence")
            << "0502" << 99LL << "0502"
            << "2027-02-02" << 11LL << "1학년 3반" << first << "0501";
        // The reverse mix: the line falls back to 0501 with its own date, while sequence 22 stays
        // and brings the numbers of 0502.
        QTest::newRow("no line stored, listed sequence")
            << "" << 22LL << "0501"
            << "2027-01-01" << 22LL << "" << QStringList{QStringLiteral("0502")} << "0502";
        // Absent fields must end as an empty string or an empty list, and not keep the values of
        // another line.
        QTest::newRow("line without type, numbers or expiry") << "0503" << 33LL << "0503"
                                                              << "" << 33LL << "" << QStringList{} << "";
    }
    void currentLine() {
        QFETCH(QString, storedLine);
        QFETCH(qint64, storedSeq);
        // An empty line and -1 mean that the setter is not called at all, so these rows start from
        // preferences that were never written.
        if (!storedLine.isEmpty())
            f->prefs->setCurrentUserLine(storedLine);
        if (storedSeq != -1)
            f->prefs->setCurrentUserSeq(storedSeq);

        const auto outcome =
            SessionSetup::run(replies::signedIn(threeLines, account, R"("clazzInfo": "1학년 3반")"),
                              origin(SessionSetup::Form::Intro));

        QCOMPARE(outcome, SessionSetup::Outcome::SignedIn);
        QFETCH(QString, line);
        QFETCH(QString, expiry);
        QFETCH(qint64, seq);
        QFETCH(QString, classInfo);
        QFETCH(QStringList, numbers);
        QFETCH(QString, base);
        QCOMPARE(f->prefs->getCurrentUserLine(), line);
        QCOMPARE(f->prefs->getExpiredDate(), expiry);
        QCOMPARE(f->prefs->getCurrentUserSeq(), seq);
        QCOMPARE(f->prefs->getClassInfo(), classInfo);
        QCOMPARE(stored("display_numbers").toStringList(), numbers);
        QCOMPARE(f->prefs->getSendNumber(), base);
    }

    void signedInSession() {
        // Registered by hand so that its removal after a successful sign-in can be seen further
        // down.
        Get::put<IntroController>();
        f->prefs->setUserId(QStringLiteral("stored id"));
        f->prefs->setUserPassword(QStringLiteral("stored pw"));

        const auto outcome = SessionSetup::run(
            replies::signedIn(threeLines, account, R"("userName": "김하늘")", R"("token": "tok-1")"),
            origin(SessionSetup::Form::Intro));

        QCOMPARE(outcome, SessionSetup::Outcome::SignedIn);
        QCOMPARE(f->prefs->getAuthToken(), QStringLiteral("Bearer tok-1"));
        QCOMPARE(stored("user_name").toString(), QStringLiteral("김하늘"));
        // This reply has no callType, so F is the fallback. loginFormStoresWhatWasTyped() sends B
        // and gets B stored.
        QCOMPARE(stored("call_type").toString(), QStringLiteral("F"));
        // The automatic sign-in does not rewrite what it signed in with.
        QCOMPARE(f->prefs->getUserId(), QStringLiteral("stored id"));
        QCOMPARE(f->prefs->getUserPassword(), QStringLiteral("stored pw"));
        QCOMPARE(f->engine, (QStringList{QStringLiteral("clear"), QStringLiteral("init 07080001001")}));
        const QMap<QString, QString> expected{
            {QStringLiteral("uuid"), QStringLiteral("u-1")},
            {QStringLiteral("softphone_number"), QStringLiteral("07080001001")},
            {QStringLiteral("softphone_password"), QStringLiteral("p,{}: w")},
            {QStringLiteral("wss_url"), QStringLiteral("wss://127.0.0.1:7443")},
            {QStringLiteral("sip_uri"), QStringLiteral("127.0.0.1")}};
        // value(0) gives an empty map if the engine was never set up, so the test then fails in
        // the comparison and not on an index out of range.
        QCOMPARE(f->accounts.value(0), expected);
        QVERIFY(!Get::isRegistered<IntroController>());
        QVERIFY(onHome());
        QVERIFY(shownErrors.isEmpty());
    }

    void loginFormStoresWhatWasTyped() {
        const auto outcome = SessionSetup::run(replies::signedIn(threeLines, account, R"("callType": "B")"),
                                               origin(SessionSetup::Form::Login));
        QCOMPARE(outcome, SessionSetup::Outcome::SignedIn);
        QCOMPARE(f->prefs->getUserId(), QStringLiteral("01012345678"));
        QCOMPARE(f->prefs->getUserPassword(), QStringLiteral("typed pw"));
        QCOMPARE(stored("call_type").toString(), QStringLiteral("B"));
        QVERIFY(onHome());
    }

    // The prefix is added whatever the token is: a null one leaves the word and its trailing
    // space, so the stored value is not empty.
    void nullTokenStoresBearerAlone() {
        SessionSetup::run(replies::signedIn(threeLines, account, nullptr, R"("token": null)"),
                          origin(SessionSetup::Form::Intro));
        QCOMPARE(f->prefs->getAuthToken(), QStringLiteral("Bearer "));
    }

    // The lines are missing at four depths: the list itself, its entries, the user and the whole
    // data. The first two replies still hold an account, which shows that the lines are checked
    // first.
    void noLines_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("lines absent") << replies::signedInText(nullptr, account);
        QTest::newRow("lines empty") << replies::signedInText("[]", account);
        QTest::newRow("no user") << R"({"resultCode": "000", "resultData": {"token": "t"}})";
        QTest::newRow("no data") << R"({"resultCode": "000"})";
    }
    void noLines() {
        QFETCH(QString, reply);
        for (const auto form : {SessionSetup::Form::Intro, SessionSetup::Form::Login}) {
            // Both forms run within one data row, and init() is not called between them, so
            // messages and preferences are reset here.
            shownErrors.clear();
            f->prefs->clear();
            Get::put<IntroController>();
            const auto outcome = SessionSetup::run(replies::read(reply), origin(form));
            QCOMPARE(outcome, SessionSetup::Outcome::NoLines);
            QCOMPARE(shownErrors, QStringList{SessionSetup::noLinesMessage});
            // Nothing stored, nothing else touched.
            QVERIFY(f->prefs->getAuthToken().isEmpty());
            // This holds for the login form too: its typed ID is not stored when there are no
            // lines.
            QVERIFY(f->prefs->getUserId().isEmpty());
            QVERIFY(f->engine.isEmpty());
            QVERIFY(Get::isRegistered<IntroController>());
            QCOMPARE(f->navigator->depth(), 1);
        }
    }

    // The two forms differ in order: the login form clears the engine before the account is looked
    // for, the intro only once there is one.
    void noAccount_data() {
        QTest::addColumn<bool>("login");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("engine");
        QTest::newRow("intro: engine untouched")
            << false << SessionSetup::introNoAccountMessage << QStringList{};
        QTest::newRow("login: engine cleared first")
            << true << SessionSetup::loginNoAccountMessage << QStringList{QStringLiteral("clear")};
    }
    void noAccount() {
        QFETCH(bool, login);
        QFETCH(QString, message);
        QFETCH(QStringList, engine);
        Get::put<IntroController>();
        const auto outcome =
            SessionSetup::run(replies::signedIn(threeLines, nullptr, R"("callType": "B")", R"("token": "t")"),
                              origin(login ? SessionSetup::Form::Login : SessionSetup::Form::Intro));
        QCOMPARE(outcome, SessionSetup::Outcome::NoAccount);
        QCOMPARE(shownErrors, QStringList{message});
        QCOMPARE(f->engine, engine);
        // The session is stored up to the sender numbers; the call type and the screens are not.
        QCOMPARE(f->prefs->getAuthToken(), QStringLiteral("Bearer t"));
        QCOMPARE(f->prefs->getCurrentUserLine(), QStringLiteral("0501"));
        QCOMPARE(stored("display_numbers").toStringList(),
                 (QStringList{QStringLiteral("0501"), QStringLiteral("0201")}));
        // For the login form the typed ID is stored before the account check, so it stays although
        // the sign-in didn't finish.
        QCOMPARE(f->prefs->getUserId(), login ? QStringLiteral("01012345678") : QString());
        // isValid() tells a key that was never written from one stored as an empty string.
        QVERIFY(!stored("call_type").isValid());
        QVERIFY(Get::isRegistered<IntroController>());
        QCOMPARE(f->navigator->depth(), 1);
    }

    void accountWithAbsentValues() {
        SessionSetup::run(replies::signedIn(threeLines, R"({"softphone_number": "0701", "uuid": null})"),
                          origin(SessionSetup::Form::Intro));
        // A null uuid and the keys that are absent are both left out of the map, so the engine
        // gets no empty entries for them.
        QCOMPARE(f->accounts.value(0),
                 (QMap<QString, QString>{{QStringLiteral("softphone_number"), QStringLiteral("0701")}}));
    }
};

QTEST_MAIN(TstSessionSetup)
#include "tst_session_setup.moc"
