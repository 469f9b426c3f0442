#include "send_number_fixture.h"

#include "gallery.h"

#include "controller/softphone/standby_timeout.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/custom_switch.h"
#include "ui/custom/switch_row.h"
#include "ui/setting/absense.h"
#include "ui/setting/call_possible.h"
#include "ui/setting/coloring.h"
#include "ui/setting/setting_pc.h"
#include "ui/setting/setting_pc_controller.h"
#include "ui/setting/usage.h"
#include "ui/setting/usage_controller.h"
#include "ui/setting/version_info.h"
#include "ui/setting/version_info_controller.h"
#include "util/widgets/util.h"

#include <QTest>

using marvik::sandbox::Reply;
using namespace Qt::StringLiterals;

namespace {

// The four values of a sender-number save, as the stand-in received them.
QStringList sentNumbers(const marvik::sandbox::RecordedRequest &post) {
    QStringList values;
    for (const char *key : {"baseSendNumber", "baseMessageNumber", "isSendNumberAutoSend", "autoSendContent"})
        values << post.queryValue(QString::fromLatin1(key));
    return values;
}

// A refused load as a failing server gives it: status 500 with its envelope.
Reply serverError() {
    return Reply::envelope(QStringLiteral("500"), QStringLiteral("서버 오류"), "null", 500);
}

// The part is drawn dimmed: the veil over it is up, on top of every part inside.
bool veiled(const QWidget *part) {
    auto *veil = part->findChild<QWidget *>(QStringLiteral("lockedVeil"), Qt::FindDirectChildrenOnly);
    if (!veil || !veil->isVisibleTo(part) || veil->geometry() != part->rect())
        return false;
    const QObjectList &children = part->children();
    const auto topmost = std::find_if(children.rbegin(), children.rend(),
                                      [](const QObject *child) { return child->isWidgetType(); });
    return *topmost == veil;
}

} // namespace

