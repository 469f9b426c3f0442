/*
 * Checks the usage screen on two levels. Most tests open the page for a chosen month and read the
 * texts of its widgets, while benefitRules fills a UsageController directly and compares the
 * computed parts. The month comes from the application clock during construction, so openAt() has
 * to set the clock before the page is made. The server picks its answer by the requested month,
 * which gives a full, a partial and an empty case without scripting.
 */
#include "account_fixture.h"
#include "fetched.h"
#include "manual_clock.h"

#include "ui/setting/usage.h"
#include "ui/setting/usage_controller.h"

using marvik::data::Json;
using marvik::sandbox::Reply;

namespace {

using Benefit = Usage::Benefit;

// Collects the texts at any depth below the widget, so a row gives its label and its values
// together.
QStringList texts(QWidget *widget) {
    QStringList out;
    for (auto *text : widget->findChildren<CustomText *>())
        out << text->text();
    return out;
}

// Returns null when the block is not on the screen, which the tests use to check that it is
// hidden.
QWidget *block(QWidget *screen, const char *name) {
    return screen->findChild<QWidget *>(QString::fromLatin1(name));
}

// The value parts of the rows of a box, "label=value" joined by "|" per row, in row order.
QStringList rowsOf(QWidget *box) {
    QStringList rows;
    // Only direct children count as rows of this box. The texts of a row are joined by spaces, for
    // example "무료 문자 SMS 500건 LMS 200건".
    for (QWidget *row : box->findChildren<QWidget *>(QStringLiteral("usageRow"), Qt::FindDirectChildrenOnly))
        rows << texts(row).join(QLatin1Char(' '));
    return rows;
}

// The literals are UTF-8, so the Korean labels have to pass through fromUtf8().
Benefit parts(std::initializer_list<std::pair<const char *, const char *>> list) {
    Benefit out;
    for (const auto &[label, value] : list)
        out.append({QString::fromUtf8(label), QString::fromUtf8(value)});
    return out;
}

} // namespace

// Lets test columns hold a Benefit. The macro specialises a Qt template and so must stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Usage::Benefit)

