/*
 * Drives the password re-check and the account screen as a user would and compares the result with
 * what reached the server, the launcher, the settings file and the softphone agent. Before each
 * test init() builds an AccountFixture, signs in and adds the engine; the server and its request
 * record are reached through that fixture. Replies that differ from the seeded ones are scripted
 * before the page opens, because the page loads its data on opening. The logout tests also check
 * the order in which the session is taken apart.
 */
#include "account_fixture.h"
#include "fetched.h"

#include "controller/intro_controller.h"
#include "controller/softphone/softphone_controller.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text_field.h"
#include "ui/intro/intro.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/setting/my_info.h"
#include "ui/setting/my_info_controller.h"
#include "ui/setting/my_info_pw_check.h"
#include "ui/setting/my_info_pw_check_controller.h"
#include "ui/setting/page_setting.h"
#include "ui/setting/setting_row.h"
#include "util/logger.h"
#include "util/widgets/util.h"

#include <QLabel>
#include <QLineEdit>

using marvik::sandbox::Reply;

namespace {

// Every line the program prints, through its console and through Qt's messages.
class PrintedLines {
public:
    // Only one object of this class may live at a time, since the message handler finds it through
    // a single static pointer.
    PrintedLines() {
        setConsoleSink([this](const QString &line) { lines << line; });
        s_self = this;
        // Qt takes a plain function pointer here, so the lambda can't capture this and goes
        // through s_self. Messages are not passed on to the previous handler, so they stay out of
        // the test output while this object lives.
        m_previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
                if (s_self)
                    s_self->lines << message;
            });
    }
    ~PrintedLines() {
        // The old handler returns before s_self is cleared, and the sink goes last because it
        // holds this.
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
        setConsoleSink({});
    }
    // Looks for the text within single lines; a text split over two printed lines would not be
    // found.
    bool mention(const QString &text) const {
        for (const QString &line : lines)
            if (line.contains(text))
                return true;
        return false;
    }
    QStringList lines;

private:
    static inline PrintedLines *s_self = nullptr;
    QtMessageHandler m_previous = nullptr;
};

QString boxText(QWidget *page, const char *box) {
    auto *area = page->findChild<CInkWell *>(QString::fromLatin1(box));
    auto *text = area ? area->findChild<CustomText *>() : nullptr;
    return text ? text->text() : QStringLiteral("<none>");
}

// In a raw query "&" would end the value after "p@ss+w", "+" could be read as a space and "#"
// would cut off the rest, so the password arrives whole only when it is percent-encoded.
marvik::sandbox::SeedOptions trickySeed() {
    marvik::sandbox::SeedOptions seed;
    // Every character the query must carry encoded.
    seed.password = QStringLiteral("p@ss+w&rd= 1%2#?");
    return seed;
}

} // namespace

