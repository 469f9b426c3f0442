/*
 * Drives the absence screen through its widgets and checks the requests that reach the test
 * server. init() builds a fresh fixture for each test, open() loads the page, mostly from a reply
 * built by user() and reply(), and the tests then tap, type and save. Results are read from three
 * places: the widgets, the PUT bodies and the players created in the pool. The load and endLine
 * tests run once per row of their _data functions.
 */
#include "edit_screen_fixture.h"
#include "fetched.h"

#include "gallery.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_switch.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/switch_row.h"
#include "ui/custom/switched_section.h"
#include "ui/dialog/common_popup.h"
#include "ui/setting/absense.h"
#include "ui/setting/page_setting.h"
#include "ui/setting/setting_row.h"
#include "util/widgets/sound_preview_owner.h"
#include "util/widgets/util.h"
#include <QScrollArea>

using marvik::data::Json;
using marvik::platform::AudioPlayerDouble;
using namespace probe;

namespace {

// open() loads the page with this path, and puts() counts the saves sent to it.
const QString kPath = QStringLiteral("/call/absence-setting");

// The fixed values matter to the tests: no end time, the notice off and voice "M", so tapping "F"
// or the notice row would be a visible change.
Json user(bool enabled, qint64 seq, const std::string &title, qint64 minutes) {
    return {{"call_absence_enabled", enabled},      {"call_absence_sound_seq", seq},
            {"call_absence_sound_title", title},    {"call_absence_time", minutes},
            {"call_absence_expired_time", nullptr}, {"call_absence_message_receive_enabled", false},
            {"call_absence_sound_gender", "M"}};
}

// Offers one stored answer, number 1. A user with sound number 0 has a typed message instead, and
// its title then fills the text field.
Json reply(const Json &u) {
    return {{"sound_list",
             Json::array({{{"sound_seq", 1}, {"title", "회의 중"}, {"file_url", "https://f.test/1.wav"}}})},
            {"user", u}};
}

} // namespace

// Needed to use Json as a column type in load_data().
Q_DECLARE_METATYPE(marvik::data::Json)

