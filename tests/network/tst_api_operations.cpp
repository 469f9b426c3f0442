// Every operation of the client: what reaches the server, what the callbacks get.
#include "api_fixture.h"
#include "manual_clock.h"

#include "util/logger.h"

#include <QFile>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

namespace {

// A value that a sloppy query encoder mangles ("+" read as a blank, "&" and "=" splitting pairs).
const QString V = QStringLiteral("a+b&c=d e 가");
// The Authorization value expected from operations that send the stored token. Cases that expect
// no header use an empty optional, and sendLog expects the token it is given.
const QByteArray token = ApiFixture::token;

// Collects what the callbacks receive, as text and in the order they run. The callbacks built
// below hold a reference to it, so a Probe must live until the request has finished;
// everyOperation calls settle() before it reads one.
struct Probe {
    QStringList got;
};

// Turns JSON into compact text, so results of different record types can sit in one QStringList
// and a mismatch prints readably.
QString dump(const Json &json) {
    return QString::fromStdString(json.dump());
}

// Builds a success callback that writes the record back to JSON and stores it behind "ok:".
// Comparing that text covers all that the record's toJson() writes, not just the result code.
template <class R> ApiCallback<R> ok(Probe &p) {
    return [&p](const R &r) { p.got << QStringLiteral("ok:") + dump(r.toJson()); };
}
// The counterpart for failure callbacks that take a record. The "fail:" prefix makes a reply that
// went to the wrong callback show up as a mismatch against the expected "ok:" entry.
template <class R> ApiCallback<R> fail(Probe &p) {
    return [&p](const R &r) { p.got << QStringLiteral("fail:") + dump(r.toJson()); };
}
// For operations whose failure callback takes no argument. It can merely show that it ran, so the
// entry carries no code.
std::function<void()> bareFail(Probe &p) {
    return [&p] { p.got << QStringLiteral("fail"); };
}
// For the operations that hand over the reply itself instead of a record. A reply without body
// text is stored as a bare "raw:", which differs from the expected "raw:" plus envelope.
ReplyCallback rawOk(Probe &p) {
    return [&p](const ApiReply &r) { p.got << QStringLiteral("raw:") + r.bodyText.value_or(QString()); };
}

// Builds the expected entry with the same fromJson/toJson round trip that the ok() callback's
// record goes through. Fields that the record drops or fills in are then equal on both sides, and
// the comparison shows whether the client passed on the right record.
template <class R> QStringList asRecord(const Json &envelope) {
    return {QStringLiteral("ok:") + dump(R::fromJson(envelope).toJson())};
}

using Query = QList<QPair<QString, QString>>;

// One row of the operation table: how to call the client, what the server must see, and what must
// come back. The rows in cases() are filled by position, so moving or inserting a member here
// means changing all rows. The call runs twice per row, first for an accepted reply and then for a
// refused one, so it must not depend on being run once.
struct OpCase {
    const char *name;
    std::function<void(APIController &, Probe &)> call;
    // Method and path serve twice: to script the server's reply and to check the request that came
    // in. The path is written without its query.
    QByteArray method;
    QString path;
    // Names and values in plain, decoded form. They are compared as a list, so the order of the
    // pairs counts as well as their content.
    Query query;
    std::optional<QByteArray> authorization; // nothing: not sent
    QByteArray body;                         // exact text body; "multipart" for a form
    // True when the operation shows the busy indicator; the test then expects exactly one showing,
    // otherwise none.
    bool busy;
    // True when a refusal such as code "123" must put the server's message on screen. False means
    // the operation stays silent there.
    bool errors;
    // Has to be valid JSON, as envelopeWith() parses it. The text "null" gives an envelope whose
    // resultData is present but null.
    QByteArray resultData; // the payload of the scripted "000" reply
    // Gets the whole envelope, code and message included, and returns the entries expected from
    // the callbacks followed by those from the handover.
    std::function<QStringList(const Json &envelope)> expect;
};

// A form with a single field. The table checks that such a body arrives as multipart without parse
// errors; it does not compare field values.
MultipartForm reserveForm() {
    MultipartForm form;
    form.addField(QStringLiteral("messageSeq"), QStringLiteral("9"));
    return form;
}

// Covers the awkward field contents in one form: special characters and Korean in the message,
// plain digits, and an empty value.
MultipartForm textMessageForm() {
    MultipartForm form;
    form.addField(QStringLiteral("callback"), QStringLiteral("05071234567"));
    form.addField(QStringLiteral("msg"), V);
    form.addField(QStringLiteral("recvInfoLst"), QStringLiteral("01011112222"));
    // An empty field is part of the form too, so the multipart body has to stay readable with a
    // part that has no content.
    form.addField(QStringLiteral("fileIdLst"), QString());
    form.addField(QStringLiteral("messageRoomType"), QStringLiteral("PERSONAL"));
    return form;
}

// Used both as the argument of the call and as the expected query. The client must pass the pairs
// on in this order and must send the empty numbers as empty values instead of leaving them out.
const Query generalContact{{QStringLiteral("contactName"), V},
                           {QStringLiteral("contactMobile"), QStringLiteral("01012345678")},
                           {QStringLiteral("homeMobile"), QStringLiteral("")},
                           {QStringLiteral("companyMobile"), QStringLiteral("")},
                           {QStringLiteral("etcMobile"), QStringLiteral("0212345678")},
                           {QStringLiteral("groupSeq"), QStringLiteral("3")}};
// The same double use for the student form. Here the special characters sit in a nickname, and
// empty values stand between filled ones, so a dropped pair would shift the list and fail the
// comparison.
const Query studentContact{{QStringLiteral("contactName"), QStringLiteral("김학생")},
                           {QStringLiteral("contactMobile"), QStringLiteral("01000000001")},
                           {QStringLiteral("guardian1Mobile"), QStringLiteral("01000000002")},
                           {QStringLiteral("guardian2Mobile"), QStringLiteral("")},
                           {QStringLiteral("guardian1NickName"), V},
                           {QStringLiteral("guardian2NickName"), QStringLiteral("")},
                           {QStringLiteral("groupSection"), QStringLiteral("SCHOOL")}};

// Settings bodies are handed to the client as finished text and expected back from the server
// unchanged. Reordering the keys or changing the spacing on the way would fail the comparison. The
// Korean title also checks that the text goes out as UTF-8.
const QByteArray absenceJson =
    R"({"call_absence_enabled":true,"call_absence_sound_seq":2,"call_absence_sound_title":"회의 중","call_absence_time":30,"call_absence_message_receive_enabled":false,"call_absence_sound_gender":"F"})";
// Holds a null value, which has to reach the server as null and not be left out.
const QByteArray coloringJson =
    R"({"coloring_enabled":true,"coloring_sound_seq":1,"coloring_sound_gender":"M","coloring_sound_title":"봄","coloring_text_seq":null})";
// Mixes true and false flags, times as text and an empty text, all of which must arrive just as
// written here.
const QByteArray possibleJson =
    R"({"call_possible_enabled":true,"call_possible_start":"09:00","call_possible_end":"18:00","call_possible_sound_seq":1,"call_possible_sound_title":"안내","call_possible_sun":false,"call_possible_mon":true,"call_possible_tue":true,"call_possible_wed":true,"call_possible_thu":true,"call_possible_fri":true,"call_possible_sat":false,"call_possible_holiday":false,"call_unpossible_message_receive_guide":true,"guide_message_auto_send":false,"guide_message_code":"G1","guide_message_direct_input_content":"","call_possible_sound_gender":"F"})";

// The name inside contactMobileList equals the card's own name on purpose. The client copies the
// card name onto its numbers, while asRecord() does not, so the two sides match only when both
// names are the same. The copying itself is tested in cardNamesReachTheirNumbers.
const QByteArray cardsPage =
    R"({"content":[{"clazzSeq":3,"contactSeq":9,"contactName":"이나래","contactMobileList":[{"contactMobile":"01011112222","contactName":"이나래"}]}],"totalPages":1,"totalElements":1,"last":true})";

// Builds the whole table anew on each call. The order must be the same every time, because
// everyOperation_data stores an index and everyOperation looks the row up again with it. The first
// word of a row's name is the operation; words after a blank tell apart several rows of one
// operation.
std::vector<OpCase> cases() {
    // For requests that must carry no Authorization header at all, which are login and getVersion
    // here. An optional holding empty bytes would mean something else: a header that is present
    // but empty.
    const std::optional<QByteArray> none;
    return {
        // Sign-in, account and version.
        {"login",
         [](APIController &a, Probe &p) { a.login(QStringLiteral("user+1"), ok<ResultUser>(p), V); },
         "POST",
         QStringLiteral("/authorize/pc-user"),
         {{QStringLiteral("loginId"), QStringLiteral("user+1")},
          {QStringLiteral("loginPw"), V},
          {QStringLiteral("pushToken"), QStringLiteral("fcm-1")},
          {QStringLiteral("osType"), QStringLiteral("PC")}},
         none,
         "",
         true,
         false,
         R"({"user":{"userSeq":7,"userName":"김하늘"},"token":"t-1"})",
         asRecord<ResultUser>},
        {"getUserInfo",
         [](APIController &a, Probe &p) { a.getUserInfo(ok<ResultUser>(p)); },
         "GET",
         QStringLiteral("/user/info"),
         {},
         token,
         "",
         true,
         true,
         R"({"user":{"userSeq":7}})",
         asRecord<ResultUser>},
        {"checkPassword",
         [](APIController &a, Probe &p) { a.checkPassword(ok<ResultCommon>(p), V); },
         "GET",
         QStringLiteral("/user/password-confirm"),
         {{QStringLiteral("userPw"), V}, {QStringLiteral("integrateToken"), QStringLiteral("")}},
         token,
         "",
         true,
         true,
         "null",
         asRecord<ResultCommon>},
        {"loadPCSetting",
         [](APIController &a, Probe &p) { a.loadPCSetting(bareFail(p), ok<ResultPCSetting>(p)); },
         "GET",
         QStringLiteral("/user/pc-setting"),
         {},
         token,
         "",
         false,
         true,
         R"({"dialTimeout":30})",
         asRecord<ResultPCSetting>},
        {"savePCSetting",
         [](APIController &a, Probe &p) { a.savePCSetting(QStringLiteral("30"), V, ok<ResultPCSetting>(p)); },
         "PUT",
         QStringLiteral("/user/pc-setting"),
         {{QStringLiteral("dialTimeout"), QStringLiteral("30")}, {QStringLiteral("standbyTime"), V}},
         token,
         "",
         false,
         false,
         R"({"dialTimeout":30,"standbyTime":10})",
         asRecord<ResultPCSetting>},
        {"getMessageUsage",
         [](APIController &a, Probe &p) { a.getMessageUsage(ok<ResultUsage>(p)); },
         "GET",
         QStringLiteral("/user/call-message-usage"),
         {{QStringLiteral("useDate"), QStringLiteral("202603")}},
         token,
         "",
         false,
         true,
         R"({"schoolFree":{},"personalFree":{},"limitData":{},"usage":[],"unLimit":true})",
         asRecord<ResultUsage>},
        {"sendNumberSearch",
         [](APIController &a, Probe &p) {
             // This callback gets the data part alone, or nothing, in place of a full result
             // record. The "data:" and "none" entries keep the two outcomes apart.
             a.sendNumberSearch([&p](const std::optional<SendNumberSearchData> &d) {
                 p.got << (d ? QStringLiteral("data:") + dump(d->toJson()) : QStringLiteral("none"));
             });
         },
         "GET",
         QStringLiteral("/user/send-number-search/101"),
         {},
         token,
         "",
         false,
         false,
         R"({"baseSendNumber":"0201","isSendNumberNoticeMessageSend":false})",
         [](const Json &env) {
             // Reads resultData out of the envelope, since the callback never sees the code and
             // message around it.
             return QStringList{QStringLiteral("data:") +
                                dump(SendNumberSearchData::fromJson(env["resultData"]).toJson())};
         }},
        {"sendNumberModify",
         [](APIController &a, Probe &p) {
             // The two numbers differ so that a swap is noticed: the second argument, 0201, must
             // go out as baseMessageNumber and the third, 0202, as baseSendNumber. The text comes
             // first in the call but last in the query, and the flag is sent as the word "true".
             a.sendNumberModify(V, QStringLiteral("0201"), QStringLiteral("0202"), true, ok<ResultCommon>(p));
         },
         "POST",
         QStringLiteral("/user/send-number-modify/101"),
         {{QStringLiteral("baseSendNumber"), QStringLiteral("0202")},
          {QStringLiteral("baseMessageNumber"), QStringLiteral("0201")},
          {QStringLiteral("isSendNumberAutoSend"), QStringLiteral("true")},
          {QStringLiteral("autoSendContent"), V}},
         token,
         "",
         true,
         false,
         "null",
         asRecord<ResultCommon>},
        {"getVersion",
         [](APIController &a, Probe &p) { a.getVersion(ok<ResultVersionCheck>(p)); },
         "GET",
         QStringLiteral("/app/version/windows"),
         {},
         none,
         "",
         true,
         true,
         R"({"seq":3,"version":"1.3.0","isForce":false})",
         asRecord<ResultVersionCheck>},

        // Calls, recordings and call-handling settings.
        {"getSetting",
         [](APIController &a, Probe &p) { a.getSetting(ok<ResultSetting>(p)); },
         "GET",
         QStringLiteral("/call/setting"),
         {},
         token,
         "",
         false,
         true,
         R"({"user":{"userSeq":7},"setting":{"call_type":"T"}})",
         asRecord<ResultSetting>},
        {"callTypeSetting",
         [](APIController &a, Probe &p) {
             // The failure callback comes before the success callback in this signature. An
             // accepted reply must leave one "ok:" entry and no "fail".
             a.callTypeSetting(QStringLiteral("T"), bareFail(p), ok<ResultCommon>(p));
         },
         "PUT",
         QStringLiteral("/call/call-type-setting"),
         {{QStringLiteral("callType"), QStringLiteral("T")}},
         token,
         "",
         true,
         true,
         "null",
         asRecord<ResultCommon>},
        {"getAbsenceSetting",
         [](APIController &a, Probe &p) { a.getAbsenceSetting(ok<ResultSettingAbsence>(p)); },
         "GET",
         QStringLiteral("/call/absence-setting"),
         {},
         token,
         "",
         true,
         true,
         R"({"sound_list":[]})",
         asRecord<ResultSettingAbsence>},
        {"sendAbsenceSetting",
         [](APIController &a, Probe &p) { a.sendAbsenceSetting(QString::fromUtf8(absenceJson), rawOk(p)); },
         "PUT",
         QStringLiteral("/call/absence-setting"),
         {},
         token,
         absenceJson,
         true,
         true,
         "null",
         [](const Json &env) { return QStringList{QStringLiteral("raw:") + dump(env)}; }},
        {"getPossibleSetting",
         [](APIController &a, Probe &p) { a.getPossibleSetting(ok<ResultSettingPossible>(p)); },
         "GET",
         QStringLiteral("/call/possible-setting"),
         {},
         token,
         "",
         true,
         true,
         R"({"guide_list":[]})",
         asRecord<ResultSettingPossible>},
        {"sendPossibleSetting",
         [](APIController &a, Probe &p) { a.sendPossibleSetting(QString::fromUtf8(possibleJson), rawOk(p)); },
         "PUT",
         QStringLiteral("/call/possible-setting"),
         {},
         token,
         possibleJson,
         true,
         true,
         "null",
         [](const Json &env) { return QStringList{QStringLiteral("raw:") + dump(env)}; }},
        {"getColoringSetting",
         [](APIController &a, Probe &p) { a.getColoringSetting(ok<ResultSettingColoring>(p)); },
         "GET",
         QStringLiteral("/call/coloring-setting"),
         {},
         token,
         "",
         true,
         true,
         R"({"text_list":[]})",
         asRecord<ResultSettingColoring>},
        {"sendColoringSetting",
         [](APIController &a, Probe &p) { a.sendColoringSetting(QString::fromUtf8(coloringJson), rawOk(p)); },
         "PUT",
         QStringLiteral("/call/coloring-setting"),
         {},
         token,
         coloringJson,
         true,
         true,
         "null",
         [](const Json &env) { return QStringList{QStringLiteral("raw:") + dump(env)}; }},
        {"getDirectInputPreview",
         [](APIController &a, Probe &p) {
             // The caller gives the title and the gender; the client adds the pair gubun=possible
             // itself and puts it first.
             a.getDirectInputPreview(V, QStringLiteral("F"), ok<ResultSettingPossibleDirectInput>(p));
         },
         "GET",
         QStringLiteral("/call/direct-input-preview"),
         {{QStringLiteral("gubun"), QStringLiteral("possible")},
          {QStringLiteral("title"), V},
          {QStringLiteral("gender"), QStringLiteral("F")}},
         token,
         "",
         true,
         true,
         R"({"url":"https://files.test/preview.mp3"})",
         asRecord<ResultSettingPossibleDirectInput>},
        {"getCallList",
         [](APIController &a, Probe &p) { a.getCallList(V, ok<ResultCall>(p), 2, 50); },
         "GET",
         QStringLiteral("/call/list/101"),
         {{QStringLiteral("page"), QStringLiteral("2")},
          {QStringLiteral("size"), QStringLiteral("50")},
          {QStringLiteral("callType"), V}},
         token,
         "",
         false,
         true,
         R"({"content":[{"callSeq":1,"callTime":"2026-03-02 09:10:00","contentType":"CALL"}],"totalPages":1})",
         asRecord<ResultCall>},
        {"getRecordList line",
         [](APIController &a, Probe &p) { a.getRecordList(0, ok<ResultRecoding>(p), 1); },
         "GET",
         QStringLiteral("/call/record-list/101"),
         {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("size"), QStringLiteral("100")}},
         token,
         "",
         true,
         true,
         R"({"content":[],"totalPages":0})",
         asRecord<ResultRecoding>},
        {"getRecordList contact",
         [](APIController &a, Probe &p) { a.getRecordList(55, ok<ResultRecoding>(p), 3); },
         "GET",
         QStringLiteral("/call/record-list/101/55"),
         {{QStringLiteral("page"), QStringLiteral("3")}, {QStringLiteral("size"), QStringLiteral("100")}},
         token,
         "",
         true,
         true,
         R"({"totalPages":2})",
         asRecord<ResultRecoding>},
        {"getRecordTextList",
         [](APIController &a, Probe &p) { a.getRecordTextList(77, ok<ResultRecordText>(p), 2); },
         "GET",
         QStringLiteral("/call/record-text-list"),
         {{QStringLiteral("callSeq"), QStringLiteral("77")},
          {QStringLiteral("page"), QStringLiteral("2")},
          {QStringLiteral("size"), QStringLiteral("100")}},
         token,
         "",
         false,
         true,
         R"({"totalPages":1})",
         asRecord<ResultRecordText>},
        {"makeCall",
         [](APIController &a, Probe &) { a.makeCall(V); },
         "POST",
         QStringLiteral("/call/phone-number-check"),
         {},
         token,
         R"({"callerNumber":"05071234567","calleeNumber":"a+b&c=d e 가"})",
         true,
         true,
         "null",
         [](const Json &) { return QStringList{QStringLiteral("placed:") + V}; }},
        {"sendLog",
         [](APIController &a, Probe &) {
             // The token passed in replaces the stored one for this request, so the header must
             // read "Bearer other". There is no callback, hence the unnamed Probe and the empty
             // expected list.
             a.sendLog(QStringLiteral("Bearer other"), V, QStringLiteral("start 가"));
         },
         "POST",
         QStringLiteral("/call/internet-call-log-save"),
         {{QStringLiteral("loginId"), V}, {QStringLiteral("message"), QStringLiteral("start 가")}},
         QByteArray("Bearer other"),
         "",
         false,
         false,
         "null",
         [](const Json &) { return QStringList(); }},

        // Contacts and groups.
        {"callCheckWebRTC",
         [](APIController &a, Probe &p) { a.callCheckWebRTC(V, ok<ResultClassGroupInfo>(p)); },
         "GET",
         QStringLiteral("/contact/class-group-info/101"),
         {{QStringLiteral("phoneNumber"), V}},
         token,
         "",
         false,
         false,
         R"({"contactSeq":5,"contactMobile":"01012345678","contactNickname":"어머니"})",
         asRecord<ResultClassGroupInfo>},
        {"getAddressList defaults",
         [](APIController &a, Probe &p) { a.getAddressList(ok<ResultAddress>(p), 1); },
         "GET",
         QStringLiteral("/contact/list/101"),
         {{QStringLiteral("page"), QStringLiteral("1")},
          {QStringLiteral("size"), QStringLiteral("100")},
          {QStringLiteral("keyword"), QStringLiteral("")}},
         token,
         "",
         false,
         true,
         cardsPage,
         asRecord<ResultAddress>},
        {"getAddressList group 5",
         [](APIController &a, Probe &p) {
             // Sets the three options to values other than their defaults, so the query shows that
             // each of them is used.
             AddressListOptions o;
             // A group of 5 adds a groupSeq pair after the keyword. With the option left alone, as
             // in the row above, that pair is missing from the query.
             o.groupSeq = 5;
             o.keyword = V;
             // Replaces the size of 100 that the row with default options sends.
             o.size = 20;
             a.getAddressList(ok<ResultAddress>(p), 2, o);
         },
         "GET",
         QStringLiteral("/contact/list/101"),
         {{QStringLiteral("page"), QStringLiteral("2")},
          {QStringLiteral("size"), QStringLiteral("20")},
          {QStringLiteral("keyword"), V},
          {QStringLiteral("groupSeq"), QStringLiteral("5")}},
         token,
         "",
         false,
         true,
         cardsPage,
         asRecord<ResultAddress>},
        {"getAddressList no group",
         [](APIController &a, Probe &p) {
             AddressListOptions o;
             // A group of -1 counts as no group: the query must be the same as with default
             // options, without a groupSeq pair.
             o.groupSeq = -1;
             a.getAddressList(ok<ResultAddress>(p), 1, o);
         },
         "GET",
         QStringLiteral("/contact/list/101"),
         {{QStringLiteral("page"), QStringLiteral("1")},
          {QStringLiteral("size"), QStringLiteral("100")},
          {QStringLiteral("keyword"), QStringLiteral("")}},
         token,
         "",
         false,
         true,
         cardsPage,
         asRecord<ResultAddress>},
        {"getAddressGroup 5",
         [](APIController &a, Probe &p) { a.getAddressGroup(5, ok<ResultAddress>(p), 2); },
         "GET",
         QStringLiteral("/contact/list/101"),
         {{QStringLiteral("page"), QStringLiteral("2")},
          {QStringLiteral("size"), QStringLiteral("100")},
          {QStringLiteral("groupSeq"), QStringLiteral("5")}},
         token,
         "",
         false,
         true,
         cardsPage,
         asRecord<ResultAddress>},
        {"getAddressGroup all",
         [](APIController &a, Probe &p) { a.getAddressGroup(0, ok<ResultAddress>(p), 1); },
         "GET",
         QStringLiteral("/contact/list/101"),
         {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("size"), QStringLiteral("100")}},
         token,
         "",
         false,
         true,
         cardsPage,
         asRecord<ResultAddress>},
        {"getAddressDetail card",
         [](APIController &a, Probe &p) {
             // Without a phone number the contact is addressed by its number, so 9 ends up in the
             // path and the query holds page and size alone.
             a.getAddressDetail(9, bareFail(p), ok<ResultAddressDetail>(p), 1, 20);
         },
         "GET",
         QStringLiteral("/contact/detail/101/9"),
         {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("size"), QStringLiteral("20")}},
         token,
         "",
         false,
         true,
         R"({"clazzSeq":3,"contactSeq":9,"contactName":"이나래"})",
         asRecord<ResultAddressDetail>},
        {"getAddressDetail number",
         [](APIController &a, Probe &p) {
             // A phone number switches to the path for unregistered numbers. The 9 is then not
             // sent anywhere, and the query has size before page, the other way round from the row
             // above.
             a.getAddressDetail(9, bareFail(p), ok<ResultAddressDetail>(p), 2, 20, V);
         },
         "GET",
         QStringLiteral("/contact/unregister/detail/101"),
         {{QStringLiteral("phoneNumber"), V},
          {QStringLiteral("size"), QStringLiteral("20")},
          {QStringLiteral("page"), QStringLiteral("2")}},
         token,
         "",
         false,
         true,
         R"({"clazzSeq":0})",
         asRecord<ResultAddressDetail>},
        {"addNormalAddress",
         [](APIController &a, Probe &p) { a.addNormalAddress(ok<ResultCommon>(p), generalContact); }, "POST",
         QStringLiteral("/contact/personal-general/101"), generalContact, token, "", true, true, "null",
         asRecord<ResultCommon>},
        {"addStudentAddress",
         [](APIController &a, Probe &p) { a.addStudentAddress(ok<ResultCommon>(p), studentContact); }, "POST",
         QStringLiteral("/contact/personal-student/101"), studentContact, token, "", true, true, "null",
         asRecord<ResultCommon>},
        {"modifyPersonalGeneral",
         [](APIController &a, Probe &p) {
             // Both numbers go into the path in the order of the arguments, /12/34, while the
             // contact's fields travel in the query. The two values differ so that a swap shows.
             a.modifyPersonalGeneral(12, 34, ok<ResultAddressModify>(p), generalContact);
         },
         "PUT", QStringLiteral("/contact/personal-general/101/12/34"), generalContact, token, "", true, true,
         R"({"contactSeq":34})", asRecord<ResultAddressModify>},
        {"modifyPersonalStudent",
         [](APIController &a, Probe &p) {
             // Built like modifyPersonalGeneral, except that this operation must not show the busy
             // indicator.
             a.modifyPersonalStudent(12, 34, ok<ResultAddressModify>(p), studentContact);
         },
         "PUT", QStringLiteral("/contact/personal-student/101/12/34"), studentContact, token, "", false, true,
         R"({"contactSeq":34})", asRecord<ResultAddressModify>},
        {"deleteAddress",
         [](APIController &a, Probe &p) {
             // The ids travel as a JSON array in the body of a DELETE request, and the query stays
             // empty. Two ids show that the list is sent whole, in its order.
             a.deleteAddress({3, 7}, ok<ResultCommon>(p));
         },
         "DELETE",
         QStringLiteral("/contact/101"),
         {},
         token,
         R"({"clazzSeq":[3,7]})",
         true,
         true,
         "null",
         asRecord<ResultCommon>},
        {"groupList",
         [](APIController &a, Probe &p) { a.groupList(ok<ResultGroupList>(p)); },
         "GET",
         QStringLiteral("/contact/group/101"),
         {},
         token,
         "",
         false,
         true,
         R"([{"groupSeq":1,"groupName":"1학년 3반","groupContactCount":20}])",
         asRecord<ResultGroupList>},
        {"groupAdd",
         [](APIController &a, Probe &p) { a.groupAdd(V, ok<ResultCommon>(p)); },
         "POST",
         QStringLiteral("/contact/group/101"),
         {{QStringLiteral("groupName"), V}},
         token,
         "",
         true,
         true,
         "null",
         asRecord<ResultCommon>},
        {"groupEdit",
         [](APIController &a, Probe &p) { a.groupEdit(V, 8, ok<ResultCommon>(p)); },
         "PUT",
         QStringLiteral("/contact/group/101/8"),
         {{QStringLiteral("groupName"), V}},
         token,
         "",
         true,
         true,
         "null",
         asRecord<ResultCommon>},
        {"deleteGroup",
         [](APIController &a, Probe &p) {
             // The body is compared as text, so "flag" has to come before "groupSeq" although the
             // call passes the groups first. The row below shows that an empty choice still sends
             // both keys, as "" and [].
             a.deleteGroup({4, 6}, QStringLiteral("A"), ok<ResultCommon>(p));
         },
         "DELETE",
         QStringLiteral("/contact/group/101"),
         {},
         token,
         R"({"flag":"A","groupSeq":[4,6]})",
         true,
         true,
         "null",
         asRecord<ResultCommon>},
        {"deleteGroup no choice",
         [](APIController &a, Probe &p) { a.deleteGroup({}, QString(), ok<ResultCommon>(p)); },
         "DELETE",
         QStringLiteral("/contact/group/101"),
         {},
         token,
         R"({"flag":"","groupSeq":[]})",
         true,
         true,
         "null",
         asRecord<ResultCommon>},
        {"groupMemberAdd",
         [](APIController &a, Probe &p) {
             // The ids are the first argument, but the body names the group first. Key order is
             // part of the text comparison.
             a.groupMemberAdd({3, 7}, 8, ok<ResultCommon>(p));
         },
         "POST",
         QStringLiteral("/contact/group-member/101"),
         {},
         token,
         R"({"groupSeq":8,"clazzSeq":[3,7]})",
         true,
         true,
         "null",
         asRecord<ResultCommon>},
        {"deleteMember",
         [](APIController &a, Probe &p) { a.deleteMember({3}, 8, ok<ResultCommon>(p)); },
         "DELETE",
         QStringLiteral("/contact/group-member/101"),
         {},
         token,
         R"({"groupSeq":8,"clazzSeq":[3]})",
         true,
         true,
         "null",
         asRecord<ResultCommon>},

        // Messages and search.
        {"getUnreadCount",
         [](APIController &a, Probe &) { a.getUnreadCount(); },
         "GET",
         QStringLiteral("/message/unReadCount/101"),
         {},
         token,
         "",
         false,
         false,
         R"({"unReadTotalCount":0})",
         [](const Json &) { return QStringList{QStringLiteral("dot:0")}; }},
        {"getMessageList",
         [](APIController &a, Probe &p) { a.getMessageList(ok<ResultMessage>(p), 1, V, 100); },
         "GET",
         QStringLiteral("/message/list/101"),
         {{QStringLiteral("page"), QStringLiteral("1")},
          {QStringLiteral("size"), QStringLiteral("100")},
          {QStringLiteral("readType"), V}},
         token,
         "",
         false,
         true,
         R"({"content":[{"roomId":"r1","unreadCount":2}],"totalPages":1})",
         asRecord<ResultMessage>},
        {"getMessageData busy",
         [](APIController &a, Probe &p) {
             // The true switches the busy indicator on for this request. The first argument, g1,
             // is the last pair of the query, and the size of 100 comes from the client, not from
             // the call.
             a.getMessageData(QStringLiteral("g1"), true, QStringLiteral("PERSONAL"),
                              ok<ResultMessageDetail>(p), QStringLiteral("01012345678"), 2, V);
         },
         "GET",
         QStringLiteral("/message/detail/101"),
         {{QStringLiteral("phoneNumber"), QStringLiteral("01012345678")},
          {QStringLiteral("page"), QStringLiteral("2")},
          {QStringLiteral("size"), QStringLiteral("100")},
          {QStringLiteral("roomId"), V},
          {QStringLiteral("messageRoomType"), QStringLiteral("PERSONAL")},
          {QStringLiteral("groupId"), QStringLiteral("g1")}},
         token,
         "",
         true,
         true,
         R"({"totalPages":1,"unReadMessageSeq":0,"content":[]})",
         asRecord<ResultMessageDetail>},
        {"getMessageData quiet",
         [](APIController &a, Probe &p) {
             // With false the same request runs without the busy indicator. The empty group id and
             // phone number are still sent, as pairs with an empty value.
             a.getMessageData(QString(), false, QStringLiteral("GROUP"), ok<ResultMessageDetail>(p),
                              QString(), 1, QStringLiteral("r1"));
         },
         "GET",
         QStringLiteral("/message/detail/101"),
         {{QStringLiteral("phoneNumber"), QStringLiteral("")},
          {QStringLiteral("page"), QStringLiteral("1")},
          {QStringLiteral("size"), QStringLiteral("100")},
          {QStringLiteral("roomId"), QStringLiteral("r1")},
          {QStringLiteral("messageRoomType"), QStringLiteral("GROUP")},
          {QStringLiteral("groupId"), QStringLiteral("")}},
         token,
         "",
         false,
         true,
         R"({"totalPages":1,"unReadMessageSeq":5})",
         asRecord<ResultMessageDetail>},
        {"searchRoomId",
         [](APIController &a, Probe &p) { a.searchRoomId(ok<ResultSearchRoomId>(p), V); },
         "POST",
         QStringLiteral("/message/roomId/101"),
         {},
         token,
         R"({"recvPhoneNum":"a+b&c=d e 가"})",
         true,
         true,
         R"({"roomId":"r9"})",
         asRecord<ResultSearchRoomId>},
        {"sendMessage",
         [](APIController &a, Probe &p) { a.sendMessage(ok<ResultSendMessage>(p), textMessageForm()); },
         "POST",
         QStringLiteral("/message/send"),
         {},
         token,
         "multipart",
         true,
         true,
         R"([{"data":[{"roomId":"r1"}]}])",
         asRecord<ResultSendMessage>},
        {"reserveCancel",
         [](APIController &a, Probe &p) { a.reserveCancel(ok<ResultCommon>(p), reserveForm()); },
         "POST",
         QStringLiteral("/message/reservation-cancel"),
         {},
         token,
         "multipart",
         true,
         true,
         "null",
         asRecord<ResultCommon>},
        {"getReserveMessageList",
         [](APIController &a, Probe &p) { a.getReserveMessageList(ok<ResultReserveMessage>(p)); },
         "GET",
         QStringLiteral("/message/reservation-list/101"),
         {},
         token,
         "",
         true,
         true,
         R"([{"messageSeq":4}])",
         asRecord<ResultReserveMessage>},
        {"getReserveReceiver",
         [](APIController &a, Probe &p) {
             // The date holds a blank and a colon, so it tests the query encoding along with V.
             a.getReserveReceiver(V, ok<ResultReserveReceiver>(p), QStringLiteral("2026-03-02 10:00"));
         },
         "GET",
         QStringLiteral("/message/receivers/101"),
         {{QStringLiteral("groupId"), V}, {QStringLiteral("sendDate"), QStringLiteral("2026-03-02 10:00")}},
         token,
         "",
         true,
         true,
         R"([{"clazzSeq":1,"contactName":"박"}])",
         asRecord<ResultReserveReceiver>},
        {"getDetailSearch",
         [](APIController &a, Probe &p) {
             // The failure callback comes first and must stay unused on "000". This row expects no
             // error popup on a refusal, since the caller hears of it through that callback.
             a.getDetailSearch(QStringLiteral("r1"), fail<ResultCommon>(p), ok<ResultSearchDetail>(p), V);
         },
         "GET",
         QStringLiteral("/search/call-message-search/101"),
         {{QStringLiteral("searchGubun"), QStringLiteral("MESSAGE")},
          {QStringLiteral("searchWord"), V},
          {QStringLiteral("messageId"), QStringLiteral("r1")}},
         token,
         "",
         true,
         false,
         R"({"content":[3,5]})",
         asRecord<ResultSearchDetail>},
    };
}

} // namespace

