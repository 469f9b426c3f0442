/*
 * Tests the seeded sandbox service over real HTTPS, from sign-in to message sending. init starts a
 * new server and client for a test function or data row, signIn stores the issued token, and call
 * and multipart add it to requests and return status and JSON as an Answer. The service reports
 * its own refusals as a resultCode inside an HTTP 200 reply, so tests check both levels.
 * Table-driven tests cover the operations one by one, and the later tests follow data through
 * several requests.
 */
#include "https_client.h"
#include "sandbox_server.h"
#include "seeded_service.h"
#include "test_ca.h"

#include <QHttpMultiPart>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace marvik::sandbox;
using Json = nlohmann::ordered_json;

namespace {
// Makes text of a JSON value for comparison: a string comes without its quotes, while a number
// such as 701 becomes "701" and null becomes "null". A check through it therefore does not tell a
// number from the same digits as text.
QString t(const Json &v) {
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}
} // namespace

class TestSandboxSeeded : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void signInChecksTheCredentials_data();
    void signInChecksTheCredentials();
    void signInHandsOutTheAccount();
    void onlyTheIssuedTokenOpensTheService_data();
    void onlyTheIssuedTokenOpensTheService();
    void everyOperationAnswers_data();
    void everyOperationAnswers();
    void refusesWhatTheServiceRefuses_data();
    void refusesWhatTheServiceRefuses();
    void unknownLineAndPath();
    void sentMessageJoinsItsConversation();
    void addressBookGroupSendStaysContact();
    void reservationCancelRemovesIt();
    void deleteRejectionCarriesKoreanMessage();

private:
    // One reply: the HTTP status and the parsed body, which is a discarded JSON value if the body
    // was not JSON.
    struct Answer {
        int status = 0;
        Json body;
    };
    // The default auth is a placeholder that call replaces with the current token, so tests after
    // signIn need not pass it.
    Answer call(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body = {},
                const QByteArray &auth = QByteArray("<token>"));
    Answer multipart(const QString &path, const QList<QPair<QByteArray, QByteArray>> &fields);
    QString signIn();

    // Filled once in initTestCase and used to seed each new server, so a test must not change it.
    SeedOptions m_options;
    // Made once for the whole suite, while server and client are made anew. Declared first, so it
    // is destroyed after them.
    std::unique_ptr<TestCa> m_ca;
    std::unique_ptr<SandboxServer> m_server;
    std::unique_ptr<HttpsClient> m_client;
    // Empty until signIn succeeds, and cleared again by init.
    QString m_token;
};

void TestSandboxSeeded::initTestCase() {
    m_ca = TestCa::create();
    QVERIFY(m_ca);
    m_options.sipWssUrl = QStringLiteral("wss://127.0.0.1:17443");
    m_options.sipDomain = QStringLiteral("sip.test");
}

void TestSandboxSeeded::init() {
    // Qt Test calls init before a test function and before each of its data rows. A row can
    // therefore delete or change seeded data without any effect on the next.
    m_server = std::make_unique<SandboxServer>();
    // Seeding comes before start, so the data is in place when the first request arrives.
    m_server->enableSeededData(m_options);
    QVERIFY(m_server->start(m_ca->serverCertPath(), m_ca->serverKeyPath()));
    // A new client as well, so no connection to the previous server is carried over.
    m_client = std::make_unique<HttpsClient>(m_ca->caCertificate());
    m_token.clear();
}

TestSandboxSeeded::Answer TestSandboxSeeded::call(const QByteArray &method, const QString &pathAndQuery,
                                                  const QByteArray &body, const QByteArray &auth) {
    // pathAndQuery must already be percent-encoded; nothing is escaped here.
    QNetworkRequest req = m_client->request(QUrl(m_server->baseUrl().toString() + pathAndQuery));
    req.setRawHeader("Content-Type", "application/json; charset=utf-8");
    // Three cases: the placeholder becomes the stored token, a null array sends no header at all,
    // and anything else is sent as it stands. QByteArray("") is empty but not null, so it falls in
    // the last case.
    if (auth == "<token>")
        req.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    else if (!auth.isNull())
        req.setRawHeader("Authorization", auth);
    const Exchange ex = m_client->send(req, method, body);
    // With false as the last argument, parse does not throw on bad input. A reply without JSON can
    // then still be checked by its status.
    return {ex.status, Json::parse(ex.body.toStdString(), nullptr, false)};
}