// The absence screen on the stand-in: load, the save body, the checks, the switch and previews.
class TstAbsence : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<EditScreenFixture> f;
    // Becomes null when the screen is deleted, which the tests that close it wait for.
    QPointer<Absense> page;
    marvik::platform::AudioPlayerDoublePool pool;

    // Valid only while the page exists.
    AbsenseController *c() const { return page->controller(); }
    // A failed QVERIFY in here returns from this helper only; the calling test runs on.
    void open(const std::optional<Json> &data = std::nullopt) {
        page = f->open<Absense>(kPath, data);
        QVERIFY(page);
        QVERIFY(c()->isLoaded());
    }
    // Counts the saves sent since the fixture was made.
    qsizetype puts() const { return sent(*f, "PUT", kPath).size(); }
    void save() { tapAndSettle(*f, page->saveButton()); }
    CustomTextField *field() const { return page->soundInput()->field(); }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        f = std::make_unique<EditScreenFixture>(*ca, pool);
        QVERIFY(f->signedIn);
    }
    // Runs after failed tests too, so no screen or server is carried into the next one.
    void cleanup() { f.reset(); }

    // Follows the whole path of a user: from the settings list into the screen, through a change
    // of each input, to the save and back.
    void seededSettingSavesTheCompactBody() {
        auto *tab = new PageSetting(f->firstPage);
        QVERIFY(f->api.settle());
        // Taken before the tap, so that loaded() can tell the screen's own requests from earlier
        // ones.
        const int before = int(f->api.server->requests().size());
        tap(tab->row(QStringLiteral("rowAbsence"))->tapArea());
        page = qobject_cast<Absense *>(f->navigator->topPage());
        QVERIFY(page);
        QVERIFY(loaded(*f, before));

        // Seeded: off, one hour, a stored answer other than the typed one, the notice on.
        QVERIFY(!page->masterSwitch()->isOn());
        QCOMPARE(page->section()->opacity(), SwitchedSection::dimmedOpacity);
        // isVisibleTo() asks about the line itself, whether or not the window is on screen.
        QVERIFY(!page->endText()->isVisibleTo(page));
        QVERIFY(page->timeRow(60)->isChecked() && !page->timeRow(30)->isChecked());
        QCOMPARE(marks(page->soundList()), QStringList{QStringLiteral("bottom")});
        QCOMPARE(page->soundList()->row(0)->view().title, QStringLiteral("직접 입력"));
        QCOMPARE(selected(page->soundList()), 0);
        QCOMPARE(field()->text(), QString());
        QVERIFY(page->genderRow(QStringLiteral("F"))->isChecked());
        QVERIFY(page->noticeRow()->isOn());

        // Tapping the header turns the master switch on, which brings the section to full opacity.
        tap(page->header());
        QCOMPARE(page->section()->opacity(), 1.0);
        tap(page->timeRow(120)->tapArea());
        field()->setText(QStringLiteral("  회의 중입니다 \n"));
        // The counter takes the text as typed: two spaces, seven characters of Korean, the space
        // between the words, a trailing space and a line break make 11. The saved title is the
        // trimmed text.
        QCOMPARE(page->soundInput()->sideLabel()->text(), QStringLiteral("11/100"));
        tap(page->genderRow(QStringLiteral("M"))->tapArea());
        // Clicks the switch itself; the notice was on, so the body must say false.
        QTest::mouseClick(page->noticeRow()->switchButton(), Qt::LeftButton);
        save();
        const auto put = sent(*f, "PUT", kPath);
        QCOMPARE(put.size(), 1);
        // Compares the raw text, so key order and the absence of white space are tested as well.
        // 120 comes from the tapped row, and sound number 0 marks the typed message.
        QCOMPARE(QString::fromUtf8(put[0].body),
                 QStringLiteral(
                     R"({"call_absence_enabled":true,"call_absence_sound_seq":0,)"
                     R"("call_absence_sound_title":"회의 중입니다","call_absence_time":120,)"
                     R"("call_absence_message_receive_enabled":false,"call_absence_sound_gender":"M"})"));
        QCOMPARE(topMessage(*f), SettingEditController::savedMessage);
        // Counted before the popup is confirmed, so that exactly one reload of the settings can be
        // shown to follow from it.
        const qsizetype reloads = sent(*f, "GET", QStringLiteral("/call/setting")).size();
        press(*f, "popupConfirm");
        QVERIFY(f->api.server->waitForRequests(int(f->api.server->requests().size()) + 1));
        QVERIFY(f->api.settle());
        QCOMPARE(sent(*f, "GET", QStringLiteral("/call/setting")).size(), reloads + 1);
        // The page is deleted from the event loop, hence the retrying check; its controller must
        // be gone with it.
        QTRY_VERIFY(!page);
        QVERIFY(!Get::existing<AbsenseController>());
        QVERIFY(pool.created.isEmpty());
    }

    void load_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<bool>("on");
        QTest::addColumn<qint64>("marked"); // the duration row checked, 0 none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("message"); // "완료" with the values as loaded; "" saves
        QTest::addColumn<QString>("body");    // the body saved, "" when nothing is
        // Without a user the defaults show: switch off, no duration marked and voice "F". This can
        // be saved, because the text is not required while the switch is off.
        QTest::newRow("no user")
            << Json{{"sound_list", Json::array()}} << false << qint64(0) << ""
            << "F"
            << ""
            << R"({"call_absence_enabled":false,"call_absence_sound_seq":0,"call_absence_sound_title":"","call_absence_time":0,"call_absence_message_receive_enabled":false,"call_absence_sound_gender":"F"})";
        // The title belongs to stored answer 1, so it is not copied into the field. With the
        // switch on, the empty field stops the save.
        QTest::newRow("another stored answer, switch on")
            << reply(user(true, 1, "회의 중", 30)) << true << qint64(30) << ""
            << "M" << AbsenseController::textMissing << "";
        // The same data with the switch off is saved, with sound number 0 and an empty title in
        // place of the stored answer.
        QTest::newRow("another stored answer, switch off")
            << reply(user(false, 1, "회의 중", 30)) << false << qint64(30) << ""
            << "M"
            << ""
            << R"({"call_absence_enabled":false,"call_absence_sound_seq":0,"call_absence_sound_title":"","call_absence_time":30,"call_absence_message_receive_enabled":false,"call_absence_sound_gender":"M"})";
        // 45 matches none of the 30, 60 and 120 rows, so none is marked, yet the save must keep 45
        // and not replace it.
        QTest::newRow("a duration outside the three")
            << reply(user(true, 0, "수업 중", 45)) << true << qint64(0) << "수업 중"
            << "M"
            << ""
            << R"({"call_absence_enabled":true,"call_absence_sound_seq":0,"call_absence_sound_title":"수업 중","call_absence_time":45,"call_absence_message_receive_enabled":false,"call_absence_sound_gender":"M"})";
        // The field shows the white space as loaded, but trimmed it is empty and counts as
        // missing.
        QTest::newRow("white space only, switch on")
            << reply(user(true, 0, " \n\t ", 60)) << true << qint64(60) << " \n\t "
            << "M" << AbsenseController::textMissing << "";
    }
    // Checks the loaded state first and then saves without touching anything, so the body shows
    // what loading alone produced.
    void load() {
        QFETCH(QString, message);
        QFETCH(QString, body);
        open(fetched<Json>("data"));
        QTEST(c()->absenceEnabled(), "on");
        QTEST(page->masterSwitch()->isOn(), "on");
        // With "marked" at 0 no row matches, so all three must be unchecked.
        for (qint64 minutes : {30, 60, 120})
            QCOMPARE(page->timeRow(minutes)->isChecked(), minutes == fetched<qint64>("marked"));
        QTEST(field()->text(), "text");
        QTEST(c()->soundGender(), "gender");
        QCOMPARE(selected(page->soundList()), 0);
        save();
        // An empty body column means the save is refused: no PUT, and a popup with the reason that
        // is not styled as positive.
        QCOMPARE(puts(), body.isEmpty() ? 0 : 1);
        if (!body.isEmpty()) {
            QCOMPARE(QString::fromUtf8(sent(*f, "PUT", kPath)[0].body), body);
            QCOMPARE(topMessage(*f), SettingEditController::savedMessage);
        } else {
            QCOMPARE(topMessage(*f), message);
            QVERIFY(!qobject_cast<CommonPopup *>(f->navigator->topDialog())->options().isPositive);
        }
    }

    void endLine_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("expired");
        QTest::addColumn<bool>("shown");
        // The line needs both the switch on and an end time; the other two rows each take one
        // away.
        QTest::newRow("on with an end") << true << "2026-12-16 15:30:00" << true;
        QTest::newRow("on without an end") << true << QString() << false;
        QTest::newRow("off with an end") << false << "2026-12-16 15:30:00" << false;
    }
    void endLine() {
        QFETCH(QString, expired);
        Json u = user(fetched<bool>("on"), 0, "회의", 60);
        // A null string leaves the null that user() put in the reply.
        if (!expired.isNull())
            u["call_absence_expired_time"] = expired.toStdString();
        open(reply(u));
        QTEST(page->endText()->isVisibleTo(page), "shown");
        if (fetched<bool>("shown")) {
            // Compared first with the page's own helper and then with the sentence spelled out.
            // The last check uses a literal, 15:30 as 3:30 in the afternoon, so an error shared by
            // the helpers would still show.
            QCOMPARE(page->endText()->text(), Absense::endLine(expired));
            QCOMPARE(page->endText()->text(), Util::formatDate(expired, QStringLiteral("a h:mm")) +
                                                  QStringLiteral(" 에 부재 중 사용이 종료됨"));
            QVERIFY(page->endText()->text().startsWith(QStringLiteral("오후 3:30")));
            // Switched off, the line goes.
            tap(page->header());
            QVERIFY(!page->endText()->isVisibleTo(page));
        }
    }

    // White space around the text is not a change, but a second space between the words is.
    void onlyTheTrimmedTextCounts() {
        open(reply(user(true, 0, "회의 중", 60)));
        field()->setText(QStringLiteral("\n 회의 중  "));
        QVERIFY(!c()->guard().isChanged());
        QVERIFY(c()->checkData());
        field()->setText(QStringLiteral("회의  중"));
        QVERIFY(c()->guard().isChanged());
    }

    void switchOffIgnoresTheSection() {
        open(reply(user(false, 0, "회의 중", 60)));
        // A snapshot of the data, compared after the taps to show that none of them got through.
        const QString before = c()->getData();
        QVERIFY(!page->soundInput()->field()->editor()->isEnabled());
        tap(page->timeRow(30)->tapArea());
        tap(page->genderRow(QStringLiteral("F"))->tapArea());
        tap(page->noticeRow()->tapArea());
        tap(page->soundList()->row(0)->tapArea());
        // With the switch off the preview must neither ask the server nor create a player.
        tap(page->soundList()->row(0)->previewButton());
        QVERIFY(f->api.settle());
        QCOMPARE(c()->getData(), before);
        QVERIFY(!page->noticeRow()->isOn());
        QVERIFY(sent(*f, "GET", QStringLiteral("/call/direct-input-preview")).isEmpty());
        QVERIFY(pool.created.isEmpty());
        // The save is still sent although nothing was changed.
        save();
        QCOMPARE(puts(), 1);
        QVERIFY(sent(*f, "PUT", kPath)[0].body.startsWith(R"({"call_absence_enabled":false,)"));
    }

    // Follows one preview from the request to playing and stopping, then a second one that is
    // ended by leaving the screen.
    void previewOfTheTypedMessage() {
        open(reply(user(true, 0, "회의 중", 60)));
        field()->setText(QStringLiteral(" 잠시 후 연락드립니다 "));
        QWidget *button = page->soundList()->row(0)->previewButton();
        tapAndSettle(*f, button);
        auto asked = sent(*f, "GET", QStringLiteral("/call/direct-input-preview"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].queryValue(QStringLiteral("gubun")), QStringLiteral("possible"));
        // The preview sends the text as typed, outer spaces included, whereas the save trims it.
        QCOMPARE(asked[0].queryValue(QStringLiteral("title")), QStringLiteral(" 잠시 후 연락드립니다 "));
        QCOMPARE(asked[0].queryValue(QStringLiteral("gender")), QStringLiteral("M"));
        QCOMPARE(pool.created.size(), 1);
        AudioPlayerDouble *player = pool.created.last();
        QVERIFY(player->isPlaying());
        QCOMPARE(page->soundList()->row(0)->previewIcon(), SoundOptionRow::previewImage(true));
        // A second tap stops it without asking again.
        tapAgain(button);
        QVERIFY(f->api.settle());
        QCOMPARE(player->calls.last(), QStringLiteral("stop"));
        // Still one request, so the second tap only stopped the player.
        QCOMPARE(sent(*f, "GET", QStringLiteral("/call/direct-input-preview")).size(), 1);
        deferredDeletes();
        // Once stopped, a tap asks again in the voice now chosen.
        tap(page->genderRow(QStringLiteral("F"))->tapArea());
        tapAgain(button);
        QVERIFY(f->api.settle());
        asked = sent(*f, "GET", QStringLiteral("/call/direct-input-preview"));
        // The list holds both requests of this test, so index 1 is the new one.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].queryValue(QStringLiteral("gender")), QStringLiteral("F"));
        // Closing the screen (unsaved, through the question) stops the preview.
        AudioPlayerDouble *second = pool.created.last();
        // The typed text and the new voice are unsaved, so going back asks first; popupNegative is
        // the answer that leaves.
        tap(page->findChild<QWidget *>(QStringLiteral("appbarBack")));
        QCOMPARE(topMessage(*f), EditFormGuard::questionText);
        press(*f, "popupNegative");
        QTRY_VERIFY(!page);
        QCOMPARE(second->calls.last(), QStringLiteral("stop"));
        QVERIFY(!Get::existing<AbsenseController>());
    }

    // Saves one picture of the screen with the switch on and one with it off, scrolled through its
    // scroll area.
    void galleryOnAndOff() {
        open(reply(user(true, 0, "지금은 회의 중입니다.", 60)));
        // Set directly because user() leaves the end time null, and the end line needs one to
        // appear.
        c()->expiredTime.set(QStringLiteral("2026-12-16 15:30:00"));
        QVERIFY(gallery::saveScrolled(f->navigator.get(), QStringLiteral("absence_on"),
                                      page->findChild<QScrollArea *>()));
        tap(page->header());
        QVERIFY(gallery::saveScrolled(f->navigator.get(), QStringLiteral("absence_off"),
                                      page->findChild<QScrollArea *>()));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below for its
// Q_OBJECT code to be built.
QTEST_MAIN(TstAbsence)
#include "tst_absence.moc"