// Tests the client with recorders in place of the screens: the server notes the requests, ui notes
// what would be shown, and handover notes calls and badge changes. Nearly all tests follow the
// same steps: script a reply, call an operation, wait with settle(), then compare what was
// recorded. Fixture and clock are new for each test and each data row, so scripts, preferences and
// counters don't carry over.
class TstApiOperations : public QObject {
    Q_OBJECT
private:
    // Made once in initTestCase and passed to each ApiFixture.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ApiFixture> f;
    // Holds the time that the client sees. The month 202603 expected from getMessageUsage in the
    // table depends on it and not on the day the tests run.
    std::unique_ptr<ManualClockScope> clock;

    // Wraps a payload in an accepted reply. The payload is parsed and not pasted in, so the same
    // Json value can be sent as the reply and given to a row's expect function.
    Json envelopeWith(const QByteArray &resultData) {
        Json env = Json::object();
        env["resultCode"] = "000";
        env["resultMessage"] = "성공";
        env["resultData"] = Json::parse(resultData.toStdString());
        return env;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        // The clock is in place before the fixture creates the client, and cleanup removes them in
        // the opposite order, so the client does not outlive the time it reads.
        clock = std::make_unique<ManualClockScope>();
        f = std::make_unique<ApiFixture>(*ca);
    }
    void cleanup() {
        f.reset();
        clock.reset();
    }

