// The records' own rules beyond the field tables: built-empty values, helpers, key orders
// of written records, number rules and error paths.
#include "network/data/absence_sound_data.h"
#include "network/data/call_data.h"
#include "network/data/contact_mobile.h"
#include "network/data/data_ringtone.h"
#include "network/data/data_vibraion.h"
#include "network/data/list_position.h"
#include "network/data/message_data.h"
#include "network/data/message_image_list.h"
#include "network/data/personal_free.h"
#include "network/data/result_address.h"
#include "network/data/result_common.h"
#include "network/data/result_group_list.h"
#include "network/data/result_message_detail_data.h"
#include "network/data/result_pc_setting.h"
#include "network/data/result_possible_data.h"
#include "network/data/result_record_text.h"
#include "network/data/result_search_detail.h"
#include "network/data/result_search_room_id.h"
#include "network/data/result_send_number_search.h"
#include "network/data/result_setting.h"
#include "network/data/result_setting_coloring.h"
#include "network/data/result_user.h"
#include "network/data/school_free.h"
#include "network/data/usage.h"
#include "network/data/usage_data.h"

#include <QtTest>

using namespace marvik::data;

// Pins down what the records do beyond their tables: what a freshly built value holds compared
// with one read from an empty object, which keys are written and in what order, and how errors and
// odd numbers are reported. Most tests feed a short JSON text through read() or readError() and
// check the result directly; keysOf() turns written JSON into a list whose order can be compared.
// The last tests cover behaviour around the records, such as live values shared between copies and
// the borders of a card. This macro lets CardBorder serve as a test data column.
Q_DECLARE_METATYPE(marvik::data::CardBorder)

namespace {

// Throws when a field breaks its rule, so a test that uses it directly expects the text to be
// readable.
template <class R> R read(const char *json) {
    return R::fromJson(Json::parse(json));
}

// Gives the path of the first bad field. The marker in angle brackets means the read succeeded,
// and it cannot be mistaken for a path in a failed comparison.
template <class R> QString readError(const char *json) {
    try {
        read<R>(json);
    } catch (const ReadError &e) {
        return e.path();
    }
    return QStringLiteral("<read>");
}

// Follows the object's own order, the same one that dump() writes.
QStringList keysOf(const Json &object) {
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

} // namespace

class TestRecordRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accountRecords();
    void softphoneWritesItsKeysInOrder();
    void settingsRecords();
    void contactRecords();
    void displayNames_data();
    void displayNames();
    void messageRecords();
    void callRecords();
    void callHandlingRecords();
    void integers_data();
    void integers();
    void errorNamesTheWholePath();
    void rootMustBeAnObject();
    void liveValuesAreSharedByCopies();
    void borders_data();
    void borders();
};

