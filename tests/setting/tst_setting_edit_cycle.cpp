/*
 * Takes a setting edit screen through opening, editing, leaving and saving, and checks what the
 * user is shown and what reaches the server. TestEditController fills the hooks of
 * SettingEditController: it loads two values, turns the state into one string, validates and
 * sends. TestEditPage binds those values to widgets, so clicks go to the controller and its
 * changes come back through listeners. The test class signs in afresh for each data row and
 * empties the request log, so later counts cover the screen alone. A further test puts five real
 * screens through a failed first load.
 */
#include "fetched.h"
#include "setting_fixture.h"

#include "network/data/result_setting_absence.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_switch.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/custom/switch_row.h"
#include "ui/custom/switched_section.h"
#include "ui/dialog/common_popup.h"
#include "ui/setting/absense.h"
#include "ui/setting/absense_controller.h"
#include "ui/setting/call_possible.h"
#include "ui/setting/coloring.h"
#include "ui/setting/coloring_controller.h"
#include "ui/setting/possible_controller.h"
#include "ui/setting/setting_ars.h"
#include "ui/setting/setting_ars_controller.h"
#include "ui/setting/setting_edit_controller.h"
#include "ui/setting/setting_pc.h"
#include "ui/setting/setting_pc_controller.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using marvik::sandbox::Reply;

namespace {

// A small edit screen on the absence settings of the stand-in: a master switch, a choice of
// three sounds (0: direct input with a text) and the save button.
class TestEditController : public SettingEditController {
public:
    Rx<bool> enabled{false};
    // -1 matches none of the rows 0 to 2, so no sound is marked until a reply or a tap sets one.
    Rx<qint64> seq{-1};
    QString text;

    // Both values are set before setInitData() takes the snapshot, so the loaded state is what
    // later edits are compared with. A reply without resultData or user returns before that and
    // leaves the controller without a snapshot.
    void onReady() override {
        // The reply can arrive after the page and its controller are gone; the QPointer is null
        // then and the callback does nothing.
        QPointer<TestEditController> self(this);
        Get::put<APIController>()->getAbsenceSetting([self](const marvik::data::ResultSettingAbsence &reply) {
            if (!self || !reply.resultData || !reply.resultData->user)
                return;
            self->enabled.set(reply.resultData->user->call_absence_enabled);
            self->seq.set(reply.resultData->user->call_absence_sound_seq);
            self->setInitData();
        });
    }
    // Builds the state as one string, so two states are equal when their strings are. The text is
    // trimmed: "a" and " a " give the same string, and added spaces alone do not count as a
    // change.
    QString getData() override {
        return EditFormGuard::formText({{"call_absence_enabled", enabled()},
                                        {"call_absence_sound_seq", seq()},
                                        {"text", text.trimmed().toStdString()}});
    }

protected:
    // An empty string means the check passed. Sound 0 with a text of only spaces gives the
    // message; sound 2 with no text passes, because the text matters for direct input alone.
    QString checkMessage() override {
        return seq() == 0 && text.trimmed().isEmpty() ? QStringLiteral("메세지를 입력해주세요.") : QString();
    }
    void sendData() override {
        QPointer<TestEditController> self(this);
        const marvik::data::Json body = {{"call_absence_enabled", enabled()},
                                         {"call_absence_sound_seq", seq()}};
        // The callback ignores the content of the reply, so the rows answered 150 and 400, which
        // expect no success popup, depend on it not being run for those codes.
        Get::put<APIController>()->sendAbsenceSetting(QString::fromStdString(body.dump()),
                                                      [self](const ApiReply &) {
                                                          if (self)
                                                              self->showSaved();
                                                      });
    }
};

class TestEditPage : public Page {
public:
    TestEditPage() {
        setObjectName(QStringLiteral("testEditPage"));
        c = put<TestEditController>();
        // The arrow below has a leave callback of its own; for Back, which comes through the
        // navigator's maybePop(), this is the page's link to the guard.
        c->guard().attach(this);
        auto *column = new QVBoxLayout(this);
        // checkData() runs at the moment of the click, not when the page is built, so the decision
        // to ask rests on the values as they are then. True means there is nothing to ask about.
        column->addWidget(new MarvikAppbar([this] { settingLeaveAction(c->checkData()); }, 0,
                                           {QStringLiteral("부재 중 모드")}));
        master = new SwitchRow(QStringLiteral("부재 중 사용"), {}, c->enabled(),
                               [this](bool on) { c->enabled.set(on); });
        column->addWidget(master);
        // The rows and the text field go into the section's own layout, not the page's, so that
        // switching the section off reaches them together and leaves the master switch and the
        // save button usable.
        section = new SwitchedSection;
        auto *rows = new QVBoxLayout(section);
        // One marker for each pass of the loop below; a fourth sound needs a fourth marker as well
        // as a new loop bound.
        const char *markers[] = {"top", "middle", "bottom"};
        for (int i = 0; i < 3; ++i) {
            auto *row = new CheckRow(QStringLiteral("소리 %1").arg(i), QString::fromLatin1(markers[i]), false,
                                     [this, i] {
                                         // With the master switch off, a tap must leave the chosen
                                         // sound alone. The test of the dimmed rows clicks here
                                         // and expects the old value.
                                         if (section->isActive())
                                             c->seq.set(i);
                                     });
            row->setObjectName(QStringLiteral("sound%1").arg(i));
            rows->addWidget(row);
            // Every row hears each change and compares it with its own index, which makes the rows
            // exclusive: a value of 2 checks the third row and unchecks the other two.
            c->seq.listen(row, [row, i](qint64 s) { row->setChecked(s == i); });
        }
        field = new QLineEdit;
        // The text flows one way, from the field to the controller. The load does not fill the
        // field, so it starts empty and sound 0 fails the check until something is typed.
        connect(field, &QLineEdit::textChanged, this, [this](const QString &t) { c->text = t; });
        rows->addWidget(field);
        column->addWidget(section);
        const auto showEnabled = [this](bool on) {
            master->setOn(on);
            section->setActive(on);
        };
        // The direct call shows the value held now, the listener below the later ones, such as the
        // value from the server's reply. Both use the same function, so the switch and the section
        // cannot drift apart.
        showEnabled(c->enabled());
        c->enabled.listen(this, showEnabled);
        // Nothing here asks whether the values were loaded; the row that expects no PUT after a
        // failed load relies on save() to hold it back.
        saveButton = new CInkWell(new CustomText(QStringLiteral("완료")), [this] { c->save(); });
        column->addWidget(saveButton);
    }
    TestEditController *c;
    // The layouts give these widgets a parent, so Qt deletes them with the page. They may be used
    // only while the page exists.
    SwitchRow *master;
    SwitchedSection *section;
    QLineEdit *field;
    CInkWell *saveButton;
};

// ChangeBack toggles the master switch twice and so ends on the loaded values. FailingCheck
// chooses direct input and leaves the text empty.
enum class Edit { None, Change, ChangeBack, FailingCheck };
enum class Leave { Arrow, Back, SaveButton };
// Confirm depends on the way of leaving: after the arrow or Back it answers the leave question,
// after the save button it presses the success popup's button.
enum class Answer { None, Confirm, Cancel, Outside };

} // namespace