    void everyOperation_data() {
        QTest::addColumn<int>("index");
        const auto all = cases();
        // Gathers the distinct operation names. "getAddressList defaults" and "getAddressList
        // group 5" both reduce to "getAddressList" and count once.
        QSet<QString> operations;
        for (int i = 0; i < int(all.size()); ++i) {
            // The row carries its index alone, which spares registering OpCase as a type for the
            // test data.
            QTest::newRow(all[i].name) << i;
            operations << QString::fromLatin1(all[i].name).section(QLatin1Char(' '), 0, 0);
        }
        // Guards the completeness of the table. Another row for a known operation leaves the
        // number as it is; a new operation raises it, and then 47 has to be changed too.
        QCOMPARE(operations.size(), 47);
    }
    // Runs one row twice. The first pass answers "000" and checks the request, the busy indicator
    // and the callback entries. The second answers "123" and checks whether the server's message
    // is shown.
    void everyOperation() {
        QFETCH(int, index);
        // Copies the row, because cases() returns a temporary vector that is gone after this
        // statement; a reference into it would dangle.
        const OpCase c = cases()[index];
        const Json envelope = envelopeWith(c.resultData);
        f->server->script(c.method, c.path, Reply::json(QByteArray::fromStdString(envelope.dump())));

        Probe probe;
        c.call(*f->api, probe);
        // Waits for the request to reach the server, then for the client to finish with the reply.
        // Reading the probe before settle() returns could miss callbacks that are still to come.
        QVERIFY(f->server->waitForRequests(1));
        QVERIFY(f->settle());

        const RecordedRequest r = f->server->lastRequest();
        QCOMPARE(r.method, c.method);
        QCOMPARE(r.path, c.path);
        // V holds "+", "&", "=", a blank and Korean. The pairs match only if the client encodes
        // these so that the server decodes the same text, in the same order.
        QCOMPARE(r.query, c.query);
        // Presence is checked apart from the value, because a header with an empty value is not
        // the same as no header.
        QCOMPARE(r.hasHeader("Authorization"), c.authorization.has_value());
        if (c.authorization)
            QCOMPARE(r.header("Authorization"), *c.authorization);
        // For forms the test asks that the server could take the body apart without an error. The
        // word "multipart" in the table is a marker, not the expected text.
        if (c.body == "multipart") {
            QVERIFY(r.isMultipart);
            QVERIFY2(r.multipartError.isEmpty(), qPrintable(r.multipartError));
        } else {
            // Converted to QString so that a mismatch prints Korean text and not escaped bytes.
            // Requests without a body pass here with empty text, and the JSON content type is
            // expected of them as well.
            QCOMPARE(QString::fromUtf8(r.body), QString::fromUtf8(c.body));
            QCOMPARE(r.header("content-type"), QByteArray("application/json; charset=utf-8"));
        }
        if (c.method == "DELETE")
            QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        // Counts showings, so an indicator that opens twice for one request fails too.
        QCOMPARE(f->ui.busyShown, c.busy ? 1 : 0);
        QVERIFY(f->ui.shown.isEmpty());

        // Some results leave through the handover and not through a callback: makeCall places a
        // call and getUnreadCount sets the dot. They are added behind the callback entries, so one
        // expected list covers all kinds of operations.
        QStringList got = probe.got;
        for (const QString &n : f->handover.placedCalls)
            got << QStringLiteral("placed:") + n;
        // The flag is written as a number, so a cleared dot becomes "dot:0", as the getUnreadCount
        // row expects.
        for (const bool dot : f->handover.dots)
            got << QStringLiteral("dot:%1").arg(int(dot));
        QCOMPARE(got, c.expect(envelope));

        // A refusal shows the server's message only where the operation shows errors.
        f->server->clearScripts();
        // Drops what the first pass recorded; otherwise a message from it could be taken for the
        // refusal's.
        f->ui.clear();
        f->server->script(c.method, c.path,
                          Reply::envelope(QStringLiteral("123"), QStringLiteral("거절되었습니다")));
        // A separate probe keeps the two passes apart. Its entries are not compared here;
        // failureCallbacks tests what callbacks get on a refusal.
        Probe refused;
        c.call(*f->api, refused);
        // The server's count goes on from the first pass, so 2 means one further request.
        QVERIFY(f->server->waitForRequests(2));
        QVERIFY(f->settle());
        QCOMPARE(f->ui.log(), c.errors ? QStringList{QStringLiteral("error:거절되었습니다")} : QStringList());
    }

