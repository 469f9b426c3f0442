/*
 * Switches the current line on the sender-number screen and checks the result in the widgets, the
 * stored preferences, the requests the sandbox server recorded and the log of the user-agent
 * double. Each test builds its own SendNumberFixture, signs in on one line, opens the screen and
 * lets pending work settle. Where requests or log entries are counted, the logs are cleared just
 * before the switch, so the counts cover the switch alone. The certificates in ca are shared by
 * the tests, while the fixture is dropped after each one.
 */
#include "send_number_fixture.h"

#include "ui/mainpage/page_call_controller.h"
#include "ui/mainpage/page_message_controller.h"
#include "ui/setting/page_setting.h"
#include "ui/setting/setting_row.h"
#include "util/widgets/util.h"

using marvik::data::MessageData;
using marvik::sandbox::Reply;

namespace {

// Collects the text widgets at any depth below value, so comparing the whole list also catches a
// surplus text.
QStringList texts(QWidget *value) {
    QStringList lines;
    for (auto *text : value->findChildren<CustomText *>())
        lines << text->text();
    return lines;
}

} // namespace

// The switch of the current line on the sender-number screen, against the stand-in with the
// calling engine on the user-agent double: preferences, the registered tabs, the SIP restart, the
// screen staying open on the new line, and replies of the previous line dropped.
class TstLineSwitch : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<SendNumberFixture> s;

    // Finds a row by its displayed number, formatting the argument the same way first. Returns
    // null when no row matches, so a caller that dereferences the result needs the line to be
    // listed.
    CheckRow *lineRow(const QString &number) {
        for (CheckRow *row : s->rows("lineList"))
            if (SendNumberFixture::rowNumber(row) == Util::phonePretty(number))
                return row;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    // Runs after a failed test as well, so the next one starts without the old fixture.
    void cleanup() { s.reset(); }

    void switchLine_data() {
        QTest::addColumn<bool>("callTab");
        QTest::newRow("recent calls opened before") << true;
        QTest::newRow("recent calls never opened") << false;
    }
    void switchLine() {
        QFETCH(bool, callTab);
        s = std::make_unique<SendNumberFixture>(*ca);
        s->f.addEngine();
        QVERIFY(s->signInOn(101, QStringLiteral("05071234567")));
        auto &server = s->server();
        auto *tab = new PageSetting(s->f.firstPage);
        // Arriving on the call tab is what registers its controller; the other data row leaves it
        // absent.
        if (callTab)
            PageCallController::arrive();
        QVERIFY(s->f.api.settle());
        // The tab's sender row opens the screen.
        const int before = int(server.requests().size());
        QTest::mouseClick(tab->row(QStringLiteral("rowSendNumber"))->tapArea(), Qt::LeftButton);
        s->page = qobject_cast<SettingARS *>(s->f.navigator->topPage());
        QVERIFY(s->page);
        // The count covers everything since sign-in, so the wait is for one request more than
        // there were before the click.
        QVERIFY(server.waitForRequests(before + 1));
        QVERIFY(s->f.api.settle());
        QVERIFY(s->shows("autoSend"));
        QCOMPARE(s->f.navigator->depth(), 2);
        // The engine's earlier restart has to finish before the log is cleared, or its late
        // entries would be counted as part of the switch.
        QVERIFY(s->restartSettled());
        s->f.agent->log.clear();
        server.clearRequests();

        // A "111" line is listed by its base sender number.
        QVERIFY(lineRow(QStringLiteral("0212340105")));
        QVERIFY(s->switchTo(Util::phonePretty(QStringLiteral("0212340105"))));
        QVERIFY(server.waitForRequests(callTab ? 3 : 2));
        QVERIFY(s->f.api.settle());

        // The sequence number and the line number are stored separately: the row tapped shows
        // 0212340105, but the stored line is 11112340105.
        QCOMPARE(s->f.stored(QStringLiteral("current_user_seq")).toLongLong(), 105);
        QCOMPARE(s->f.stored(QStringLiteral("current_user_line")).toString(), QStringLiteral("11112340105"));
        QCOMPARE(s->f.stored(QStringLiteral("expired_date")).toString(), QStringLiteral("2027-04-30"));

        // Only the registered tabs reload, on the new line; none is created.
        QCOMPARE(server.requestsTo(QStringLiteral("/call/list/105")).size(), callTab ? 1 : 0);
        // existing() only looks the controller up, so the check itself does not create one.
        QCOMPARE(bool(Get::existing<PageCallController>()), callTab);
        QCOMPARE(server.requestsTo(QStringLiteral("/call/setting")).size(), 1);
        QCOMPARE(server.requestsTo(SendNumberFixture::searchPath(105)).size(), 1);

        // Restarted by the switch, then by the tab's reload for the new display number (which may
        // come before the first restart's delayed start).
        QCOMPARE(s->f.agent->log.mid(0, 2),
                 (QStringList{QStringLiteral("unregister"), QStringLiteral("stop")}));
        QCOMPARE(s->f.agent->log.count(QStringLiteral("unregister")), 2);
        // The start is delayed, so it is polled for instead of being expected at once.
        QTRY_COMPARE(s->f.agent->log.last(), QStringLiteral("start"));
        // The display name joins the base sender number and the line number with an exclamation
        // mark.
        QCOMPARE(s->f.agent->settings->displayName, QStringLiteral("0212340105!11112340105"));

        // The screen stays, checked on the new line, with its numbers and a new snapshot.
        QCOMPARE(s->f.navigator->depth(), 2);
        QCOMPARE(s->f.navigator->topPage(), s->page.data());
        // Checks both directions: the new line's row is checked and every other row is not.
        for (CheckRow *row : s->rows("lineList"))
            QCOMPARE(row->isChecked(), row == lineRow(QStringLiteral("0212340105")));
        QCOMPARE(s->lines()->prefix(), QStringLiteral("111"));
        QVERIFY(!s->shows("autoSend"));
        QCOMPARE(s->rows("messageNumberList").size(), 3);
        QVERIFY(s->numbers()->isLoaded());
        // Unchanged numbers must pass the check without a dialog; the tap on the third number
        // afterwards must register as a change against the new snapshot.
        QVERIFY(s->numbers()->checkData());
        QCOMPARE(s->f.navigator->topDialog(), nullptr);
        s->tap(s->rows("messageNumberList").at(2));
        QVERIFY(!s->numbers()->guard().snapshot().isEmpty());
        QVERIFY(s->numbers()->guard().isChanged());

        // The tab's sender row follows the new line.
        SettingRow *row = tab->row(QStringLiteral("rowSendNumber"));
        QCOMPARE(row->title(), QStringLiteral("발신 번호"));
        QCOMPARE(texts(row->value()), QStringList{Util::phonePretty(QStringLiteral("0212340105"))});
        delete tab;
    }

    // The message tab follows the switch without being opened: its list and the new-message dot
    // are the new line's; without a tab controller only the dot is asked for.
    void messageTabFollowsTheSwitch_data() {
        QTest::addColumn<bool>("registered");
        QTest::newRow("message tab controller registered") << true;
        QTest::newRow("no message tab controller yet") << false;
    }
    void messageTabFollowsTheSwitch() {
        QFETCH(bool, registered);
        s = std::make_unique<SendNumberFixture>(*ca, false);
        QVERIFY(s->signInOn(101, QStringLiteral("05071234567")));
        auto &server = s->server();
        // As the start-up's unread count makes it.
        PageMessageController *messages = registered ? PageMessageController::findOrCreate() : nullptr;
        QVERIFY(s->f.api.settle());
        // Reads the rows afresh at each call, so the same lambda serves before and after the
        // switch. Rows without a room id are skipped.
        const auto rooms = [&messages] {
            QStringList ids;
            for (const MessageData &row : messages->list.rows())
                if (row.roomId)
                    ids << *row.roomId;
            return ids;
        };
        if (messages)
            QVERIFY(!rooms().isEmpty() && rooms().filter(QStringLiteral("R-101-")) == rooms());
        QVERIFY(s->open());
        server.scriptOnce(
            "GET", QStringLiteral("/message/unReadCount/102"),
            Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), R"({"unReadTotalCount":0})"));
        server.clearRequests();
        s->f.api.handover.dots.clear();

        QVERIFY(s->switchTo(Util::phonePretty(QStringLiteral("05071234568"))));
        QTRY_COMPARE(server.requestsTo(QStringLiteral("/message/unReadCount/102")).size(), 1);
        QVERIFY(s->f.api.settle());
        // The list was cleared before the switch, so this demands exactly one update, not merely a
        // last value of false.
        QCOMPARE(s->f.api.handover.dots, QList<bool>{false});
        QVERIFY(server.requestsTo(QStringLiteral("/message/unReadCount/101")).isEmpty());
        QCOMPARE(bool(Get::existing<PageMessageController>()), registered);
        QCOMPARE(server.requestsTo(QStringLiteral("/message/list/102")).size(), registered ? 1 : 0);
        if (messages)
            QCOMPARE(rooms(), QStringList{QStringLiteral("R-102-01045670001")});
    }

    void previousLinesReplyIsDropped() {
        s = std::make_unique<SendNumberFixture>(*ca);
        QVERIFY(s->signInOn(105, QStringLiteral("11112340105")));
        // The number 0299999999 is used only in this reply, so any trace of it on the screen would
        // show that the old line's answer was applied.
        Reply late = Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                                     R"({"baseSendNumber":"0299999999","isSendNumberNoticeMessageSend":true,)"
                                     R"("sendNumberList":[{"sendNumber":"0299999999","type":"LINE"}],)"
                                     R"("messageNumberList":[{"sendNumber":"0299999999","type":"LINE"}]})");
        late.delay = std::chrono::milliseconds(800);
        s->server().scriptOnce("GET", SendNumberFixture::searchPath(105), late);
        QVERIFY(s->open(false));
        QVERIFY(s->switchTo(Util::phonePretty(QStringLiteral("05071234568"))));
        QTRY_VERIFY(s->numbers()->isLoaded());
        QTest::qWait(1000); // the previous line's reply has come and gone
        QVERIFY(s->f.api.settle());
        QCOMPARE(s->numbers()->chosenCallNumber(), QStringLiteral("05071234568"));
        QCOMPARE(s->numbers()->chosenMessageNumber(), QStringLiteral("05071234568"));
        const auto calls = s->rows("callNumberList");
        // The late reply also lists a single number, so the count alone proves little; the
        // comparison of the number below is what tells the two lines apart.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(SendNumberFixture::rowNumber(calls.first()),
                 Util::phonePretty(QStringLiteral("05071234568")));
        QVERIFY(s->shows("autoSend"));
        QVERIFY(s->numbers()->checkData());
    }

    void selectedLineAndCancelChangeNothing() {
        s = std::make_unique<SendNumberFixture>(*ca);
        QVERIFY(s->signInOn(102, QStringLiteral("05071234568")));
        QVERIFY(s->open());
        s->server().clearRequests();
        // Tapping the line already in use must not even ask for confirmation.
        s->tap(lineRow(QStringLiteral("05071234568")));
        QCOMPARE(s->f.navigator->topDialog(), nullptr);
        // Another line brings up the two-button confirmation, which is then declined.
        s->tap(lineRow(QStringLiteral("07051230104")));
        QCOMPARE(*s->topPopup()->options().title, QStringLiteral("알림"));
        QCOMPARE(s->topPopup()->options().buttonNum, 2);
        QVERIFY(s->press("popupNegative"));
        // Leaves time for a wrongly sent request to reach the server before the log is checked for
        // being empty.
        QTest::qWait(100);
        QVERIFY(s->server().requests().isEmpty());
        QCOMPARE(s->f.stored(QStringLiteral("current_user_seq")).toLongLong(), 102);
        // The tap on the other row must not have moved the check mark either.
        QVERIFY(lineRow(QStringLiteral("05071234568"))->isChecked());
    }
};

QTEST_MAIN(TstLineSwitch)
#include "tst_line_switch.moc"