void TestRecordRules::accountRecords() {
    // An empty object is a valid user: numbers become 0 and the rest stays absent.
    const User empty = read<User>("{}");
    QCOMPARE(empty.userSeq, 0);
    QCOMPARE(empty.marvikPoint, 0);
    QVERIFY(!empty.userLineList && !empty.softphone && !empty.personalSchool && !empty.userId &&
            !empty.isMarketing);
    const User built;
    // A user built in code and one read from an empty object must be written alike, so code can
    // use either.
    QCOMPARE(built.toJson().dump(), empty.toJson().dump());
    QCOMPARE(keysOf(built.toJson()).mid(0, 3),
             QStringList(
                 {QStringLiteral("userId"), QStringLiteral("userIntegrateId"), QStringLiteral("userSeq")}));

    // Combines a null token, a null userLineSeq and a line without that key in one reply.
    const auto reply =
        read<ResultUser>(R"({"resultCode":"000","resultData":{"token":null,"user":{"userLineList":[
        {"userLineSeq":null,"school":{}},{"lineNumber":"0212345678"}]}}})");
    // A null token reads as empty text, so joining it to the prefix works without a check for
    // absence.
    QCOMPARE(QStringLiteral("Bearer ") + reply.resultData->token, QStringLiteral("Bearer "));
    const auto &lines = *reply.resultData->user->userLineList;
    QCOMPARE(lines[0].userLineSeq, 0);
    QCOMPARE(lines[1].userLineSeq, 0);
    const SchoolData &school = *lines[0].school;
    // An empty school object still gives a school, with 0 and empty text in some fields, while
    // schulNm stays absent.
    QCOMPARE(school.seq, 0);
    QVERIFY(school.atptOfcdcScCode.isEmpty() && school.atptOfcdcScNm.isEmpty() && !school.schulNm);
    QVERIFY(!UserLine().userLineSeq);

    QVERIFY(!read<ResultUser>(R"({"resultCode":"000"})").resultData);
    // UserResult writes an absent teacher as null; other absent records are left out.
    QVERIFY(read<UserResult>("{}").toJson().at("user").is_null());
    QVERIFY(!read<User>("{}").toJson().contains("softphone"));

    // The marker and the selection belong to the screen. Values sent under those names are
    // ignored, and the marker is not written either.
    const auto number = read<SendNumber>(R"({"sendNumber":"1","viewType":"top","isSelected":true})");
    QVERIFY(number.viewType.isEmpty());
    QVERIFY(!number.isSelected);
    QVERIFY(!number.toJson().contains("viewType"));
}

void TestRecordRules::softphoneWritesItsKeysInOrder() {
    // The keys come in another order than the one expected below, which shows that the output
    // order belongs to the record and not to the input.
    const auto account = read<Softphone>(
        R"({"sip_uri":"sip.example","wss_url":"wss://sip.example","softphone_password":"p","softphone_number":"0701"})");
    // The missing uuid is written as null and not left out, and it comes first.
    const std::string expected = R"({"uuid":null,"softphone_number":"0701","softphone_password":"p",)"
                                 R"("wss_url":"wss://sip.example","sip_uri":"sip.example"})";
    QCOMPARE(account.toJson().dump(), expected);
}

void TestRecordRules::settingsRecords() {
    const auto pc = read<ResultPCSetting>(R"({"resultData":{}})");
    // The object is there but empty, so both times fall back to their defaults of 20 and 5.
    QCOMPARE(pc.resultData->dialTimeout, 20);
    QCOMPARE(pc.resultData->standbyTime, 5);
    // A 0 that was really sent is kept; the default replaces a missing value, not a zero one.
    QCOMPARE(read<ResultPCSettingData>(R"({"dialTimeout":0})").dialTimeout, 0);
    QCOMPARE(ResultPCSettingData().dialTimeout, 20);
    QCOMPARE(ResultPCSettingData().standbyTime, 5);

    // Without resultData the reply still holds a usable one, with the flag off and no lists.
    const auto numbers = read<ResultSendNumberSearch>(R"({"resultCode":"000"})");
    QVERIFY(!numbers.resultData.isSendNumberNoticeMessageSend);
    QVERIFY(!numbers.resultData.sendNumberList && !numbers.resultData.messageNumberList);
    // Once resultData is present its own rules apply, and the flag in it is required. Leaving out
    // the object and sending it empty are therefore not the same.
    QCOMPARE(readError<ResultSendNumberSearch>(R"({"resultData":{}})"),
             QStringLiteral("resultData.isSendNumberNoticeMessageSend"));

    // The names arrive as A, B, A, C and come back as A, B, C: each once, in order of first
    // appearance.
    const auto line = read<UsageData>(R"({"marvikNumber":"1","clazzName":"c","usageList":[
        {"type":"1","typeName":"A","subTitle":"s","usage":"u","standard":"x"},
        {"type":"1","typeName":"B","subTitle":"s","usage":"u","standard":"x"},
        {"type":"1","typeName":"A","subTitle":"s","usage":"u","standard":"x"},
        {"type":"1","typeName":"C","subTitle":"s","usage":"u","standard":"x"}]})");
    QCOMPARE(line.getTypeName(),
             QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QVERIFY(UsageData().getTypeName().isEmpty());
    const Usage usage;
    QCOMPARE(usage.limitData.limitAmount, QStringLiteral(""));
    QVERIFY(!usage.unLimit && !usage.schoolFree.CALL_M);
    // The school's and the personal allowance share one writer.
    QCOMPARE(keysOf(SchoolFree().toJson()),
             QStringList({QStringLiteral("CALL_M"), QStringLiteral("MESSAGE_L"), QStringLiteral("CALL_L"),
                          QStringLiteral("MESSAGE_S")}));
    // Compares with the other record instead of a second list, so the two orders cannot drift
    // apart unnoticed.
    QCOMPARE(keysOf(PersonalFree().toJson()), keysOf(SchoolFree().toJson()));
}