// The monthly usage screen against the stand-in, which answers by month.
class TstAccountUsage : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<AccountFixture> a;

    // The screen opened while the application clock reads month.
    Usage *openAt(const QDate &month) {
        // The clock lives only in this function. It serves the constructor and is taken out before
        // open(), so the page must have fixed its month by then.
        ManualClock clock(QDateTime(month, QTime(10, 0)));
        Clock::setCurrent(&clock);
        auto *screen = new Usage;
        Clock::setCurrent(nullptr);
        return a->open(screen);
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        a = std::make_unique<AccountFixture>(*ca);
        QVERIFY(a->f.signIn(false));
    }
    void cleanup() { a.reset(); }

    void thisMonth() {
        // Signing in may already have raised the counter, so the check below is against this value
        // and not against zero.
        const int busy = a->f.api.ui.busyShown;
        Usage *screen = openAt(QDate::currentDate());
        const auto asked = a->f.api.server->requestsTo(QStringLiteral("/user/call-message-usage"));
        QCOMPARE(asked.size(), 1);
        // The month travels as six digits, so March 2024 would be sent as 202403.
        QCOMPARE(asked.first().queryValue(QStringLiteral("useDate")),
                 QDate::currentDate().toString(QStringLiteral("yyyyMM")));
        // Loading the usage does not bring up the busy display.
        QCOMPARE(a->f.api.ui.busyShown, busy);
        QWidget *school = block(screen, "schoolBlock");
        QVERIFY(school);
        QCOMPARE(rowsOf(school->findChild<QWidget *>(QStringLiteral("usageBox"))),
                 (QStringList{QStringLiteral("무료 통화 이동전화 300분 유선전화 300분"),
                              QStringLiteral("무료 문자 SMS 500건 LMS 200건"),
                              QStringLiteral("이용 한도 30,000원")}));
        QWidget *personal = block(screen, "personalBlock");
        QCOMPARE(
            rowsOf(personal->findChild<QWidget *>(QStringLiteral("usageBox"))),
            (QStringList{QStringLiteral("무료 통화 없음"), QStringLiteral("무료 문자 SMS 50건 LMS 없음")}));

        const auto items = screen->findChildren<QWidget *>(QStringLiteral("usageItem"));
        QCOMPARE(items.size(), 2);
        // The first item is read in detail, down to the rows of its first group; for the second
        // its presence is enough.
        QCOMPARE(items[0]->findChild<CustomText *>(QStringLiteral("usageNumber"))->text(),
                 QStringLiteral("0507-1234-567"));
        const auto groups = items[0]->findChildren<QWidget *>(QStringLiteral("usageGroup"));
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0]->findChild<CustomText *>(QStringLiteral("blockTitle"))->text(),
                 QStringLiteral("통화"));
        QCOMPARE(rowsOf(groups[0]->findChild<QWidget *>(QStringLiteral("usageBox"))),
                 (QStringList{QStringLiteral("이동전화 42분 사용"), QStringLiteral("유선전화 8분 사용")}));

        // The benefits bar hides the school block only.
        AccountFixture::tap(screen->findChild<CInkWell *>(QStringLiteral("usageBenefitsBar")));
        // The block is searched for again after each tap, since a pointer from before may no
        // longer be valid.
        QVERIFY(!block(screen, "schoolBlock"));
        QVERIFY(block(screen, "personalBlock"));
        AccountFixture::tap(screen->findChild<CInkWell *>(QStringLiteral("usageBenefitsBar")));
        // The second tap brings the block back, so the bar works as a switch.
        QVERIFY(block(screen, "schoolBlock"));
    }

    void previousMonth() {
        Usage *screen = openAt(QDate::currentDate().addMonths(-1));
        // The expected month is worked out in the same way as the one given to openAt(), so the
        // two agree at the end of a long month too.
        QCOMPARE(a->f.api.server->requestsTo(QStringLiteral("/user/call-message-usage"))
                     .first()
                     .queryValue(QStringLiteral("useDate")),
                 QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyyMM")));
        // Unlimited calls override the allowances; "없음" drops its part; an empty limit is shown.
        QCOMPARE(rowsOf(block(screen, "schoolBlock")->findChild<QWidget *>(QStringLiteral("usageBox"))),
                 (QStringList{QStringLiteral("무료 통화 무제한"), QStringLiteral("무료 문자 SMS 300건"),
                              QStringLiteral("이용 한도 ")}));
        QCOMPARE(rowsOf(block(screen, "personalBlock")->findChild<QWidget *>(QStringLiteral("usageBox"))),
                 (QStringList{QStringLiteral("무료 통화 이동전화 30분"),
                              QStringLiteral("무료 문자 SMS 20건 LMS ")}));
        const auto items = screen->findChildren<QWidget *>(QStringLiteral("usageItem"));
        // Three items are the fewest that show the colours repeating after two.
        QCOMPARE(items.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(items[i]
                         ->findChild<QWidget *>(QStringLiteral("usageStrip"))
                         ->palette()
                         .color(QPalette::Window),
                     Usage::stripColor(i));
        // The colours alternate by position: items 0 and 2 share one, item 1 has the other.
        QCOMPARE(Usage::stripColor(0), Usage::stripColor(2));
        QVERIFY(Usage::stripColor(0) != Usage::stripColor(1));
        // Kinds A, B, A: two groups, A with the first and third rows.
        const auto groups = items[0]->findChildren<QWidget *>(QStringLiteral("usageGroup"));
        QCOMPARE(groups.size(), 2);
        // The third row joins the first although another kind lies between them, so grouping goes
        // by kind and not by neighbouring rows; the order within the group is kept.
        QCOMPARE(rowsOf(groups[0]->findChild<QWidget *>(QStringLiteral("usageBox"))),
                 (QStringList{QStringLiteral("이동전화 55분 사용"), QStringLiteral("유선전화 4분 사용")}));
        QCOMPARE(groups[1]->findChild<CustomText *>(QStringLiteral("blockTitle"))->text(),
                 QStringLiteral("문자"));
    }

    void otherMonthIsEmpty() {
        Usage *screen = openAt(QDate::currentDate().addMonths(-3));
        // A month without data is a normal answer, so nothing may be logged; the blocks and items
        // are simply not there.
        QVERIFY(a->f.api.ui.log().isEmpty());
        QVERIFY(!block(screen, "schoolBlock"));
        QVERIFY(!block(screen, "personalBlock"));
        QVERIFY(screen->findChildren<QWidget *>(QStringLiteral("usageItem")).isEmpty());
    }

    // The replies are well-formed JSON in a success envelope, and only their content is unusable:
    // null, a missing flag, or an object where a list belongs.
    void unreadableReplyLeavesTheBarOnly_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("no data") << QByteArray("null");
        QTest::newRow("no unLimit") << QByteArray(
            R"({"schoolFree":{},"personalFree":{},"limitData":{},"usage":[]})");
        // The school allowance is filled in here, yet no school block may appear: one bad field
        // discards the whole reply and not just its own part.
        QTest::newRow("usage not a list") << QByteArray(
            R"({"schoolFree":{"CALL_M":"1분"},"personalFree":{},"limitData":{},"usage":{},"unLimit":false})");
    }
    void unreadableReplyLeavesTheBarOnly() {
        QFETCH(QByteArray, data);
        a->f.api.server->script("GET", QStringLiteral("/user/call-message-usage"),
                                Reply::envelope(QStringLiteral("000"), {}, data));
        Usage *screen = openAt(QDate::currentDate());
        QCOMPARE(a->f.api.ui.log(), QStringList{QStringLiteral("internal")});
        // The bar does not depend on the data and stays when the load fails.
        QVERIFY(screen->findChild<CInkWell *>(QStringLiteral("usageBenefitsBar")));
        QVERIFY(!block(screen, "schoolBlock"));
        QVERIFY(!block(screen, "personalBlock"));
        QVERIFY(screen->findChildren<QWidget *>(QStringLiteral("usageItem")).isEmpty());
    }

    // The same allowance is given to the school and the personal side, so a difference between the
    // two expected columns comes from the rule and not from the data.
    void benefitRules_data() {
        QTest::addColumn<QByteArray>("free");
        QTest::addColumn<bool>("unLimit");
        QTest::addColumn<Benefit>("schoolCall");
        QTest::addColumn<Benefit>("personalCall");
        // The flag replaces both school parts by one without a label, while the personal side
        // still lists 10분 and 20분.
        QTest::newRow("unlimited: school only")
            << QByteArray(R"({"CALL_M":"10분","CALL_L":"20분"})") << true << parts({{"", "무제한"}})
            << parts({{"이동전화", "10분"}, {"유선전화", "20분"}});
        // A value of "없음" takes its part out of the list, provided another part is left.
        QTest::newRow("mobile none") << QByteArray(R"({"CALL_M":"없음","CALL_L":"60분"})") << false
                                     << parts({{"유선전화", "60분"}}) << parts({{"유선전화", "60분"}});
        // An absent key is not the same as "없음": the mobile part stays with an empty value, while
        // the landline part is dropped.
        QTest::newRow("mobile absent, landline none")
            << QByteArray(R"({"CALL_L":"없음"})") << false << parts({{"이동전화", ""}})
            << parts({{"이동전화", ""}});
        // When both parts drop out, a single "없음" without a label stands in, so the list is not
        // empty.
        QTest::newRow("both none") << QByteArray(R"({"CALL_M":"없음","CALL_L":"없음"})") << false
                                   << parts({{"", "없음"}}) << parts({{"", "없음"}});
    }
    void benefitRules() {
        QFETCH(QByteArray, free);
        // No page and no request are needed: apply() takes the parsed data, and the benefit
        // functions work from the controller alone.
        UsageController c;
        const Json allowance = Json::parse(free.toStdString());
        c.apply(marvik::data::Usage::fromJson({{"schoolFree", allowance},
                                               {"personalFree", allowance},
                                               {"limitData", Json::object()},
                                               {"usage", Json::array()},
                                               {"unLimit", fetched<bool>("unLimit")}}));
        QCOMPARE(Usage::getSchoolCallBenefit(c), fetched<Benefit>("schoolCall"));
        QCOMPARE(Usage::getPersonalCallBenefit(c), fetched<Benefit>("personalCall"));
        // An object without keys counts as empty. The rows above all have at least one call key,
        // so the school allowance is never empty, even where its values say "없음".
        QVERIFY(c.limitEmpty());
        QVERIFY(!c.schoolFreeEmpty());
    }
};

QTEST_MAIN(TstAccountUsage)
#include "tst_account_usage.moc"