TestSandboxSeeded::Answer TestSandboxSeeded::multipart(const QString &path,
                                                       const QList<QPair<QByteArray, QByteArray>> &fields) {
    // The form is handed to send, which makes the reply its parent, so it is not deleted here.
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        // Only the field called uploadFile gets a file name and a content type; the server sees
        // the others as plain text fields.
        if (name == "uploadFile") {
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral(R"(form-data; name="uploadFile"; filename="note.png")"));
            part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image"));
        } else {
            part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + "\"");
        }
        part.setBody(value);
        form->append(part);
    }
    // No Content-Type is set, because Qt adds the multipart type with the boundary it has chosen.
    QNetworkRequest req = m_client->request(QUrl(m_server->baseUrl().toString() + path));
    req.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    const Exchange ex = m_client->send(req, form);
    return {ex.status, Json::parse(ex.body.toStdString(), nullptr, false)};
}

// Signs in with the seeded account and stores the token for later calls. A refusal gives an empty
// string and leaves m_token alone, which is why tests begin by checking that the result is not
// empty.
QString TestSandboxSeeded::signIn() {
    // The null auth keeps the Authorization header out, since there is no token to send yet.
    const Answer a =
        call("POST",
             QStringLiteral("/authorize/pc-user?loginId=") + m_options.userId + QStringLiteral("&loginPw=") +
                 m_options.password + QStringLiteral("&pushToken=&osType=PC"),
             {}, QByteArray());
    if (a.body.value("resultCode", "") != "000")
        return {};
    m_token = QString::fromStdString(a.body["resultData"]["token"].get<std::string>());
    return m_token;
}

void TestSandboxSeeded::signInChecksTheCredentials_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    // Default options suffice here: initTestCase changes only the two SIP fields, so id and
    // password are the same as on the server.
    const SeedOptions seed;
    QTest::newRow("seeded") << seed.userId << seed.password << true;
    QTest::newRow("wrong password") << seed.userId << seed.password + QStringLiteral("x") << false;
    QTest::newRow("wrong id") << "01099999999" << seed.password << false;
    QTest::newRow("empty") << QString() << QString() << false;
    // Only the first four characters of the right password, so a comparison by prefix would let it
    // in.
    QTest::newRow("password as a prefix") << seed.userId << seed.password.left(4) << false;
}

void TestSandboxSeeded::signInChecksTheCredentials() {
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    // Encoded here, so that a reserved character in a row's value cannot change the query around
    // it.
    const Answer a =
        call("POST",
             QStringLiteral("/authorize/pc-user?loginId=") + QString::fromUtf8(QUrl::toPercentEncoding(id)) +
                 QStringLiteral("&loginPw=") + QString::fromUtf8(QUrl::toPercentEncoding(password)) +
                 QStringLiteral("&pushToken=&osType=PC"),
             {}, QByteArray());
    // A refused sign-in is also HTTP 200. The difference shows in resultCode, and resultData is an
    // object only on success.
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body["resultCode"] == "000", accepted);
    QCOMPARE(a.body["resultData"].is_object(), accepted);
    if (!accepted)
        QVERIFY(!a.body["resultMessage"].get<std::string>().empty());
}

void TestSandboxSeeded::signInHandsOutTheAccount() {
    QVERIFY(!signIn().isEmpty());
    // The token the service remembers must be the one the client was handed.
    QCOMPARE(m_server->seededService()->lastToken(), m_token);
    const Answer a = call("GET", QStringLiteral("/user/info"));
    QCOMPARE(t(a.body["resultCode"]), QStringLiteral("000"));
    // A reference into a.body, so a has to stay alive while user and sip are in use.
    const Json &user = a.body["resultData"]["user"];
    QCOMPARE(QString::fromStdString(user["userId"].get<std::string>()), m_options.userId);
    // The account has two lines. The first is the school line and carries a school object; the
    // second must be of another type.
    QCOMPARE(user["userLineList"].size(), size_t(2));
    QCOMPARE(t(user["userLineList"][0]["lineType"]), QStringLiteral("SCHOOL"));
    QVERIFY(user["userLineList"][0]["school"].is_object());
    QVERIFY(user["userLineList"][1]["lineType"] != "SCHOOL");
    const Json &sip = user["softphone"];
    // The order counts too. Json is ordered_json, which iterates in the order of the reply; plain
    // nlohmann::json would sort the keys and put sip_uri first.
    const std::vector<std::string> keys = {"uuid", "softphone_number", "softphone_password", "wss_url",
                                           "sip_uri"};
    std::vector<std::string> got;
    for (auto it = sip.begin(); it != sip.end(); ++it)
        got.push_back(it.key());
    QCOMPARE(got, keys);
    // The two values set in initTestCase must come through to the account.
    QCOMPARE(t(sip["wss_url"]), QStringLiteral("wss://127.0.0.1:17443"));
    QCOMPARE(t(sip["sip_uri"]), QStringLiteral("sip.test"));
}

