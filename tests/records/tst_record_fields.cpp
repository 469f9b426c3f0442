// Every field of every record, driven by the records' own tables: a missing key, a null, and
// each wrong JSON type must read as the table says, with the path of the bad field.
#include "network/parser/record_registry.h"
#include "test_paths.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace marvik::data;

// Generates its cases from the schema tables, so a record added to the registry is tested without
// new code here. sampleOf() builds a full valid reply for a schema; the tests then spoil one field
// of it, send it through roundTrip(), and compare either the output or the path of the ReadError.
// Expect is the outcome a case calls for: the read fails, the field counts as absent, or it takes
// its table default. A separate test compares the registry with the headers, so that a forgotten
// record cannot escape the rest.
enum class Expect { Unreadable, Absent, Default };
// Lets Expect be stored in a QVariant, which a test data column needs. The macro has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Expect)

namespace {

// Declared ahead because sampleElement() and sampleOf() call each other for nested records.
Json sampleOf(const SchemaInfo &schema);

// The record is dereferenced for objects alone, so it may be null for the other kinds. An array in
// element position becomes an empty array.
Json sampleElement(JsonKind kind, const SchemaInfo *record) {
    switch (kind) {
    case JsonKind::Integer:
        return 7;
    case JsonKind::Bool:
        return true;
    case JsonKind::Text:
        return "t";
    case JsonKind::Object:
        return sampleOf(*record);
    case JsonKind::Array:
        break;
    }
    return Json::array();
}

// Puts one element in each array, so that the rules for elements are exercised as well.
Json sampleValue(const FieldInfo &f) {
    if (f.kind == JsonKind::Array)
        return Json::array({sampleElement(f.element, f.record)});
    return sampleElement(f.kind, f.record);
}

// A reply in which every key holds a valid, non-default value.
Json sampleOf(const SchemaInfo &schema) {
    Json out = Json::object();
    for (const auto &f : schema.fieldInfos())
        out[f.key] = sampleValue(f);
    return out;
}

// What toJson must give back for a sample: the written keys, in table order.
Json writtenForm(const SchemaInfo &schema, const Json &in) {
    Json out = Json::object();
    for (const auto &f : schema.fieldInfos()) {
        // Some fields are read but not written back, so they must be missing from the expected
        // output.
        if (!f.written)
            continue;
        const Json &v = in.at(f.key);
        // Nested records have unwritten fields and an order of their own, so objects, and objects
        // inside arrays, are rebuilt by recursion instead of copied.
        if (f.kind == JsonKind::Object) {
            out[f.key] = writtenForm(*f.record, v);
        } else if (f.kind == JsonKind::Array && f.element == JsonKind::Object) {
            Json list = Json::array();
            for (const auto &e : v)
                list.push_back(writtenForm(*f.record, e));
            out[f.key] = list;
        } else {
            out[f.key] = v;
        }
    }
    return out;
}

// A value of the wrong JSON type for a field of this kind.
Json wrongFor(JsonKind kind) {
    // A number is wrong for text, and text is wrong for everything else.
    return kind == JsonKind::Text ? Json(7) : Json("x");
}

QList<Json> wrongValues(JsonKind kind) {
    // One value for each type, plus the text "7", which must not be turned into a number. For a
    // text field, "7" fits and five wrong values remain.
    const QList<Json> all{Json("7"), Json(7), Json(1.5), Json(true), Json::object(), Json::array()};
    QList<Json> out;
    for (const auto &v : all) {
        const bool fits = (kind == JsonKind::Text && v.is_string()) ||
                          (kind == JsonKind::Integer && v.is_number_integer()) ||
                          (kind == JsonKind::Bool && v.is_boolean()) ||
                          (kind == JsonKind::Object && v.is_object()) ||
                          (kind == JsonKind::Array && v.is_array());
        if (!fits)
            out.append(v);
    }
    // A whole number written with a decimal point must be refused too. An integer field therefore
    // gets six wrong values: five from the list and this one.
    if (kind == JsonKind::Integer)
        out.append(Json(1.0));
    return out;
}

// Null for an unknown name. The tests dereference the result directly, which holds because their
// names come from the same registry.
const SchemaInfo *schemaNamed(const QString &name) {
    for (const auto *s : allRecordSchemas())
        if (QLatin1String(s->name()) == name)
            return s;
    return nullptr;
}

// Null when the key is not in the table; fieldRule() passes keys taken from that very table.
const FieldInfo *fieldNamed(const SchemaInfo &schema, const QString &key) {
    for (const auto &f : schema.fieldInfos())
        if (QString::fromStdString(f.key) == key)
            return &f;
    return nullptr;
}

} // namespace

class TestRecordFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyDeclaredRecordHasATable();
    void sampleRoundTripsInTableOrder_data();
    void sampleRoundTripsInTableOrder();
    void fieldRule_data();
    void fieldRule();
};

void TestRecordFields::everyDeclaredRecordHasATable() {
    const QDir dir(marvik::test::sourceDir() + QStringLiteral("/app/network/data"));
    // Captures the name between the brackets of each declaration, so the headers' source text is
    // the reference and not a list kept by hand.
    const QRegularExpression declared(QStringLiteral(R"(MARVIK_RECORD\((\w+)\))"));
    QSet<QString> inHeaders;
    for (const auto &name : dir.entryList({QStringLiteral("*.h")})) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const auto &m : declared.globalMatch(QString::fromUtf8(file.readAll())))
            inHeaders.insert(m.captured(1));
    }
    QSet<QString> registered;
    for (const auto *s : allRecordSchemas()) {
        // Checked while collecting, because a set would swallow a record registered twice and the
        // final comparison would still pass.
        QVERIFY2(!registered.contains(QLatin1String(s->name())), s->name());
        registered.insert(QLatin1String(s->name()));
        QVERIFY2(!s->fieldInfos().empty(), s->name());
        QSet<QString> keys;
        for (const auto &f : s->fieldInfos()) {
            // A key listed twice in a table would have its two values overwrite each other in the
            // sample, so it has to be caught here.
            QVERIFY2(!keys.contains(QString::fromStdString(f.key)), s->name());
            keys.insert(QString::fromStdString(f.key));
        }
    }
    // Guards against a wrong folder or a pattern that stopped matching, where the comparison below
    // would say little about the cause.
    QVERIFY(inHeaders.size() > 70);
    QCOMPARE(registered, inHeaders);
}

