/*
 * Checks how server replies become records and go back to JSON: the version reply, the page of
 * calls and the page of transcript lines. Most tests parse a literal reply, read it with fromJson
 * and compare fields, then write it with toJson and compare the keys in order. Replies that must
 * be refused are recognised by the ReadError thrown and by the path it carries, such as
 * resultData.content[0].callSeq. No state is shared between tests apart from the constant list of
 * call row keys.
 */
#include "network/data/result_call.h"
#include "network/data/result_record_text.h"
#include "network/data/result_version_check.h"

#include <QTest>

using marvik::data::Json;
using marvik::data::ReadError;
using marvik::data::ResultCall;
using marvik::data::ResultRecordText;
using marvik::data::ResultVersionCheck;

namespace {

// The keys of a JSON object in their written order.
std::vector<std::string> keysOf(const Json &object) {
    // The order comes from the object itself, so comparing the result with a list also checks the
    // order in which toJson added its keys.
    std::vector<std::string> keys;
    for (const auto &entry : object.items())
        keys.push_back(entry.key());
    return keys;
}

// Runs read and returns the path of the field it refused; "(read)" when it read the reply.
template <typename Read> QString refusedPath(Read read) {
    // Only ReadError is turned into a path. Any other exception passes through and fails the test
    // instead of looking like a proper refusal.
    try {
        read();
    } catch (const ReadError &error) {
        return error.path();
    }
    return QStringLiteral("(read)");
}

// The 29 keys of a call row, in the order the server and the client write them.
const std::vector<std::string> callRowKeys{"callSeq",           "clazzSeq",
                                           "contactSeq",        "groupName",
                                           "groupSection",      "groupSectionName",
                                           "groupType",         "groupTypeName",
                                           "contactName",       "contactType",
                                           "contactTypeName",   "opponentNumber",
                                           "contactMobileType", "contactMobileTypeName",
                                           "contactNickname",   "callTime",
                                           "callType",          "record",
                                           "callCount",         "roomId",
                                           "sttSumarization",   "contentType",
                                           "recordTime",        "isRecordText",
                                           "contactSection",    "contactSectionName",
                                           "clazzName",         "contactTypeDisplayName",
                                           "callContents"};

} // namespace