// The rows separate a missing header, an empty one, one with the scheme but no token, and one with
// a token that was never issued. All four must give 700.
void TestSandboxSeeded::onlyTheIssuedTokenOpensTheService_data() {
    QTest::addColumn<QByteArray>("auth");
    QTest::addColumn<QString>("code");
    QTest::newRow("issued token") << QByteArray("<token>") << "000";
    QTest::newRow("no header") << QByteArray() << "700";
    QTest::newRow("empty header") << QByteArray("") << "700";
    QTest::newRow("bare Bearer") << QByteArray("Bearer ") << "700";
    QTest::newRow("made-up token") << QByteArray("Bearer 0123abcd") << "700";
}

void TestSandboxSeeded::onlyTheIssuedTokenOpensTheService() {
    QFETCH(QByteArray, auth);
    QFETCH(QString, code);
    // Signs in for the refused rows as well, so a valid token exists and the refusal can only come
    // from the header that was sent.
    QVERIFY(!signIn().isEmpty());
    const Answer a = call("GET", QStringLiteral("/contact/list/101?page=1&size=100&keyword="), {}, auth);
    QCOMPARE(a.status, 200);
    QCOMPARE(QString::fromStdString(a.body["resultCode"].get<std::string>()), code);
    if (code == QStringLiteral("000")) {
        const Json &page = a.body["resultData"];
        // The whole list is 6 contacts. At 100 to a page they fit on one, so totalPages is 1 and
        // this page is also the last.
        QCOMPARE(page["totalElements"].get<qint64>(), qint64(6));
        QCOMPARE(page["totalPages"].get<qint64>(), qint64(1));
        QCOMPARE(page["last"].get<bool>(), true);
        QVERIFY(page["content"][0]["contactMobileList"].is_array());
    }
}

