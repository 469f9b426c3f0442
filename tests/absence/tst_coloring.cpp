/*
 * Exercises the coloring screen from server reply to saved request. A test opens the page on a
 * reply built by music, text, user and reply, or on the seeded data, then taps rows and switches
 * and checks three things: the marks on the two lists, the JSON from the controller's getData, and
 * the requests the server received. Sound previews go to player doubles from one pool, so tests
 * read which file was loaded and whether it was stopped. The fixture is rebuilt for each test, and
 * it has to be signed in before a page is opened.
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
#include "ui/setting/coloring.h"
#include "ui/setting/page_setting.h"
#include "ui/setting/setting_row.h"
#include "util/widgets/sound_preview_owner.h"
#include <QScrollArea>

using marvik::data::Json;
using marvik::platform::AudioPlayerDouble;
using namespace probe;

namespace {

// Path shared by the screen's load and its save; puts() tells saves apart by the PUT method.
const QString kPath = QStringLiteral("/call/coloring-setting");

Json music(qint64 seq) {
    return {{"sound_seq", seq},
            {"title", "음악 " + std::to_string(seq)},
            {"file_url", "https://f.test/m" + std::to_string(seq) + ".wav"}};
}

// With voiced false the row carries file_url alone, which makes the preview fall back to it
// whatever voice is chosen. Otherwise text(1) offers t1-m.wav and t1-f.wav beside t1.wav.
Json text(qint64 seq, bool voiced = true) {
    Json row = {{"sound_seq", seq},
                {"title", "안내 " + std::to_string(seq)},
                {"file_url", "https://f.test/t" + std::to_string(seq) + ".wav"}};
    if (voiced) {
        row["file_url_male"] = "https://f.test/t" + std::to_string(seq) + "-m.wav";
        row["file_url_female"] = "https://f.test/t" + std::to_string(seq) + "-f.wav";
    }
    return row;
}

// The voice is fixed to "F", so a test that needs the male voice has to tap its row. In textSeq,
// -1 stands for "없음", 0 for the direct input and a positive number for a row of text_list; title
// matters to the text field only for the direct input.
Json user(bool enabled, qint64 soundSeq, std::optional<qint64> textSeq, const std::string &title = {}) {
    Json u = {{"coloring_enabled", enabled},
              {"coloring_sound_gender", "F"},
              {"coloring_sound_seq", soundSeq},
              {"coloring_sound_title", title}};
    if (textSeq)
        u["coloring_text_seq"] = *textSeq;
    return u;
}

// Leaving u empty omits the "user" key altogether, which is a different case from a user whose
// values are empty.
Json reply(const Json &sounds, const Json &texts, const std::optional<Json> &u) {
    Json data = {{"sound_list", sounds}, {"text_list", texts}};
    if (u)
        data["user"] = *u;
    return data;
}

} // namespace

// Test data columns store their values by meta type, so Json has to be declared as one before
// addColumn<Json> is used. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(marvik::data::Json)

// The ringback screen on the stand-in: load, the save body, the check, the two lists' previews.
class TstColoring : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Made in init() and dropped in cleanup(). It is built on ca and pool, so it must be gone
    // before those members are destroyed.
    std::unique_ptr<EditScreenFixture> f;
    // A QPointer becomes null when the page is deleted, which is how the tests detect that the
    // screen has really closed.
    QPointer<Coloring> page;
    // Tests compare the size of pool.created with absolute numbers, so they rely on it being empty
    // when they start.
    marvik::platform::AudioPlayerDoublePool pool;

    ColoringController *c() const { return page->controller(); }
    // Checks that the load has finished before a test goes on, because the lists and getData
    // reflect the reply only after that. Only galleryOnAndOff calls it without data.
    void open(const std::optional<Json> &data = std::nullopt) {
        page = f->open<Coloring>(kPath, data);
        QVERIFY(page);
        QVERIFY(c()->isLoaded());
    }
    qsizetype puts() const { return sent(*f, "PUT", kPath).size(); }
    void save() { tapAndSettle(*f, page->saveButton()); }
    // Parses the save body so that one key can be checked alone, without depending on key order.
    Json body() const { return Json::parse(c()->getData().toStdString()); }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        f = std::make_unique<EditScreenFixture>(*ca, pool);
        QVERIFY(f->signedIn);
    }
    void cleanup() { f.reset(); }

    // Takes the whole route a user takes: from the settings tab to the screen, through a save, and
    // back. It needs the tab's row and the tab's reload, so it does not use open().
    void seededSettingSavesTheCompactBody() {
        auto *tab = new PageSetting(f->firstPage);
        QVERIFY(f->api.settle());
        // Counted before the tap, so that loaded() can wait for requests that come after it.
        const int before = int(f->api.server->requests().size());
        tap(tab->row(QStringLiteral("rowColoring"))->tapArea());
        page = qobject_cast<Coloring *>(f->navigator->topPage());
        QVERIFY(page);
        QVERIFY(Get::existing<ColoringController>());
        QVERIFY(loaded(*f, before));

        // Seeded: on, the second music, "없음", the female voice.
        QVERIFY(page->master()->isOn());
        QCOMPARE(marks(page->musicList()), (QStringList{QStringLiteral("top"), QStringLiteral("bottom")}));
        QCOMPARE(selected(page->musicList()), 1);
        QCOMPARE(marks(page->textList()),
                 (QStringList{QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")}));
        QCOMPARE(page->textList()->row(0)->view().title, QStringLiteral("없음"));
        // isVisibleTo asks whether the button would show if the page did, so the answer does not
        // depend on the page itself being on screen.
        QVERIFY(!page->textList()->row(0)->previewButton()->isVisibleTo(page));
        QVERIFY(page->textList()->row(1)->previewButton()->isVisibleTo(page));
        QCOMPARE(selected(page->textList()), 0);
        QVERIFY(page->genderRow(QStringLiteral("F"))->isChecked());

        // Changes music, text and voice together, so the body below differs from the seeded values
        // in each of the three.
        tap(page->musicList()->row(0)->tapArea());
        tap(page->textList()->row(1)->tapArea());
        tap(page->genderRow(QStringLiteral("M"))->tapArea());
        save();
        const auto put = sent(*f, "PUT", kPath);
        QCOMPARE(put.size(), 1);
        // Compared as text rather than as parsed JSON, so key order and the lack of spaces count
        // as well. The title is that of the chosen text row, not something typed.
        QCOMPARE(
            QString::fromUtf8(put[0].body),
            QStringLiteral(R"({"coloring_enabled":true,"coloring_sound_seq":1,"coloring_sound_gender":"M",)"
                           R"("coloring_sound_title":"선생님께 연결 중입니다.","coloring_text_seq":1})"));
        QCOMPARE(topMessage(*f), SettingEditController::savedMessage);
        // Taken before the popup is confirmed, since confirming closes the screen and makes the
        // tab fetch its settings once more.
        const qsizetype reloads = sent(*f, "GET", QStringLiteral("/call/setting")).size();
        press(*f, "popupConfirm");
        QVERIFY(f->api.server->waitForRequests(int(f->api.server->requests().size()) + 1));
        QVERIFY(f->api.settle());
        QCOMPARE(sent(*f, "GET", QStringLiteral("/call/setting")).size(), reloads + 1);
        // Deletion may come after the popup closes, so this polls. The controller's registration
        // is checked only once the page is gone.
        QTRY_VERIFY(!page);
        QVERIFY(!Get::existing<ColoringController>());
        QVERIFY(pool.created.isEmpty());
    }

    // Text rows are "없음" first, then text_list, then the direct input. With one text the direct
    // input is index 2, with an empty text_list it is index 1. A selected index of -1 means no row
    // is marked.
    void load_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QStringList>("musicMarks");
        QTest::addColumn<int>("music");
        QTest::addColumn<QStringList>("textMarks");
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("sent"); // getData as loaded
        QTest::addColumn<bool>("saves");
        const Json two = Json::array({music(1), music(2)});
        const Json one = Json::array({text(1)});
        const QStringList three{QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")};
        // Without a user the body holds text sequence 0, yet no text row is marked. The title is
        // empty too, so saving stops with textMissing.
        QTest::newRow("no user")
            << reply(two, one, std::nullopt) << QStringList{QStringLiteral("top"), QStringLiteral("bottom")}
            << -1 << three << -1 << ""
            << R"({"coloring_enabled":false,"coloring_sound_seq":0,"coloring_sound_gender":"","coloring_sound_title":"","coloring_text_seq":0})"
            << false;
        // Sequence 5 matches no row, so nothing is marked, but the body keeps the 5 and the save
        // goes through.
        QTest::newRow("empty sound_list")
            << reply(Json::array(), one, user(true, 5, 1)) << QStringList{} << -1 << three << 1 << ""
            << R"({"coloring_enabled":true,"coloring_sound_seq":5,"coloring_sound_gender":"F","coloring_sound_title":"안내 1","coloring_text_seq":1})"
            << true;
        QTest::newRow("one music row")
            << reply(Json::array({music(3)}), one, user(true, 3, -1)) << QStringList{QStringLiteral("one")}
            << 0 << three << 0 << ""
            << R"({"coloring_enabled":true,"coloring_sound_seq":3,"coloring_sound_gender":"F","coloring_sound_title":"없음","coloring_text_seq":-1})"
            << true;
        // The field shows the title with its outer spaces, while the body carries it trimmed: " 내
        // 안내 " is sent as "내 안내".
        QTest::newRow("three music rows, empty text_list")
            << reply(Json::array({music(1), music(2), music(3)}), Json::array(),
                     user(true, 2, 0, " 내 안내 "))
            << QStringList{QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")} << 1
            << QStringList{QStringLiteral("top"), QStringLiteral("bottom")} << 1 << " 내 안내 "
            << R"({"coloring_enabled":true,"coloring_sound_seq":2,"coloring_sound_gender":"F","coloring_sound_title":"내 안내","coloring_text_seq":0})"
            << true;
        // Sequence 7 is kept but has no row to take a title from, so the stored "옛 안내" reaches
        // neither field nor body. An empty title blocks the save only for the direct input, so
        // this one is sent.
        QTest::newRow("a text sequence no row has")
            << reply(two, one, user(true, 1, 7, "옛 안내"))
            << QStringList{QStringLiteral("top"), QStringLiteral("bottom")} << 0 << three << -1 << ""
            << R"({"coloring_enabled":true,"coloring_sound_seq":1,"coloring_sound_gender":"F","coloring_sound_title":"","coloring_text_seq":7})"
            << true;
        // The missing text is reported even though coloring is off: the check looks at the direct
        // input, not at the switch.
        QTest::newRow("direct input empty with the switch off")
            << reply(two, one, user(false, 1, 0))
            << QStringList{QStringLiteral("top"), QStringLiteral("bottom")} << 0 << three << 2 << ""
            << R"({"coloring_enabled":false,"coloring_sound_seq":1,"coloring_sound_gender":"F","coloring_sound_title":"","coloring_text_seq":0})"
            << false;
    }
    void load() {
        QFETCH(bool, saves);
        open(fetched<Json>("data"));
        QTEST(marks(page->musicList()), "musicMarks");
        QTEST(selected(page->musicList()), "music");
        QTEST(marks(page->textList()), "textMarks");
        QTEST(selected(page->textList()), "text");
        QTEST(page->soundInput()->field()->text(), "field");
        QTEST(c()->getData(), "sent");
        // Saved without touching anything, so the cases also show that an unchanged page still
        // sends its PUT.
        save();
        QCOMPARE(puts(), saves ? 1 : 0);
        QCOMPARE(topMessage(*f),
                 saves ? SettingEditController::savedMessage : ColoringController::textMissing);
    }

    // The typed text belongs to the direct input alone. While text 1 is chosen, editing the field
    // neither counts as a change nor alters the title to be sent.
    void fieldNotComparedUnderAnotherText() {
        open(reply(Json::array({music(1)}), Json::array({text(1)}), user(true, 1, 1)));
        page->soundInput()->field()->setText(QStringLiteral("다른 안내"));
        QVERIFY(!c()->guard().isChanged());
        QCOMPARE(QString::fromStdString(body()["coloring_sound_title"].get<std::string>()),
                 QStringLiteral("안내 1"));
        // Focusing the field chooses the direct input, which now counts.
        focusIn(page->soundInput());
        QCOMPARE(c()->textSeq(), qint64(0));
        QCOMPARE(selected(page->textList()), 2);
        QVERIFY(c()->guard().isChanged());
    }

    void previewsAcrossBothLists_data() {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<bool>("voiced");
        QTest::addColumn<QString>("textFile");
        QTest::newRow("female voice") << "F" << true << "https://f.test/t1-f.wav";
        QTest::newRow("male voice") << "M" << true << "https://f.test/t1-m.wav";
        QTest::newRow("a text with only file_url") << "M" << false << "https://f.test/t1.wav";
    }
    // Follows one player at a time across the lists. Starting another row's preview creates a new
    // player and stops the previous one, so three starts give three players and the final stop
    // adds none.
    void previewsAcrossBothLists() {
        QFETCH(QString, gender);
        open(reply(Json::array({music(1), music(2)}), Json::array({text(1, fetched<bool>("voiced"))}),
                   user(true, 1, 1)));
        // The voice is picked before the preview because it decides which of the text's files is
        // played; music has just one file.
        tap(page->genderRow(gender)->tapArea());
        tap(page->musicList()->row(0)->previewButton());
        QCOMPARE(pool.created.size(), 1);
        AudioPlayerDouble *musicPlayer = pool.created.last();
        QCOMPARE(musicPlayer->source(), QUrl(QStringLiteral("https://f.test/m1.wav")));
        // A text preview stops the music...
        tap(page->textList()->row(1)->previewButton());
        QCOMPARE(musicPlayer->calls.last(), QStringLiteral("stop"));
        AudioPlayerDouble *textPlayer = pool.created.last();
        QTEST(textPlayer->source().toString(), "textFile");
        QCOMPARE(page->textList()->row(1)->previewIcon(), SoundOptionRow::previewImage(true));
        QCOMPARE(page->musicList()->row(0)->previewIcon(), SoundOptionRow::previewImage(false));
        // ...and a music preview stops the text.
        tap(page->musicList()->row(1)->previewButton());
        QCOMPARE(textPlayer->calls.last(), QStringLiteral("stop"));
        QCOMPARE(pool.created.last()->source(), QUrl(QStringLiteral("https://f.test/m2.wav")));
        // A second tap stops it.
        AudioPlayerDouble *second = pool.created.last();
        tapAgain(page->musicList()->row(1)->previewButton());
        QCOMPARE(second->calls.last(), QStringLiteral("stop"));
        QCOMPARE(pool.created.size(), 3);
    }

    // Typed text has no file of its own, so the screen asks the server for one and plays what
    // comes back. The query carries the title untrimmed, unlike the save body.
    void directInputPreview() {
        open(reply(Json::array({music(1)}), Json::array({text(1)}), user(true, 1, 0, "  직접 쓴 안내 ")));
        tapAndSettle(*f, page->textList()->row(2)->previewButton());
        const auto asked = sent(*f, "GET", QStringLiteral("/call/direct-input-preview"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].queryValue(QStringLiteral("gubun")), QStringLiteral("possible"));
        QCOMPARE(asked[0].queryValue(QStringLiteral("title")), QStringLiteral("  직접 쓴 안내 "));
        QCOMPARE(asked[0].queryValue(QStringLiteral("gender")), QStringLiteral("F"));
        QCOMPARE(pool.created.size(), 1);
        QVERIFY(pool.created.last()->source().toString().contains(QStringLiteral("/files/preview-")));
        // "없음" has no preview at all.
        tap(page->textList()->row(0)->previewButton());
        QCOMPARE(pool.created.size(), 1);
        // Closing the screen stops the preview and removes the controller.
        AudioPlayerDouble *playing = pool.created.last();
        tap(page->findChild<QWidget *>(QStringLiteral("appbarBack")));
        QTRY_VERIFY(!page);
        QCOMPARE(playing->calls.last(), QStringLiteral("stop"));
        QVERIFY(!Get::existing<ColoringController>());
    }

    // Taps each kind of control in the section while the switch is off, and compares the whole
    // body to show that none had an effect.
    void switchOffIgnoresTheSection() {
        open(reply(Json::array({music(1), music(2)}), Json::array({text(1)}), user(false, 1, 1)));
        // Taken before the taps as the reference for the comparison below.
        const QString before = c()->getData();
        QCOMPARE(page->section()->opacity(), SwitchedSection::dimmedOpacity);
        QVERIFY(!page->soundInput()->field()->editor()->isEnabled());
        tap(page->musicList()->row(1)->tapArea());
        tap(page->textList()->row(0)->tapArea());
        tap(page->genderRow(QStringLiteral("M"))->tapArea());
        tap(page->musicList()->row(0)->previewButton());
        tap(page->textList()->row(1)->previewButton());
        QCOMPARE(c()->getData(), before);
        QVERIFY(pool.created.isEmpty());
        // The header row toggles; the switch sets.
        tap(page->master()->tapArea());
        QCOMPARE(page->section()->opacity(), 1.0);
        QTest::mouseClick(page->master()->switchButton(), Qt::LeftButton);
        QVERIFY(!c()->coloringEnabled());
        // The body is back to its loaded values and coloring is off, but text 1 supplies a title,
        // so the save is accepted.
        save();
        QCOMPARE(puts(), 1);
    }

    // The seeded setting is on, so the first picture needs no tap and a single tap on the header
    // row gives the second.
    void galleryOnAndOff() {
        open();
        QVERIFY(gallery::saveScrolled(f->navigator.get(), QStringLiteral("ringback_on"),
                                      page->findChild<QScrollArea *>()));
        tap(page->master()->tapArea());
        QVERIFY(gallery::saveScrolled(f->navigator.get(), QStringLiteral("ringback_off"),
                                      page->findChild<QScrollArea *>()));
    }
};

QTEST_MAIN(TstColoring)
#include "tst_coloring.moc"