// The password re-check and the account screen with real widgets against the stand-in.
class TstAccountInfo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<AccountFixture> a;

    MyInfoPwCheck *openCheck() {
        auto *check = a->open(new MyInfoPwCheck);
        return check;
    }
    void typePassword(MyInfoPwCheck *check, const QString &password) {
        auto *edit = qobject_cast<QLineEdit *>(check->passwordField()->editor());
        QVERIFY(edit);
        edit->setText(password);
    }
    // Counts the confirm requests received so far. The cast gives QCOMPARE the same type as the
    // plain numbers it is compared with.
    int confirms() const {
        return int(a->f.api.server->requestsTo(QStringLiteral("/user/password-confirm")).size());
    }
    // Clicks the button's tap area and then lets the API settle, so callers can look at requests
    // and popups straight away. A failed QVERIFY in here leaves this helper only, not the calling
    // test.
    void pressConfirm(MyInfoPwCheck *check) {
        auto *button = check->findChild<BottomButton *>(QStringLiteral("pwCheckButton"));
        QVERIFY(button);
        QTest::mouseClick(button->tapArea(), Qt::LeftButton);
        a->f.api.settle();
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        // The special password has to be in the seed before signing in, so that the server and the
        // tests agree on it.
        a = std::make_unique<AccountFixture>(*ca, trickySeed());
        QVERIFY(a->f.signIn(false));
        a->f.addEngine();
    }
    void cleanup() { a.reset(); }

    void tabRowsOpenTheirScreens_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("screen");
        QTest::newRow("usage") << "rowUsage"
                               << "usage";
        QTest::newRow("basic information") << "rowMyInfo"
                                           << "myInfoPwCheck";
        QTest::newRow("version") << "rowVersion"
                                 << "versionInfo";
        QTest::newRow("hidden: call connection") << "rowPhoneCharge"
                                                 << "phoneCharge";
        QTest::newRow("hidden: ringtone") << "rowRingtone"
                                          << "settingRingtone";
        QTest::newRow("hidden: vibration") << "rowVibration"
                                           << "settingVibration";
    }
    void tabRowsOpenTheirScreens() {
        // The tab is built by hand as a child of the first page and is not pushed itself, so the
        // depth is still 1 before the tap.
        auto *tab = new PageSetting(a->f.firstPage);
        tab->resize(324, 561);
        tab->show();
        SettingRow *row = tab->row(fetched<QString>("row"));
        QVERIFY(row);
        row->tapArea()->tap();
        // Two pages: the first page and the one screen that the row has pushed.
        QCOMPARE(a->f.navigator->depth(), 2);
        QCOMPARE(a->f.navigator->topPage()->objectName(), fetched<QString>("screen"));
        // Replies to the opened screen's own requests are let in before the screen is popped.
        a->f.api.settle();
        a->f.navigator->pop();
        delete tab;
    }

    void emptyPasswordSendsNothing() {
        MyInfoPwCheck *check = openCheck();
        pressConfirm(check);
        QCOMPARE(a->popupMessage(), QStringLiteral("비밀번호를 입력해주세요."));
        // The popup alone would not prove that the check happens before sending; the count does.
        QCOMPARE(confirms(), 0);
        QCOMPARE(a->f.navigator->topPage(), check);
    }

    void wrongPasswordKeepsTheScreen() {
        MyInfoPwCheck *check = openCheck();
        typePassword(check, QStringLiteral("wrong-one"));
        pressConfirm(check);
        QCOMPARE(confirms(), 1);
        // The whole log is compared, so a second message or a different one fails the test as
        // well.
        QCOMPARE(a->f.api.ui.log(), QStringList{QStringLiteral("error:비밀번호가 일치하지 않습니다.")});
        QCOMPARE(a->f.navigator->topPage(), check);
        // The typed text stays in the field, so the user can correct it without starting over.
        QCOMPARE(check->passwordField()->text(), QStringLiteral("wrong-one"));
    }

    void rightPasswordLeavesTheAccountOverTheTab() {
        PrintedLines printed;
        MyInfoPwCheck *check = openCheck();
        // Taken now, because the page may be gone after the confirm; the QPointer turns null when
        // the controller is deleted.
        const QPointer<MyInfoPwCheckController> checkController = check->controller();
        typePassword(check, a->f.seed.password);
        // Enter does not send it.
        QTest::keyClick(check->passwordField()->editor(), Qt::Key_Return);
        // Gives a request that Enter might have caused time to arrive before the count is read.
        QTest::qWait(50);
        QCOMPARE(confirms(), 0);
        pressConfirm(check);
        QTRY_VERIFY(qobject_cast<MyInfo *>(a->f.navigator->topPage()));
        const auto sent = a->f.api.server->requestsTo(QStringLiteral("/user/password-confirm"));
        QCOMPARE(sent.size(), 1);
        // Compared in decoded form: "p@ss+w&rd= 1%2#?" must come back unchanged, with neither a
        // lost tail nor a "+" turned into a space.
        QCOMPARE(sent.first().queryValue(QStringLiteral("userPw")), a->f.seed.password);
        QCOMPARE(sent.first().queryKeys(),
                 (QStringList{QStringLiteral("userPw"), QStringLiteral("integrateToken")}));
        QVERIFY(!printed.mention(a->f.seed.password));
        // A printed request address would carry the encoded form, which a search for the plain
        // password would miss.
        QVERIFY(!printed.mention(QString::fromLatin1(QUrl::toPercentEncoding(a->f.seed.password))));
        // The re-check screen went with its controller: one page above the tab.
        QCOMPARE(a->f.navigator->depth(), 2);
        // Polled, since the controller may be deleted only once the event loop runs again.
        QTRY_VERIFY(checkController.isNull());
        QVERIFY(!Get::isRegistered<MyInfoPwCheckController>());
        a->f.api.settle();
        a->f.navigator->maybePop();
        QCOMPARE(a->f.navigator->topPage(), a->f.firstPage);
        QTRY_VERIFY(!Get::isRegistered<MyInfoController>());
    }

    // An empty school or marketing value means that the field is left out of the reply altogether,
    // which is a different case from an empty name or false.
    void accountShows_data() {
        QTest::addColumn<QByteArray>("school");
        QTest::addColumn<QByteArray>("marketing");
        QTest::addColumn<QString>("schoolText");
        QTest::addColumn<QString>("addressText");
        QTest::addColumn<bool>("checked");
        QTest::newRow("school with postal code, consent")
            << QByteArray(R"({"schulNm":"한빛초등학교","orgRdnzc":"06236","orgRdnma":"서울 강남구 1"})")
            << QByteArray("true") << "한빛초등학교 | 06236"
            << "서울 강남구 1" << true;
        // The separator is kept without a postal code, so the expected text ends in " | ".
        QTest::newRow("name without postal code, no consent")
            << QByteArray(R"({"schulNm":"한빛초등학교"})") << QByteArray("false") << "한빛초등학교 | "
            << "" << false;
        QTest::newRow("no school, consent absent")
            << QByteArray() << QByteArray() << MyInfo::schoolHint << "" << false;
        // An empty name counts as no school and shows the hint, yet the address is still shown
        // from the same object.
        QTest::newRow("empty school name") << QByteArray(R"({"schulNm":"","orgRdnma":"길 2"})")
                                           << QByteArray("true") << MyInfo::schoolHint << "길 2" << true;
    }
    void accountShows() {
        QFETCH(QByteArray, school);
        QFETCH(QByteArray, marketing);
        QByteArray user = R"({"userId":"01012345678","userName":"김하늘","userEmail":"t@example.org")";
        // mid(1) drops the opening brace of the row's object so that its fields continue the fixed
        // ones: {"schulNm":"A"} becomes "schulNm":"A"} after the seq and office fields, and its
        // closing brace ends the joined object.
        if (!school.isEmpty())
            user +=
                R"(,"personalSchool":{"seq":1,"atptOfcdcScCode":"B","atptOfcdcScNm":"서울",)" + school.mid(1);
        if (!marketing.isEmpty())
            user += R"(,"isMarketing":)" + marketing;
        user += "}";
        a->f.api.server->script("GET", QStringLiteral("/user/info"),
                                Reply::envelope(QStringLiteral("000"), {}, R"({"user":)" + user + "}"));
        auto *info = a->open(new MyInfo);
        // The eleven digits 01012345678 are shown grouped as 3-4-4, followed by a slash and the
        // name.
        QCOMPARE(boxText(info, "myInfoPhoneBox"), QStringLiteral("010-1234-5678/김하늘"));
        QCOMPARE(boxText(info, "myInfoSchoolBox"), fetched<QString>("schoolText"));
        QCOMPARE(boxText(info, "myInfoAddressBox"), fetched<QString>("addressText"));
        QCOMPARE(info->emailField()->text(), QStringLiteral("t@example.org"));
        auto *mark = info->findChild<QLabel *>(QStringLiteral("myInfoConsentMark"));
        const QString image = CheckRow::checkImage(fetched<bool>("checked"));
        // The mark has no text to read, so its pixels are compared with the image that CheckRow
        // names for this state.
        QCOMPARE(mark->pixmap().toImage(), assetImage(image).toImage());
    }

    void failedLoadKeepsTheEmptyValues() {
        // The reply reports success but carries no data, so this is the path of unusable content
        // and not that of a server error.
        a->f.api.server->script("GET", QStringLiteral("/user/info"),
                                Reply::envelope(QStringLiteral("000"), {}, "null"));
        auto *info = a->open(new MyInfo);
        QCOMPARE(a->f.api.ui.log(), QStringList{QStringLiteral("internal")});
        // Number and name are both empty, which leaves just the slash between them.
        QCOMPARE(boxText(info, "myInfoPhoneBox"), QStringLiteral("/"));
        QCOMPARE(boxText(info, "myInfoSchoolBox"), MyInfo::schoolHint);
    }

    void emailIsNeverSaved() {
        auto *info = a->open(new MyInfo);
        QCOMPARE(info->emailField()->text(), QStringLiteral("teacher@example.org"));
        info->emailField()->setText(QStringLiteral("other@example.org"));
        // Counted after the page has loaded, so that only requests caused by the edit or by
        // leaving would raise the number.
        const int before = int(a->f.api.server->requests().size());
        a->f.navigator->maybePop();
        QTest::qWait(100);
        QCOMPARE(int(a->f.api.server->requests().size()), before);
        info = a->open(new MyInfo);
        // The new page shows the server's address again, so the edit was not kept on this side
        // either.
        QCOMPARE(info->emailField()->text(), QStringLiteral("teacher@example.org"));
    }

    // The school and address boxes share one title; the other areas have their own.
    void everyTapShowsTheMyPageNotice_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("title");
        QTest::newRow("number and name") << "myInfoPhoneBox"
                                         << "휴대폰 번호/이름";
        QTest::newRow("school") << "myInfoSchoolBox"
                                << "학교 정보";
        QTest::newRow("address") << "myInfoAddressBox"
                                 << "학교 정보";
        QTest::newRow("password change") << "myInfoPasswordChange"
                                         << "비밀번호 변경";
        QTest::newRow("consent") << "myInfoConsent"
                                 << "마케팅 활용 수신동의";
        QTest::newRow("edit button") << "myInfoEditButton"
                                     << "기본 정보 수정";
    }
    void everyTapShowsTheMyPageNotice() {
        auto *info = a->open(new MyInfo);
        auto *area = info->findChild<CInkWell *>(fetched<QString>("area"));
        QVERIFY(area);
        AccountFixture::tap(area);
        CommonPopup *popup = a->topPopup();
        QVERIFY(popup);
        QCOMPARE(popup->options().title.value_or(QString()), fetched<QString>("title"));
        QCOMPARE(a->popupMessage(),
                 QStringLiteral("홈페이지에서\n로그인후 이용하실 수 있습니다.\n(마이페이지->가입정보)"));
        // The notice has a single button, so there is nothing to choose between and the confirm is
        // the only way on.
        QVERIFY(!popup->options().isPositive);
        QCOMPARE(popup->options().buttonNum, 1);
        // Only the confirm opens the browser; a tap outside leaves the notice up.
        QTest::mouseClick(popup->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
        QTest::qWait(150);
        // The same popup object must still be there; one that had closed and opened again would
        // not pass.
        QCOMPARE(a->topPopup(), popup);
        QVERIFY(a->f.api.launcher.launched.isEmpty());
        QVERIFY(a->press(QStringLiteral("popupConfirm")));
        QCOMPARE(a->f.api.launcher.launched, QList<QUrl>{QUrl(AppSettings::current().webBaseUrl +
                                                              QStringLiteral("/mnt/personal-my-info"))});
        // The browser opens outside the program, and the account page remains on top once the
        // notice has gone.
        QCOMPARE(a->f.navigator->topPage(), info);
    }

    void withdrawalOpensAtOnce() {
        a->f.api.preference->setUserId(a->f.seed.userId);
        a->f.api.preference->setUserPassword(a->f.seed.password);
        auto *info = a->open(new MyInfo);
        AccountFixture::tap(info->findChild<CInkWell *>(QStringLiteral("myInfoWithdrawal")));
        // There is no question first, unlike logout: the tap leads straight to the launcher.
        QVERIFY(!a->f.navigator->topDialog());
        QCOMPARE(a->f.api.launcher.launched, QList<QUrl>{Util::marvikPageUrl(QStringLiteral("withdrawal"))});
        // The line above takes its expected value from the same helper, so this one pins the end
        // of the path on its own.
        QVERIFY(a->f.api.launcher.launched.first().path().endsWith(QStringLiteral("/mobile/withdrawal")));
    }

    void logoutAsksFirst() {
        auto *info = a->open(new MyInfo);
        AccountFixture::tap(info->findChild<CInkWell *>(QStringLiteral("myInfoLogout")));
        QCOMPARE(a->popupMessage(), QStringLiteral("로그아웃 하시겠습니까?"));
        QVERIFY(!a->topPopup()->options().isPositive);
        QVERIFY(a->press(QStringLiteral("popupNegative")));
        QCOMPARE(a->f.navigator->topPage(), info);
        // The refusal must leave the session alone, and a token still in the store shows that the
        // logout did not begin.
        QVERIFY(!a->f.api.preference->getAuthToken().isEmpty());
    }

    // Logout in its order: store, intro, stack, then the engine (only when it listens).
    void logoutEndsTheSession_data() {
        QTest::addColumn<bool>("listening");
        QTest::newRow("listening") << true;
        QTest::newRow("not listening") << false;
    }
    void logoutEndsTheSession() {
        QFETCH(bool, listening);
        SoftphoneController *engine = Get::existing<SoftphoneController>();
        // The tab and the call page are brought up first so that the checks after logout have
        // controllers to see removed.
        a->f.tab();
        PageCallController::arrive();
        auto *info = a->open(new MyInfo);
        // The tab's load may have registered the account anew: set the case's state after it.
        if (listening && !engine->listening())
            engine->startListen();
        if (!listening && engine->listening())
            engine->closeListen();
        QCOMPARE(engine->listening(), listening);
        // Calls made while setting up the case are dropped, so the log holds just what the logout
        // does.
        a->f.agent->log.clear();
        // What the agent had been told when the intro screen took the stack.
        qsizetype agentCallsAtIntro = -1;
        // The page is the context object, so the connection ends with it. The lambda notes the log
        // size the first time the intro is on top and ignores later stack changes.
        QObject::connect(a->f.navigator.get(), &Navigator::stackChanged, info, [&agentCallsAtIntro, this] {
            if (agentCallsAtIntro < 0 && qobject_cast<Intro *>(a->f.navigator->topPage()))
                agentCallsAtIntro = a->f.agent->log.size();
        });
        const QPointer<MyInfoController> controller = info->controller();
        // Called directly, without the popup, which logoutAsksFirst covers.
        controller->logout();
        // The controller may be deleted at once or merely closed and deleted later; both are
        // accepted.
        QVERIFY(controller.isNull() || controller->isClosed());
        QCOMPARE(a->f.navigator->depth(), 1);
        QVERIFY(qobject_cast<Intro *>(a->f.navigator->topPage()));
        // A new QSettings on the same file shows what is stored, without relying on the state of
        // the preference object.
        QCOMPARE(QSettings(a->f.api.preference->fileName(), QSettings::IniFormat).allKeys(), QStringList());
        QVERIFY(!Get::isRegistered<PageSettingController>());
        QVERIFY(!Get::isRegistered<PageCallController>());
        QVERIFY(!Get::isRegistered<MyInfoController>());
        QVERIFY(Get::isRegistered<IntroController>());
        QCOMPARE(engine->listening(), false);
        // Zero means that the intro was on top before the agent heard anything; -1 would mean that
        // the intro was never seen, and 1 or 2 that the engine was stopped too early.
        QCOMPARE(agentCallsAtIntro, 0);
        const QStringList stopped{QStringLiteral("unregister"), QStringLiteral("stop")};
        // A listening engine unregisters before it stops; one that is not listening must not touch
        // the agent at all.
        QCOMPARE(a->f.agent->log, listening ? stopped : QStringList());
    }
};

QTEST_MAIN(TstAccountInfo)
#include "tst_account_info.moc"
