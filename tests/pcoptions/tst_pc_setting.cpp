/*
 * Drives the PC options screen and the settings tab with real clicks against a local server whose
 * replies the tests script. The values pass through one shared PCSettingController: a load fills
 * it, the screen edits it, a save sends it, and the tab's row and the global standbyTimeout follow
 * only what was loaded or saved. A reply has to be scripted before the action that fetches it, and
 * settle() must follow before the result is checked. Counts of requests start at the last
 * clearRequests().
 */
#include "fetched.h"
#include "setting_fixture.h"

#include "controller/softphone/standby_timeout.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_switch.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/setting/page_setting.h"
#include "ui/setting/setting_pc.h"
#include "ui/setting/setting_pc_controller.h"
#include "ui/setting/setting_row.h"

#include <QTest>

using marvik::sandbox::Reply;

namespace {

const QString kPath = QStringLiteral("/user/pc-setting");

// A "000" reply holding data (a JSON object text, or "null" for none).
Reply pcReply(const QByteArray &data) {
    // The data goes in as JSON text, so "null" stands for a reply that succeeds but has no record.
    return Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), data);
}

// pcData(3, 0) gives {"dialTimeout": 3, "standbyTime": 0}; a standby time of 0 means off.
QByteArray pcData(int dial, int standby) {
    return QStringLiteral(R"({"dialTimeout": %1, "standbyTime": %2})").arg(dial).arg(standby).toUtf8();
}

} // namespace