void TestRecordRules::contactRecords() {
    // The same field starts differently by origin: false for an address read from a reply, true
    // for one built in code. A shared default would break one of the two.
    QVERIFY(!read<AddressData>("{}").isModify);
    QVERIFY(AddressData().isModify);
    QVERIFY(!read<AddressData>("{}").contactMobileList);
    // The other page fields are present, so the error must name the one that is missing.
    QCOMPARE(readError<ResultAddressData>(R"({"content":[],"totalPages":1,"last":true})"),
             QStringLiteral("totalElements"));
    // An empty list from the server stays an empty list, distinct from the missing one in the next
    // check.
    QVERIFY(read<ResultGroupList>(R"({"resultData":[]})").resultData->isEmpty());
    QVERIFY(!read<ResultGroupList>("{}").resultData);
    const auto groups = read<ResultGroupList>(R"({"resultData":[{"groupSeq":3,"groupContactCount":2}]})");
    QVERIFY(groups.toJson().at("resultData").is_array());
    QCOMPARE(groups.toJson().at("resultData")[0].at("groupSeq"), 3);
    // One bad group spoils the whole list.
    QCOMPARE(
        readError<ResultGroupList>(R"({"resultData":[{"groupSeq":3,"groupContactCount":2},{"groupSeq":4}]})"),
        QStringLiteral("resultData[1].groupContactCount"));

    // Selection and marker are ignored on reading here as well, although the reply contains both.
    const auto number = read<ContactMobile>(R"({"contactSeq":1,"isSelected":true,"viewType":"top"})");
    QVERIFY(!number.isSelected && number.viewType.isEmpty());
    const QStringList order = keysOf(number.toJson());
    // Checks neighbours instead of the full list: contactNickname, roomId and contactName must
    // follow contactTypeDisplayName directly, in that order.
    QCOMPARE(order.indexOf(QStringLiteral("contactNickname")),
             order.indexOf(QStringLiteral("contactTypeDisplayName")) + 1);
    QCOMPARE(order.indexOf(QStringLiteral("roomId")), order.indexOf(QStringLiteral("contactNickname")) + 1);
    QCOMPARE(order.indexOf(QStringLiteral("contactName")), order.indexOf(QStringLiteral("roomId")) + 1);
    // The input held a single field of the record, so the count shows that unset fields are
    // written as well.
    QCOMPARE(order.size(), 17);
}

// One JSON text is read as three records, because they share the nickname but not what they fall
// back to.
void TestRecordRules::displayNames_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("call");
    QTest::newRow("nickname wins")
        << R"({"contactNickname":"엄마","contactTypeDisplayName":"보호자1","contactMobileTypeName":"휴대폰"})"
        << "엄마"
        << "엄마"
        << "엄마";
    // An empty nickname counts as none. Contacts and messages then show contactTypeDisplayName,
    // while a call shows contactMobileTypeName.
    QTest::newRow("empty nickname")
        << R"({"contactNickname":"","contactTypeDisplayName":"보호자1","contactMobileTypeName":"휴대폰"})"
        << "보호자1"
        << "보호자1"
        << "휴대폰";
    // With nothing to show the name is empty text, so callers need no check for absence.
    QTest::newRow("nothing") << R"({"contactNickname":""})"
                             << ""
                             << ""
                             << "";
}

