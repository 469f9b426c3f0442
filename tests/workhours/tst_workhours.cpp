/*
 * Runs the working-hours screen against a local test server and checks what it shows, what it
 * sends and when it refuses to save. init() builds a signed-in fixture for each test row, and
 * open() brings up the page with the seeded reply or with data of the test's own. The tests then
 * act through taps, focus and text, read the state back from the page and from its controller by
 * c(), and compare the requests the server recorded. Previews go to player doubles collected in a
 * pool, so their sources and calls can be read without any sound.
 */
#include "edit_screen_fixture.h"
#include "fetched.h"

#include "gallery.h"
#include "omni/omni_dtp_basic.h"
#include "omni/spinner_column.h"
#include "omni/time_picker_spinner.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_switch.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/switch_row.h"
#include "ui/custom/switched_section.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/time_picker_dialog.h"
#include "ui/setting/call_possible.h"
#include "ui/setting/page_setting.h"
#include "ui/setting/setting_row.h"
#include "ui/setting/sound_option_list.h"
#include "util/widgets/sound_preview_owner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QScrollArea>
#include <QTest>

using marvik::data::Json;
using marvik::platform::AudioPlayerDouble;
using marvik::sandbox::Reply;

namespace {

Json sound(qint64 seq, const std::string &title) {
    const std::string file = "https://files.test/s" + std::to_string(seq);
    return {{"sound_seq", seq},
            {"title", title},
            {"file_url", file + ".wav"},
            {"file_url_male", file + "-m.wav"},
            {"file_url_female", file + "-f.wav"}};
}

Json guide(const std::string &code, const std::string &name) {
    return {{"code", code}, {"codeName", name}};
}

// A stored working-hours setting; every key of the save body.
Json user(qint64 seq, const std::string &title = {}, const std::string &code = "B1401",
          const std::string &content = {}) {
    // With the defaults Monday to Friday are on, the notice and auto-send are both off and the
    // voice is "F". Sequence 0 stands for the direct input, and only then is the title shown as
    // the ARS text.
    return {{"call_possible_enabled", true},
            {"call_possible_start", "08:30"},
            {"call_possible_end", "16:30"},
            {"call_possible_sound_seq", seq},
            {"call_possible_sound_title", title},
            {"call_possible_sun", false},
            {"call_possible_mon", true},
            {"call_possible_tue", true},
            {"call_possible_wed", true},
            {"call_possible_thu", true},
            {"call_possible_fri", true},
            {"call_possible_sat", false},
            {"call_possible_holiday", false},
            {"call_unpossible_message_receive_guide", false},
            {"guide_message_auto_send", false},
            {"guide_message_code", code},
            {"guide_message_direct_input_content", content},
            {"call_possible_sound_gender", "F"}};
}

// Holds no direct-input row: the screen adds that one itself, so these two sounds make three rows.
const Json twoSounds = Json::array({sound(1, "기본 안내"), sound(2, "수업 중 안내")});
// Here the direct input, B1409, comes from the server like the other guides, so three entries make
// three rows.
const Json threeGuides =
    Json::array({guide("B1401", "첫 안내"), guide("B1402", "둘째 안내"), guide("B1409", "직접 입력")});

} // namespace

// Lets Json travel through the test data tables, which keep their values as QVariant. It has to
// stand at global scope, before the class uses the type.
Q_DECLARE_METATYPE(marvik::data::Json)

// The working-hours screen on the stand-in: load, edits, the save body, the checks, the master
// switch, the time picker and the previews.
class TstWorkhours : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Made anew for each test row, so recorded requests and scripted replies do not carry over to
    // the next.
    std::unique_ptr<EditScreenFixture> f;
    // Becomes null by itself when the page is deleted, which is what the waits on !page look for.
    QPointer<CallPossible> page;
    // Passed to each fixture in turn. As a later member it is destroyed before the fixture
    // pointer, which is fine because cleanup() has already emptied that.
    marvik::platform::AudioPlayerDoublePool pool;

    // Use only while the page is open: the controller goes with it.
    PossibleController *c() const { return page->controller(); }
    marvik::sandbox::SandboxServer &server() const { return *f->api.server; }

    // Opens the screen as the tab's row does; data replaces the seeded reply.
    void open(const std::optional<Json> &data = std::nullopt) {
        page = f->open<CallPossible>(QStringLiteral("/call/possible-setting"), data);
        QVERIFY(page);
        QVERIFY(c()->isLoaded());
    }
    QString topMessage() const { return probe::topMessage(*f); }
    void press(const char *button) { probe::press(*f, button); }
    QList<marvik::sandbox::RecordedRequest> sent(const QByteArray &method, const QString &path) const {
        return probe::sent(*f, method, path);
    }
    // Counts all saves since init(), not just those since the last check.
    qsizetype puts() const { return sent("PUT", QStringLiteral("/call/possible-setting")).size(); }
    void save() { probe::tapAndSettle(*f, page->saveButton()); }
    // Null until a first preview has made a player, so tests check it before reading its calls.
    AudioPlayerDouble *last() const { return pool.created.isEmpty() ? nullptr : pool.created.last().data(); }

    static void tap(QWidget *area) { probe::tap(area); }
    // For a further tap on the widget tapped just before; a first tap goes through tap().
    static void tapAgain(QWidget *area) { probe::tapAgain(area); }
    static void deferredDeletes() { probe::deferredDeletes(); }

