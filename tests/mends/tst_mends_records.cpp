#include "network/data/result_version_check.h"

#include <QTest>

using marvik::data::Json;
using marvik::data::ReadError;
using marvik::data::ResultVersionCheck;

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
        QCOMPARE(read.resultCode, std::optional<QString>("000"));
        QVERIFY(read.resultData);
        QCOMPARE(read.resultData->seq, 6);
        QCOMPARE(read.resultData->osType, std::optional<QString>("WINDOWS"));
        QCOMPARE(read.resultData->version, std::optional<QString>("1.3.0"));
        QCOMPARE(read.resultData->isForce, true);
        QCOMPARE(read.resultData->message, std::optional<QString>("새 버전"));
        QCOMPARE(read.resultData->modDate, std::optional<QString>("2026-12-01 09:00:00"));
        // Written back in the order of the list.
        std::vector<std::string> keys;
        const Json written = read.toJson();
        for (const auto &entry : written.at("resultData").items())
            keys.push_back(entry.key());
        QCOMPARE(keys, (std::vector<std::string>{"seq", "osType", "version", "isForce", "message", "regDate",
                                                 "modDate"}));
    }

    void optionalFieldsMayBeAbsent() {
        const ResultVersionCheck read =
            ResultVersionCheck::fromJson(Json::parse(R"({"resultData": {"seq": 1, "isForce": false}})"));
        QVERIFY(!read.resultCode);
        QVERIFY(read.resultData);
        QVERIFY(!read.resultData->version);
        QVERIFY(!read.resultData->message);
        const ResultVersionCheck none = ResultVersionCheck::fromJson(Json::parse(R"({"resultData": null})"));
        QVERIFY(!none.resultData);
        QVERIFY(none.toJson().contains("resultData"));
        QVERIFY(none.toJson()["resultData"].is_null());
    }

    // A required value absent or of another type makes the reply unreadable, naming the field.
    void requiredFieldsAreGuarded_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("path");
        QTest::newRow("no seq") << R"({"isForce": true})"
                                << "resultData.seq";
        QTest::newRow("no isForce") << R"({"seq": 1})"
                                    << "resultData.isForce";
        QTest::newRow("isForce as text") << R"({"seq": 1, "isForce": "true"})"
                                         << "resultData.isForce";
        QTest::newRow("seq as text") << R"({"seq": "1", "isForce": true})"
                                     << "resultData.seq";
        QTest::newRow("version as number") << R"({"seq": 1, "isForce": true, "version": 13})"
                                           << "resultData.version";
    }
    void requiredFieldsAreGuarded() {
        QFETCH(QString, data);
        QFETCH(QString, path);
        const Json reply =
            Json::parse(QStringLiteral(R"({"resultCode": "000", "resultData": %1})").arg(data).toStdString());
        try {
            ResultVersionCheck::fromJson(reply);
            QFAIL("read a reply its list calls unreadable");
        } catch (const ReadError &error) {
            QCOMPARE(error.path(), path);
        }
    }
};

QTEST_MAIN(TstMendsRecords)
#include "tst_mends_records.moc"