// One accepted request for each operation named. The rows do not build on each other, since init
// gives a row its own server: deleteGroup may remove group 203 although getAddressList filters by
// it.
void TestSandboxSeeded::everyOperationAnswers_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("dataKey"); // a key resultData must hold; "[]" for an array, "" for none

    // Turns the C strings into the column types, so that the table below can use plain literals.
    auto row = [](const char *name, const char *m, const char *p, const char *b, const char *k) {
        QTest::newRow(name) << QByteArray(m) << QString::fromUtf8(p) << QByteArray(b) << QString::fromUtf8(k);
    };
    row("getUserInfo", "GET", "/user/info", "", "token");
    row("checkPassword", "GET", "/user/password-confirm?userPw=sandbox1234&integrateToken=", "", "");
    row("loadPCSetting", "GET", "/user/pc-setting", "", "dialTimeout");
    row("savePCSetting", "PUT", "/user/pc-setting?dialTimeout=7&standbyTime=30", "", "standbyTime");
    row("getMessageUsage", "GET", "/user/call-message-usage?useDate=202612", "", "unLimit");
    row("sendNumberSearch", "GET", "/user/send-number-search/101", "", "isSendNumberNoticeMessageSend");
    row("sendNumberModify", "POST",
        "/user/send-number-modify/101?baseSendNumber=025550100&baseMessageNumber=05071234567"
        "&isSendNumberAutoSend=true&autoSendContent=%EC%95%88%EB%82%B4",
        "", "");
    row("getVersion", "GET", "/app/version/windows", "", "isForce");
    row("getSetting", "GET", "/call/setting", "", "setting");
    row("callTypeSetting", "PUT", "/call/call-type-setting?callType=T", "", "");
    row("getAbsenceSetting", "GET", "/call/absence-setting", "", "sound_list");
    // The adjacent raw literals join into a single JSON text; the split is only for line length.
    row("sendAbsenceSetting", "PUT", "/call/absence-setting",
        R"({"call_absence_enabled":true,"call_absence_sound_seq":2,"call_absence_sound_title":"출장",)"
        R"("call_absence_time":30,"call_absence_message_receive_enabled":false,"call_absence_sound_gender":"M"})",
        "");
    row("getPossibleSetting", "GET", "/call/possible-setting", "", "guide_list");
    row("sendPossibleSetting", "PUT", "/call/possible-setting",
        R"({"call_possible_enabled":false,"call_possible_start":"09:00","guide_message_code":"B1409",)"
        R"("guide_message_direct_input_content":"수업 중"})",
        "");
    row("getColoringSetting", "GET", "/call/coloring-setting", "", "text_list");
    row("sendColoringSetting", "PUT", "/call/coloring-setting",
        R"({"coloring_enabled":false,"coloring_sound_seq":1,"coloring_sound_gender":"M",)"
        R"("coloring_sound_title":"","coloring_text_seq":1})",
        "");
    row("getDirectInputPreview", "GET", "/call/direct-input-preview?gubun=possible&title=a%26b%3Dc&gender=F",
        "", "url");
    row("getCallList", "GET", "/call/list/101?page=1&size=100&callType=", "", "content");
    row("getRecordList all", "GET", "/call/record-list/101?page=1&size=100", "", "content");
    row("getRecordList contact", "GET", "/call/record-list/101/401?page=1&size=100", "", "content");
    row("getRecordTextList", "GET", "/call/record-text-list?callSeq=501&page=1&size=100", "", "content");
    row("makeCall", "POST", "/call/phone-number-check",
        R"({"callerNumber":"05071234567","calleeNumber":"01023450001"})", "");
    row("sendLog", "POST", "/call/internet-call-log-save?loginId=01012345678&message=start", "", "");
    row("callCheckWebRTC", "GET", "/contact/class-group-info/101?phoneNumber=01023450002", "", "contactSeq");
    row("getAddressList", "GET", "/contact/list/101?page=1&size=100&keyword=&groupSeq=203", "",
        "totalElements");
    row("getAddressGroup", "GET", "/contact/list/101?page=1&size=100&groupSeq=201", "", "last");
    row("getAddressDetail", "GET", "/contact/detail/101/401?page=1&size=100", "", "contactCallList");
    row("getAddressDetail unregistered", "GET",
        "/contact/unregister/detail/101?phoneNumber=01099998888&size=100&page=1", "", "contactCallList");
    // The path literal is broken after the last slash, and the pieces join to
    // /contact/personal-general/101?contactName=... without a gap.
    row("addNormalAddress", "POST",
        "/contact/personal-general/"
        "101?contactName=%ED%99%8D&contactMobile=01011112222&homeMobile=&companyMobile="
        "&etcMobile=&groupSeq=204",
        "", "");
    row("addStudentAddress", "POST",
        "/contact/personal-student/"
        "101?contactName=%EA%B9%80&contactMobile=01011113333&guardian1Mobile=01011114444"
        "&guardian2Mobile=&guardian1NickName=%EC%97%84%EB%A7%88&guardian2NickName=&groupSection=SCHOOL",
        "", "");
    row("modifyPersonalGeneral", "PUT",
        "/contact/personal-general/101/303/403?contactName=%EB%B0%95&contactMobile=01034560001&homeMobile="
        "&companyMobile=&etcMobile=",
        "", "contactSeq");
    row("modifyPersonalStudent", "PUT",
        "/contact/personal-student/101/307/407?contactName=%EC%9C%A4&contactMobile=01056780001"
        "&guardian1Mobile=01056780002&guardian2Mobile=&guardian1NickName=&guardian2NickName=",
        "", "contactSeq");
    row("groupList", "GET", "/contact/group/101", "", "[]");
    row("groupAdd", "POST", "/contact/group/101?groupName=%EB%8F%99%EC%95%84%EB%A6%AC", "", "");
    row("groupEdit", "PUT", "/contact/group/101/204?groupName=%EA%B5%90%EC%82%AC", "", "");
    row("groupMemberAdd", "POST", "/contact/group-member/101", R"({"groupSeq":204,"clazzSeq":[305]})", "");
    // Same body as the row above, but on a fresh server: it does not remove what groupMemberAdd
    // added.
    row("deleteMember", "DELETE", "/contact/group-member/101", R"({"groupSeq":204,"clazzSeq":[305]})", "");
    // Flag D is accepted here. deleteRejectionCarriesKoreanMessage sends the same group with an
    // empty flag and must be refused.
    row("deleteGroup", "DELETE", "/contact/group/101", R"({"flag":"D","groupSeq":[203]})", "");
    // Contact ids go as JSON numbers; the same field with a quoted id is among the refused
    // requests.
    row("deleteAddress", "DELETE", "/contact/101", R"({"clazzSeq":[304,305]})", "");
    row("getUnreadCount", "GET", "/message/unReadCount/101", "", "unReadTotalCount");
    row("getMessageList", "GET", "/message/list/101?page=1&size=100&readType=", "", "content");
    // The key is matched letter for letter, and it is not the same as the totalElements of the
    // contact list.
    row("getMessageData", "GET",
        "/message/detail/101?phoneNumber=01023450002&page=1&size=100&roomId=R-101-01023450002"
        "&messageRoomType=PERSONAL&groupId=",
        "", "totalElemets");
    row("searchRoomId", "POST", "/message/roomId/101", R"({"recvPhoneNum":"01023450002"})", "roomId");
    row("getReserveMessageList", "GET", "/message/reservation-list/101", "", "[]");
    row("getReserveReceiver", "GET", "/message/receivers/101?groupId=RSV-1&sendDate=2026-12-18%2008%3A00", "",
        "[]");
    row("getDetailSearch", "GET",
        "/search/call-message-search/101?searchGubun=MESSAGE&searchWord=%EC%B2%B4%ED%97%98&messageId=R-101-"
        "01023450002",
        "", "content");
}