    // The softphone part of the sign-in reply must end up in the preferences, readable both as
    // single values and as the stored JSON text.
    void loginStoresTheSipAccount() {
        const QByteArray data =
            R"({"user":{"userSeq":7,"softphone":{"uuid":"u-1","softphone_number":"07080001001","softphone_password":"sip-Secret","wss_url":"wss://127.0.0.1:7443","sip_uri":"127.0.0.1"}}})";
        f->server->script("POST", QStringLiteral("/authorize/pc-user"),
                          Reply::json(R"({"resultCode":"000","resultData":)" + data + "}"));
        int called = 0;
        f->api->login(
            QStringLiteral("u"), [&](const ResultUser &) { ++called; }, QStringLiteral("p"));
        QVERIFY(f->settle());
        QCOMPARE(called, 1);
        const auto account = f->preference->getSoftPhoneAccount();
        QCOMPARE(account.value(QStringLiteral("softphone_password")), QStringLiteral("sip-Secret"));
        QCOMPARE(account.value(QStringLiteral("wss_url")), QStringLiteral("wss://127.0.0.1:7443"));
        const Json stored = Json::parse(f->preference->getSoftPhoneData().toStdString());
        // Compares parsed values, so the spacing of the stored text does not matter.
        QVERIFY(stored == Json::parse(data.toStdString())["user"]["softphone"]);
    }