// The PC options against the stand-in: the load's normalisation and failure values, the screen's
// rules, the leave question, the save and the settings tab's row.
class TstPcSetting : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Made anew for each test from the certificate authority above, which is shared by all of
    // them.
    std::unique_ptr<SettingFixture> f;
    // Turns null by itself when the screen is deleted, which closed() relies on.
    QPointer<PCSetting> page;

    marvik::sandbox::SandboxServer &server() { return *f->api.server; }
    // Looked up at each call instead of kept, as the end of a session removes the controller and a
    // later tab makes another.
    PCSettingController *pc() { return Get::existing<PCSettingController>(); }
    // Loads and saves use the same path, so the method tells them apart. The comparison adds 1 or
    // 0.
    qsizetype requests(const QByteArray &method) {
        qsizetype n = 0;
        for (const auto &r : server().requestsTo(kPath))
            n += r.method == method;
        return n;
    }
    QString topMessage() const { return f->topMessage(); }
    void press(const char *button) { QVERIFY(f->press(button)); }
    // Taps a row of the screen past the tap areas' 300 ms guard.
    void tap(const char *row) {
        QTest::qWait(320);
        QTest::mouseClick(page->row(QString::fromLatin1(row))->tapArea(), Qt::LeftButton);
    }
    // The marks come in the order of the names given.
    QList<bool> marks(const QStringList &rows) {
        QList<bool> out;
        for (const QString &name : rows)
            out << page->row(name)->isChecked();
        return out;
    }
    // Signs in with the tab (which loads the PC options once) and opens the screen.
    void openAfterLoad(const Reply &load) {
        // The reply must wait at the server before the sign-in, because the sign-in starts the
        // load.
        server().scriptOnce("GET", kPath, load);
        QVERIFY(f->signIn());
        QCOMPARE(requests("GET"), 1);
        // The load of the sign-in is checked and then forgotten, so a test's own counts start at
        // 0.
        server().clearRequests();
        page = new PCSetting;
        f->navigator->push(page);
        QVERIFY(f->api.settle());
    }
    // Signs in without the tab, then builds the tab on the first page: its load and the PC options'.
    PageSetting *signInWithTab(const Reply &load) {
        // Returns null when the sign-in fails. The load has only been started when it returns, so
        // callers wait for the request and for its reply.
        server().scriptOnce("GET", kPath, load);
        if (!f->signIn(false))
            return nullptr;
        auto *tab = new PageSetting;
        f->firstPage->setLayout(new QVBoxLayout);
        f->firstPage->layout()->addWidget(tab);
        return tab;
    }
    void leaveByArrow() {
        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("appbarBack")), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // A popup doesn't count as closing: dialogs are kept apart from pages, so the screen stays the
    // top page below one.
    bool closed() const { return page.isNull() || f->navigator->topPage() != page; }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        // No test expects -1, so a later match proves that the code under test has written the
        // value.
        standbyTimeout = -1;
        f = std::make_unique<SettingFixture>(*ca);
    }
    void cleanup() {
        f.reset();
        // The variable is global and outlives the fixture, so it is set back after the fixture is
        // gone.
        standbyTimeout = 15;
    }

    void load_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("dial");
        QTest::addColumn<int>("standby");
        QTest::addColumn<bool>("snapshot");
        QTest::addColumn<QString>("tabRow");
        QTest::newRow("3 s, off") << pcReply(pcData(3, 0)) << 3 << 0 << true << "수신 3초/부재중 꺼짐";
        QTest::newRow("7 s, 30 min") << pcReply(pcData(7, 30)) << 7 << 30 << true << "수신 7초/부재중 30분";
        // Values between the choices go down to the next one: 4 s becomes 3 and 10 min becomes 5.
        QTest::newRow("4 s, 10 min") << pcReply(pcData(4, 10)) << 3 << 5 << true << "수신 3초/부재중 5분";
        QTest::newRow("6 s, 20 min") << pcReply(pcData(6, 20)) << 5 << 15 << true << "수신 5초/부재중 15분";
        // Values above the largest choice end at the middle one, not the largest: 10 s becomes 5
        // and 45 min becomes 15.
        QTest::newRow("10 s, 45 min") << pcReply(pcData(10, 45)) << 5 << 15 << true << "수신 5초/부재중 15분";
        // Only a standby time of exactly 0 is off. A negative one becomes the smallest choice, 5,
        // as 0 s does for the ring time with 3.
        QTest::newRow("0 s, -3 min") << pcReply(pcData(0, -3)) << 3 << 5 << true << "수신 3초/부재중 5분";
        QTest::newRow("no ring key: 20 s")
            << pcReply(R"({"standbyTime": 30})") << 5 << 30 << true << "수신 5초/부재중 30분";
        // A missing standby key is not the same as a failed load: it gives 5 minutes and keeps the
        // snapshot, while a failure gives 15 and keeps none.
        QTest::newRow("no standby key: 5 min")
            << pcReply(R"({"dialTimeout": 7})") << 7 << 5 << true << "수신 7초/부재중 5분";
        // The three failures differ in kind (a refusing code, a success without data, an HTTP
        // error) but end alike: 5 s, 15 min, no snapshot.
        QTest::newRow("refused") << Reply::envelope(QStringLiteral("500"), QStringLiteral("오류")) << 5 << 15
                                 << false << "수신 5초/부재중 15분";
        QTest::newRow("no data") << pcReply("null") << 5 << 15 << false << "수신 5초/부재중 15분";
        QTest::newRow("server error")
            << Reply::text("down", "text/plain", 503) << 5 << 15 << false << "수신 5초/부재중 15분";
    }
    void load() {
        QFETCH(Reply, reply);
        QFETCH(int, standby);
        PageSetting *tab = signInWithTab(reply);
        QVERIFY(tab);
        QTRY_COMPARE(requests("GET"), 1);
        QVERIFY(f->api.settle());
        QCOMPARE(pc()->dialTimeout(), fetched<int>("dial"));
        QCOMPARE(pc()->standbyTime(), standby);
        // A load publishes its standby time at once, the fallback of a failed one included.
        QCOMPARE(standbyTimeout, standby);
        QCOMPARE(pc()->isLoaded(), fetched<bool>("snapshot"));
        auto *value = qobject_cast<CustomText *>(tab->row(QStringLiteral("rowPc"))->value());
        QVERIFY(value);
        QCOMPARE(value->text(), fetched<QString>("tabRow"));
        // The text may take two lines and is then cut with an ellipsis.
        QCOMPARE(value->style().maxLine, 2);
        QCOMPARE(value->style().overflow, TextOverflow::Ellipsis);
    }

    // The tab's row opens the screen; the screen loads nothing itself and shows the shared values.
    void tabRowOpensTheScreenWithoutLoading() {
        PageSetting *tab = signInWithTab(pcReply(pcData(7, 30)));
        QVERIFY(tab);
        QVERIFY(f->api.settle());
        QTest::mouseClick(tab->row(QStringLiteral("rowPc"))->tapArea(), Qt::LeftButton);
        page = qobject_cast<PCSetting *>(f->navigator->topPage());
        QVERIFY(page);
        QVERIFY(f->api.settle());
        // The single request is the tab's; opening the screen has added none.
        QCOMPARE(requests("GET"), 1);
        QCOMPARE(marks({QStringLiteral("dial3"), QStringLiteral("dial5"), QStringLiteral("dial7")}),
                 (QList<bool>{false, false, true}));
        QCOMPARE(
            marks({QStringLiteral("standby5"), QStringLiteral("standby15"), QStringLiteral("standby30")}),
            (QList<bool>{false, false, true}));
        QVERIFY(page->standbySwitch()->isOn());

        // The pull-to-refresh loads both the tab and the PC options.
        server().clearRequests();
        // Called directly in place of the pull gesture.
        tab->_onRefresh();
        QVERIFY(f->api.settle());
        QCOMPARE(requests("GET"), 1);
        QCOMPARE(server().requestsTo(QStringLiteral("/call/setting")).size(), 1);
    }

    void switchAndMinuteRows() {
        openAfterLoad(pcReply(pcData(5, 15)));
        PCSettingController *c = pc();
        const QStringList minutes{QStringLiteral("standby5"), QStringLiteral("standby15"),
                                  QStringLiteral("standby30")};
        QCOMPARE(marks(minutes), (QList<bool>{false, true, false}));

        QTest::mouseClick(page->standbySwitch(), Qt::LeftButton);
        // Off is stored as 0 in the same value as the minutes, so no minute row can be marked
        // while the switch is off.
        QCOMPARE(c->standbyTime(), 0);
        QVERIFY(!page->standbySwitch()->isOn());
        QCOMPARE(marks(minutes), (QList<bool>{false, false, false}));
        // Not published before a save.
        QCOMPARE(standbyTimeout, 15);

        // A minute row while off: live, and it shows the switch on.
        tap("standby30");
        QCOMPARE(c->standbyTime(), 30);
        QVERIFY(page->standbySwitch()->isOn());
        QCOMPARE(marks(minutes), (QList<bool>{false, false, true}));

        // Off and on again: always 5.
        QTest::mouseClick(page->standbySwitch(), Qt::LeftButton);
        QTest::mouseClick(page->standbySwitch(), Qt::LeftButton);
        // The 30 chosen before is not remembered across off and on.
        QCOMPARE(c->standbyTime(), 5);
        QCOMPARE(marks(minutes), (QList<bool>{true, false, false}));

        tap("dial7");
        QCOMPARE(c->dialTimeout(), 7);
        QCOMPARE(marks({QStringLiteral("dial3"), QStringLiteral("dial5"), QStringLiteral("dial7")}),
                 (QList<bool>{false, false, true}));
    }

    // The sound rows are stored at once and never asked about.
    void soundRowsAreStoredAtOnce() {
        openAfterLoad(pcReply(pcData(5, 15)));
        QVERIFY(pc()->receiveSound());
        tap("soundOff");
        // Stored as the text "false", without a press on the save button.
        QCOMPARE(f->stored(QStringLiteral("receive_sound")).toString(), QStringLiteral("false"));
        QVERIFY(!pc()->receiveSound());
        QCOMPARE(marks({QStringLiteral("soundOn"), QStringLiteral("soundOff")}), (QList<bool>{false, true}));
        leaveByArrow();
        QVERIFY(closed());
        // The sound isn't part of what the leave question compares, so its change alone closes the
        // screen without asking.
        QCOMPARE(f->navigator->dialogCount(), 0);
        QCOMPARE(requests("PUT"), 0);
        QVERIFY(!Preference::instance().getReceiveSound());
    }

    // "취소" closes at once; the tab's row follows the reload once its reply is in.
    void cancelReloadsAndClosesAtOnce() {
        PageSetting *tab = signInWithTab(pcReply(pcData(3, 30)));
        QVERIFY(tab);
        // The sign-in's own load may leave after the first settle on a busy machine.
        QTRY_COMPARE(requests("GET"), 1);
        QVERIFY(f->api.settle());
        page = new PCSetting;
        f->navigator->push(page);
        server().clearRequests();

        // Two unsaved changes, ring time and standby, so that leaving has something to ask about.
        tap("dial7");
        QTest::mouseClick(page->standbySwitch(), Qt::LeftButton);
        // The row shows only saved values.
        auto *value = qobject_cast<CustomText *>(tab->row(QStringLiteral("rowPc"))->value());
        QCOMPARE(value->text(), QStringLiteral("수신 3초/부재중 30분"));
        leaveByArrow();
        QCOMPARE(topMessage(), EditFormGuard::questionText);
        // Scripted before the press that starts the reload. 5 s differs from both the saved 3 and
        // the chosen 7, so each check below can tell which value it sees.
        server().scriptOnce("GET", kPath, pcReply(pcData(5, 30)));
        press("popupNegative");
        QVERIFY(closed());
        QCOMPARE(pc()->dialTimeout(), 7); // the reply is not in yet
        QVERIFY(f->api.settle());
        QCOMPARE(requests("GET"), 1);
        QCOMPARE(requests("PUT"), 0);
        QCOMPARE(value->text(), QStringLiteral("수신 5초/부재중 30분"));
        // The 30 comes from the reload; the standby switched off on the screen was never
        // published.
        QCOMPARE(standbyTimeout, 30);
    }

    void save_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("popup");     // on the navigator
        QTest::addColumn<QStringList>("error"); // through the client
        QTest::addColumn<int>("published");
        QTest::addColumn<bool>("leaveAsks");
        // The empty Reply means that nothing is scripted, and the server's own answer to the save
        // applies. The published 0 is the switch turned off; the failing rows keep the loaded 15.
        QTest::newRow("000") << Reply() << SettingEditController::savedMessage << QStringList() << 0 << false;
        QTest::newRow("refused") << Reply::envelope(QStringLiteral("400"),
                                                    QStringLiteral("설정 값이 올바르지 않습니다."))
                                 << "" << QStringList{QStringLiteral("error:설정 값이 올바르지 않습니다.")}
                                 << 15 << true;
        // The code in the body says success, but the HTTP status decides: nothing is published and
        // no success popup shows.
        QTest::newRow("status 500") << Reply::envelope(QStringLiteral("000"), QStringLiteral("ok"), "null",
                                                       500)
                                    << "" << QStringList() << 15 << true;
        QTest::newRow("not the record")
            << Reply::text("<html/>", "text/html") << "" << QStringList() << 15 << true;
    }
    void save() {
        QFETCH(Reply, reply);
        openAfterLoad(pcReply(pcData(5, 15)));
        // Only the row with the empty reply has no body.
        if (reply.body.size())
            server().scriptOnce("PUT", kPath, reply);
        QTest::mouseClick(page->standbySwitch(), Qt::LeftButton);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(f->api.settle());
        QCOMPARE(requests("PUT"), 1);
        // The save is the latest request to the path. Its values travel as query parameters, and
        // both are sent although only the standby time was changed.
        const auto put = server().requestsTo(kPath).last();
        QCOMPARE(put.queryValue(QStringLiteral("dialTimeout")), QStringLiteral("5"));
        QCOMPARE(put.queryValue(QStringLiteral("standbyTime")), QStringLiteral("0"));
        QCOMPARE(topMessage(), fetched<QString>("popup"));
        QCOMPARE(f->api.ui.log(), fetched<QStringList>("error"));
        QCOMPARE(standbyTimeout, fetched<int>("published"));
        // Even a successful save leaves the screen open until its popup is answered.
        QVERIFY(!closed());
        if (!topMessage().isEmpty()) {
            // The success popup's button reloads the tab and closes the screen.
            server().clearRequests();
            press("popupConfirm");
            QVERIFY(closed());
            QVERIFY(f->api.settle());
            QCOMPARE(server().requestsTo(QStringLiteral("/call/setting")).size(), 1);
            return;
        }
        leaveByArrow();
        // After a failed save the change still counts as unsaved, so the arrow asks about it.
        QCOMPARE(topMessage().isEmpty(), !fetched<bool>("leaveAsks"));
    }

    void ringBelowThreeSendsNothing() {
        openAfterLoad(pcReply(pcData(5, 30)));
        // Set on the controller directly, as no row of the screen offers a ring time below 3.
        pc()->dialTimeout.set(2);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QCOMPARE(topMessage(), PCSettingController::dialTimeoutMessage);
        auto *popup = qobject_cast<CommonPopup *>(f->navigator->topDialog());
        // A notice with a single button, not the look of a success.
        QVERIFY(!popup->options().isPositive);
        QCOMPARE(popup->options().buttonNum, 1);
        QVERIFY(f->api.settle());
        // The check stops the save before any request, so the published standby time stays as
        // well.
        QCOMPARE(requests("PUT"), 0);
        QCOMPARE(standbyTimeout, 30);
    }

    // After a failed load the fallback values show, but nothing is sent and leaving asks nothing;
    // "완료" fetches the server's values instead.
    void nothingSentAfterAFailedLoad() {
        openAfterLoad(Reply::envelope(QStringLiteral("500"), QStringLiteral("오류")));
        QCOMPARE(marks({QStringLiteral("dial3"), QStringLiteral("dial5"), QStringLiteral("dial7")}),
                 (QList<bool>{false, true, false}));
        QCOMPARE(
            marks({QStringLiteral("standby5"), QStringLiteral("standby15"), QStringLiteral("standby30")}),
            (QList<bool>{false, true, false}));
        // There is no snapshot to compare with after a failed load, so even this choice doesn't
        // count as a change.
        tap("dial7");
        leaveByArrow();
        QVERIFY(closed());
        QCOMPARE(f->navigator->dialogCount(), 0);

        page = new PCSetting;
        f->navigator->push(page);
        // The button will fetch, not send, so the reply is scripted for GET.
        server().scriptOnce("GET", kPath, pcReply(pcData(3, 30)));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // Waits until the request has reached the server; settling alone could end before it has
        // left.
        QVERIFY(server().waitForRequests(1));
        QVERIFY(f->api.settle());
        QCOMPARE(requests("GET"), 1);
        QCOMPARE(requests("PUT"), 0);
        QVERIFY(pc()->isLoaded());
        // The fetched 3 s replaces the 7 chosen before, which was never saved.
        QCOMPARE(marks({QStringLiteral("dial3"), QStringLiteral("dial5"), QStringLiteral("dial7")}),
                 (QList<bool>{true, false, false}));
        QCOMPARE(
            marks({QStringLiteral("standby5"), QStringLiteral("standby15"), QStringLiteral("standby30")}),
            (QList<bool>{false, false, true}));
        QCOMPARE(f->navigator->dialogCount(), 0);
    }

    // The tab's row shows what the server last said: not the fallback of a failed load, nor choices
    // on the screen before they are saved.
    void tabRowShowsTheLastSavedValues() {
        PageSetting *tab = signInWithTab(pcReply(pcData(3, 30)));
        QVERIFY(tab);
        QTRY_COMPARE(requests("GET"), 1);
        QVERIFY(f->api.settle());
        auto *value = qobject_cast<CustomText *>(tab->row(QStringLiteral("rowPc"))->value());
        QCOMPARE(value->text(), QStringLiteral("수신 3초/부재중 30분"));

        server().scriptOnce("GET", kPath, Reply::envelope(QStringLiteral("500"), QStringLiteral("오류")));
        tab->_onRefresh();
        QVERIFY(f->api.settle());
        // A failed refresh keeps the value in force; the fallback of 5 s is only for when nothing
        // has been loaded yet.
        QCOMPARE(pc()->dialTimeout(), 3);
        QCOMPARE(value->text(), QStringLiteral("수신 3초/부재중 30분"));

        // Chosen where nothing had loaded, and left: never the row's.
        page = new PCSetting;
        f->navigator->push(page);
        // The failed refresh has dropped the snapshot, so this choice can be neither saved nor
        // asked about.
        tap("dial7");
        QCOMPARE(value->text(), QStringLiteral("수신 3초/부재중 30분"));
        leaveByArrow();
        QVERIFY(closed());
        QCOMPARE(value->text(), QStringLiteral("수신 3초/부재중 30분"));

        // Loaded, chosen and saved: the row follows the save.
        server().clearRequests();
        page = new PCSetting;
        f->navigator->push(page);
        server().scriptOnce("GET", kPath, pcReply(pcData(3, 30)));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton); // the load the failure left out
        QVERIFY(server().waitForRequests(1));
        QVERIFY(f->api.settle());
        QVERIFY(pc()->isLoaded());
        tap("dial7");
        QCOMPARE(value->text(), QStringLiteral("수신 3초/부재중 30분"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // Two requests since the clearing: the load from the first press and the save from the
        // second.
        QVERIFY(server().waitForRequests(2));
        QVERIFY(f->api.settle());
        QCOMPARE(requests("PUT"), 1);
        QCOMPARE(value->text(), QStringLiteral("수신 7초/부재중 30분"));
    }

    // A failed reload after a good one drops the snapshot too, and keeps the values in force.
    void failedReloadDropsTheSnapshot() {
        openAfterLoad(pcReply(pcData(7, 30)));
        QVERIFY(pc()->isLoaded());
        server().scriptOnce("GET", kPath, Reply::envelope(QStringLiteral("500"), QStringLiteral("오류")));
        // Loads again on the open screen, as a refresh of the tab would.
        pc()->loadData();
        QVERIFY(f->api.settle());
        QVERIFY(!pc()->isLoaded());
        QCOMPARE(standbyTimeout, 30);
        // 7 is the value of the good load; the fallback would be 5.
        QCOMPARE(pc()->dialTimeout(), 7);
        // Without a snapshot the button must not send the values it shows, although they came from
        // the server earlier.
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(f->api.settle());
        QCOMPARE(requests("PUT"), 0);
    }

    // The session's end removes the shared controller; the next sign-in's tab makes one that loads.
    void sessionEndRemovesIt() {
        openAfterLoad(pcReply(pcData(7, 30)));
        f->navigator->pop();
        // Closing the screen doesn't remove the controller, as it is shared with the tab.
        QVERIFY(Get::isRegistered<PCSettingController>());
        SessionEnd::run();
        QVERIFY(!Get::isRegistered<PCSettingController>());
        server().scriptOnce("GET", kPath, pcReply(pcData(3, 5)));
        f->tab();
        QVERIFY(pc());
        // The first load was cleared from the count, so this one belongs to the new controller.
        QTRY_COMPARE(requests("GET"), 1);
        QVERIFY(f->api.settle());
        QCOMPARE(pc()->dialTimeout(), 3);
        QCOMPARE(pc()->standbyTime(), 5);
    }
};

// Widgets need a QApplication, which this macro creates when the test is built with Qt Widgets.
QTEST_MAIN(TstPcSetting)
#include "tst_pc_setting.moc"