void TestRecordRules::displayNames() {
    QFETCH(QString, json);
    QFETCH(QString, contact);
    QFETCH(QString, message);
    QFETCH(QString, call);
    // Kept in a variable because read() takes a plain pointer, which is valid just as long as this
    // array lives.
    const QByteArray text = json.toUtf8();
    QCOMPARE(read<ContactMobile>(text.constData()).getDisplayName(), contact);
    QCOMPARE(read<MessageData>(text.constData()).getDisplayName(), message);
    QCOMPARE(read<CallData>(text.constData()).getDisplayName(), call);
}

void TestRecordRules::messageRecords() {
    // totalPages may be null, so the error has to name the other field, which is required.
    QCOMPARE(readError<ResultMessageDetailData>(R"({"totalPages":null})"),
             QStringLiteral("unReadMessageSeq"));
    QVERIFY(!read<ResultMessageDetailData>(R"({"totalPages":null,"unReadMessageSeq":0})").totalPages);

    // Nulls in number fields become 0 and a null image list becomes an empty one, so the screen
    // can use them directly.
    const auto m = read<MessageData>(
        R"({"clazzSeq":null,"groupCnt":null,"messageImageList":null,"opponentNumber":"01012345678","contactSeq":4,"roomId":"r"})");
    QCOMPARE(m.clazzSeq, 0);
    QCOMPARE(m.unreadCount, 0);
    QCOMPARE(m.groupCnt, 0);
    QVERIFY(m.messageImageList.isEmpty());
    // The list was not sent at all, yet after reading it is present and empty. A message built in
    // code leaves it absent, as the header further down shows.
    QVERIFY(m.recvInfoLst && m.recvInfoLst->isEmpty());
    // The second entry is null, so the path ends in position 1.
    QCOMPARE(readError<MessageData>(R"({"recvInfoLst":["010",null]})"), QStringLiteral("recvInfoLst[1]"));
    QCOMPARE(readError<MessageData>(R"({"contactSeq":"4"})"), QStringLiteral("contactSeq"));
    QCOMPARE(readError<MessageData>(R"({"sendType":1})"), QStringLiteral("sendType"));

    // The message's opponentNumber becomes the contact's contactMobile; contactSeq and roomId keep
    // their names.
    const ContactMobile other = m.getContactMobile();
    QCOMPARE(*other.contactMobile, QStringLiteral("01012345678"));
    QCOMPARE(other.contactSeq, 4);
    QCOMPARE(other.groupSeq, 0);
    QCOMPARE(*other.roomId, QStringLiteral("r"));

    // Built in code the way a day header is, with a date and a marker and nothing else.
    const MessageData header{.sendDate = QStringLiteral("2024-03-02 10:00:00"), .viewType = ViewType::date};
    const Json written = header.toJson();
    QCOMPARE(keysOf(written).first(), QStringLiteral("messageImageList"));
    QCOMPARE(written.at("messageImageList"), Json::array());
    // The list was never set on this built message, so its key is left out; an empty one would be
    // written.
    QVERIFY(!written.contains("recvInfoLst"));
    QVERIFY(!written.contains("viewType"));
    QCOMPARE(keysOf(written).last(), QStringLiteral("messageTitle"));
    // The message that was read has an empty list, so its key does appear, after all the others.
    QCOMPARE(keysOf(m.toJson()).last(), QStringLiteral("recvInfoLst"));

    // The input order is shuffled on purpose; the output must follow the record's own.
    const auto file = read<MessageImageList>(
        R"({"fileExtension":"png","fileSize":3,"fileName":"a.png","filePath":"https://x/a.png"})");
    const std::string fileJson =
        R"({"filePath":"https://x/a.png","fileName":"a.png","fileSize":3,"fileExtension":"png"})";
    QCOMPARE(file.toJson().dump(), fileJson);

    // An empty resultData gives an empty content list, whereas the roomId of the next reply stays
    // absent.
    QVERIFY(read<ResultSearchDetail>(R"({"resultData":{}})").resultData->content.isEmpty());
    QVERIFY(!read<ResultSearchRoomId>(R"({"resultData":{}})").resultData->roomId);
    QVERIFY(!read<ResultSearchRoomId>("{}").resultData);
}

void TestRecordRules::callRecords() {
    // The reply carries the key spelled with two m's, which the record does not know, so the field
    // stays absent.
    const auto row =
        read<CallData>(R"({"callSeq":9,"sttSummarization":"ignored","isRecordText":null,"contactSeq":null})");
    QCOMPARE(row.callSeq, 9);
    QCOMPARE(row.contactSeq, 0);
    QCOMPARE(row.callCount, 0);
    QVERIFY(!row.isRecordText);
    // Absent after reading, although a call built in code starts with empty text, as checked
    // further down.
    QVERIFY(!row.recordTime);
    QVERIFY(!row.sttSummarization);
    QVERIFY(row.viewType.isEmpty());
    const Json written = row.toJson();
    // All 29 keys are written even though the input had few of them; callTime, for one, comes out
    // as null.
    QCOMPARE(written.size(), 29u);
    QVERIFY(written.at("callTime").is_null());
    // The JSON key has one m where the member has two. Correcting the key to match the member
    // would stop the text from being read.
    QVERIFY(written.contains("sttSumarization") && !written.contains("sttSummarization"));
    QCOMPARE(keysOf(written).first(), QStringLiteral("callSeq"));
    QCOMPARE(keysOf(written).last(), QStringLiteral("callContents"));
    QCOMPARE(*read<CallData>(R"({"sttSumarization":"요약"})").sttSummarization, QStringLiteral("요약"));
    QCOMPARE(CallData().recordTime, QStringLiteral(""));

    // opponentNumber becomes the contact's number and the nickname is carried over, while the
    // selection and the marker start empty.
    const auto other =
        read<CallData>(R"({"opponentNumber":"0212345678","contactNickname":"n"})").getContactMobile();
    QCOMPARE(*other.contactMobile, QStringLiteral("0212345678"));
    QCOMPARE(*other.contactNickname, QStringLiteral("n"));
    QVERIFY(!other.isSelected && other.viewType.isEmpty());

    QVERIFY(!read<ResultRecordText>(R"({"resultData":{"totalPages":1}})").resultData->content);
    // Every field of the entry is given except regDate, so the path leads through the object and
    // the list down to that one name.
    QCOMPARE(readError<ResultRecordText>(
                 R"({"resultData":{"totalPages":1,"content":[{"seq":1,"callSeq":2,"callTimeLine":3,
        "callContents":"a","callContentsTime":"100","callUserType":"callee"}]}})"),
             QStringLiteral("resultData.content[0].regDate"));
}