    // The reply has a user but no softphone part. Sign-in must then leave the stored account alone
    // and not overwrite it with nothing.
    void loginWithoutAccountKeepsTheStoredOne() {
        f->preference->setSoftPhoneData(QStringLiteral(R"({"uuid":"old"})"));
        f->server->script(
            "POST", QStringLiteral("/authorize/pc-user"),
            Reply::envelope(QStringLiteral("000"), QStringLiteral("ok"), R"({"user":{"userSeq":7}})"));
        f->api->login(
            QStringLiteral("u"), [](const ResultUser &) {}, QStringLiteral("p"));
        QVERIFY(f->settle());
        QCOMPARE(f->preference->getSoftPhoneData(), QStringLiteral(R"({"uuid":"old"})"));
    }

    // Covers both sources of a failure. With HTTP 200 the server's own code 201 and message come
    // through. With HTTP 500 the same code in the body is ignored, and the callback gets 9999 and
    // the internal error text.
    void loginFailureGetsAResultUser_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << QByteArray(
                                        R"({"resultCode":"201","resultMessage":"비밀번호가 틀립니다"})")
                                 << 200 << "201"
                                 << "비밀번호가 틀립니다";
        QTest::newRow("500") << QByteArray(R"({"resultCode":"201","resultMessage":"x"})") << 500 << "9999"
                             << "내부 오류가 발생하였습니다.";
    }
    void loginFailureGetsAResultUser() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, message);
        f->server->script("POST", QStringLiteral("/authorize/pc-user"), Reply::json(body, status));
        std::optional<ResultUser> failed;
        // The failure callback is the last argument, after the password, and receives a ResultUser
        // as the success callback does.
        f->api->login(
            QStringLiteral("u"), [](const ResultUser &) {}, QStringLiteral("p"),
            [&](const ResultUser &r) { failed = r; });
        QVERIFY(f->settle());
        QVERIFY(failed);
        QCOMPARE(failed->resultCode, std::optional(code));
        QCOMPARE(failed->resultMessage, std::optional(message));
        // Sign-in shows nothing itself: the screens word their own messages.
        QVERIFY(f->ui.shown.isEmpty());
    }

    // The card's name replaces the name on each of its numbers. In the first card both numbers get
    // "김하나", the one that had no name and the one that had another. The third card has no name, so
    // its number loses the "x" it came with.
    void cardNamesReachTheirNumbers() {
        const QByteArray page =
            R"({"content":[{"clazzSeq":1,"contactName":"김하나","contactMobileList":[{"contactMobile":"010"},{"contactMobile":"011","contactName":"다른 이름"}]},{"clazzSeq":2,"contactName":"박둘"},{"clazzSeq":3,"contactMobileList":[{"contactMobile":"012","contactName":"x"}]}],"totalPages":1,"totalElements":3,"last":true})";
        f->server->script("GET", QStringLiteral("/contact/list/101"),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("ok"), page));
        std::optional<ResultAddress> got;
        f->api->getAddressList([&](const ResultAddress &r) { got = r; }, 1);
        QVERIFY(f->settle());
        QVERIFY(got && got->resultData && got->resultData->content);
        const auto &cards = *got->resultData->content;
        QCOMPARE(cards[0].contactMobileList->at(0).contactName, std::optional(QStringLiteral("김하나")));
        QCOMPARE(cards[0].contactMobileList->at(1).contactName, std::optional(QStringLiteral("김하나")));
        // A card without a number list keeps having none; it must not gain an empty list.
        QVERIFY(!cards[1].contactMobileList);
        // A card without a name leaves its numbers without one.
        QCOMPARE(cards[2].contactMobileList->at(0).contactName, std::optional<QString>());

        // The detail of a single card follows the same rule as the list: the number arrives
        // without a name and is given the card's.
        f->server->script(
            "GET", QStringLiteral("/contact/detail/101/1"),
            Reply::envelope(
                QStringLiteral("000"), QStringLiteral("ok"),
                R"({"clazzSeq":1,"contactName":"김하나","contactMobileList":[{"contactMobile":"010"}]})"));
        std::optional<ResultAddressDetail> detail;
        f->api->getAddressDetail(
            1, [] {}, [&](const ResultAddressDetail &r) { detail = r; }, 1, 20);
        QVERIFY(f->settle());
        QVERIFY(detail && detail->resultData);
        QCOMPARE(detail->resultData->contactMobileList->at(0).contactName,
                 std::optional(QStringLiteral("김하나")));
    }

    // The suffix is the code that failure callbacks with an argument must see: the server's 123 on
    // a plain refusal, and 9999 where the client puts its own reply in place of the server's.
    void failureCallbacks_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("refused") << QByteArray(R"({"resultCode":"123","resultMessage":"안 됨"})") << 200
                                 << "123";
        QTest::newRow("500") << QByteArray(R"({"resultCode":"123","resultMessage":"안 됨"})") << 500
                             << "9999";
        // "000" with a record that cannot be read: the guard hands over the substitute.
        QTest::newRow("unreadable") << QByteArray(
                                           R"({"resultCode":"000","resultData":{"totalPages":"many"}})")
                                    << 200 << "9999";
    }
    // Starts six operations at once against the same reply and records which callback each of them
    // runs. An operation that calls both of its callbacks, or neither, changes the list and fails.
    void failureCallbacks() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, suffix);
        // The fallback answers any path without a script of its own, so one reply serves all six
        // requests.
        f->server->setFallback(Reply::json(body, status));
        QStringList got;
        AddressListOptions list;
        // The address list takes its failure callback through the options and not as an argument
        // of its own.
        list.onFail = [&](const ResultAddress &r) {
            got << QStringLiteral("list:") + r.resultCode.value_or(QStringLiteral("-"));
        };
        f->api->getAddressList([&](const ResultAddress &) { got << QStringLiteral("list ok"); }, 1, list);
        f->api->getAddressDetail(
            1, [&] { got << QStringLiteral("detail"); },
            [&](const ResultAddressDetail &) { got << QStringLiteral("detail ok"); }, 1, 20);
        f->api->loadPCSetting([&] { got << QStringLiteral("pc"); },
                              [&](const ResultPCSetting &) { got << QStringLiteral("pc ok"); });
        f->api->callTypeSetting(
            QStringLiteral("T"), [&] { got << QStringLiteral("type"); },
            [&](const ResultCommon &) { got << QStringLiteral("type ok"); });
        f->api->getDetailSearch(
            QStringLiteral("r"),
            [&](const ResultCommon &r) {
                got << QStringLiteral("search:") + r.resultCode.value_or(QStringLiteral("-"));
            },
            [&](const ResultSearchDetail &) { got << QStringLiteral("search ok"); }, QStringLiteral("w"));
        // The version check hands its failure callback the raw reply. Its data must hold a
        // resultCode also when the client has made up the reply, since at() throws on a missing
        // key.
        f->api->getVersion([&](const ResultVersionCheck &) { got << QStringLiteral("version ok"); },
                           [&](const ApiReply &r) {
                               got << QStringLiteral("version:") +
                                          QString::fromStdString(r.data->at("resultCode").get<std::string>());
                           });
        QVERIFY(f->settle());
        // Replies may come in any order, so both lists are sorted before they are compared.
        got.sort();
        // "detail", "pc" and "type" carry no code, because their failure callbacks take no
        // argument.
        QStringList expected{QStringLiteral("detail"), QStringLiteral("list:") + suffix,
                             QStringLiteral("pc"),     QStringLiteral("search:") + suffix,
                             QStringLiteral("type"),   QStringLiteral("version:") + suffix};
        // getCallList is not among them: it has no failure callback.
        if (QString::fromUtf8(QTest::currentDataTag()) == QStringLiteral("unreadable")) {
            // Only the records that hold a bad or missing required value fail to read.
            expected = QStringList{QStringLiteral("detail ok"), QStringLiteral("list:9999"),
                                   QStringLiteral("pc ok"),     QStringLiteral("search ok"),
                                   QStringLiteral("type ok"),   QStringLiteral("version:9999")};
        }
        // The entries were written in reading order; sorting them matches the sorted result above.
        expected.sort();
        QCOMPARE(got, expected);
    }

    // The reply says "000", but its record has just the version, without the seq and isForce that
    // the accepted row in the table includes. The client treats it as a failure: the success
    // callback stays unused, the failure callback gets the substitute reply, and the internal
    // error is shown.
    void unreadableVersionIsAnInternalError() {
        f->server->script(
            "GET", QStringLiteral("/app/version/windows"),
            Reply::envelope(QStringLiteral("000"), QStringLiteral("ok"), R"({"version":"1.3.0"})"));
        std::optional<ApiReply> failed;
        int successes = 0;
        f->api->getVersion([&](const ResultVersionCheck &) { ++successes; },
                           [&](const ApiReply &r) { failed = r; });
        QVERIFY(f->settle());
        QCOMPARE(successes, 0);
        QVERIFY(failed && failed->isSubstitute());
        QCOMPARE(f->ui.log(), QStringList{QStringLiteral("internal")});
    }

    // With an empty token loadPCSetting and getCallList give up before sending. Neither success
    // nor failure is reported and nothing is shown, so a caller of these two cannot count on
    // hearing back.
    void withoutTokenNothingIsSent() {
        f->preference->setAuthToken(QString());
        int calls = 0;
        f->api->loadPCSetting([&] { ++calls; }, [&](const ResultPCSetting &) { ++calls; });
        f->api->getCallList(
            QString(), [&](const ResultCall &) { ++calls; }, 1, 100);
        QVERIFY(f->settle());
        QCOMPARE(calls, 0);
        // Looks at the server as well as the callbacks: zero calls alone would also fit a request
        // whose reply was dropped.
        QVERIFY(f->server->requests().isEmpty());
        QVERIFY(f->ui.shown.isEmpty());
        // Other operations still go, with an empty Authorization.
        f->api->groupList([](const ResultGroupList &) {});
        QVERIFY(f->server->waitForRequests(1));
        QCOMPARE(f->server->lastRequest().header("Authorization"), QByteArray());
        QVERIFY(f->server->lastRequest().hasHeader("Authorization"));
    }

    // Goes through makeCall in three steps: an empty number, a refused check, and an accepted
    // check without a stored line. The call is placed only after the server has accepted the
    // number.
    void makeCallRules() {
        // An empty number is turned down on the client's side, with a message of its own and no
        // request.
        f->api->makeCall(QString());
        QVERIFY(f->settle());
        QCOMPARE(f->ui.log(), QStringList{QStringLiteral("error:연락할 전화번호를 입력하세요.")});
        QVERIFY(f->server->requests().isEmpty());

        // A refused check places no call.
        f->ui.clear();
        f->server->script("POST", QStringLiteral("/call/phone-number-check"),
                          Reply::envelope(QStringLiteral("400"), QStringLiteral("발신 불가")));
        f->api->makeCall(QStringLiteral("01012345678"));
        QVERIFY(f->settle());
        QCOMPARE(f->ui.log(), QStringList{QStringLiteral("error:발신 불가")});
        QVERIFY(f->handover.placedCalls.isEmpty());

        // No stored line: the caller number is empty text.
        f->preference->setCurrentUserLine(QString());
        f->server->script("POST", QStringLiteral("/call/phone-number-check"),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("ok")));
        f->api->makeCall(QStringLiteral("010-1234-5678"));
        QVERIFY(f->settle());
        // The number goes out with its hyphens, both to the server and to the placed call; the
        // client does not tidy it up. callerNumber is sent as "" and not left out.
        QCOMPARE(f->server->lastRequest().body,
                 QByteArray(R"({"callerNumber":"","calleeNumber":"010-1234-5678"})"));
        QCOMPARE(f->handover.placedCalls, QStringList{QStringLiteral("010-1234-5678")});
    }

    // A count of 3 sets the dot and sends the list to its first page, while 0 clears the dot and
    // leaves the page alone. Missing data, a count given as text and the fraction 2.5 are not
    // usable counts, so the dot is not touched at all: an empty list here, not a false.
    void unreadCount_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<bool>>("dots");
        QTest::addColumn<int>("toFirstPage");
        QTest::newRow("3") << QByteArray(R"({"unReadTotalCount":3})") << QList<bool>{true} << 1;
        QTest::newRow("0") << QByteArray(R"({"unReadTotalCount":0})") << QList<bool>{false} << 0;
        QTest::newRow("no data") << QByteArray("null") << QList<bool>() << 0;
        QTest::newRow("count as text") << QByteArray(R"({"unReadTotalCount":"3"})") << QList<bool>() << 0;
        QTest::newRow("count 2.5") << QByteArray(R"({"unReadTotalCount":2.5})") << QList<bool>() << 0;
    }
    void unreadCount() {
        QFETCH(QByteArray, data);
        QFETCH(QList<bool>, dots);
        QFETCH(int, toFirstPage);
        f->server->script("GET", QStringLiteral("/message/unReadCount/101"),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("ok"), data));
        f->api->getUnreadCount();
        QVERIFY(f->settle());
        // Compares the whole list of changes, so setting the dot twice for one reply would fail
        // too.
        QCOMPARE(f->handover.dots, dots);
        QCOMPARE(f->handover.toFirstPage, toFirstPage);
        // The reload comes 500 ms after the page was set to 1, not at once.
        QCOMPARE(f->handover.reloads, 0);
        // This waits in real time. The limit of 2000 ms leaves ample room above the delay of 500
        // ms on a slow machine.
        if (toFirstPage)
            QTRY_COMPARE_WITH_TIMEOUT(f->handover.reloads, 1, 2000);
        QVERIFY(f->ui.shown.isEmpty());
    }

    // Saving the PC settings does not look at the result code: even "700" counts as saved,
    // provided the HTTP status is good and the record can be read. A body that is not JSON and a
    // dialTimeout that is not a number both lead to the error callback.
    void savePCSettingIgnoresTheReplyRules_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("readable");
        QTest::newRow("700")
            << QByteArray(R"({"resultCode":"700","resultMessage":"만료","resultData":{"dialTimeout":40}})")
            << 200 << true;
        // A failed status is never a save, even with "000" in the body.
        QTest::newRow("500 with 000") << QByteArray(R"({"resultCode":"000"})") << 500 << false;
        QTest::newRow("not json") << QByteArray("<html/>") << 200 << false;
        QTest::newRow("wrong form") << QByteArray(R"({"resultData":{"dialTimeout":"x"}})") << 200 << false;
    }
    // Each row must end in exactly one callback, with no popup and no busy indicator, whatever the
    // reply was.
    void savePCSettingIgnoresTheReplyRules() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, readable);
        f->server->script("PUT", QStringLiteral("/user/pc-setting"), Reply::json(body, status));
        QStringList got;
        f->api->savePCSetting(
            QStringLiteral("40"), QStringLiteral("5"),
            [&](const ResultPCSetting &r) {
                got << QStringLiteral("ok:") + QString::fromStdString(r.toJson().dump());
            },
            [&](const QString &) { got << QStringLiteral("error"); });
        QVERIFY(f->settle());
        // The expected record comes from the same body by the same round trip, so the "700" row
        // also shows that code, message and the value 40 reach the callback.
        const QString expected =
            readable ? QStringLiteral("ok:") +
                           QString::fromStdString(
                               ResultPCSetting::fromJson(Json::parse(body.toStdString())).toJson().dump())
                     : QStringLiteral("error");
        QCOMPARE(got, QStringList{expected});
        QVERIFY(f->ui.shown.isEmpty());
        QCOMPARE(f->ui.busyShown, 0);
    }

    // A server that stays silent must still lead to the error callback, once the client's own time
    // limit has run out.
    void savePCSettingWithoutReplyFails() {
        // Shortens the limit so that the test takes about half a second; it has to be set before
        // the request starts.
        f->api->setTimeLimit(500ms);
        f->server->script("PUT", QStringLiteral("/user/pc-setting"), Reply::noAnswer());
        QStringList got;
        f->api->savePCSetting(
            QStringLiteral("40"), QStringLiteral("5"),
            [&](const ResultPCSetting &) { got << QStringLiteral("ok"); },
            [&](const QString &) { got << QStringLiteral("error"); });
        // Waits well beyond the 500 ms limit, so that settle() does not give up before the request
        // does.
        QVERIFY(f->settle(10000));
        QCOMPARE(got, QStringList{QStringLiteral("error")});
    }

    // The envelope has no resultData key at all. The callback must run all the same, with an empty
    // optional, so that the caller is not left waiting.
    void sendNumberSearchWithoutData() {
        f->server->script("GET", QStringLiteral("/user/send-number-search/101"),
                          Reply::json(R"({"resultCode":"000"})"));
        QStringList got;
        f->api->sendNumberSearch([&](const std::optional<SendNumberSearchData> &d) {
            got << (d ? QStringLiteral("data") : QStringLiteral("none"));
        });
        QVERIFY(f->settle());
        QCOMPARE(got, QStringList{QStringLiteral("none")});
    }

    // The month is worked out anew for each request and not kept from an earlier one. The clock
    // starts half a second before the end of 31 March, and the two requests must ask for different
    // months.
    void usageAsksForTheMonthOfTheCall() {
        ManualClock lateNight(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59, 500)));
        Clock::setCurrent(&lateNight);
        // The reply is a refusal because its content does not matter; the test looks at the
        // requests alone.
        f->server->script("GET", QStringLiteral("/user/call-message-usage"),
                          Reply::envelope(QStringLiteral("123"), QStringLiteral("x")));
        f->api->getMessageUsage([](const ResultUsage &) {});
        QVERIFY(f->settle());
        // One second on from 23:59:59.500 is 00:00:00.500 on 1 April, so useDate moves from 202603
        // to 202604.
        lateNight.advance(1000);
        f->api->getMessageUsage([](const ResultUsage &) {});
        QVERIFY(f->settle());
        // Puts the test's regular clock back before lateNight goes out of scope; otherwise the
        // current clock would point to a destroyed object.
        Clock::setCurrent(&clock->clock);
        const auto requests = f->server->requestsTo(QStringLiteral("/user/call-message-usage"));
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].queryValue(QStringLiteral("useDate")), QStringLiteral("202603"));
        QCOMPARE(requests[1].queryValue(QStringLiteral("useDate")), QStringLiteral("202604"));
    }

    // The two reservation queries have no failure callback in these calls, so a refusal can be
    // noticed through the log. Each must write its line once, which makes two.
    void reserveFailuresAreLogged() {
        QStringList lines;
        // The sink holds a reference to the local list, so it is removed again below before the
        // list goes away.
        setConsoleSink([&](const QString &line) { lines << line; });
        f->server->setFallback(Reply::envelope(QStringLiteral("123"), QStringLiteral("없음")));
        f->api->getReserveMessageList([](const ResultReserveMessage &) {});
        f->api->getReserveReceiver(
            QStringLiteral("g"), [](const ResultReserveReceiver &) {}, QStringLiteral("d"));
        QVERIFY(f->settle());
        setConsoleSink({});
        QCOMPARE(lines.filter(QStringLiteral(">>>>>>>>>> onFail === ")).size(), 2);
    }

    void deleteSuccessReadsTheBodyText() {
        // The record comes from the body text even when the content type does not say JSON.
        f->server->script(
            "DELETE", QStringLiteral("/contact/101"),
            Reply::text(R"({"resultCode":"000","resultMessage":"삭제되었습니다"})", "text/plain"));
        std::optional<ResultCommon> got;
        // Going by the body text matters here: the message must reach the callback although the
        // reply is labelled text/plain.
        f->api->deleteAddress({3}, [&](const ResultCommon &r) { got = r; });
        QVERIFY(f->settle());
        QVERIFY(got);
        QCOMPARE(got->resultMessage, std::optional(QStringLiteral("삭제되었습니다")));
    }
};

QTEST_MAIN(TstApiOperations)
#include "tst_api_operations.moc"