// The version reply read from fixtures written from its field list (keys, types, which are
// required), not from the record's own table: a table that drifted from the list fails here.
class TstMendsRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEveryListedField() {
        const Json reply = Json::parse(R"({"resultCode": "000", "resultMessage": "성공", "resultData":
            {"seq": 6, "osType": "WINDOWS", "version": "1.3.0", "isForce": true, "message": "새 버전",
             "regDate": "2026-11-30 10:00:00", "modDate": "2026-12-01 09:00:00"}})");
        const ResultVersionCheck read = ResultVersionCheck::fromJson(reply);
        QCOMPARE(read.resultCode, std::optional<QString>(QStringLiteral("000")));
        // Has to hold before the lines below look inside the optional; on failure QVERIFY leaves
        // the test.
        QVERIFY(read.resultData);
        // The sequence number and isForce are plain values because the reply must carry them; the
        // texts are optionals, so absent and empty stay distinct.
        QCOMPARE(read.resultData->seq, 6);
        QCOMPARE(read.resultData->osType, std::optional<QString>(QStringLiteral("WINDOWS")));
        QCOMPARE(read.resultData->version, std::optional<QString>(QStringLiteral("1.3.0")));
        QCOMPARE(read.resultData->isForce, true);
        QCOMPARE(read.resultData->message, std::optional<QString>(QStringLiteral("새 버전")));
        QCOMPARE(read.resultData->modDate, std::optional<QString>(QStringLiteral("2026-12-01 09:00:00")));
        // Written back in the order of the list.
        std::vector<std::string> keys;
        // Kept in a variable because the loop walks a reference into it; a temporary could be
        // destroyed before the first pass.
        const Json written = read.toJson();
        for (const auto &entry : written.at("resultData").items())
            keys.push_back(entry.key());
        // The list stands in parentheses because the macro would otherwise split it at its commas.
        // It also covers regDate, which is not compared above.
        QCOMPARE(keys, (std::vector<std::string>{"seq", "osType", "version", "isForce", "message", "regDate",
                                                 "modDate"}));
    }

    void optionalFieldsMayBeAbsent() {
        const ResultVersionCheck read =
            ResultVersionCheck::fromJson(Json::parse(R"({"resultData": {"seq": 1, "isForce": false}})"));
        // Even the result code may be missing; only the two required fields inside resultData are
        // given here.
        QVERIFY(!read.resultCode);
        QVERIFY(read.resultData);
        QVERIFY(!read.resultData->version);
        QVERIFY(!read.resultData->message);
        // A null resultData reads as no data and is not refused, unlike a resultData object that
        // lacks a required field.
        const ResultVersionCheck none = ResultVersionCheck::fromJson(Json::parse(R"({"resultData": null})"));
        QVERIFY(!none.resultData);
        // Checked before the lookup below, because operator[] on a JSON object adds a missing key
        // as null and would hide that the key was never written.
        QVERIFY(none.toJson().contains("resultData"));
        QVERIFY(none.toJson()["resultData"].is_null());
    }

    // A required value absent or of another type makes the reply unreadable, naming the field.
    void requiredFieldsAreGuarded_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("path");
        // The path starts at the reply's root, so a missing seq is reported as resultData.seq and
        // not just as seq.
        QTest::newRow("no seq") << R"({"isForce": true})"
                                << "resultData.seq";
        QTest::newRow("no isForce") << R"({"seq": 1})"
                                    << "resultData.isForce";
        // Text is not converted: "true" is refused for a bool just as "1" is for a number further
        // down.
        QTest::newRow("isForce as text") << R"({"seq": 1, "isForce": "true"})"
                                         << "resultData.isForce";
        QTest::newRow("seq as text") << R"({"seq": "1", "isForce": true})"
                                     << "resultData.seq";
        // Optional means that the field may be absent, not that it may have another type, so the
        // number 13 is refused for a text.
        QTest::newRow("version as number") << R"({"seq": 1, "isForce": true, "version": 13})"
                                           << "resultData.version";
    }
    void requiredFieldsAreGuarded() {
        QFETCH(QString, data);
        QFETCH(QString, path);
        // The row's text is pasted in as JSON, not as a quoted string, so each row can supply a
        // whole resultData object.
        const Json reply =
            Json::parse(QStringLiteral(R"({"resultCode": "000", "resultData": %1})").arg(data).toStdString());
        try {
            ResultVersionCheck::fromJson(reply);
            // Reached only when fromJson threw nothing. An accepted bad reply must fail here, or
            // the test would pass without comparing anything.
            QFAIL("read a reply its list calls unreadable");
        } catch (const ReadError &error) {
            QCOMPARE(error.path(), path);
        }
    }

    // A call row with every listed key: each lands in its field, "sttSumarization" included, and the
    // row is written back with the same keys in the same order and no client-only field.
    void callRowReadsAndWritesTheListedKeys() {
        Json reply = Json::parse(R"({"resultCode": "000", "resultMessage": "성공", "resultData":
            {"content": [{"callSeq": 91, "clazzSeq": 3, "contactSeq": 12, "groupName": "2학년 3반",
              "groupSection": "SCHOOL", "groupSectionName": "학교", "groupType": "CLASS",
              "groupTypeName": "학급", "contactName": "김하늘", "contactType": "STUDENT",
              "contactTypeName": "학생", "opponentNumber": "01055556666", "contactMobileType": "MOTHER",
              "contactMobileTypeName": "어머니", "contactNickname": "하늘맘",
              "callTime": "2026-12-15 09:05:10", "callType": "RECV", "record": "",
              "callCount": 2, "roomId": "room-7", "sttSumarization": "준비물 문의", "contentType": "CALL",
              "recordTime": "01:02", "isRecordText": true, "contactSection": "S", "contactSectionName": "학교",
              "clazzName": "3반", "contactTypeDisplayName": "학생", "callContents": "메모"}],
             "totalPages": 4}})");
        // Set here: the moc misreads "//" inside a raw string.
        reply["resultData"]["content"][0]["record"] = "https://rec.marvik.test/91.mp3";
        const ResultCall read = ResultCall::fromJson(reply);
        // Tests from the outside in, so each step is looked into only once it is known to exist,
        // and first() below has a row to return.
        QVERIFY(read.resultData && read.resultData->content && read.resultData->content->size() == 1);
        QCOMPARE(read.resultData->totalPages, 4);
        // A reference into the record above, which stays alive to the end of the test.
        const marvik::data::CallData &row = read.resultData->content->first();
        QCOMPARE(row.callSeq, 91);
        QCOMPARE(row.clazzSeq, 3);
        QCOMPARE(row.contactSeq, 12);
        QCOMPARE(row.contactMobileTypeName, std::optional<QString>(QStringLiteral("어머니")));
        QCOMPARE(row.callTime, std::optional<QString>(QStringLiteral("2026-12-15 09:05:10")));
        QCOMPARE(row.callCount, 2);
        QCOMPARE(row.record, std::optional<QString>(QStringLiteral("https://rec.marvik.test/91.mp3")));
        // The JSON key has a single "m" where the field has two. The key must stay as the server
        // writes it, so correcting its spelling would lose the text.
        QCOMPARE(row.sttSummarization, std::optional<QString>(QStringLiteral("준비물 문의")));
        QCOMPARE(row.recordTime, std::optional<QString>(QStringLiteral("01:02")));
        QCOMPARE(row.isRecordText, true);
        QCOMPARE(row.callContents, std::optional<QString>(QStringLiteral("메모")));
        // viewType and isOpen have no key in the reply and keep their initial values; the key
        // comparison below shows that they are not written either.
        QVERIFY(row.viewType.isEmpty());
        QVERIFY(!row.isOpen);

        const Json written = read.toJson();
        QCOMPARE(keysOf(written), (std::vector<std::string>{"resultCode", "resultMessage", "resultData"}));
        QCOMPARE(keysOf(written.at("resultData")), (std::vector<std::string>{"content", "totalPages"}));
        const Json writtenRow = written.at("resultData").at("content").at(0);
        // Compares names, count and order at once: one extra, missing or moved key is enough to
        // fail.
        QCOMPARE(keysOf(writtenRow), callRowKeys);
        // Numbers and bools have to go back as such, not as text, since the reader itself refuses
        // text for them.
        QVERIFY(writtenRow.at("callSeq").is_number_integer());
        QVERIFY(writtenRow.at("isRecordText").is_boolean());
    }

    // Missing and null keys of a call row: ints and the transcript mark take their defaults, texts
    // are absent and written as null; "recordTime" too, although a row made in code starts empty.
    void callRowDefaults_data() {
        QTest::addColumn<QString>("row");
        // Not a single key is required in a call row, so even an empty object has to read as a
        // row.
        QTest::newRow("keys missing") << "{}";
        // Names one or more keys of each sort, number, bool and text. Keys left out of it, such as
        // contactSeq, are still tested as missing.
        QTest::newRow("values null") << R"({"callSeq": null, "callCount": null, "isRecordText": null,
            "recordTime": null, "sttSumarization": null, "opponentNumber": null})";
    }
    void callRowDefaults() {
        QFETCH(QString, row);
        const Json reply = Json::parse(
            QStringLiteral(R"({"resultData": {"content": [%1], "totalPages": 1}})").arg(row).toStdString());
        // Copies the row, because the record it comes from is a temporary that is gone after this
        // statement.
        const marvik::data::CallData read = ResultCall::fromJson(reply).resultData->content->first();
        QCOMPARE(read.callSeq, 0);
        QCOMPARE(read.contactSeq, 0);
        QCOMPARE(read.callCount, 0);
        QCOMPARE(read.isRecordText, false);
        QVERIFY(!read.opponentNumber);
        QVERIFY(!read.sttSummarization);
        QVERIFY(!read.recordTime);
        // A row made in code holds an empty text, while reading a row without the key leaves no
        // value at all. The reader therefore has to clear the field and not just skip it.
        QCOMPARE(marvik::data::CallData().recordTime, std::optional<QString>(QString()));
        const Json written = read.toJson();
        // All the listed keys are written even when the reply had none of them, so the shape of a
        // written row does not depend on what was read.
        QCOMPARE(keysOf(written), callRowKeys);
        QVERIFY(written.at("recordTime").is_null());
        // A missing count comes back as the number 0, whereas a missing text comes back as null.
        QVERIFY(written.at("callCount") == 0);
    }

    // What makes a call page or a transcript page unreadable, by the path of the refused field.
    void pagesRefuseWhatTheirListsRefuse_data() {
        // Selects the record to read with: "call" for a page of calls, "text" for a page of
        // transcript lines.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("path");
        QTest::newRow("call page without totalPages") << "call"
                                                      << R"({"content": []})"
                                                      << "resultData.totalPages";
        // The counterpart of the row above: content may be left out but totalPages may not, even
        // when it is 0.
        QTest::newRow("call page, content absent") << "call"
                                                   << R"({"totalPages": 0})"
                                                   << "(read)";
        QTest::newRow("callSeq as text") << "call"
                                         << R"({"content": [{"callSeq": "9"}], "totalPages": 1})"
                                         << "resultData.content[0].callSeq";
        // The empty first row is readable, so the refusal has to name index 1. This shows that the
        // path follows the row being read and is not fixed at 0.
        QTest::newRow("isRecordText as text")
            << "call"
            << R"({"content": [{}, {"isRecordText": "Y"}], "totalPages": 1})"
            << "resultData.content[1].isRecordText";
        // An optional text given as a number is refused as well, just like version in the version
        // reply.
        QTest::newRow("callTime as number") << "call"
                                            << R"({"content": [{"callTime": 20261215}], "totalPages": 1})"
                                            << "resultData.content[0].callTime";
        // A complete transcript line without its braces. The rows below change one field of it by
        // editing the text, so its spelling and spacing must match what they search for.
        const QString line =
            QStringLiteral(R"("seq": 1, "callSeq": 9, "callTimeLine": 0, "callContents": "네",
            "callContentsTime": "1500", "callUserType": "callee", "regDate": "2026-12-15 09:05:10")");
        // The unedited line has to be readable; otherwise the refusals below could come from
        // something other than the field they change.
        QTest::newRow("transcript line complete")
            << "text" << QStringLiteral(R"({"content": [{%1}], "totalPages": 1})").arg(line) << "(read)";
        // Works on a copy because remove edits in place. The comma is removed along with the
        // field, so the rest is still valid JSON and it is the reader that refuses it, not the
        // parser.
        QTest::newRow("transcript line without callContentsTime")
            << "text"
            << QStringLiteral(R"({"content": [{%1}], "totalPages": 1})")
                   .arg(QString(line).remove(QStringLiteral(R"("callContentsTime": "1500",)")))
            << "resultData.content[0].callContentsTime";
        // Null is no substitute for a required text in a transcript line, although the texts of a
        // call row accept it. The search includes the quotes, so only the value is replaced.
        QTest::newRow("transcript line with null callUserType")
            << "text"
            << QStringLiteral(R"({"content": [{%1}], "totalPages": 1})")
                   .arg(QString(line).replace(QStringLiteral(R"("callee")"), QStringLiteral("null")))
            << "resultData.content[0].callUserType";
        QTest::newRow("transcript page without totalPages") << "text"
                                                            << R"({"content": []})"
                                                            << "resultData.totalPages";
    }
    void pagesRefuseWhatTheirListsRefuse() {
        QFETCH(QString, kind);
        QFETCH(QString, data);
        QFETCH(QString, path);
        // Parsed outside the helper, so a malformed fixture shows up as a parse error and not as a
        // refused field.
        const Json reply =
            Json::parse(QStringLiteral(R"({"resultCode": "000", "resultData": %1})").arg(data).toStdString());
        // Both branches discard the record and look only at the path, with "(read)" as the
        // expected value where the page has to be accepted.
        if (kind == QLatin1String("call"))
            QCOMPARE(refusedPath([&] { ResultCall::fromJson(reply); }), path);
        else
            QCOMPARE(refusedPath([&] { ResultRecordText::fromJson(reply); }), path);
    }
};

QTEST_MAIN(TstMendsRecords)
#include "tst_mends_records.moc"