void TestRecordRules::callHandlingRecords() {
    // A missing code is empty text in this reply and absent in the next, so callers have to test
    // the two differently.
    QCOMPARE(read<ResultSetting>("{}").resultCode, QStringLiteral(""));
    QVERIFY(!read<ResultSettingColoring>("{}").resultCode);
    // The setting has to be an object, so null is an error here, though the fields inside it may
    // be null.
    QCOMPARE(readError<ResultSettingData>(R"({"user":{},"setting":null})"), QStringLiteral("setting"));
    const auto summary = read<ResultSettingData>(R"({"user":{},"setting":{"isClassTime":null}})");
    QVERIFY(!summary.setting.call_forwarding && !summary.setting.isClassTime);
    // An absent call_forwarding is left out of the output instead of being written as null.
    QVERIFY(!summary.toJson().at("setting").contains("call_forwarding"));
    QCOMPARE(readError<SettingData>(R"({"isClassTime":"true"})"), QStringLiteral("isClassTime"));

    // guide_list is read but not written back; user is written even when it is null.
    const auto possible = read<ResultPossibleData>(R"({"guide_list":[{"code":"B1409"}],"user":null})");
    QCOMPARE(possible.guide_list->size(), 1);
    QVERIFY(!possible.toJson().contains("guide_list"));
    QVERIFY(possible.toJson().at("user").is_null());

    // Everything that belongs to the preview starts empty or off after reading: marker, selection,
    // player and playing state.
    const auto sound = read<PossibleSoundData>(R"({"sound_seq":2,"file_url":"https://x/a.wav"})");
    QVERIFY(!sound.file_url_male && sound.viewType.isEmpty() && !sound.isSelect && !sound.player &&
            !sound.isPlaying);
    QCOMPARE(readError<PossibleSoundData>(R"({"sound_seq":1.5})"), QStringLiteral("sound_seq"));
    QCOMPARE(keysOf(AbsenceSoundData().toJson()),
             QStringList({QStringLiteral("sound_seq"), QStringLiteral("title"), QStringLiteral("file_url")}));
    // The choice for no text is made in code with -1 as its number, which the coloring checks
    // below also expect to survive reading.
    ColoringTextData none(QStringLiteral("없음"), -1, ViewType::top);
    QCOMPARE(none.sound_seq, -1);
    QCOMPARE(*none.title, QStringLiteral("없음"));
    QCOMPARE(none.viewType, ViewType::top);
    // The preview works on every choice through the same state, ringtones and vibrations included.
    DataRingtone ring;
    // One list of base pointers reaches both kinds of choice. The pointers do not own them; both
    // objects live on the stack of this test.
    const QList<SoundPreviewState *> choices{&ring, &none};
    for (auto *choice : choices)
        choice->isPlaying.set(true);
    QVERIFY(ring.isPlaying && none.isPlaying);
    QVERIFY(!DataVibraion().isSelect);

    const auto coloring = read<ResultSettingColoring>(R"({"resultData":{"user":{"coloring_enabled":true,
        "coloring_sound_seq":1,"coloring_text_seq":null}}})");
    // Null means no value was given and stays absent. The following check sends -1, which must be
    // kept as a value of its own.
    QVERIFY(!coloring.resultData->user->coloring_text_seq);
    QCOMPARE(
        *read<UserColoringData>(R"({"coloring_enabled":true,"coloring_sound_seq":1,"coloring_text_seq":-1})")
             .coloring_text_seq,
        -1);
    // The record is built empty, so its keys are all written whether or not they hold a value.
    QCOMPARE(keysOf(UserColoringData().toJson()),
             QStringList({QStringLiteral("coloring_enabled"), QStringLiteral("coloring_sound_gender"),
                          QStringLiteral("coloring_sound_seq"), QStringLiteral("coloring_sound_seq_title"),
                          QStringLiteral("coloring_sound_title"), QStringLiteral("coloring_text_seq"),
                          QStringLiteral("coloring_text_title")}));
}