// The settings screens never change what the teacher did not change, and say when their values
// could not be loaded: the sender-number screen against the stand-in's lines of every kind (its
// request record shows what was sent), and each screen that loads from the server with that load
// refused.
class TstEdgesSettingScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<SendNumberFixture> s;

    qsizetype senderPosts() const {
        qsizetype n = 0;
        for (const auto &r : s->server().requests())
            n += r.method == "POST" && r.path.startsWith(QStringLiteral("/user/send-number-modify/"));
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void cleanup() {
        s.reset();
        standbyTimeout = 15;
    }

    // The "070" line without ARS shows only the line choice: its stored numbers differ from what a
    // load rule would choose (a text number the server does not list, an "ARS" text number beside
    // automatic texts that are on), and leaving must neither ask nor send.
    void plain070LineAsksAndSendsNothing_data() {
        QTest::addColumn<bool>("switched");
        QTest::newRow("opened on it") << false;
        QTest::newRow("switched to it") << true;
    }
    void plain070LineAsksAndSendsNothing() {
        s = std::make_unique<SendNumberFixture>(*ca);
        QFETCH(bool, switched);
        QVERIFY(switched ? s->signInOn(102, QStringLiteral("05071234568"))
                         : s->signInOn(103, QStringLiteral("07051230103")));
        QVERIFY(s->open());
        if (switched) {
            const int before = int(s->server().requests().size());
            QVERIFY(s->switchTo(Util::phonePretty(QStringLiteral("07051230103"))));
            QVERIFY(s->server().waitForRequests(before + 1));
            QVERIFY(s->f.api.settle());
            QTRY_COMPARE(s->lines()->currentLine().userLineSeq, qint64(103));
        }
        QVERIFY(s->numbers()->isLoaded());
        QVERIFY(!s->shows("senderSection"));
        QVERIFY(!s->numbers()->guard().isChanged());

        s->pressArrow();
        QCOMPARE(s->f.navigator->dialogCount(), 0);
        QVERIFY(s->closed());
        QVERIFY(s->f.api.settle());
        QCOMPARE(senderPosts(), 0);
    }

    // One change on the screen: the save carries it, and every other value as the server holds it
    // (baseSendNumber, baseMessageNumber, isSendNumberAutoSend, autoSendContent).
    void aChangeSendsOnlyThatField_data() {
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("list"); // the list tapped, or "" for the auto-send switch
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("050 line: the automatic text switched off")
            << qint64(102) << u"05071234568"_s << u""_s << -1
            << QStringList{u"05071234568"_s, u"05071234568"_s, u"false"_s, u"개인 회선입니다."_s};
        QTest::newRow("111 line: another text number")
            << qint64(105) << u"11112340105"_s << u"messageNumberList"_s << 2
            << QStringList{u"0212340105"_s, u"0212340305"_s, u"true"_s, u"문의는 문자로 남겨주세요."_s};
        QTest::newRow("031 line: another text number, the unshown switch as loaded")
            << qint64(106) << u"0317770106"_s << u"messageNumberList"_s << 0
            << QStringList{u"0317770206"_s, u"0317770106"_s, u"true"_s, u"학부모 상담 번호입니다."_s};
        QTest::newRow("031 line: an ARS call number leaves the unshown switch on")
            << qint64(106) << u"0317770106"_s << u"callNumberList"_s << 3
            << QStringList{u"0317770406"_s, u"0317770406"_s, u"true"_s, u"학부모 상담 번호입니다."_s};
        QTest::newRow("ARS school line: its one number for calls and texts")
            << qint64(104) << u"07051230104"_s << u"callNumberList"_s << 0
            << QStringList{u"07051230104"_s, u"07051230104"_s, u"false"_s, u""_s};
    }
    void aChangeSendsOnlyThatField() {
        QFETCH(qint64, seq);
        QFETCH(QString, number);
        QFETCH(QString, list);
        QFETCH(int, row);
        s = std::make_unique<SendNumberFixture>(*ca);
        QVERIFY(s->signInOn(seq, number));
        QVERIFY(s->open());
        QVERIFY(!s->numbers()->guard().isChanged()); // the load itself is no change
        if (list.isEmpty())
            QTest::mouseClick(s->page->autoSendRow()->switchButton(), Qt::LeftButton);
        else
            s->tap(s->rows(list.toLatin1().constData()).at(row));
        QVERIFY(s->numbers()->guard().isChanged());
        QTest::qWait(350); // the button drops a tap within 300 ms of another
        s->pressDone();
        QVERIFY(s->server().waitForRequests(int(s->server().requests().size()) + 1));
        QVERIFY(s->f.api.settle());
        QCOMPARE(s->topMessage(), SettingEditController::savedMessage);
        const auto posted = s->server().requestsTo(SendNumberFixture::modifyPath(seq));
        QCOMPARE(posted.size(), 1);
        QCOMPARE(sentNumbers(posted.first()), fetched<QStringList>("sent"));
    }

    // A refused load: the screen says its values could not be loaded, its controls look and are
    // locked, the bottom button says it loads again and does, and the standby minutes in force stay.
    void failedLoadShowsOnEachScreen_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("locked");     // the part holding the loaded values
        QTest::addColumn<QStringList>("client"); // what the client itself showed
        const QStringList popup{QStringLiteral("internal")};
        QTest::newRow("working_hours") << u"/call/possible-setting"_s << u"settingEditBody"_s << popup;
        QTest::newRow("absence") << u"/call/absence-setting"_s << u"settingEditBody"_s << popup;
        QTest::newRow("ringback") << u"/call/coloring-setting"_s << u"settingEditBody"_s << popup;
        QTest::newRow("pc_options") << u"/user/pc-setting"_s << u"pcSettingBody"_s << popup;
        QTest::newRow("sender_numbers")
            << u"/user/send-number-search/102"_s << u"senderSection"_s << QStringList();
    }
    void failedLoadShowsOnEachScreen() {
        QFETCH(QString, path);
        const QString screen = QString::fromLatin1(QTest::currentDataTag());
        s = std::make_unique<SendNumberFixture>(*ca, false);
        auto &server = s->server();
        // The PC options as the settings tab shows them: 3 s and 5 min, loaded at sign-in.
        server.scriptOnce(
            "GET", QStringLiteral("/user/pc-setting"),
            Reply::envelope(QStringLiteral("000"), {}, R"({"dialTimeout": 3, "standbyTime": 5})"));
        QVERIFY(s->signInOn(102, QStringLiteral("05071234568")));
        QVERIFY(s->f.api.settle());
        PCSettingController *pc = PCSettingController::shared();
        QVERIFY(pc->isLoaded());
        QCOMPARE(standbyTimeout, 5);
        server.clearRequests();
        s->f.api.ui.clear();

        server.scriptOnce("GET", path, serverError());
        Page *page = nullptr;
        SettingEditController *c = nullptr;
        if (screen == QLatin1String("working_hours")) {
            CallPossible::open();
        } else if (screen == QLatin1String("absence")) {
            Absense::open();
        } else if (screen == QLatin1String("ringback")) {
            Coloring::open();
        } else if (screen == QLatin1String("pc_options")) {
            // The tab's pull-to-refresh, then the screen.
            pc->loadData();
            page = new PCSetting;
            s->f.navigator->push(page);
            c = pc;
        } else {
            s->open(false);
            page = s->page;
            c = s->numbers();
        }
        if (!page) {
            page = qobject_cast<Page *>(s->f.navigator->topPage());
            if (auto *p = qobject_cast<CallPossible *>(page))
                c = p->controller();
            else if (auto *a = qobject_cast<Absense *>(page))
                c = a->controller();
            else if (auto *r = qobject_cast<Coloring *>(page))
                c = r->controller();
        }
        QVERIFY(c);
        QVERIFY(server.waitForRequests(1));
        QVERIFY(s->f.api.settle());
        QVERIFY(c->loadFailed());
        QCOMPARE(s->f.api.ui.log(), fetched<QStringList>("client"));

        auto *notice = page->findChild<CustomText *>(QStringLiteral("loadFailedNotice"));
        QVERIFY(notice);
        QVERIFY(notice->isVisibleTo(page));
        QCOMPARE(notice->text(), SettingEditController::loadFailedText);
        auto *locked = page->findChild<QWidget *>(fetched<QString>("locked"));
        QVERIFY(locked);
        QVERIFY(!locked->isEnabled());
        QVERIFY(veiled(locked));
        auto *button = page->findChild<BottomButton *>();
        QVERIFY(button && button->isVisibleTo(page));
        QCOMPARE(button->label(), SettingEditController::loadAgainLabel);
        // The value in force: what the server last said, on the screen and for the calling engine.
        QCOMPARE(standbyTimeout, 5);
        QCOMPARE(pc->getstanbyTimeout(), 5);
        QCOMPARE(pc->savedStandbyTime(), 5);
        if (screen == QLatin1String("pc_options")) {
            QCOMPARE(pc->dialTimeout(), 3);
            QVERIFY(page->findChild<CheckRow *>(QStringLiteral("standby5"))->isChecked());
            QVERIFY(!page->findChild<CheckRow *>(QStringLiteral("standby15"))->isChecked());
        }
        QVERIFY(
            gallery::save(s->f.navigator.get(), QStringLiteral("edges_setting_%1_load_failed").arg(screen)));

        // Leaving asks nothing: nothing of hers is on the screen.
        QVERIFY(c->checkData());

        // The button does what it says; the loaded screen is live again.
        QTest::mouseClick(button->tapArea(), Qt::LeftButton);
        QVERIFY(server.waitForRequests(2));
        QVERIFY(s->f.api.settle());
        QVERIFY(c->isLoaded());
        QVERIFY(!c->loadFailed());
        QVERIFY(!notice->isVisibleTo(page));
        QVERIFY(locked->isEnabled());
        QVERIFY(!veiled(locked));
        QCOMPARE(button->label(), QStringLiteral("완료"));
        for (const auto &r : server.requests())
            QCOMPARE(r.method, QByteArray("GET"));
    }

    // The screens that only show what they load: after the client's popup the screen says what
    // could not be loaded and that opening it again tries again; the version screen no longer says
    // hers is the newest.
    void failedLoadShowsOnScreensWithoutASave_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("usage") << u"/user/call-message-usage"_s << UsageController::loadFailedText;
        QTest::newRow("version") << u"/app/version/windows"_s << VersionInfoController::failedHeadline;
    }
    void failedLoadShowsOnScreensWithoutASave() {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        s = std::make_unique<SendNumberFixture>(*ca, false);
        QVERIFY(s->signInOn(102, QStringLiteral("05071234568")));
        QVERIFY(s->f.api.settle());
        s->f.api.ui.clear();
        s->server().clearRequests();
        s->server().scriptOnce("GET", path, serverError());
        const bool usage = qstrcmp(QTest::currentDataTag(), "usage") == 0;
        if (usage)
            Usage::open();
        else
            VersionInfo::open();
        QTRY_VERIFY(!s->server().requestsTo(path).isEmpty());
        QVERIFY(s->f.api.settle());
        QCOMPARE(s->f.api.ui.log(), QStringList{QStringLiteral("internal")});
        QWidget *page = s->f.navigator->topPage();
        bool found = false;
        for (auto *text : page->findChildren<CustomText *>())
            found |= text->text() == shown && text->isVisibleTo(page);
        QVERIFY(found);
        for (auto *text : page->findChildren<CustomText *>())
            QVERIFY(text->text() != QStringLiteral("최신 버전을 사용 중 입니다.") ||
                    !text->isVisibleTo(page));
        QVERIFY(gallery::save(
            s->f.navigator.get(),
            QStringLiteral("edges_setting_%1_load_failed").arg(QLatin1String(QTest::currentDataTag()))));
    }

    // While the load is on its way the form is locked and dimmed, and "완료" neither sends nor loads.
    void doneWhileLoadingDoesNothing() {
        s = std::make_unique<SendNumberFixture>(*ca, false);
        QVERIFY(s->signInOn(102, QStringLiteral("05071234568")));
        Reply late =
            Reply::envelope(QStringLiteral("000"), {}, R"({"isSendNumberNoticeMessageSend": false})");
        late.delay = std::chrono::milliseconds(800);
        s->server().scriptOnce("GET", SendNumberFixture::searchPath(102), late);
        s->server().clearRequests();
        QVERIFY(s->open(false));
        auto *section = s->page->findChild<QWidget *>(QStringLiteral("senderSection"));
        QVERIFY(!section->isEnabled());
        QVERIFY(veiled(section));
        QVERIFY(!s->shows("loadFailedNotice"));
        QCOMPARE(s->page->doneButton()->label(), QStringLiteral("완료"));
        s->pressDone();
        QVERIFY(s->f.api.settle());
        QCOMPARE(s->server().requests().size(), 1);
        QVERIFY(s->numbers()->isLoaded());
        QVERIFY(!veiled(section));
    }
};

QTEST_MAIN(TstEdgesSettingScreens)
#include "tst_edges_setting_screens.moc"