// The macro specialises a Qt template and has to stand at global scope, hence after the anonymous
// namespace. The test table stores its columns of these types through their meta types.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(Answer)

// The edit cycle on a test screen against the stand-in: snapshot, leave question, checks, save,
// the success popup and the master switch.
class TstSettingEditCycle : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Built from a reference to the certificate authority above, which is declared first and so is
    // destroyed last. It is replaced for each data row, while the authority is made once.
    std::unique_ptr<SettingFixture> f;
    // Becomes null when the navigator has the page deleted, which the cycle test reads as closed.
    QPointer<TestEditPage> page;

    QString topMessage() const { return f->topMessage(); }
    // QVERIFY returns from the function it stands in, so a failed press is recorded here while the
    // caller carries on to its own checks.
    void press(const char *button) { QVERIFY(f->press(button)); }
    // The method has to be compared too, since loading and saving use the same path: opening the
    // page gives one GET of /call/absence-setting, and a save adds a PUT.
    qsizetype requests(const QByteArray &method, const QString &path) const {
        qsizetype n = 0;
        for (const auto &r : f->api.server->requestsTo(path))
            n += r.method == method;
        return n;
    }
    // Returns once the page's first load has reached the server and its reply has been handled, so
    // callers can look at isLoaded() straight away.
    void openPage() {
        page = new TestEditPage;
        f->navigator->push(page);
        QVERIFY(f->api.server->waitForRequests(int(f->api.server->requests().size()) + 1));
        QVERIFY(f->api.settle());
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    // Qt Test runs this before every data row, so no page, script or count carries over from one
    // row to the next.
    void init() {
        f = std::make_unique<SettingFixture>(*ca);
        QVERIFY(f->signIn());
        f->tab(); // the settings tab the success reloads
        QVERIFY(f->api.settle());
        // Drops the requests of the sign-in and of the tab's own load. Without it the expected
        // reloads would be off, and waitForRequests(1) could be met by an old request.
        f->api.server->clearRequests();
    }
    void cleanup() { f.reset(); }

    void cycle_data() {
        QTest::addColumn<bool>("loads");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Leave>("leave");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("saveCode");
        QTest::addColumn<QString>("message"); // the dialog left on top, "" for none
        // From here on the columns are expectations: whether the page has left the top, the PUTs
        // of the absence setting and the GETs of /call/setting.
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("puts");
        QTest::addColumn<int>("reloads");
        const QString ask = EditFormGuard::questionText;
        const QString ok = QStringLiteral("000");
        QTest::newRow("unchanged, arrow")
            << true << Edit::None << Leave::Arrow << Answer::None << ok << "" << true << 0 << 0;
        QTest::newRow("unchanged, Back")
            << true << Edit::None << Leave::Back << Answer::None << ok << "" << true << 0 << 0;
        // No question is expected although the switch was touched, because values are compared:
        // off, on, off yields the string of the snapshot.
        QTest::newRow("changed back, arrow")
            << true << Edit::ChangeBack << Leave::Arrow << Answer::None << ok << "" << true << 0 << 0;
        QTest::newRow("changed, arrow: asks")
            << true << Edit::Change << Leave::Arrow << Answer::None << ok << ask << false << 0 << 0;
        QTest::newRow("changed, Back: asks")
            << true << Edit::Change << Leave::Back << Answer::None << ok << ask << false << 0 << 0;
        QTest::newRow("changed, 취소 closes unsaved")
            << true << Edit::Change << Leave::Arrow << Answer::Cancel << ok << "" << true << 0 << 0;
        QTest::newRow("changed, tap outside: stays")
            << true << Edit::Change << Leave::Back << Answer::Outside << ok << "" << false << 0 << 0;
        // The success popup is left unanswered here, so one PUT is expected but no reload and no
        // closing; those follow only from its button.
        QTest::newRow("changed, 확인 saves") << true << Edit::Change << Leave::Back << Answer::Confirm << ok
                                             << SettingEditController::savedMessage << false << 1 << 0;
        QTest::newRow("failing check through 확인")
            << true << Edit::FailingCheck << Leave::Arrow << Answer::Confirm << ok << "메세지를 입력해주세요."
            << false << 0 << 0;
        QTest::newRow("failing check, button")
            << true << Edit::FailingCheck << Leave::SaveButton << Answer::None << ok
            << "메세지를 입력해주세요." << false << 0 << 0;
        QTest::newRow("save: 저장완료 reloads the tab and closes")
            << true << Edit::Change << Leave::SaveButton << Answer::Confirm << ok << "" << true << 1 << 1;
        QTest::newRow("save answered 150: no popup")
            << true << Edit::Change << Leave::SaveButton << Answer::None << "150"
            << "" << false << 1 << 0;
        QTest::newRow("save answered 400: no success")
            << true << Edit::Change << Leave::SaveButton << Answer::None << "400"
            << "" << false << 1 << 0;
        // The values on the page differ from the defaults here, yet without a snapshot there is
        // nothing to compare them with, so the page closes at once.
        QTest::newRow("not loaded: leaving asks nothing")
            << false << Edit::Change << Leave::Arrow << Answer::None << ok << "" << true << 0 << 0;
        QTest::newRow("not loaded: the button sends nothing")
            << false << Edit::Change << Leave::SaveButton << Answer::None << ok << "" << false << 0 << 0;
    }
    void cycle() {
        QFETCH(Edit, edit);
        QFETCH(Leave, leave);
        QFETCH(Answer, answer);
        QFETCH(QString, saveCode);
        auto &server = *f->api.server;
        // The scripted replies must be in place before openPage(), because opening the page sends
        // the GET. Only the first GET is refused.
        if (!fetched<bool>("loads"))
            server.scriptOnce("GET", QStringLiteral("/call/absence-setting"),
                              Reply::envelope(QStringLiteral("500"), QStringLiteral("x")));
        if (saveCode != QLatin1String("000"))
            server.script("PUT", QStringLiteral("/call/absence-setting"),
                          Reply::envelope(saveCode, QStringLiteral("안됨")));
        openPage();
        // Forgets what the failed load may have shown, so that the log compared at the end holds
        // only the message of the save.
        f->api.ui.shown.clear();
        QCOMPARE(page->c->isLoaded(), fetched<bool>("loads"));

        switch (edit) {
        case Edit::None:
            break;
        // The order matters: the loaded switch is off, and a sound can be chosen only after it is
        // turned on. The result is on with sound 2.
        case Edit::Change: // the master switch's row, then a sound of the live section
            QTest::mouseClick(page->master->tapArea(), Qt::LeftButton);
            QTest::mouseClick(page->findChild<CheckRow *>(QStringLiteral("sound2"))->tapArea(),
                              Qt::LeftButton);
            QCOMPARE(page->c->seq(), qint64(2));
            break;
        case Edit::ChangeBack:
            // The first click hits the row, the second the switch inside it, so both ways of
            // toggling are used to return to off.
            QTest::mouseClick(page->master->tapArea(), Qt::LeftButton);
            QTest::mouseClick(page->master->switchButton(), Qt::LeftButton);
            break;
        case Edit::FailingCheck:
            // Sets the value directly to make sure that the section is live before sound 0 is
            // tapped. With the field still empty, checkMessage() then returns its text.
            page->c->enabled.set(true);
            QTest::mouseClick(page->findChild<CheckRow *>(QStringLiteral("sound0"))->tapArea(),
                              Qt::LeftButton);
            break;
        }

        auto *arrow = page->findChild<QWidget *>(QStringLiteral("appbarBack"));
        switch (leave) {
        case Leave::Arrow:
            QTest::mouseClick(arrow, Qt::LeftButton);
            break;
        case Leave::Back:
            f->navigator->maybePop();
            break;
        case Leave::SaveButton:
            QTest::mouseClick(page->saveButton, Qt::LeftButton);
            break;
        }
        QCoreApplication::processEvents();
        // Rows without an answer skip this; their question, if one is expected, is still on top
        // for the comparison of the message at the end.
        if (leave != Leave::SaveButton && answer != Answer::None) {
            QCOMPARE(topMessage(), EditFormGuard::questionText);
            auto *question = qobject_cast<CommonPopup *>(f->navigator->topDialog());
            QVERIFY(question->options().isPositive);
            QCOMPARE(question->options().buttonNum, 2);
        }
        switch (answer) {
        case Answer::None:
            break;
        case Answer::Confirm:
            // The success popup comes only after the server's reply, so its button is pressed
            // further down, once settle() has returned.
            if (leave == Leave::SaveButton) // the save itself: press the success popup's button
                break;
            press("popupConfirm");
            break;
        case Answer::Cancel:
            press("popupNegative");
            break;
        case Answer::Outside: {
            QWidget *dialog = f->navigator->topDialog();
            // A point near the corner of the dialog's parent lies outside the dialog itself. The
            // dialog may take some turns of the event loop to go, so the next check polls.
            QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
            QTRY_VERIFY(!f->navigator->topDialog());
            break;
        }
        }
        QVERIFY(f->api.settle());
        if (leave == Leave::SaveButton && answer == Answer::Confirm) {
            QCOMPARE(topMessage(), SettingEditController::savedMessage);
            auto *saved = qobject_cast<CommonPopup *>(f->navigator->topDialog());
            QCOMPARE(*saved->options().title, QStringLiteral("저장완료"));
            QCOMPARE(saved->options().buttonNum, 1);
            press("popupConfirm");
            // The popup's button starts the tab's reload; waiting for one more request keeps the
            // final count from being taken too early.
            QVERIFY(server.waitForRequests(int(server.requests().size()) + 1));
            QVERIFY(f->api.settle());
        }
        QCOMPARE(topMessage(), fetched<QString>("message"));
        // A closed page may already be deleted or may still exist below the top of the stack, so
        // either counts.
        QCOMPARE(page.isNull() || f->navigator->topPage() != page, fetched<bool>("closed"));
        QCOMPARE(requests("PUT", QStringLiteral("/call/absence-setting")), fetched<int>("puts"));
        QCOMPARE(requests("GET", QStringLiteral("/call/setting")), fetched<int>("reloads"));
        if (saveCode == QLatin1String("400"))
            QCOMPARE(f->api.ui.log(), QStringList{QStringLiteral("error:안됨")});
    }

    // "완료" of a real screen whose load failed is no dead button: it asks for the values again
    // under the busy indicator, and a second failure is reported as the client reports it. The
    // screens' own first loads may be quiet; the one the teacher asked for never is.
    void doneAfterAFailedLoadLoadsAgain_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("failsAgain");
        QTest::addColumn<QStringList>("shown"); // what the client showed for the second load
        const QStringList refused{QStringLiteral("error:잠시 후 다시 시도해주세요.")};
        const struct {
            const char *screen;
            const char *path;
        } screens[] = {{"working hours", "/call/possible-setting"},
                       {"absence", "/call/absence-setting"},
                       {"ringback", "/call/coloring-setting"},
                       {"PC options", "/user/pc-setting"},
                       {"sender numbers", "/user/send-number-search/101"}};
        // Two rows for each screen, ten in all: the second load succeeds and shows nothing, or is
        // refused and shows the message once.
        for (const auto &s : screens) {
            QTest::addRow("%s, loads", s.screen) << s.screen << s.path << false << QStringList();
            QTest::addRow("%s, fails again", s.screen) << s.screen << s.path << true << refused;
        }
    }
    void doneAfterAFailedLoadLoadsAgain() {
        const QString screen = fetched<QString>("screen");
        const QString path = fetched<QString>("path");
        auto &server = *f->api.server;
        const Reply refused =
            Reply::envelope(QStringLiteral("500"), QStringLiteral("잠시 후 다시 시도해주세요."));
        server.scriptOnce("GET", path, refused);
        if (fetched<bool>("failsAgain"))
            server.scriptOnce("GET", path, refused);
        // Every branch fills both pointers, so the steps after the branches are the same for all
        // five screens.
        QWidget *done = nullptr;
        SettingEditController *c = nullptr;
        if (screen == QLatin1String("working hours")) {
            CallPossible::open();
            auto *page = qobject_cast<CallPossible *>(f->navigator->topPage());
            done = page->saveButton();
            c = page->controller();
        } else if (screen == QLatin1String("absence")) {
            Absense::open();
            auto *page = qobject_cast<Absense *>(f->navigator->topPage());
            done = page->saveButton();
            c = page->controller();
        } else if (screen == QLatin1String("ringback")) {
            Coloring::open();
            auto *page = qobject_cast<Coloring *>(f->navigator->topPage());
            done = page->saveButton();
            c = page->controller();
        } else if (screen == QLatin1String("PC options")) {
            // A first load of its own, as at start-up.
            Get::remove<PCSettingController>();
            auto *page = new PCSetting;
            f->navigator->push(page);
            done = page->saveButton();
            c = page->controller();
        } else {
            auto *page = new SettingARS;
            f->navigator->push(page);
            done = page->doneButton()->tapArea();
            c = page->controller();
        }
        QVERIFY(server.waitForRequests(1));
        QVERIFY(f->api.settle());
        QVERIFY(!c->isLoaded());
        // Clears what the first load showed, so that the log and the busy count below describe the
        // second load alone.
        f->api.ui.clear();

        QTest::mouseClick(done, Qt::LeftButton);
        QVERIFY(server.waitForRequests(2));
        QVERIFY(f->api.settle());
        QCOMPARE(requests("GET", path), 2);
        QCOMPARE(c->isLoaded(), !fetched<bool>("failsAgain"));
        QCOMPARE(f->api.ui.log(), fetched<QStringList>("shown"));
        QCOMPARE(f->api.ui.busyShown, 1);
        // One indicator was shown and none is left open, also when the second load failed.
        QVERIFY(f->api.ui.openBusy.isEmpty());
        // Nothing is ever sent from a screen that had not loaded.
        for (const auto &r : server.requests())
            QCOMPARE(r.method, QByteArray("GET"));
    }

    void dimmedRowsIgnoreTapsButTheButtonSaves() {
        openPage();
        QVERIFY(page->c->isLoaded());
        QVERIFY(!page->c->enabled()); // seeded absence is off
        QCOMPARE(page->section->opacity(), SwitchedSection::dimmedOpacity);
        QVERIFY(!page->field->isEnabled());
        const qint64 seq = page->c->seq();
        QTest::mouseClick(page->findChild<CheckRow *>(QStringLiteral("sound2"))->tapArea(), Qt::LeftButton);
        QCOMPARE(page->c->seq(), seq);
        // True although a row was tapped: the tap changed nothing, so leaving would not ask.
        QVERIFY(page->c->checkData());

        // Saving does not require a change; the untouched values are sent all the same and one PUT
        // is expected.
        QTest::mouseClick(page->saveButton, Qt::LeftButton);
        QVERIFY(f->api.server->waitForRequests(int(f->api.server->requests().size()) + 1));
        QVERIFY(f->api.settle());
        QCOMPARE(requests("PUT", QStringLiteral("/call/absence-setting")), 1);
        QCOMPARE(topMessage(), SettingEditController::savedMessage);

        // Switched on, the section is live again.
        press("popupConfirm");
        QTest::mouseClick(page->master->tapArea(), Qt::LeftButton);
        QCOMPARE(page->section->opacity(), 1.0);
        QVERIFY(page->field->isEnabled());
    }
};

// Q_OBJECT stands in a .cpp here, so the moc output has to be included after the class.
QTEST_MAIN(TstSettingEditCycle)
#include "tst_setting_edit_cycle.moc"
