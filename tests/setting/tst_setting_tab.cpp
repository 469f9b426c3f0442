/*
 * Tests the settings tab signed in against a local test server, with a new fixture for each test.
 * Most tests call open(), which builds the tab under the fixture's first page and returns after
 * its first load has settled; they then write into the controller or apply a built reply and read
 * the outcome back from the texts in the rows. The others reach the tab another way: through the
 * home screen, by calling it directly, or before a reply can arrive. Settling comes before values
 * are set or requests counted, since a late reply could overwrite the first and falsify the
 * second.
 */
#include "fetched.h"
#include "mouse_pull.h"
#include "setting_fixture.h"
#include "setting_replies.h"

#include "core/widgets/design_units.h"
#include "gallery.h"
#include "network/api/api_reply.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/setting/page_setting.h"
#include "ui/setting/setting_row.h"
#include "util/widgets/util.h"

#include <QLabel>
#include <QLayout>
#include <QTest>

using marvik::data::ResultSetting;

namespace {

// findChildren looks at descendants and leaves out the widget it starts from, so a value that is
// itself a CustomText needs the second check. Its own text then comes after those of its
// descendants.
QStringList texts(QWidget *value) {
    QStringList lines;
    for (auto *text : value->findChildren<CustomText *>())
        lines << text->text();
    if (auto *self = qobject_cast<CustomText *>(value))
        lines << self->text();
    return lines;
}

// Builds a successful settings reply in which the ringback part alone varies; the single line, seq
// 101, stays the same. It goes through fromJson, so the test covers the parsing of the reply as
// well.
ResultSetting coloringReply(bool enabled, qint64 seq, const QString &title) {
    namespace r = setting_replies;
    const r::Json lines = {{{"userLineSeq", 101}, {"lineNumber", "05071234567"}}};
    return ResultSetting::fromJson(
        {{"resultCode", "000"},
         {"resultData", r::data(lines, false, r::setting(r::coloring(enabled, seq, title)))}});
}

} // namespace