void TestSandboxSeeded::everyOperationAnswers() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, dataKey);
    QVERIFY(!signIn().isEmpty());
    const Answer a = call(method, path, body);
    QCOMPARE(a.status, 200);
    // Checked before any member is read, because value() throws on anything but an object.
    QVERIFY2(a.body.is_object(), "the reply is an envelope");
    QCOMPARE(QString::fromStdString(a.body.value("resultCode", "")), QStringLiteral("000"));
    // The envelope must have exactly these three keys in this order, so an extra, missing or moved
    // key fails the row.
    const std::vector<std::string> keys = {"resultCode", "resultMessage", "resultData"};
    std::vector<std::string> got;
    for (auto it = a.body.begin(); it != a.body.end(); ++it)
        got.push_back(it.key());
    QCOMPARE(got, keys);
    // "[]" asks for an array with at least one entry. Another name must be a key of resultData,
    // and on failure the whole reply is printed. An empty dataKey skips the check.
    if (dataKey == QStringLiteral("[]"))
        QVERIFY(a.body["resultData"].is_array() && !a.body["resultData"].empty());
    else if (!dataKey.isEmpty())
        QVERIFY2(a.body["resultData"].contains(dataKey.toStdString()), a.body.dump().c_str());
}

// Most rows stay close to a request accepted in everyOperationAnswers and change one thing, so
// that the change is what gets refused.
void TestSandboxSeeded::refusesWhatTheServiceRefuses_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    auto row = [](const char *name, const char *m, const char *p, const char *b) {
        QTest::newRow(name) << QByteArray(m) << QString::fromUtf8(p) << QByteArray(b);
    };
    // Contact 301 is a school card. The accepted row for the same operation uses contact 307.
    row("school card cannot be changed", "PUT",
        "/contact/personal-student/101/301/401?contactName=x&contactMobile=01023450001", "");
    row("school card cannot be deleted", "DELETE", "/contact/101", R"({"clazzSeq":[301]})");
    row("school card joins no group", "POST", "/contact/group-member/101",
        R"({"groupSeq":203,"clazzSeq":[301]})");
    // Renaming group 204 is accepted above, while 201 is a school group.
    row("school group cannot be renamed", "PUT", "/contact/group/101/201?groupName=x", "");
    // The id is quoted, where the service takes numbers such as 304.
    row("contact ids as text", "DELETE", "/contact/101", R"({"clazzSeq":["303"]})");
    row("number with letters", "POST", "/call/phone-number-check",
        R"({"callerNumber":"05071234567","calleeNumber":"010abc"})");
    // The callee is the same as in the accepted makeCall row; only the caller's number differs.
    row("call from a line that is not hers", "POST", "/call/phone-number-check",
        R"({"callerNumber":"0212345678","calleeNumber":"01023450001"})");
    // 30 as text; the accepted row sends it as a number.
    row("setting of the wrong type", "PUT", "/call/absence-setting", R"({"call_absence_time":"30"})");
    // An opening brace alone is not complete JSON, and must give an ordinary refusal with status
    // 200.
    row("setting body not JSON", "PUT", "/call/possible-setting", "{");
    row("unknown call type", "PUT", "/call/call-type-setting?callType=X", "");
    row("wrong password re-check", "GET", "/user/password-confirm?userPw=nope&integrateToken=", "");
    // The hyphen makes the difference: the accepted row has six digits in a row.
    row("usage month malformed", "GET", "/user/call-message-usage?useDate=2026-12", "");
}