void TestRecordFields::sampleRoundTripsInTableOrder_data() {
    QTest::addColumn<QString>("record");
    for (const auto *s : allRecordSchemas())
        QTest::newRow(s->name()) << QString::fromLatin1(s->name());
}

void TestRecordFields::sampleRoundTripsInTableOrder() {
    QFETCH(QString, record);
    const SchemaInfo &schema = *schemaNamed(record);
    const Json sample = sampleOf(schema);
    // Compares the dumped text, so the order of the keys counts and not just their values.
    QCOMPARE(QString::fromStdString(schema.roundTrip(sample).dump()),
             QString::fromStdString(writtenForm(schema, sample).dump()));
}

void TestRecordFields::fieldRule_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("value"); // JSON text put under the key unless dropped
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("path");

    for (const auto *s : allRecordSchemas()) {
        for (const auto &f : s->fieldInfos()) {
            const QString record = QString::fromLatin1(s->name());
            const QString key = QString::fromStdString(f.key);
            // A missing key and an explicit null share this outcome, which follows from the
            // field's presence in the table.
            const Expect whenMissing = f.presence == Presence::Required    ? Expect::Unreadable
                                       : f.presence == Presence::Defaulted ? Expect::Default
                                                                           : Expect::Absent;
            // Fills in what all cases of a field have in common. Each row is named after its
            // record, key and case, so a failure can be traced without looking up an index.
            const auto row = [&](const QString &what, bool drop, const Json &value, Expect expect,
                                 const QString &path) {
                QTest::addRow("%s.%s %s", s->name(), f.key.c_str(), qPrintable(what))
                    << record << key << drop << QString::fromStdString(value.dump()) << expect << path;
            };
            // The value is unused here, because the key is dropped from the reply.
            row(QStringLiteral("missing"), true, Json(), whenMissing, key);
            row(QStringLiteral("null"), false, Json(), whenMissing, key);
            for (const auto &wrong : wrongValues(f.kind))
                row(QStringLiteral("wrong ") + QString::fromStdString(wrong.dump()), false, wrong,
                    Expect::Unreadable, key);
            if (f.kind == JsonKind::Array) {
                const QString first = key + QStringLiteral("[0]");
                // A null element makes the reply unreadable even when the field itself may be null
                // or missing.
                row(QStringLiteral("null element"), false, Json::array({nullptr}), Expect::Unreadable, first);
                // The valid element comes first, so the error has to name position 1; a reader
                // that reports just the key or the first position fails.
                row(QStringLiteral("wrong element"), false,
                    Json::array({sampleElement(f.element, f.record), wrongFor(f.element)}),
                    Expect::Unreadable, key + QStringLiteral("[1]"));
            }
            if (f.record && !f.record->fieldInfos().empty()) {
                const auto &inner = f.record->fieldInfos().front();
                Json nested = sampleOf(*f.record);
                // Spoils the first field of the nested record. The expected path joins both keys,
                // with a dot for an object or "[0]." for a list.
                nested[inner.key] = wrongFor(inner.kind);
                const bool list = f.kind == JsonKind::Array;
                row(QStringLiteral("bad nested value"), false, list ? Json::array({nested}) : nested,
                    Expect::Unreadable,
                    key + (list ? QStringLiteral("[0].") : QStringLiteral(".")) +
                        QString::fromStdString(inner.key));
            }
        }
    }
}

void TestRecordFields::fieldRule() {
    QFETCH(QString, record);
    QFETCH(QString, key);
    QFETCH(bool, drop);
    QFETCH(QString, value);
    QFETCH(Expect, expect);
    QFETCH(QString, path);

    const SchemaInfo &schema = *schemaNamed(record);
    const FieldInfo &field = *fieldNamed(schema, key);
    Json input = sampleOf(schema);
    // Exactly one key differs from the valid sample, so any failure belongs to the field under
    // test.
    if (drop)
        input.erase(field.key);
    else
        input[field.key] = Json::parse(value.toStdString());

    if (expect == Expect::Unreadable) {
        try {
            schema.roundTrip(input);
            // Ends the test at once when nothing was thrown; the catch below sees just a
            // ReadError.
            QFAIL("read a reply that should be unreadable");
        } catch (const ReadError &e) {
            QCOMPARE(e.path(), path);
        }
        return;
    }
    const Json out = schema.roundTrip(input);
    // An unwritten field leaves no trace in the output, so for it the test ends with the read
    // having succeeded.
    if (!field.written)
        return;
    if (expect == Expect::Default) {
        QCOMPARE(QString::fromStdString(out.at(field.key).dump()),
                 QString::fromStdString(field.defaultValue.dump()));
    } else if (field.nullWhenAbsent) {
        // Some absent fields are written as null and others are left out. The table decides which,
        // and the two must not be mixed up.
        QVERIFY(out.contains(field.key));
        QVERIFY(out.at(field.key).is_null());
    } else {
        QVERIFY(!out.contains(field.key));
    }
}

QTEST_GUILESS_MAIN(TestRecordFields)
#include "tst_record_fields.moc"
