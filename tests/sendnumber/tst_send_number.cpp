#include "send_number_fixture.h"

#include "setting_replies.h"

#include "core/widgets/design_units.h"
#include "gallery.h"
#include "ui/custom/custom_switch.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/switch_row.h"
#include "util/widgets/util.h"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

using marvik::sandbox::Reply;

namespace {

// How a lineKinds row ends its edit. Button saves and expects one POST; Nothing presses the back
// arrow and expects the screen to close with no POST.
enum class Save { Button, Prompt, Nothing };
// The state leaving() builds before it presses the back arrow. The two Switch values differ in
// whether the first line had loaded, and been changed, when the other line was picked.
enum class Setup { None, ChangeBack, Type, FailedLoad, SwitchBeforeReply, SwitchAfterChange };

// One line of the signed-in teacher: seq goes into the search and modify paths, number into the
// sign-in.
struct Line {
    qint64 seq;
    QString number;
};

// The number's prefix alone does not decide what a line shows: 103 and 104 both start with 070,
// yet 103 shows no sender section and 104 shows its call list.
const Line line101{101, QStringLiteral("05071234567")};
const Line line102{102, QStringLiteral("05071234568")};
const Line line103{103, QStringLiteral("07051230103")};
const Line line104{104, QStringLiteral("07051230104")};
const Line line105{105, QStringLiteral("11112340105")};
const Line line106{106, QStringLiteral("0317770106")};

// Gives each row's place in its list, in list order: a lone row is "one", and four rows are "top",
// "middle", "middle", "bottom".
QStringList markers(const QList<CheckRow *> &rows) {
    QStringList out;
    for (auto *row : rows)
        out << row->viewType();
    return out;
}

// A row counts as checked only while its mark is shown too, so the lone row of a one-number list
// yields false whatever its checked state is.
QList<bool> checks(const QList<CheckRow *> &rows) {
    QList<bool> out;
    for (auto *row : rows)
        out << (row->isMarkShown() && row->isChecked());
    return out;
}

} // namespace

// Test data columns keep their values in QVariant, which needs the enums known as metatypes; the
// macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Save)
Q_DECLARE_METATYPE(Setup)

// The sender-number screen with real widgets against the stand-in's teacher and her lines of
// every kind: what each kind shows and sends, the list rules, the text check, leaving and saving.
class TstSendNumber : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Built from *ca and declared after it, so on destruction the fixture goes first and the
    // certificate object outlives it.
    std::unique_ptr<SendNumberFixture> s;

    // Signs in and opens the screen on one line. The request log is cleared in between, so what a
    // test counts later starts with the opening of the screen and leaves out the sign-in traffic.
    // With lineKinds false the teacher has just two "050" lines.
    void openOn(const Line &line, bool lineKinds = true) {
        s = std::make_unique<SendNumberFixture>(*ca, lineKinds);
        QVERIFY(s->signInOn(line.seq, line.number));
        s->server().clearRequests();
        QVERIFY(s->open());
    }
    // Replaces the whole content of the box, so an empty string simply leaves it empty. The text
    // is inserted directly, not as key events; the test of the length limit uses key clicks
    // instead.
    void typeText(const QString &text) {
        auto *editor = qobject_cast<QPlainTextEdit *>(s->page->textBox()->editor());
        QVERIFY(editor);
        editor->clear();
        editor->setFocus();
        // Korean text arrives composed, as from an input method; keys are Latin only.
        editor->insertPlainText(text);
    }