private Q_SLOTS:
    void initTestCase() {
        // One certificate authority serves the whole run, while the fixtures that use it come and
        // go.
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        f = std::make_unique<EditScreenFixture>(*ca, pool);
        QVERIFY(f->signedIn);
    }
    void cleanup() { f.reset(); }

    void seededSettingSavesTheCompactBody() {
        // Goes in through the row of the settings tab instead of open(), so the way from the tab
        // to the screen is covered too.
        auto *tab = new PageSetting(f->firstPage);
        tab->resize(324, 561);
        // Lets the tab finish its own requests first; otherwise one of them could pass for the
        // page's load in the count below.
        QVERIFY(f->api.settle());
        const int before = int(server().requests().size());
        tap(tab->row(QStringLiteral("rowPossible"))->tapArea());
        page = qobject_cast<CallPossible *>(f->navigator->topPage());
        QVERIFY(page);
        // The controller can be found by type while the screen is open. The end of the test checks
        // that it is gone again.
        QVERIFY(Get::existing<PossibleController>());
        QVERIFY(server().waitForRequests(before + 1));
        QVERIFY(f->api.settle());

        // The seeded setting as shown.
        QVERIFY(page->master()->isOn());
        // The master is on, so its section is fully opaque, while the guide section inside follows
        // auto-send, which is off in the seeded setting.
        QCOMPARE(page->section()->opacity(), 1.0);
        QCOMPARE(page->guideSection()->opacity(), SwitchedSection::dimmedOpacity);
        // Compared through the same formatter the app offers, so this checks which time is shown;
        // timePicker() checks the wording itself.
        QCOMPARE(page->startText()->text(), Util::formatTime(QStringLiteral("08:30")));
        QCOMPARE(page->endText()->text(), Util::formatTime(QStringLiteral("16:30")));
        // The list runs from Monday at 0 to Sunday at 6, while the body begins with Sunday. That
        // is why tapping buttons 6 and 0 below turns sun on and mon off.
        QCOMPARE(c()->days(), (QList<bool>{true, true, true, true, true, false, false}));
        QCOMPARE(probe::marks(page->soundList()),
                 (QStringList{QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")}));
        // The last row is the direct input that the screen adds after the server's sounds.
        QCOMPARE(page->soundList()->row(2)->view().title, QStringLiteral("직접 입력"));
        QCOMPARE(probe::selected(page->soundList()), 0);
        QCOMPARE(probe::marks(page->guideList()),
                 (QStringList{QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")}));
        QCOMPARE(probe::selected(page->guideList()), 0);
        // Guide rows are texts with nothing to play, so their preview button stays hidden.
        QVERIFY(!page->guideList()->row(0)->previewButton()->isVisibleTo(page));
        QVERIFY(page->genderRow(QStringLiteral("F"))->isChecked() &&
                !page->genderRow(QStringLiteral("M"))->isChecked());
        // Notice on and auto-send off is the starting point for the exclusion checked after the
        // tap on auto-send below.
        QVERIFY(page->holidayRow()->isOn() && page->noticeRow()->isOn() && !page->autoSendRow()->isOn());
        QCOMPARE(page->guideInput()->sideLabel()->text(), QStringLiteral("SMS"));

        tap(page->dayButton(6));
        tap(page->dayButton(0));
        tap(page->soundList()->row(1)->tapArea());
        tap(page->genderRow(QStringLiteral("M"))->tapArea());
        tap(page->autoSendRow()->tapArea());
        // Turning auto-send on has switched the notice off, though its row was not touched.
        QVERIFY(!page->noticeRow()->isOn());
        QCOMPARE(page->guideSection()->opacity(), 1.0);
        // Focus alone is enough to choose the direct input; its row was not tapped.
        probe::focusIn(page->guideInput());
        QCOMPARE(probe::selected(page->guideList()), 2);
        // The blanks and the newline at the ends must be missing from the saved body, while the
        // one inside stays.
        page->guideInput()->field()->setText(QStringLiteral("  수업 중입니다 \n"));
        // Sets the time without the dialog, which timePicker() goes through.
        c()->setEndTime(QStringLiteral("17:05"));
        QVERIFY(c()->guard().isChanged());
        save();

        // The title sent is that of the chosen row, 수업 중 안내, looked up by its sequence and not
        // taken from the text field.
        const auto put = sent("PUT", QStringLiteral("/call/possible-setting"));
        QCOMPARE(put.size(), 1);
        // Compact, in this order, Hangul as it is.
        const Json expected = {{"call_possible_enabled", true},
                               {"call_possible_start", "08:30"},
                               {"call_possible_end", "17:05"},
                               {"call_possible_sound_seq", 2},
                               {"call_possible_sound_title", "수업 중 안내"},
                               {"call_possible_sun", true},
                               {"call_possible_mon", false},
                               {"call_possible_tue", true},
                               {"call_possible_wed", true},
                               {"call_possible_thu", true},
                               {"call_possible_fri", true},
                               {"call_possible_sat", false},
                               {"call_possible_holiday", true},
                               {"call_unpossible_message_receive_guide", false},
                               {"guide_message_auto_send", true},
                               {"guide_message_code", "B1409"},
                               {"guide_message_direct_input_content", "수업 중입니다"},
                               {"call_possible_sound_gender", "M"}};
        // Compares bytes and not parsed values, so spacing, key order and escaping all count.
        QCOMPARE(put.first().body, QByteArray::fromStdString(expected.dump()));
        // Settles the key order independently of dump(): sorted keys would put call_possible_end
        // second, where call_possible_start is expected.
        QVERIFY(put.first().body.startsWith(
            "{\"call_possible_enabled\":true,\"call_possible_start\":\"08:30\","));
        QCOMPARE(topMessage(), SettingEditController::savedMessage);
        // Counted before the popup is confirmed, because it is the confirmation that closes the
        // screen and reloads the settings tab.
        const qsizetype reloads = sent("GET", QStringLiteral("/call/setting")).size();
        press("popupConfirm");
        QVERIFY(server().waitForRequests(int(server().requests().size()) + 1));
        QVERIFY(f->api.settle());
        QCOMPARE(sent("GET", QStringLiteral("/call/setting")).size(), reloads + 1);
        QVERIFY(f->navigator->topPage() != page);
        // The page leaves the navigator before it is deleted, so both checks have to wait for the
        // event loop.
        QTRY_VERIFY(!Get::existing<PossibleController>());
        QTRY_VERIFY(!page);
    }

    // The typed guide shows only while it is chosen: with another guide chosen, a save sends the
    // stored one back as it was, and choosing it again is no change.
    void storedTypedGuideGoesBackUnchanged() {
        // The stored text belongs to the direct input, but the chosen guide is B1401, so the text
        // field has no part in what is sent.
        open(Json{{"sound_list", twoSounds},
                  {"guide_list", threeGuides},
                  {"user", user(1, {}, "B1401", "지난 학기 안내")}});
        QVERIFY(!c()->guard().isChanged());
        // An edit that has nothing to do with the guide: Sunday goes on, as the last check
        // confirms.
        c()->toggleDay(6);
        save();
        const auto put = sent("PUT", QStringLiteral("/call/possible-setting"));
        QCOMPARE(put.size(), 1);
        const Json body = Json::parse(put.first().body.toStdString());
        QCOMPARE(body["guide_message_code"].get<std::string>(), std::string("B1401"));
        QCOMPARE(QString::fromStdString(body["guide_message_direct_input_content"].get<std::string>()),
                 QStringLiteral("지난 학기 안내"));
        QCOMPARE(body["call_possible_sun"].get<bool>(), true);
    }

    void load_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QStringList>("soundMarks");
        QTest::addColumn<int>("sound");    // the selected row, -1 none
        QTest::addColumn<QString>("text"); // the ARS field
        QTest::addColumn<QStringList>("guideMarks");
        QTest::addColumn<int>("guide");
        QTest::addColumn<QString>("guideText");
        QTest::addColumn<QString>("sentTitle"); // call_possible_sound_title of getData
        const QStringList three{QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")};
        // With no user the sequence stays 0, which selects the direct-input row, number 2; no
        // guide code means no guide row is selected.
        QTest::newRow("no user") << Json{{"sound_list", twoSounds}, {"guide_list", threeGuides}} << three << 2
                                 << "" << three << -1 << ""
                                 << "";
        // Without sounds the direct-input row is not added either. Sequence 0 then has no row to
        // select, and the stored title is neither shown nor sent.
        QTest::newRow("empty sound_list") << Json{{"sound_list", Json::array()},
                                                  {"user", user(0, "저장된 문구")},
                                                  {"guide_list", threeGuides}}
                                          << QStringList{} << -1 << "" << three << 0 << ""
                                          << "";
        // One sound plus the direct input gives top and bottom with no middle. The title sent
        // comes from the row, since the stored one is empty. A missing guide_list gives an empty
        // list.
        QTest::newRow("one sound") << Json{{"sound_list", Json::array({sound(1, "기본 안내")})},
                                           {"user", user(1)}}
                                   << QStringList{QStringLiteral("top"), QStringLiteral("bottom")} << 0 << ""
                                   << QStringList{} << -1 << ""
                                   << "기본 안내";
        // The field shows the stored title with its leading blank; the blank is dropped only in
        // the body.
        QTest::newRow("sequence 0 with a stored title")
            << Json{{"sound_list", twoSounds}, {"user", user(0, " 저장된 문구")}} << three << 2
            << " 저장된 문구" << QStringList{} << -1 << ""
            << "저장된 문구";
        // No row is chosen as a substitute, and the old title is not sent with a sequence the list
        // no longer has.
        QTest::newRow("a sequence no row has")
            << Json{{"sound_list", twoSounds}, {"user", user(9, "옛 안내")}} << three << -1 << ""
            << QStringList{} << -1 << ""
            << "";
        // The bottom mark follows the code B1409 and not the position. In front it still gets
        // "bottom", the rows after it are "middle", and no row is "top".
        QTest::newRow("B1409 first among the guides")
            << Json{{"sound_list", twoSounds},
                    {"user", user(1, {}, "B1409", "직접 쓴 안내")},
                    {"guide_list", Json::array({guide("B1409", "직접 입력"), guide("B1401", "첫 안내"),
                                                guide("B1402", "둘째")})}}
            << three << 0 << ""
            << QStringList{QStringLiteral("bottom"), QStringLiteral("middle"), QStringLiteral("middle")} << 0
            << "직접 쓴 안내"
            << "기본 안내";
    }
    void load() {
        QFETCH(Json, data);
        QFETCH(QString, text);
        open(data);
        QTEST(probe::marks(page->soundList()), "soundMarks");
        QTEST(probe::selected(page->soundList()), "sound");
        QCOMPARE(page->soundInput()->field()->text(), text);
        // Counts the text as typed, blanks included: " 저장된 문구" shows 7/100, although six
        // characters are sent.
        QCOMPARE(page->soundInput()->sideLabel()->text(), QStringLiteral("%1/100").arg(text.size()));
        QTEST(probe::marks(page->guideList()), "guideMarks");
        QTEST(probe::selected(page->guideList()), "guide");
        QTEST(page->guideInput()->field()->text(), "guideText");
        const Json body = Json::parse(c()->getData().toStdString());
        QCOMPARE(QString::fromStdString(body["call_possible_sound_title"].get<std::string>()),
                 fetched<QString>("sentTitle"));
        // Without a stored setting nothing is filled in: the master and all days are off, the
        // times are blank and neither voice is chosen.
        if (!data.contains("user")) {
            QVERIFY(!c()->possibleEnabled() && !page->section()->isActive());
            QCOMPARE(c()->days(), QList<bool>(7, false));
            QVERIFY(page->startText()->text().isEmpty() && page->endText()->text().isEmpty());
            QVERIFY(!page->genderRow(QStringLiteral("M"))->isChecked() &&
                    !page->genderRow(QStringLiteral("F"))->isChecked());
            QCOMPARE(c()->soundSeq(), qint64(0));
        }
        // The direct-input field shows under the direct-input row only.
        QCOMPARE(page->soundInput()->isVisibleTo(page), !fetched<QStringList>("soundMarks").isEmpty());
    }

    void whatCountsAsAChange_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("changed");
        // Both direct inputs are chosen here, so the two texts are part of the setting.
        const Json typed = {{"sound_list", twoSounds},
                            {"user", user(0, "안내 문구", "B1409", "직접 안내")},
                            {"guide_list", threeGuides}};
        // Here a server sound and a server guide are chosen, so whatever stands in the two text
        // fields does not count.
        const Json chosen = {{"sound_list", twoSounds}, {"user", user(1)}, {"guide_list", threeGuides}};
        // The comparison uses trimmed text, just as the saved body does.
        QTest::newRow("white space at the ends of the ARS text") << typed << "ars ends" << false;
        QTest::newRow("white space at the ends of the guide text") << typed << "guide ends" << false;
        // Setting the text does not move the focus, so the chosen sound stays what it was.
        QTest::newRow("ARS text typed under another sound") << chosen << "ars text" << false;
        QTest::newRow("guide text typed under another guide") << chosen << "guide text" << false;
        // Only the ends are trimmed: the edit puts two blanks between the words where the stored
        // text has one.
        QTest::newRow("the ARS text itself") << typed << "ars inside" << true;
        QTest::newRow("a day") << chosen << "day" << true;
        // What counts is the difference from the loaded setting, not that something was tapped.
        QTest::newRow("a day and back") << chosen << "day twice" << false;
    }
    void whatCountsAsAChange() {
        QFETCH(QString, edit);
        open(fetched<Json>("data"));
        CustomTextField *ars = page->soundInput()->field();
        CustomTextField *guideField = page->guideInput()->field();
        if (edit == QLatin1String("ars ends"))
            ars->setText(QStringLiteral("  ") + ars->text() + QStringLiteral(" \n"));
        else if (edit == QLatin1String("guide ends"))
            c()->guideTextController.text.set(QStringLiteral("\t") + guideField->text() +
                                              QStringLiteral("  "));
        else if (edit == QLatin1String("ars text"))
            ars->setText(QStringLiteral("다른 문구"));
        else if (edit == QLatin1String("guide text"))
            c()->guideTextController.text.set(QStringLiteral("다른 안내"));
        else if (edit == QLatin1String("ars inside"))
            ars->setText(QStringLiteral("안내  문구"));
        else if (edit == QLatin1String("day"))
            tap(page->dayButton(5));
        else if (edit == QLatin1String("day twice")) {
            // Button 5 is Saturday, which user() leaves off: the first tap turns it on and the
            // second off again.
            tap(page->dayButton(5));
            tapAgain(page->dayButton(5));
        }
        QTEST(c()->guard().isChanged(), "changed");
        // Leaving asks exactly when something changed.
        f->navigator->maybePop();
        // Gives the question a turn of the event loop to appear, so the rows that expect none do
        // not pass merely by looking too early.
        QCoreApplication::processEvents();
        QCOMPARE(topMessage() == EditFormGuard::questionText, fetched<bool>("changed"));
    }

    // Focus and choice lead to each other: entering a text field chooses its direct-input row, and
    // choosing another row takes the focus away. If the field kept the focus, the screen would
    // show a cursor in a text that is no longer chosen.
    void focusRules() {
        open();
        auto *sounds = page->soundList();
        auto *guides = page->guideList();
        QCOMPARE(c()->soundSeq(), qint64(1));
        probe::focusIn(page->soundInput());
        // The field was only entered, with nothing typed, and the choice has already moved from
        // sequence 1 to the direct input.
        QCOMPARE(c()->soundSeq(), qint64(0));
        QCOMPARE(probe::selected(sounds), 2);
        // A tap on another row takes the focus from the field.
        tap(sounds->row(1)->tapArea());
        QVERIFY(!c()->soundTextFocus());
        QCOMPARE(c()->soundSeq(), qint64(2));
        QCOMPARE(probe::selected(sounds), 1);

        // The guide section takes input only while auto-send is on, so this has to come before the
        // guide field is used.
        tap(page->autoSendRow()->tapArea());
        QVERIFY(c()->guideEnabled());
        probe::focusIn(page->guideInput());
        QCOMPARE(c()->guideCode(), QStringLiteral("B1409"));
        QCOMPARE(probe::selected(guides), 2);
        // With auto-send on, an empty guide text stops the save.
        save();
        // A server sound is chosen at this point, so the ARS check passes and the guide check is
        // the one that speaks.
        QCOMPARE(topMessage(), PossibleController::guideTextMissing);
        QCOMPARE(puts(), 0);
        press("popupConfirm");
        tap(guides->row(1)->tapArea());
        QVERIFY(!c()->guideTextFocus());
        QCOMPARE(c()->guideCode(), QStringLiteral("B1402"));
        // The direct row's own tap keeps the focus rule's choice.
        probe::focusIn(page->guideInput());
        tap(guides->row(2)->tapArea());
        QVERIFY(c()->guideTextFocus());
    }

    // The rule in these rows: turning one switch on turns the other off, while turning one off
    // leaves the other alone. Loading applies no such rule, so a setting stored with both on is
    // shown as stored.
    void restTimeExclusion_data() {
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("autoSend");
        QTest::addColumn<QString>("tapped"); // "", "notice", "auto"; by the row, then by the switch
        QTest::addColumn<bool>("noticeAfter");
        QTest::addColumn<bool>("autoAfter");
        QTest::newRow("both loaded on stay on") << true << true << "" << true << true;
        QTest::newRow("both on, auto-send off") << true << true << "auto" << true << false;
        // Both were on and only the notice goes off; auto-send keeps its loaded value.
        QTest::newRow("both on, notice off") << true << true << "notice" << false << true;
        QTest::newRow("auto-send on turns the notice off") << true << false << "auto" << false << true;
        QTest::newRow("the notice on turns auto-send off") << false << true << "notice" << true << false;
        QTest::newRow("notice off leaves auto-send") << true << false << "notice" << false << false;
    }
    void restTimeExclusion() {
        QFETCH(QString, tapped);
        Json u = user(1);
        u["call_unpossible_message_receive_guide"] = fetched<bool>("notice");
        u["guide_message_auto_send"] = fetched<bool>("autoSend");
        open(Json{{"sound_list", twoSounds}, {"user", u}, {"guide_list", threeGuides}});
        // Checked before any tap, so a load that changed one of the two would fail here and not be
        // mistaken for the effect of the tap.
        QCOMPARE(page->noticeRow()->isOn(), fetched<bool>("notice"));
        QCOMPARE(page->autoSendRow()->isOn(), fetched<bool>("autoSend"));
        if (!tapped.isEmpty()) {
            SwitchRow *row = tapped == QLatin1String("notice") ? page->noticeRow() : page->autoSendRow();
            tap(row->tapArea());
        }
        // Controller and rows are checked apart, since a row could keep an old position while the
        // value behind it has changed.
        QTEST(c()->restMessageNotice(), "noticeAfter");
        QTEST(c()->guideAutoSend(), "autoAfter");
        QTEST(page->noticeRow()->isOn(), "noticeAfter");
        QTEST(page->autoSendRow()->isOn(), "autoAfter");
        // The switch itself follows the same rule.
        if (!tapped.isEmpty()) {
            SwitchRow *row = tapped == QLatin1String("notice") ? page->noticeRow() : page->autoSendRow();
            SwitchRow *other = row == page->noticeRow() ? page->autoSendRow() : page->noticeRow();
            // This click undoes the tap above. Where the tap turned auto-send off with both loaded
            // on, the click turns it on again and the notice must go off; where the row ends up
            // off, there is nothing to compare.
            QTest::mouseClick(row->switchButton(), Qt::LeftButton);
            if (row->isOn())
                QVERIFY(!other->isOn());
        }
    }

    void saveChecks_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("arsText"); // with the direct input chosen; null: a server sound
        QTest::addColumn<bool>("autoSend");
        QTest::addColumn<QString>("guideText"); // with "B1409" chosen; null: another guide
        QTest::addColumn<QString>("message");   // "" when it saves
        const QString ars = PossibleController::soundTextMissing;
        const QString guideMissing = PossibleController::guideTextMissing;
        // An empty string is not a null one: "" chooses the direct input and leaves it blank,
        // while QString() skips the step and keeps the seeded choice.
        QTest::newRow("ARS text empty") << true << "" << false << QString() << ars;
        QTest::newRow("ARS text of white space only") << true << " \n\t " << false << QString() << ars;
        // Both texts are missing, and the popup names the ARS text only.
        QTest::newRow("ARS text checked before the guide") << true << "" << true << "" << ars;
        QTest::newRow("guide text empty") << true << "안내" << true << "" << guideMissing;
        QTest::newRow("guide text of white space only")
            << true << QString() << true << "\n  " << guideMissing;
        // A blank guide text matters only while auto-send is on, so this one saves.
        QTest::newRow("guide text empty, auto-send off") << true << QString() << false << ""
                                                         << "";
        // Both texts are blank and auto-send is on, which would stop the save twice over if the
        // master were on.
        QTest::newRow("master off: no checks") << false << "" << true << ""
                                               << "";
        QTest::newRow("both filled") << true << " 안내 " << true << " 문자 "
                                     << "";
    }
    void saveChecks() {
        QFETCH(QString, arsText);
        QFETCH(QString, guideText);
        QFETCH(QString, message);
        open();
        if (!arsText.isNull()) {
            // Focus first, as it chooses the direct input; text set without it would sit under the
            // server sound and not be checked.
            probe::focusIn(page->soundInput());
            page->soundInput()->field()->setText(arsText);
        }
        if (fetched<bool>("autoSend"))
            tap(page->autoSendRow()->tapArea());
        if (!guideText.isNull()) {
            probe::focusIn(page->guideInput());
            c()->guideTextController.text.set(guideText);
        }
        // Has to be the last edit: once the master is off, the section ignores the taps above.
        if (!fetched<bool>("enabled"))
            tap(page->master()->tapArea());
        save();
        // The popup alone would not prove that nothing was sent, so the requests are counted as
        // well.
        QCOMPARE(puts(), message.isEmpty() ? 1 : 0);
        if (message.isEmpty()) {
            QCOMPARE(topMessage(), SettingEditController::savedMessage);
        } else {
            QCOMPARE(topMessage(), message);
            auto *popup = qobject_cast<CommonPopup *>(f->navigator->topDialog());
            // A refusal shows as a plain notice with a single button, not as a success.
            QVERIFY(!popup->options().isPositive);
            QCOMPARE(popup->options().buttonNum, 1);
        }
    }

    // With the master off, the controls in its section must ignore input, yet the setting must
    // still be saved with their values unchanged.
    void masterOffIgnoresTheSection() {
        open();
        // The whole body is kept as text, so that one comparison at the end covers every value,
        // including those with no check of their own here.
        const QString before = c()->getData();
        tap(page->master()->tapArea());
        QVERIFY(!c()->possibleEnabled());
        QCOMPARE(page->section()->opacity(), SwitchedSection::dimmedOpacity);
        QVERIFY(!page->soundInput()->field()->editor()->isEnabled());
        QVERIFY(!page->guideInput()->field()->editor()->isEnabled());

        // Touches days, sound, preview, voice, both switches, guide and start time; any of them
        // getting through would change the body, open a dialog or create a player.
        for (int i = 0; i < 7; ++i)
            tap(page->dayButton(i));
        tap(page->soundList()->row(1)->tapArea());
        tap(page->soundList()->row(0)->previewButton());
        tap(page->genderRow(QStringLiteral("M"))->tapArea());
        tap(page->holidayRow()->tapArea());
        // Clicks the switch itself and not its row, as the switch takes clicks of its own.
        QTest::mouseClick(page->noticeRow()->switchButton(), Qt::LeftButton);
        tap(page->autoSendRow()->tapArea());
        tap(page->guideList()->row(1)->tapArea());
        tap(page->startRow());
        // A dialog or player that comes with a delay should have appeared before the checks below.
        QCoreApplication::processEvents();
        QVERIFY(!f->navigator->topDialog());
        QVERIFY(pool.created.isEmpty());
        QVERIFY(page->holidayRow()->isOn() && page->noticeRow()->isOn() && !page->autoSendRow()->isOn());
        QVERIFY(page->genderRow(QStringLiteral("F"))->isChecked());
        // Only the master switch changed.
        QString expected = before;
        // Relies on the compact form without blanks. If the text were not found, nothing would be
        // replaced and the comparison would fail.
        expected.replace(QStringLiteral("\"call_possible_enabled\":true"),
                         QStringLiteral("\"call_possible_enabled\":false"));
        QCOMPARE(c()->getData(), expected);

        // The info row informs either way.
        tap(page->infoRow());
        QCOMPARE(topMessage(), CallPossible::infoMessage);
        auto *info = qobject_cast<CommonPopup *>(f->navigator->topDialog());
        QCOMPARE(info->iconPath(), QStringLiteral("assets/images/img_warning.png"));
        QCOMPARE(info->options().buttonNum, 1);
        press("popupConfirm");

        // Saved as it stands, even with the direct input chosen and empty.
        c()->soundSeq.set(0);
        // With the master on, sequence 0 and a blank text would stop at the ARS check; here it has
        // to go through.
        save();
        const auto put = sent("PUT", QStringLiteral("/call/possible-setting"));
        QCOMPARE(put.size(), 1);
        QVERIFY(put.first().body.contains("\"call_possible_enabled\":false"));
        QCOMPARE(topMessage(), SettingEditController::savedMessage);
    }

    void messageKind_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        // The rows fix the limit at 90, with Hangul counting 2 and ASCII 1: 45 × 2 = 90 is still
        // SMS, and one more letter makes 91, an LMS.
        QTest::newRow("45 syllables") << QString(45, QChar(0xAC00)) << "SMS";
        QTest::newRow("45 syllables and a letter")
            << QString(45, QChar(0xAC00)) + QStringLiteral("a") << "LMS";
        // Uses the last Hangul syllable, U+D7A3, where the rows above use the first, U+AC00, so
        // both ends of the range count as 2.
        QTest::newRow("45 syllables and a syllable") << QString(46, QChar(0xD7A3)) << "LMS";
        // Mixed text at exactly the limit: 44 × 2 + 2 = 90.
        QTest::newRow("44 syllables and two letters")
            << QString(44, QChar(0xAC00)) + QStringLiteral("ab") << "SMS";
        QTest::newRow("90 ASCII") << QString(90, QChar(QLatin1Char('x'))) << "SMS";
        QTest::newRow("91 ASCII") << QString(91, QChar(QLatin1Char('x'))) << "LMS";
        // Single Hangul letters from U+3131 to U+3163 lie outside the syllable range but weigh 2
        // as well: 45 make 90, and 46 make 92.
        QTest::newRow("45 compatibility letters") << QString(45, QChar(0x3131)) << "SMS";
        QTest::newRow("46 compatibility letters") << QString(46, QChar(0x3163)) << "LMS";
        QTest::newRow("empty") << QString() << "SMS";
    }
    void messageKind() {
        QFETCH(QString, text);
        open();
        // Auto-send opens the guide section, and the focus then chooses the direct input before
        // the text goes in.
        tap(page->autoSendRow()->tapArea());
        probe::focusIn(page->guideInput());
        page->guideInput()->field()->setText(text);
        QTEST(c()->guideMessageType(), "kind");
        QTEST(page->guideInput()->sideLabel()->text(), "kind");
        // The kind is not part of the setting.
        QVERIFY(!c()->getData().contains(QStringLiteral("SMS")) &&
                !c()->getData().contains(QStringLiteral("LMS")));
    }

    void timePicker() {
        open();
        tap(page->startRow());
        auto *picker = qobject_cast<TimePickerDialog *>(f->navigator->topDialog());
        QVERIFY(picker);
        QCOMPARE(picker->time(), QTime(8, 30));
        QCOMPARE(picker->spinner()->meridiemColumn()->rowText(picker->spinner()->meridiemIndex()),
                 QStringLiteral("오전"));
        // Row 12 + 11 stands for 11 o'clock, and a row lies one item height below its offset. The
        // change is there to be lost by cancelling.
        picker->spinner()->hourColumn()->jumpTo((12 + 11 - 1) * TimePickerSpinner::_getItemHeight);
        QTest::mouseClick(picker->buttons()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!f->navigator->topDialog());
        QCOMPARE(c()->startTime(), QStringLiteral("08:30"));

        // An end before the start is saved as chosen, with two digits each.
        tap(page->endRow());
        picker = qobject_cast<TimePickerDialog *>(f->navigator->topDialog());
        QVERIFY(picker);
        QCOMPARE(picker->time(), QTime(16, 30));
        TimePickerSpinner *spinner = picker->spinner();
        // Hour row 19 is 7, minute row 65 is 05 and offset 0 is 오전, so 16:30 becomes 07:05.
        spinner->hourColumn()->jumpTo((12 + 7 - 1) * TimePickerSpinner::_getItemHeight);
        spinner->minuteColumn()->jumpTo((60 + 5 - 1) * TimePickerSpinner::_getItemHeight);
        spinner->meridiemColumn()->jumpTo(0);
        QTest::mouseClick(picker->buttons()->confirmButton(), Qt::LeftButton);
        // The value reaches the controller through the dialog's callback, so it is waited for.
        QTRY_COMPARE(c()->endTime(), QStringLiteral("07:05"));
        QCOMPARE(page->endText()->text(), Util::formatTime(QStringLiteral("07:05")));
        // The label shows the hour without a leading zero, while the value stored and sent keeps
        // two digits.
        QVERIFY(page->endText()->text().startsWith(QStringLiteral("오전 7:05")));
        // The end now lies before the start, 07:05 against 08:30, and the save neither refuses nor
        // swaps them.
        save();
        const auto put = sent("PUT", QStringLiteral("/call/possible-setting"));
        QCOMPARE(put.size(), 1);
        QVERIFY(
            put.first().body.contains("\"call_possible_start\":\"08:30\",\"call_possible_end\":\"07:05\""));
    }

    void previewsByVoice() {
        open(); // seeded voice "F"
        auto *rows = page->soundList();
        tap(rows->row(0)->previewButton());
        QVERIFY(last());
        QCOMPARE(last()->calls.size(), 3);
        // The voice picks the file: "F" leads to the one ending in -f.
        QVERIFY(last()->source().toString().endsWith(QStringLiteral("/files/possible-1-f.wav")));
        QCOMPARE(last()->calls.last(), QStringLiteral("play"));
        QCOMPARE(rows->row(0)->previewIcon(), SoundOptionRow::previewImage(true));
        // Kept so the first player can still be asked for its calls after last() has moved on to
        // the next one.
        QPointer<AudioPlayerDouble> first = last();
        tap(page->genderRow(QStringLiteral("M"))->tapArea());
        // This one tap stops the preview of row 0 and starts row 1 with the voice chosen just
        // before, hence the -m file.
        tap(rows->row(1)->previewButton());
        QCOMPARE(first->calls.last(), QStringLiteral("stop"));
        QCOMPARE(rows->row(0)->previewIcon(), SoundOptionRow::previewImage(false));
        QVERIFY(last()->source().toString().endsWith(QStringLiteral("/files/possible-2-m.wav")));

        // A second tap stops the preview.
        AudioPlayerDouble *second = last();
        tapAgain(rows->row(1)->previewButton());
        QCOMPARE(second->calls.last(), QStringLiteral("stop"));
        QVERIFY(!c()->soundList()[1].isPlaying.value());
        // Stopping made no new player; the count is still that of the two started previews.
        QCOMPARE(pool.created.size(), 2);

        // A tap while the sound is still loading does nothing.
        deferredDeletes();
        tapAgain(rows->row(1)->previewButton());
        QCOMPARE(pool.created.size(), 3);
        AudioPlayerDouble *third = last();
        // Leaves the double not playing while the row's preview is under way, which is how a sound
        // that is still loading looks to the screen.
        third->pause(); // not playing yet
        // Copied after the pause, so that the pause itself does not count as a reaction to the
        // tap.
        const QStringList calls = third->calls;
        tapAgain(rows->row(1)->previewButton());
        QCOMPARE(pool.created.size(), 3);
        QCOMPARE(third->calls, calls);

        // After completion, a tap starts a new preview.
        third->play();
        // Completion must clear the row's state. Otherwise the next tap would be taken for a stop,
        // or ignored as during loading, and no fourth player would appear.
        third->playToEnd();
        deferredDeletes();
        QCOMPARE(rows->row(1)->previewIcon(), SoundOptionRow::previewImage(false));
        tapAgain(rows->row(1)->previewButton());
        QCOMPARE(pool.created.size(), 4);
    }

    void directInputPreviewAsksEachTime() {
        open();
        auto *direct = page->soundList()->row(2);
        // The field is filled without being focused, so the chosen sound is still the server's;
        // the preview works from the text alone.
        page->soundInput()->field()->setText(QStringLiteral("  안녕 하세요 "));
        tap(direct->previewButton());
        // The file's address comes with the reply, so there is no player to look at before this.
        QVERIFY(f->api.settle());
        auto asked = sent("GET", QStringLiteral("/call/direct-input-preview"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].queryValue(QStringLiteral("gubun")), QStringLiteral("possible"));
        // The preview sends the text exactly as typed, blanks included, while a save trims it.
        QCOMPARE(asked[0].queryValue(QStringLiteral("title")), QStringLiteral("  안녕 하세요 "));
        QCOMPARE(asked[0].queryValue(QStringLiteral("gender")), QStringLiteral("F"));
        QVERIFY(last());
        QVERIFY(last()->source().toString().contains(QStringLiteral("/files/preview-")));
        QVERIFY(c()->soundList()[2].isPlaying.value());

        // After completion a new request, also for an empty text.
        last()->playToEnd();
        deferredDeletes();
        page->soundInput()->field()->setText(QString());
        // Replaces the next reply only, which gives the second preview an address the test knows
        // in advance.
        server().scriptOnce(
            "GET", QStringLiteral("/call/direct-input-preview"),
            Reply::envelope(QStringLiteral("000"), QString(), "{\"url\":\"https://files.test/empty.wav\"}"));
        tapAgain(direct->previewButton());
        QVERIFY(f->api.settle());
        asked = sent("GET", QStringLiteral("/call/direct-input-preview"));
        QCOMPARE(asked.size(), 2);
        // An empty value alone would not show whether the parameter was sent or left out.
        QVERIFY(asked[1].hasQuery(QStringLiteral("title")));
        QCOMPARE(asked[1].queryValue(QStringLiteral("title")), QString());
        // The second preview plays in a player of its own instead of reusing the finished one.
        QCOMPARE(pool.created.size(), 2);
        QCOMPARE(last()->source(), QUrl(QStringLiteral("https://files.test/empty.wav")));

        // Closing the screen stops it; the controller goes with the screen.
        AudioPlayerDouble *playing = last();
        // The typed text was never chosen, so nothing counts as changed and the screen closes
        // without asking.
        tap(page->findChild<QWidget *>(QStringLiteral("appbarBack")));
        QTRY_VERIFY(!page);
        QCOMPARE(playing->calls.last(), QStringLiteral("stop"));
        QVERIFY(!Get::existing<PossibleController>());
    }

    void notLoadedSendsAndAsksNothing() {
        // The request itself succeeds but the envelope carries the code 500, so the controller has
        // no setting to work with.
        server().scriptOnce("GET", QStringLiteral("/call/possible-setting"),
                            Reply::envelope(QStringLiteral("500"), QStringLiteral("안됨")));
        // The helper open() insists on a loaded controller, so the screen is opened directly here.
        CallPossible::open();
        page = qobject_cast<CallPossible *>(f->navigator->topPage());
        QVERIFY(server().waitForRequests(1));
        QVERIFY(f->api.settle());
        QVERIFY(!c()->isLoaded());
        tap(page->master()->tapArea());
        save();
        QCOMPARE(puts(), 0);
        // No refusal is shown either: saving an unloaded screen simply does nothing.
        QVERIFY(!f->navigator->topDialog());
        // Although the master was tapped, leaving must not ask about changes, since there is no
        // loaded setting to compare with.
        tap(page->findChild<QWidget *>(QStringLiteral("appbarBack")));
        QTRY_VERIFY(!page);
    }

    void galleryMasterOnAndOff() {
        open();
        // Turns the guide section on, so that the first picture shows it at full opacity.
        tap(page->autoSendRow()->tapArea());
        QVERIFY(gallery::saveScrolled(f->navigator.get(), QStringLiteral("workhours_on"),
                                      page->findChild<QScrollArea *>()));
        // The second picture is of the same screen with the whole section dimmed.
        tap(page->master()->tapArea());
        QVERIFY(gallery::saveScrolled(f->navigator.get(), QStringLiteral("workhours_off"),
                                      page->findChild<QScrollArea *>()));
    }
};

QTEST_MAIN(TstWorkhours)
#include "tst_workhours.moc"