void TestSandboxSeeded::refusesWhatTheServiceRefuses() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QVERIFY(!signIn().isEmpty());
    const Answer a = call(method, path, body);
    QCOMPARE(a.status, 200);
    // The default is "000", so a reply that lacks resultCode fails the test instead of passing as
    // a refusal.
    QVERIFY2(a.body.value("resultCode", "000") != "000", a.body.dump().c_str());
    QVERIFY(!a.body["resultMessage"].get<std::string>().empty());
}

// Separates two kinds of 404. An unknown line on a known path is the service's own answer, in
// resultCode under HTTP 200. An unknown path, or a known path with the wrong method, is a real
// HTTP 404, and there only the status is checked.
void TestSandboxSeeded::unknownLineAndPath() {
    QVERIFY(!signIn().isEmpty());
    const Answer otherLine = call("GET", QStringLiteral("/contact/list/999?page=1&size=100&keyword="));
    QCOMPARE(otherLine.status, 200);
    QCOMPARE(t(otherLine.body["resultCode"]), QStringLiteral("404"));
    const Answer nowhere = call("GET", QStringLiteral("/contact/nothing/101"));
    QCOMPARE(nowhere.status, 404);
    const Answer wrongMethod = call("DELETE", QStringLiteral("/user/info"));
    QCOMPARE(wrongMethod.status, 404);
}

void TestSandboxSeeded::sentMessageJoinsItsConversation() {
    QVERIFY(!signIn().isEmpty());
    // One receiver and one image. The receiver is the number whose room the getMessageData row
    // also reads.
    const Answer sent = multipart(QStringLiteral("/message/send"), {{"callback", "05071234567"},
                                                                    {"msg", "사진 확인했습니다."},
                                                                    {"recvInfoLst", "01023450002"},
                                                                    {"fileIdLst", ""},
                                                                    {"uploadFile", "\x89PNG"},
                                                                    {"messageRoomType", "PERSONAL"}});
    QCOMPARE(t(sent.body["resultCode"]), QStringLiteral("000"));
    // Takes the first message of the first result, as there is only one receiver.
    const Json &entry = sent.body["resultData"][0]["data"][0];
    // The id is made up of the line, 101, and the receiver's number, so the message joins that
    // number's conversation and does not open another.
    QCOMPARE(t(entry["roomId"]), QStringLiteral("R-101-01023450002"));
    const Answer room =
        call("GET", QStringLiteral(
                        "/message/detail/101?phoneNumber=01023450002&page=1&size=100&roomId=R-101-01023450002"
                        "&messageRoomType=PERSONAL&groupId="));
    // The list starts with the newest message, so the one just sent must be at index 0.
    const Json &newest = room.body["resultData"]["content"][0];
    QCOMPARE(t(newest["messageContent"]), QStringLiteral("사진 확인했습니다."));
    QCOMPARE(t(newest["sendType"]), QStringLiteral("SEND"));
    // The message was sent with an image, so it has to be listed as MMS.
    QCOMPARE(t(newest["messageType"]), QStringLiteral("MMS"));
    QCOMPARE(t(newest["messageImageList"][0]["fileName"]), QStringLiteral("note.png"));
    // filePath must be the first key of the image entry, which can be checked only because Json
    // keeps the order of the reply.
    QCOMPARE(QString::fromStdString(newest["messageImageList"].front().begin().key()),
             QStringLiteral("filePath"));
    const QString attachment =
        QString::fromStdString(newest["messageImageList"][0]["filePath"].get<std::string>());
    QVERIFY(attachment.startsWith(m_server->baseUrl().toString() + QStringLiteral("/files/")));
    // This request carries no Authorization header, so the attachment must open without the token,
    // and it must give back the uploaded bytes unchanged.
    const Exchange file = m_client->send(m_client->request(QUrl(attachment)), "GET");
    QCOMPARE(file.body, QByteArray("\x89PNG"));
}