void TestRecordRules::integers_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("negative") << "-1" << true << qint64(-1);
    // The two ends of the signed 64-bit range must pass unchanged, which a detour through a
    // floating point number would not manage.
    QTest::newRow("largest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
    // Fits an unsigned 64-bit number but not a signed one. Without a range check it would wrap
    // round to -1.
    QTest::newRow("beyond 64 bits") << "18446744073709551615" << false << qint64(0);
    QTest::newRow("one point zero") << "1.0" << false << qint64(0);
    // Equals 100, but the exponent makes it a floating point number in JSON, so it is refused like
    // 1.0.
    QTest::newRow("exponent") << "1e2" << false << qint64(0);
    QTest::newRow("text") << "\"1\"" << false << qint64(0);
    QTest::newRow("bool") << "true" << false << qint64(0);
}

void TestRecordRules::integers() {
    QFETCH(QString, value);
    QFETCH(bool, readable);
    QFETCH(qint64, expected);
    // The value is pasted in as raw JSON, so its exact spelling reaches the parser; going through
    // a number first would lose the difference between 1 and 1.0.
    const QByteArray json = "{\"groupSeq\":" + value.toUtf8() + ",\"groupContactCount\":1}";
    // Reports a bad field as an empty result instead of an exception, so both outcomes can be
    // checked in one place.
    const auto group = tryFromJson<GroupData>(Json::parse(json.constData()));
    QCOMPARE(group.has_value(), readable);
    if (readable)
        QCOMPARE(group->groupSeq, expected);
}