private Q_SLOTS:
    // Runs once before the tests. If it fails, Qt Test runs none of them, so they can dereference
    // ca unchecked.
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    // Runs after each test function and each data row, also after a failed one, so the next starts
    // without the previous screen and server.
    void cleanup() { s.reset(); }

    // The tap columns are zero-based positions in the message and call lists. The expected values
    // mix what was tapped or typed with what the line had loaded, because a save posts all four
    // values and not just the changed one.
    void lineKinds_data() {
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("shown"); // of: senderSection, messageHeading, callHeading,
                                                // messageNumberList, autoSend, bottomButton
        QTest::addColumn<int>("tapMessage");    // row to tap, -1 none
        QTest::addColumn<int>("tapCall");
        QTest::addColumn<QString>("typed"); // null: untouched
        QTest::addColumn<Save>("save");
        QTest::addColumn<QStringList>("sent"); // baseSendNumber, baseMessageNumber, auto-send, text
        const QStringList all{QStringLiteral("senderSection"), QStringLiteral("messageHeading"),
                              QStringLiteral("callHeading"),   QStringLiteral("messageNumberList"),
                              QStringLiteral("autoSend"),      QStringLiteral("bottomButton")};
        const QStringList bothLists{QStringLiteral("senderSection"), QStringLiteral("messageHeading"),
                                    QStringLiteral("callHeading"), QStringLiteral("messageNumberList"),
                                    QStringLiteral("bottomButton")};
        QTest::newRow("050: both lists, auto-send and the typed text")
            << line102.seq << line102.number << all << -1 << -1 << "새 안내문자입니다." << Save::Button
            << QStringList{QStringLiteral("05071234568"), QStringLiteral("05071234568"),
                           QStringLiteral("true"), QStringLiteral("새 안내문자입니다.")};
        // Tapping call row 1 picks 025550100, while the message number stays as loaded. The stored
        // text is posted as well, although auto-send is off.
        QTest::newRow("050 school line: an ARS call number")
            << line101.seq << line101.number << all << -1 << 1 << QString() << Save::Button
            << QStringList{QStringLiteral("025550100"), QStringLiteral("05071234567"),
                           QStringLiteral("false"), QStringLiteral("선생님 번호로 연락 주셔서 감사합니다.")};
        // Nothing of the numbers shows: leaving neither asks nor sends.
        QTest::newRow("070 without ARS: the line choice only")
            << line103.seq << line103.number << QStringList{} << -1 << -1 << QString() << Save::Nothing
            << QStringList{};
        QTest::newRow("ARS school line: the call list alone, sent twice")
            << line104.seq << line104.number
            << QStringList{QStringLiteral("senderSection"), QStringLiteral("bottomButton")} << -1 << 0
            << QString() << Save::Button
            << QStringList{QStringLiteral("07051230104"), QStringLiteral("07051230104"),
                           QStringLiteral("false"), QStringLiteral("")};
        // Message row 2 is the third number, 0212340305; the call number stays at the loaded
        // 0212340105. Auto-send is posted as true even though this line kind shows no switch for
        // it.
        QTest::newRow("111 line: both lists, no auto-send")
            << line105.seq << line105.number << bothLists << 2 << -1 << QString() << Save::Button
            << QStringList{QStringLiteral("0212340105"), QStringLiteral("0212340305"), QStringLiteral("true"),
                           QStringLiteral("문의는 문자로 남겨주세요.")};
        // The second message row is the loaded one here, so tapping row 0 is a real change, to
        // 0317770106. The call number 0317770206 is the loaded choice, the second of four.
        QTest::newRow("other prefix: both lists, the unshown auto-send as loaded")
            << line106.seq << line106.number << bothLists << 0 << -1 << QString() << Save::Button
            << QStringList{QStringLiteral("0317770206"), QStringLiteral("0317770106"), QStringLiteral("true"),
                           QStringLiteral("학부모 상담 번호입니다.")};
    }
    void lineKinds() {
        QFETCH(qint64, seq);
        QFETCH(QString, number);
        QFETCH(QStringList, shown);
        QFETCH(int, tapMessage);
        QFETCH(int, tapCall);
        QFETCH(QString, typed);
        QFETCH(Save, save);
        openOn({seq, number});
        // Compares for equality, so a part missing from the row's list has to be hidden; a part
        // that shows up unexpectedly fails the test just as an absent one does.
        for (const char *name : {"senderSection", "messageHeading", "callHeading", "messageNumberList",
                                 "autoSend", "bottomButton"})
            QVERIFY2(s->shows(name) == shown.contains(QLatin1String(name)), name);
        // The line choice does not depend on the current line's kind: all six lines are listed
        // even where nothing else shows.
        QVERIFY(s->shows("lineSection"));
        QCOMPARE(s->rows("lineList").size(), 6);

        if (tapMessage >= 0)
            s->tap(s->rows("messageNumberList").at(tapMessage));
        if (tapCall >= 0)
            s->tap(s->rows("callNumberList").at(tapCall));
        // Null means hands off, whereas an empty but non-null string would clear the box.
        if (!typed.isNull())
            typeText(typed);
        if (save == Save::Nothing) {
            s->pressArrow();
            QVERIFY(s->closed());
            QVERIFY(s->f.api.settle());
            QCOMPARE(s->posts(seq), 0);
            return;
        }
        if (save == Save::Button) {
            s->pressDone();
        } else {
            s->pressArrow();
            QCOMPARE(s->topMessage(), EditFormGuard::questionText);
            QVERIFY(s->press("popupConfirm"));
        }
        // The target is the request count at this moment plus one, so the POST must not have been
        // recorded yet. A wait placed between the press and this line could let it arrive early,
        // and the test would then wait for one request too many.
        QVERIFY(s->server().waitForRequests(int(s->server().requests().size()) + 1));
        QVERIFY(s->f.api.settle());
        QCOMPARE(s->topMessage(), SettingEditController::savedMessage);
        const auto posted = s->server().requestsTo(SendNumberFixture::modifyPath(seq));
        QCOMPARE(posted.size(), 1);
        const QStringList sent{posted[0].queryValue(QStringLiteral("baseSendNumber")),
                               posted[0].queryValue(QStringLiteral("baseMessageNumber")),
                               posted[0].queryValue(QStringLiteral("isSendNumberAutoSend")),
                               posted[0].queryValue(QStringLiteral("autoSendContent"))};
        QCOMPARE(sent, fetched<QStringList>("sent"));
    }

    void oneLineShowsNoLineSection() {
        openOn(line102, false);
        QVERIFY(s->shows("lineSection")); // two "050" lines
        // Destroys the first fixture before the second is built. The assignment below would
        // otherwise construct the new one while the old one, with its screen, still exists.
        s.reset();
        // One line listed: the settings reply carries only the current one.
        s = std::make_unique<SendNumberFixture>(*ca, false);
        namespace r = setting_replies;
        const r::Json lines = {
            {{"userLineSeq", 102}, {"lineNumber", "05071234568"}, {"baseSendNumber", "05071234568"}}};
        // Scripted before signing in, so the settings load already gets the one-line list instead
        // of the seeded one.
        s->server().script(
            "GET", QStringLiteral("/call/setting"),
            Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), r::text(r::data(lines, false))));
        QVERIFY(s->signInOn(line102.seq, line102.number));
        QVERIFY(s->open());
        // One line leaves nothing to choose, so the line section goes; the "050" parts such as
        // auto-send do not depend on the number of lines.
        QVERIFY(!s->shows("lineSection"));
        QVERIFY(s->shows("autoSend"));
    }

    void listPositionsAndTheArsRule_data() {
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("messageMarkers");
        QTest::addColumn<QList<bool>>("messageChecks");
        QTest::addColumn<QStringList>("callMarkers");
        QTest::addColumn<QList<bool>>("callChecks");
        QTest::addColumn<QList<bool>>("arsNotes"); // per call row
        QTest::addColumn<bool>("autoSend");
        // The single message number gives {false} because its mark is hidden. The note belongs to
        // the second call number, which is not the chosen one.
        QTest::newRow("single lists: one, no mark; school ARS note")
            << line101.seq << line101.number << QStringList{QStringLiteral("one")} << QList<bool>{false}
            << QStringList{QStringLiteral("top"), QStringLiteral("bottom")} << QList<bool>{true, false}
            << QList<bool>{false, true} << false;
        QTest::newRow("three texts, two calls")
            << line105.seq << line105.number
            << QStringList{QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")}
            << QList<bool>{false, true, false} << QStringList{QStringLiteral("top"), QStringLiteral("bottom")}
            << QList<bool>{true, false} << QList<bool>{false, false} << true;
        // The ARS rule acts on a choice, not on a load: choosingAnArsNumberTurnsAutoSendOff taps
        // such a number and auto-send goes off, while here it arrives already chosen and the
        // stored true stays.
        QTest::newRow("two texts, four calls; the loaded ARS text number leaves auto-send as stored")
            << line106.seq << line106.number << QStringList{QStringLiteral("top"), QStringLiteral("bottom")}
            << QList<bool>{false, true}
            << QStringList{QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("middle"),
                           QStringLiteral("bottom")}
            << QList<bool>{false, true, false, false} << QList<bool>{false, false, false, false} << true;
    }
    void listPositionsAndTheArsRule() {
        QFETCH(qint64, seq);
        QFETCH(QString, number);
        openOn({seq, number});
        const auto messages = s->rows("messageNumberList");
        const auto calls = s->rows("callNumberList");
        QCOMPARE(markers(messages), fetched<QStringList>("messageMarkers"));
        QCOMPARE(checks(messages), fetched<QList<bool>>("messageChecks"));
        QCOMPARE(markers(calls), fetched<QStringList>("callMarkers"));
        QCOMPARE(checks(calls), fetched<QList<bool>>("callChecks"));
        // A mark is there to tell rows apart, so it appears from two rows on.
        for (auto *row : messages)
            QCOMPARE(row->isMarkShown(), messages.size() > 1);
        QList<bool> notes;
        for (auto *row : calls) {
            auto *note = row->findChild<CustomText *>(QStringLiteral("arsNote"));
            // Records whether the note widget exists in the row; a row without the note has no
            // such child at all.
            notes << bool(note);
            if (note)
                QCOMPARE(note->text(), QStringLiteral("(보이는 ARS번호)"));
        }
        QCOMPARE(notes, fetched<QList<bool>>("arsNotes"));
        QCOMPARE(s->numbers()->autoSend(), fetched<bool>("autoSend"));
        QCOMPARE(s->rowNumber(calls.first()),
                 Util::phonePretty(*s->numbers()->callNumberList().first().sendNumber));
    }

    void choosingAnArsNumberTurnsAutoSendOff() {
        openOn(line101);
        QTest::mouseClick(s->page->autoSendRow()->tapArea(), Qt::LeftButton);
        QVERIFY(s->numbers()->autoSend());
        QVERIFY(s->page->textBox()->editor()->isEnabled());
        // Call row 1 is the ARS number. One tap has to reach the controller's value, the switch
        // and the text box, which is locked while auto-send is off.
        s->tap(s->rows("callNumberList").at(1));
        QVERIFY(!s->numbers()->autoSend());
        QVERIFY(!s->page->autoSendRow()->isOn());
        QVERIFY(!s->page->textBox()->editor()->isEnabled());
        QCOMPARE(checks(s->rows("callNumberList")), (QList<bool>{false, true}));
        QCOMPARE(s->numbers()->chosenCallNumber(), QStringLiteral("025550100"));
    }

    void emptyTextIsRefusedAndTheCountFollows() {
        openOn(line102);
        auto *count = s->page->findChild<CustomText *>(QStringLiteral("textCount"));
        QCOMPARE(count->text(), QStringLiteral("9/100")); // the loaded "개인 회선입니다."
        typeText(QString());
        // Sends 105 key presses against the limit of 100: the last five must leave both the text
        // and the counter at 100.
        QTest::keyClicks(s->page->textBox()->editor(), QString(105, QLatin1Char('a')));
        QCOMPARE(s->page->textBox()->text().size(), 100);
        QCOMPARE(count->text(), QStringLiteral("100/100"));

        typeText(QString());
        QCOMPARE(count->text(), QStringLiteral("0/100"));
        s->pressDone();
        QVERIFY(s->f.api.settle());
        QCOMPARE(s->topMessage(), SettingARSController::emptyTextMessage);
        // The refusal is a notice with a single button; confirming it leads back to the open
        // screen with nothing posted.
        QCOMPARE(s->topPopup()->options().buttonNum, 1);
        QVERIFY(s->topPopup()->options().isPositive);
        QVERIFY(s->press("popupConfirm"));
        QCOMPARE(s->posts(102), 0);
        QVERIFY(!s->closed());

        // Switched off, an empty text is accepted.
        QTest::mouseClick(s->page->autoSendRow()->switchButton(), Qt::LeftButton);
        QTest::qWait(350); // the button drops a second tap within 300 ms
        s->pressDone();
        QVERIFY(s->server().waitForRequests(int(s->server().requests().size()) + 1));
        QVERIFY(s->f.api.settle());
        QCOMPARE(s->posts(102), 1);
        // A null and an empty QString compare equal, so this checks that no text was sent and does
        // not tell the two apart.
        QCOMPARE(s->server().requestsTo(SendNumberFixture::modifyPath(102))[0].queryValue(
                     QStringLiteral("autoSendContent")),
                 QString());
    }

    // These are the cases that leave without the question. The ones that do ask are in
    // promptConfirmActsLikeDone and failedSaveShowsNoSuccess.
    void leaving_data() {
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<QString>("number");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("asks");
        QTest::newRow("unchanged") << line102.seq << line102.number << Setup::None << false;
        QTest::newRow("changed and back") << line105.seq << line105.number << Setup::ChangeBack << false;
        // Typing alone is no change to the guard: the box's text is taken over when the edit is
        // confirmed, so an unfinished text is dropped without asking.
        QTest::newRow("typed only") << line102.seq << line102.number << Setup::Type << false;
        QTest::newRow("ARS text number loaded: no change")
            << line106.seq << line106.number << Setup::None << false;
        QTest::newRow("failed load") << line102.seq << line102.number << Setup::FailedLoad << false;
        QTest::newRow("switched before the reply")
            << line105.seq << line105.number << Setup::SwitchBeforeReply << false;
        QTest::newRow("changed, then switched: the new line not answered yet")
            << line105.seq << line105.number << Setup::SwitchAfterChange << false;
    }
    void leaving() {
        QFETCH(qint64, seq);
        QFETCH(QString, number);
        QFETCH(Setup, setup);
        s = std::make_unique<SendNumberFixture>(*ca);
        QVERIFY(s->signInOn(seq, number));
        auto &server = s->server();
        if (setup == Setup::FailedLoad)
            server.scriptOnce("GET", SendNumberFixture::searchPath(seq),
                              Reply::envelope(QStringLiteral("500"), QStringLiteral("실패")));
        if (setup == Setup::SwitchBeforeReply || setup == Setup::SwitchAfterChange) {
            for (const qint64 line : {seq, qint64(102)}) {
                if (setup == Setup::SwitchAfterChange && line == seq)
                    continue;
                Reply late = Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                                             R"({"isSendNumberNoticeMessageSend":false})");
                // Must outlast the remaining steps, which include a 100 ms wait; a reply arriving
                // earlier would turn this into the case of a loaded line.
                late.delay = std::chrono::milliseconds(1500);
                server.scriptOnce("GET", SendNumberFixture::searchPath(line), late);
            }
        }
        // Passes false for SwitchBeforeReply, where the first line's reply is still held back
        // while the test goes on to switch.
        QVERIFY(s->open(setup != Setup::SwitchBeforeReply));
        switch (setup) {
        case Setup::None:
        case Setup::FailedLoad:
            break;
        case Setup::ChangeBack:
            s->tap(s->rows("messageNumberList").at(2));
            s->tap(s->rows("messageNumberList").at(1));
            break;
        case Setup::Type:
            typeText(QStringLiteral("아직 완료하지 않은 글"));
            break;
        case Setup::SwitchAfterChange:
            s->tap(s->rows("messageNumberList").at(2));
            // Proves there was an unsaved change before the switch; otherwise leaving without a
            // question would show nothing about the switch having dropped it.
            QVERIFY(s->numbers()->guard().isChanged());
            [[fallthrough]];
        case Setup::SwitchBeforeReply:
            QVERIFY(s->switchTo(Util::phonePretty(QStringLiteral("05071234568"))));
            // The previous line's numbers are gone with it.
            QVERIFY(s->rows("callNumberList").isEmpty());
            break;
        }
        const qsizetype postsBefore = server.requestsTo(SendNumberFixture::modifyPath(seq)).size() +
                                      server.requestsTo(SendNumberFixture::modifyPath(102)).size();
        if (setup == Setup::FailedLoad || setup == Setup::SwitchBeforeReply ||
            setup == Setup::SwitchAfterChange) {
            // Nothing loaded for the current line: the button sends nothing.
            s->pressDone();
            // Gives a wrongly sent POST time to arrive before the posts are counted again.
            QTest::qWait(100);
        }
        s->pressArrow();
        const bool asked = s->topMessage() == EditFormGuard::questionText;
        QCOMPARE(asked, fetched<bool>("asks"));
        // Exactly one of the two outcomes must hold: the question is up and the screen stays, or
        // there is no question and it has closed.
        QCOMPARE(s->closed(), !fetched<bool>("asks"));
        QCOMPARE(server.requestsTo(SendNumberFixture::modifyPath(seq)).size() +
                     server.requestsTo(SendNumberFixture::modifyPath(102)).size(),
                 postsBefore);
    }

    // The prompt's "확인" does what "완료" does: the box's text is taken over and checked.
    void promptConfirmActsLikeDone_data() {
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // the popup left on top
        QTest::addColumn<QString>("sentText"); // null: nothing sent
        QTest::newRow("typed text is sent") << line102.seq << line102.number << "바뀐 안내"
                                            << SettingEditController::savedMessage << "바뀐 안내";
        QTest::newRow("empty text is refused")
            << line101.seq << line101.number << "" << SettingARSController::emptyTextMessage << QString();
    }
    void promptConfirmActsLikeDone() {
        QFETCH(qint64, seq);
        QFETCH(QString, number);
        QFETCH(QString, sentText);
        openOn({seq, number});
        // A change beside the text: the switch flipped, typing while the box is open.
        const bool loadedOn = s->numbers()->autoSend();
        if (loadedOn)
            typeText(fetched<QString>("typed"));
        QTest::mouseClick(s->page->autoSendRow()->switchButton(), Qt::LeftButton);
        if (!loadedOn)
            typeText(fetched<QString>("typed"));
        s->pressArrow();
        QCOMPARE(s->topMessage(), EditFormGuard::questionText);
        QVERIFY(s->press("popupConfirm"));
        // A fixed wait instead of waitForRequests, because the row with the empty text must send
        // nothing.
        QTest::qWait(100);
        QVERIFY(s->f.api.settle());
        QCOMPARE(s->topMessage(), fetched<QString>("message"));
        const auto posted = s->server().requestsTo(SendNumberFixture::modifyPath(seq));
        // A null sentText stands for a refused save, so no POST may exist and posted[0] must not
        // be read.
        QCOMPARE(posted.size(), sentText.isNull() ? 0 : 1);
        if (!sentText.isNull())
            QCOMPARE(posted[0].queryValue(QStringLiteral("autoSendContent")), sentText);
        QVERIFY(!s->closed());
    }

    // Either sign of failure is enough: the first row has HTTP status 200 with a code other than
    // "000", the second has the success code "000" under HTTP status 500.
    void failedSaveShowsNoSuccess_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("rejected") << 200 << "400";
        QTest::newRow("server error") << 500 << "000";
    }
    void failedSaveShowsNoSuccess() {
        QFETCH(int, status);
        QFETCH(QString, code);
        openOn(line105);
        s->server().script("POST", SendNumberFixture::modifyPath(105),
                           Reply::envelope(code, QStringLiteral("안됨"), "null", status));
        // Empties the log of shown messages, so the check further down covers only what the failed
        // save adds.
        s->f.api.ui.shown.clear();
        s->tap(s->rows("messageNumberList").at(2));
        s->pressDone();
        QVERIFY(s->server().waitForRequests(int(s->server().requests().size()) + 1));
        QVERIFY(s->f.api.settle());
        QCOMPARE(s->posts(105), 1);
        // With no popup on top, the chosen number is kept as well: a failed save leaves the edit
        // as it was.
        QCOMPARE(s->topMessage(), QString());
        QVERIFY(!s->closed());
        QCOMPARE(s->numbers()->chosenMessageNumber(), QStringLiteral("0212340305"));
        QVERIFY(s->f.api.ui.log().isEmpty()); // errors are not shown
        // The failed save must not be taken as the new unchanged state, so the arrow still asks
        // about the pending change.
        s->pressArrow();
        QCOMPARE(s->topMessage(), EditFormGuard::questionText);
    }

    void savedPopupReloadsTheTabWithReRegistrationAndCloses() {
        s = std::make_unique<SendNumberFixture>(*ca);
        // Added before signing in, so the engine is there for the registration that follows. That
        // restart has to settle before the log is cleared below, or its entries would mix with
        // those of the save.
        s->f.addEngine();
        QVERIFY(s->signInOn(line105.seq, line105.number));
        QVERIFY(s->open());
        QVERIFY(s->restartSettled());
        s->f.agent->log.clear();
        s->server().clearRequests();
        s->tap(s->rows("messageNumberList").at(0));
        s->pressDone();
        QVERIFY(s->server().waitForRequests(1));
        QVERIFY(s->f.api.settle());
        QCOMPARE(*s->topPopup()->options().title, QStringLiteral("저장완료"));
        QVERIFY(!s->closed());
        // The settings reload waits for the popup: after the save just the POST has gone out, and
        // confirming brings the second request.
        QCOMPARE(s->server().requestsTo(QStringLiteral("/call/setting")).size(), 0);
        QVERIFY(s->press("popupConfirm"));
        QVERIFY(s->server().waitForRequests(2));
        QVERIFY(s->f.api.settle());
        QCOMPARE(s->server().requestsTo(QStringLiteral("/call/setting")).size(), 1);
        // The same display number, yet re-registered: the save asked for it.
        QTRY_COMPARE(s->f.agent->log, (QStringList{QStringLiteral("unregister"), QStringLiteral("stop"),
                                                   QStringLiteral("start")}));
        // Confirming also closes the screen. It is gone from the navigator, which is back at depth
        // 1, and both of its controllers are no longer registered.
        QTRY_VERIFY(s->page.isNull());
        QCOMPARE(s->f.navigator->depth(), 1);
        QVERIFY(!Get::existing<SettingARSController>());
        QVERIFY(!Get::existing<LineInfoController>());
    }

    // Under the note one 20-unit gap, then the first part the line kind shows; the section ends with
    // its last shown part: hidden headings and lists leave no empty band.
    void senderSectionHasNoBandWhereHiddenPartsWere_data() {
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("ARS school line") << line104.seq << line104.number << "callNumberList"
                                         << "callNumberList";
        QTest::newRow("050 line") << line102.seq << line102.number << "messageHeading"
                                  << "autoSend";
        QTest::newRow("111 line") << line105.seq << line105.number << "messageHeading"
                                  << "callNumberList";
    }
    void senderSectionHasNoBandWhereHiddenPartsWere() {
        QFETCH(qint64, seq);
        QFETCH(QString, number);
        QFETCH(QString, first);
        QFETCH(QString, last);
        openOn({seq, number});
        auto *section = s->page->findChild<QWidget *>(QStringLiteral("senderSection"));
        QVERIFY(section && section->isVisibleTo(s->page));
        // Lets pending layout work finish, since the positions below are read from the real
        // geometry.
        QCoreApplication::processEvents();
        // Several widgets may share an object name, so this takes the first one not hidden inside
        // the section. isVisibleTo ignores whether the section itself is on screen.
        const auto visible = [&](const QString &name) -> QWidget * {
            for (auto *w : section->findChildren<QWidget *>(name))
                if (w->isVisibleTo(section))
                    return w;
            return nullptr;
        };
        QWidget *info = visible(QStringLiteral("infoText"));
        QWidget *top = visible(first);
        QWidget *bottom = visible(last);
        QVERIFY(info && top && bottom);
        // Both edges are mapped into the section's coordinates, because the parts may sit in
        // different parent widgets.
        const int infoBottom = info->mapTo(section, QPoint(0, info->height())).y();
        QCOMPARE(top->mapTo(section, QPoint(0, 0)).y() - infoBottom, DesignUnits::h(20));
        // The last shown part has to end exactly at the section's lower edge; space kept for a
        // hidden part after it would make the section taller.
        QCOMPARE(bottom->mapTo(section, QPoint(0, bottom->height())).y(), section->height());
    }

    // The row's tag is also the name the picture is saved under, so renaming a row renames its
    // picture.
    void gallery_data() {
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("lineKinds");
        QTest::addColumn<bool>("scrolled");
        QTest::newRow("setting_ars_050_two_lines") << line101.seq << line101.number << false << false;
        QTest::newRow("setting_ars_050_auto_send") << line101.seq << line101.number << false << true;
        QTest::newRow("setting_ars_ars_school") << line104.seq << line104.number << true << true;
    }
    void gallery() {
        QFETCH(qint64, seq);
        QFETCH(QString, number);
        openOn({seq, number}, fetched<bool>("lineKinds"));
        if (fetched<bool>("scrolled")) {
            auto *scroll = s->page->findChild<QScrollArea *>(QStringLiteral("settingARSScroll"));
            // The scroll bar's maximum follows from the layout, so pending events run first; read
            // too early, it could be too small to reach the end.
            QCoreApplication::processEvents();
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
        QVERIFY(gallery::save(s->f.navigator.get(), QString::fromLatin1(QTest::currentDataTag())));
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TstSendNumber)
#include "tst_send_number.moc"