// Sends one message to two numbers and follows it by the ids in the replies: roomId leads to the
// detail list, and groupId from there leads to the receivers.
void TestSandboxSeeded::addressBookGroupSendStaysContact() {
    QVERIFY(!signIn().isEmpty());
    const Answer sent =
        multipart(QStringLiteral("/message/send"), {{"callback", "05071234567"},
                                                    {"msg", "학부모 총회 안내"},
                                                    {"recvInfoLst", "01023450002,01023450012"},
                                                    {"fileIdLst", ""},
                                                    {"messageRoomType", "CONTACT"}});
    QCOMPARE(t(sent.body["resultCode"]), QStringLiteral("000"));
    // Taken from the reply, since the room of a group send has no single phone number to build it
    // from.
    const QString room = t(sent.body["resultData"][0]["data"][0]["roomId"]);
    const Answer detail =
        call("GET", QStringLiteral("/message/detail/101?phoneNumber=&page=1&size=100&roomId=") + room +
                        QStringLiteral("&messageRoomType=CONTACT&groupId="));
    const Json &newest = detail.body["resultData"]["content"][0];
    QCOMPARE(t(newest["messageRoomType"]), QStringLiteral("CONTACT"));
    // Who received a sent group message, as for a reserved one.
    const Answer receivers = call("GET", QStringLiteral("/message/receivers/101?groupId=") +
                                             t(newest["groupId"]) + QStringLiteral("&sendDate="));
    // Two receivers for the two numbers in recvInfoLst, in the order they were sent, so the second
    // number is at index 1.
    QCOMPARE(receivers.body["resultData"].size(), size_t(2));
    QCOMPARE(t(receivers.body["resultData"][1]["contactMobile"]), QStringLiteral("01023450012"));
}

// Starts from the two seeded reservations, cancels 701 and expects 702 to remain.
void TestSandboxSeeded::reservationCancelRemovesIt() {
    QVERIFY(!signIn().isEmpty());
    QCOMPARE(call("GET", QStringLiteral("/message/reservation-list/101")).body["resultData"].size(),
             size_t(2));
    QCOMPARE(t(multipart(QStringLiteral("/message/reservation-cancel"), {{"messageSeq", "701"}})
                   .body["resultCode"]),
             QStringLiteral("000"));
    // A copy, not a reference: the Answer is a temporary that is gone after this statement.
    const Json left = call("GET", QStringLiteral("/message/reservation-list/101")).body["resultData"];
    QCOMPARE(left.size(), size_t(1));
    QCOMPARE(left[0]["messageSeq"].get<qint64>(), qint64(702));
    // Cancelling 701 again must be refused, so an id that is no longer there does not pass as a
    // success.
    QVERIFY(multipart(QStringLiteral("/message/reservation-cancel"), {{"messageSeq", "701"}})
                .body["resultCode"] != "000");
}

void TestSandboxSeeded::deleteRejectionCarriesKoreanMessage() {
    QVERIFY(!signIn().isEmpty());
    // Built by hand because the test needs a response header, and Answer keeps only status and
    // body.
    QNetworkRequest req =
        m_client->request(QUrl(m_server->baseUrl().toString() + QStringLiteral("/contact/group/101")));
    req.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    // Group 203 can be deleted with flag D, so the empty flag is the reason for the refusal.
    const Exchange ex = m_client->send(req, "DELETE", R"({"flag":"","groupSeq":[203]})");
    QCOMPARE(ex.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    // This parse throws on bad JSON, unlike the one in call.
    const Json body = Json::parse(ex.body.toStdString());
    QVERIFY(body["resultCode"] != "000");
    // Compared in full, so a change of the wording in the service has to be made here too. It also
    // shows that the Korean text arrives undamaged as UTF-8.
    QCOMPARE(QString::fromStdString(body["resultMessage"].get<std::string>()),
             QStringLiteral("삭제 방식을 선택하세요."));
}

QTEST_GUILESS_MAIN(TestSandboxSeeded)
#include "tst_sandbox_seeded.moc"