void TestRecordRules::errorNamesTheWholePath() {
    // Starts with empty text, so a path found in it later was put there by the failed read.
    ReadError error{QString(), QString()};
    // The bad value sits in the fourth address and there in the second number, which are positions
    // 3 and 1. The entries before them are empty but readable.
    const auto reply =
        tryFromJson<ResultAddress>(Json::parse(R"({"resultCode":"000","resultData":{"totalPages":1,
        "totalElements":4,"last":true,"content":[{},{},{},{"contactMobileList":[{},{"contactSeq":"12"}]}]}})"),
                                   &error);
    QVERIFY(!reply);
    QCOMPARE(error.path(), QStringLiteral("resultData.content[3].contactMobileList[1].contactSeq"));
    // The message begins with the path, so a log line that shows just what() still names the
    // field.
    QVERIFY(QString::fromUtf8(error.what()).startsWith(error.path()));
}

void TestRecordRules::rootMustBeAnObject() {
    // Each text is valid JSON, so the refusal comes from the record and not from the parser.
    for (const char *json : {"[]", "\"000\"", "null", "3"})
        QVERIFY2(!tryFromJson<ResultCommon>(Json::parse(json)), json);
}

void TestRecordRules::liveValuesAreSharedByCopies() {
    CallData row;
    // Copying shares the live values: a listener on the copy hears a change made through the
    // original.
    const CallData copy = row;
    QObject screen;
    int calls = 0;
    copy.isPlaying.listen(&screen, [&](bool) { ++calls; });
    row.isPlaying.set(true);
    // Setting the same value again must not notify, so the count stays at 1.
    row.isPlaying.set(true);
    QVERIFY(copy.isPlaying);
    QCOMPARE(calls, 1);
    {
        // The listener lasts as long as the object it is tied to. This one is destroyed at the end
        // of the block, and a call after that would add 100 to the count.
        QObject gone;
        row.isPlaying.listen(&gone, [&](bool) { calls += 100; });
    }
    row.isPlaying.set(false);
    // One call for the switch on and one for the switch off; 102 would mean the destroyed object
    // was still listening.
    QCOMPARE(calls, 2);
    // Reading a row from JSON never carries display state.
    QVERIFY(!CallData::fromJson(row.toJson()).isPlaying);
}

void TestRecordRules::borders_data() {
    QTest::addColumn<QString>("marker");
    QTest::addColumn<CardBorder>("border");
    // The second and fourth flags are true for every marker. The first is set for one and top, the
    // third for one and bottom, so a card is closed at its two ends and open between its rows.
    QTest::newRow("one") << "one" << CardBorder{true, true, true, true};
    QTest::newRow("top") << "top" << CardBorder{true, true, false, true};
    QTest::newRow("bottom") << "bottom" << CardBorder{false, true, true, true};
    QTest::newRow("middle") << "middle" << CardBorder{false, true, false, true};
    // A header and an empty marker get the same borders as a middle row instead of an error.
    QTest::newRow("date") << "date" << CardBorder{false, true, false, true};
    QTest::newRow("empty") << "" << CardBorder{false, true, false, true};
}

void TestRecordRules::borders() {
    QFETCH(QString, marker);
    QFETCH(CardBorder, border);
    QCOMPARE(getBorder(marker), border);
}

// Needs no GUI application: the records and their live values work without one.
QTEST_GUILESS_MAIN(TestRecordRules)
#include "tst_record_rules.moc"