// The settings tab on the stand-in's seeded teacher: the sender-number row, the summaries, the
// hidden rows and the policy-page dialogs.
class TstSettingTab : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<SettingFixture> f;
    // The page is a child of the fixture's first page. The guarded pointer turns null when the
    // page is deleted, so cleanup() can delete it even after a test that never made one.
    QPointer<PageSetting> page;

    // The tab as the home screen holds it; its controller loads when ready.
    void open() {
        page = new PageSetting(f->firstPage);
        page->resize(324, 561);
        page->show();
        // The target is one more than the requests already recorded, because sign-in has left its
        // own in the list. Waiting for the request first matters: settling before the load has
        // begun could find nothing to wait for.
        QVERIFY(f->api.server->waitForRequests(int(f->api.server->requests().size()) + 1));
        QVERIFY(f->api.settle());
    }
    // Joins the texts of one row with a bar, so that a value made of several texts can be compared
    // as one string: "1,200" and " 원" read as "1,200| 원".
    QString rowValue(const QString &name) { return texts(page->row(name)->value()).join(QLatin1Char('|')); }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        f = std::make_unique<SettingFixture>(*ca);
        QVERIFY(f->signIn(false));
    }
    void cleanup() {
        // The page goes before the fixture, while the parent and the server it works with still
        // exist.
        delete page;
        f.reset();
    }

    // Covers what the row shows for each number prefix. 050 lists the message and call numbers,
    // 070 shows the line itself unless ARS is on, and the rest show the sender number. The row
    // opens for 050, for 070 with ARS, and for 111 when there are two lines.
    void sendNumberRow_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("lineNumber");
        QTest::addColumn<bool>("ars");
        QTest::addColumn<bool>("tappable");
        QTest::addColumn<QStringList>("values");
        const QString send = QStringLiteral("0255501234");
        const QString message = QStringLiteral("05011112222");
        // The expected texts use the same formatter as the program, so these rows check which
        // number is chosen and not how it is punctuated.
        const QString pSend = Util::phonePretty(send);
        const QString pMessage = Util::phonePretty(message);
        QTest::newRow("050: both numbers")
            << 1 << "05011112222" << false << true
            << QStringList{QStringLiteral("문자 : ") + pMessage, QStringLiteral("통화 : ") + pSend};
        QTest::newRow("070 without ARS: the line itself")
            << 1 << "07011112222" << false << false
            << QStringList{Util::phonePretty(QStringLiteral("07011112222"))};
        QTest::newRow("070 with ARS: the sender number")
            << 1 << "07011112222" << true << true << QStringList{pSend};
        QTest::newRow("111: plain, the sender number")
            << 1 << "11122223333" << true << false << QStringList{pSend};
        QTest::newRow("other prefix: plain") << 1 << "01022223333" << false << false << QStringList{pSend};
        // The same number as in the 111 row above, which does not open with one line. ARS is off
        // here, so the second line is what makes the row tappable.
        QTest::newRow("two lines of 111: opens") << 2 << "11122223333" << false << true << QStringList{pSend};
        QTest::newRow("two lines of 050")
            << 2 << "05011112222" << false << true
            << QStringList{QStringLiteral("문자 : ") + pMessage, QStringLiteral("통화 : ") + pSend};
        // left(3) of "05" is "05" itself, which is not 050, so a number shorter than a prefix
        // falls through to the plain sender number.
        QTest::newRow("short number") << 1 << "05" << false << false << QStringList{pSend};
    }
    void sendNumberRow() {
        QFETCH(QString, lineNumber);
        QFETCH(bool, tappable);
        open();
        PageSettingController *c = page->controller();
        // The load has settled in open(), so no reply comes later to replace these values. The row
        // has to follow them without being rebuilt.
        c->lineCount.set(fetched<int>("lines"));
        c->currentLineNumber.set(lineNumber);
        c->isArs.set(fetched<bool>("ars"));
        c->baseSendNumber.set(QStringLiteral("0255501234"));
        c->baseMessageNumber.set(QStringLiteral("05011112222"));
        // The prefix is a value of its own in the controller and is set beside the number:
        // "07011112222" gives "070".
        c->linePrefix.set(lineNumber.left(3));
        SettingRow *row = page->row(QStringLiteral("rowSendNumber"));
        QCOMPARE(row->title(), tappable ? QStringLiteral("발신 번호") : QStringLiteral("회선 정보"));
        QCOMPARE(row->isTappable(), tappable);
        // The arrow label exists in both cases; a row that cannot be tapped has an empty picture
        // in it. The title above changes with the same condition.
        QCOMPARE(!row->findChild<QLabel *>(QStringLiteral("rowArrow"))->pixmap().isNull(), tappable);
        QCOMPARE(texts(row->value()), fetched<QStringList>("values"));
    }

    // The ringback summary shows the reply's own title for seq 0 and 1 when it has one. With seq
    // 5, or with no title, the list title is shown, and when ringback is off neither counts.
    void summaries_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("seq 1, own title") << true << qint64(1) << "내 연결음"
                                          << "내 연결음";
        QTest::newRow("seq 0, own title") << true << qint64(0) << "내 연결음"
                                          << "내 연결음";
        // An empty title and, in the next row, a null one must both fall back to the list title.
        QTest::newRow("seq 1, empty title") << true << qint64(1) << ""
                                            << "목록 제목";
        QTest::newRow("seq 1, no title") << true << qint64(1) << QString() << "목록 제목";
        QTest::newRow("seq 5 with a title") << true << qint64(5) << "내 연결음"
                                            << "목록 제목";
        QTest::newRow("ringback off") << false << qint64(1) << "내 연결음"
                                      << "꺼짐";
    }
    void summaries() {
        open();
        // The reply is handed straight to the controller after the first load, so the seeded
        // answer cannot arrive afterwards and cover it.
        page->controller()->apply(
            coloringReply(fetched<bool>("enabled"), fetched<qint64>("seq"), fetched<QString>("title")),
            false);
        QCOMPARE(rowValue(QStringLiteral("rowColoring")), fetched<QString>("shown"));
        // These two do not depend on the data row: whatever the ringback part holds, the other
        // summaries must stay as they are.
        QCOMPARE(rowValue(QStringLiteral("rowPossible")), QStringLiteral("켜짐"));
        QCOMPARE(rowValue(QStringLiteral("rowAbsence")), QStringLiteral("꺼짐"));
    }

    void seededTabAndHiddenRows() {
        open();
        QCOMPARE(rowValue(QStringLiteral("rowPossible")), QStringLiteral("켜짐"));
        QCOMPARE(rowValue(QStringLiteral("rowAbsence")), QStringLiteral("꺼짐"));
        QCOMPARE(rowValue(QStringLiteral("rowColoring")), QStringLiteral("잔잔한 피아노"));
        QCOMPARE(rowValue(QStringLiteral("rowPoint")), QStringLiteral("1,200| 원"));

        QStringList shown;
        for (SettingRow *row : page->findChildren<SettingRow *>()) {
            // isVisible() is true only if all ancestors are shown too, so this collects what the
            // teacher would see. The comparison below is by order as well, so moving a row in the
            // tab means moving its title here.
            if (row->isVisible()) {
                shown << row->title();
                QVERIFY(row->height() >= DesignUnits::h(SettingRow::rowHeight));
            }
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("이 달의 통화/문자 사용량"), QStringLiteral("기본 정보"),
                                     QStringLiteral("발신 번호"), QStringLiteral("Marvik 포인트"),
                                     QStringLiteral("근무시간"), QStringLiteral("부재 중"),
                                     QStringLiteral("통화연결음"), QStringLiteral("PC 설정"),
                                     QStringLiteral("공지사항"), QStringLiteral("아이디어 제안"),
                                     QStringLiteral("서비스 이용약관"), QStringLiteral("개인정보 처리방침"),
                                     QStringLiteral("버전 정보")}));
        for (const char *name : {"rowPhoneCharge", "rowRingtone", "rowVibration", "rowKakao"}) {
            SettingRow *row = page->row(QString::fromLatin1(name));
            // isHidden() asks whether the row itself was hidden, so a row that is merely inside a
            // hidden parent would not pass.
            QVERIFY2(row->isHidden(), name);
            // Hidden rows take no room in their card.
            int shownHeight = 0;
            // Direct children only, so that rows nested deeper are not added twice. The card must
            // be exactly as high as its visible rows together, which also rules out gaps between
            // them.
            for (auto *sibling : row->parentWidget()->findChildren<SettingRow *>(Qt::FindDirectChildrenOnly))
                shownHeight += sibling->isVisible() ? sibling->height() : 0;
            QCOMPARE(row->parentWidget()->height(), shownHeight);
        }
        // A hidden row is still filled in from the reply, so it would be right if it were shown.
        QCOMPARE(rowValue(QStringLiteral("rowVibration")), QStringLiteral("기본/켜짐"));
    }

    // Dragging the settings down beyond the top with the mouse reloads them and the PC options once.
    void mousePullReloadsOnce() {
        open();
        // Empties the record of the first load, so the counts below start at zero and belong to
        // the pull alone.
        f->api.server->clearRequests();
        QWidget *pressed = page->row(QStringLiteral("rowPoint"));
        QVERIFY(pressed);
        // Twice the threshold, so that the drag clearly counts as a pull. It starts on a row,
        // which must let the list have the movement.
        pullDown(pressed, DesignUnits::h(PagedListView::pullThreshold) * 2.0);
        QVERIFY(f->api.server->waitForRequests(2));
        QVERIFY(f->api.settle());
        // Counted after settling: the wait above ends at two requests, and a third sent by a
        // repeated reload would show up here.
        QCOMPARE(f->api.server->requests().size(), 2);
        QCOMPARE(f->api.server->requestsTo(QStringLiteral("/call/setting")).size(), 1);
        QCOMPARE(f->api.server->requestsTo(QStringLiteral("/user/pc-setting")).size(), 1);
    }

    // Does without open() because the row must be read before the event loop has run and a reply
    // could come in. The load is then awaited, so that cleanup() does not tear the page down in
    // the middle of it.
    void pointsBeforeTheFirstLoad() {
        page = new PageSetting(f->firstPage);
        QCOMPARE(rowValue(QStringLiteral("rowPoint")), QStringLiteral("0| 원"));
        QVERIFY(f->api.server->waitForRequests(int(f->api.server->requests().size()) + 1));
        QVERIFY(f->api.settle());
    }

    void agreePopup_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        QTest::newRow("0: nothing") << 0 << QString() << QString();
        QTest::newRow("1: terms") << 1 << "서비스 이용약관"
                                  << "/customer/terms_policy";
        QTest::newRow("2: privacy") << 2 << "개인정보취급방침"
                                    << "/customer/privacy_policy";
        QTest::newRow("3: marketing") << 3 << "마케팅 활용방침"
                                      << "/customer/market";
        // A kind with no page of its own still opens the dialog, with an empty title, and
        // confirming it launches nothing. Kind 0 differs: it opens no dialog at all.
        QTest::newRow("9: empty") << 9 << ""
                                  << "";
    }
    void agreePopup() {
        QFETCH(int, kind);
        QFETCH(QString, path);
        f->tab()->agreePopup(kind);
        QWidget *dialog = f->navigator->topDialog();
        if (kind == 0) {
            QVERIFY(!dialog);
            return;
        }
        auto *popup = qobject_cast<CommonPopup *>(dialog);
        QVERIFY(popup);
        // The title is optional, so a missing one and an empty one are treated alike here.
        QCOMPARE(popup->options().title.value_or(QString()), fetched<QString>("title"));
        QCOMPARE(popup->findChild<CustomText *>(QStringLiteral("popupMessage"))->text(),
                 QStringLiteral("해당 페이지로 이동합니다."));
        QVERIFY(!popup->options().isPositive);
        // A tap outside leaves it open.
        QTest::mouseClick(popup->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
        // Gives a popup that wrongly reacts to the tap time to close; checked at once, it could
        // still be on top.
        QTest::qWait(150);
        QCOMPARE(f->navigator->topDialog(), dialog);
        QTest::mouseClick(popup->findChild<CInkWell *>(QStringLiteral("popupConfirm")), Qt::LeftButton);
        QTRY_VERIFY(!f->navigator->topDialog());
        // The launcher records the addresses it is given, so the test can compare them. The
        // expected one is the web base address followed by the path, for example
        // "/customer/market" for kind 3.
        const QList<QUrl> opened = f->api.launcher.launched;
        if (path.isEmpty())
            QVERIFY(opened.isEmpty());
        else
            QCOMPARE(opened, QList<QUrl>{QUrl(AppSettings::current().webBaseUrl + path)});
    }

    void termsRowOpensItsDialog() {
        open();
        QTest::mouseClick(page->row(QStringLiteral("rowTerms"))->tapArea(), Qt::LeftButton);
        auto *popup = qobject_cast<CommonPopup *>(f->navigator->topDialog());
        QVERIFY(popup);
        QCOMPARE(*popup->options().title, QStringLiteral("서비스 이용약관"));
    }

    // The tab on each of the seeded teacher's two lines.
    void gallery_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint64>("seq");
        // The row's name is also the name under which gallery() saves the picture, so renaming a
        // row renames its image.
        QTest::newRow("setting_tab_line1") << "05071234567" << qint64(101);
        QTest::newRow("setting_tab_line2") << "05071234568" << qint64(102);
    }
    void gallery() {
        QFETCH(QString, line);
        // The line is chosen before the home screen is built, so that the tab inside it starts on
        // this line.
        f->api.preference->setCurrentUserLine(line);
        f->api.preference->setCurrentUserSeq(fetched<qint64>("seq"));
        // The real tab inside the home screen, as the teacher sees it.
        auto *home = new Home;
        f->navigator->push(home);
        // The bar's selection and the page view are moved separately; both need index 4, or the
        // picture would show the tab under another item's highlight.
        home->selectionController()->set(4);
        home->pageView()->jumpToPage(4);
        QTRY_VERIFY(!home->bottomNavigation()->isAnimating());
        auto *tab = home->findChild<PageSetting *>();
        QVERIFY(tab);
        // Retried, since the line number reaches the controller with the load. Settling afterwards
        // lets the remaining replies in before the picture is taken.
        QTRY_COMPARE(tab->controller()->currentLineNumber(), line);
        QVERIFY(f->api.settle());
        QVERIFY(gallery::save(f->navigator.get(), QString::fromLatin1(QTest::currentDataTag())));
    }

    // A pull while the server is down: the tab's load and the PC options' load both fail, and the
    // teacher sees one error popup, not two stacked.
    void pullWithTheServerDownShowsOnePopup() {
        // Released before the new one is made: the assignment alone would build the second fixture
        // while the first still existed.
        f.reset();
        f = std::make_unique<SettingFixture>(*ca, true);
        QVERIFY(f->signIn(false));
        open();
        QVERIFY(f->api.settle());
        QCOMPARE(f->navigator->dialogCount(), 0);
        f->api.server->stop();
        page->_onRefresh();
        QTRY_VERIFY(f->navigator->dialogCount() > 0);
        // The first popup may belong to whichever load failed first. Only after both have ended
        // does a count of one prove that the second failure added none.
        QVERIFY(f->api.settle());
        QCOMPARE(f->navigator->dialogCount(), 1);
        QCOMPARE(f->topMessage(), QString::fromUtf8(ApiReply::internalErrorMessage));
        // Once she has closed it, the next failure shows again.
        QVERIFY(f->press("popupConfirm"));
        // Guards against a block on repeated popups that outlives the popup: with the first one
        // closed, this failure has to be reported.
        page->_onRefresh();
        QTRY_VERIFY(f->navigator->dialogCount() > 0);
        QVERIFY(f->api.settle());
        QCOMPARE(f->navigator->dialogCount(), 1);
    }
};

QTEST_MAIN(TstSettingTab)
#include "tst_setting_tab.moc"
