/*
 * Checks the call connection, ringtone and vibration screens, pushed straight onto the navigator
 * of a signed-in AccountFixture. The connection tests set the tab's flag first, then watch whether
 * leaving asks a question. The ringtone and vibration tests mostly run with device reads failing,
 * where the screens must keep their initial values and refuse to save; two ringtone tests swap in
 * a list double instead. The fixture is rebuilt for each test, while the list and player doubles
 * are installed by the tests that use them.
 */
#include "account_fixture.h"
#include "doubles/audio_player_double.h"
#include "doubles/system_ringtones_double.h"
#include "fetched.h"
#include "scoped.h"

#include "network/data/data_ringtone.h"
#include "platform/system_ringtones.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_switch.h"
#include "ui/custom/switch_row.h"
#include "ui/custom/switched_section.h"
#include "ui/setting/page_setting_controller.h"
#include "ui/setting/phone_charge.h"
#include "ui/setting/phone_charge_controller.h"
#include "ui/setting/setting_ringtone.h"
#include "ui/setting/setting_ringtone_controller.h"
#include "ui/setting/setting_vibration.h"
#include "ui/setting/vibration_setting_controller.h"
#include "util/widgets/sound_preview_owner.h"

using marvik::platform::AudioPlayerDouble;
using marvik::platform::SystemRingtones;

namespace {

// Compared whole with the popup's message, line break included.
const QString leaveQuestion = QStringLiteral("변경사항이 있습니다.\n저장 하시겠습니까?");
const QString internalError = QStringLiteral("내부 오류가 발생하였습니다.");

} // namespace

// The screens the settings tab keeps hidden: the call connection method, and the device ringtone
// and vibration screens on a device channel that no host answers.
class TstAccountDevice : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Made anew in init(), so a flag set on the settings tab or a page left open does not carry
    // over to the next test.
    std::unique_ptr<AccountFixture> a;

    // Waits a moment for the push but not for a server request. AccountFixture::open would spend
    // up to 2000 ms waiting if a page sent none.
    template <class P> P *open() {
        auto *page = new P;
        a->f.navigator->push(page);
        QTest::qWait(20);
        return page;
    }
    // The wait is longer than the 300 ms within which a second tap is dropped, so the arrow works
    // right after another tap.
    void leaveByArrow(QWidget *page) {
        auto *arrow = page->findChild<QWidget *>(QStringLiteral("appbarBack"));
        QVERIFY(arrow);
        QTest::qWait(320);
        QTest::mouseClick(arrow, Qt::LeftButton);
    }
    // Compares pointers without touching the page, so it can be asked after the page has been
    // closed.
    bool closed(QWidget *page) const { return a->f.navigator->topPage() != page; }
    // Nothing was read from the device: "확인" saves nothing and says so, leaving asks nothing.
    void confirmFailsAndLeavingIsFree(QWidget *page, const char *button) {
        auto *confirm = page->findChild<BottomButton *>(QString::fromLatin1(button));
        QVERIFY(confirm);
        AccountFixture::tap(confirm->tapArea());
        QCOMPARE(a->popupMessage(), internalError);
        QVERIFY(a->press(QStringLiteral("popupConfirm")));
        QVERIFY(!closed(page));
        leaveByArrow(page);
        QVERIFY(closed(page));
        QVERIFY(!a->topPopup());
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        a = std::make_unique<AccountFixture>(*ca);
        QVERIFY(a->f.signIn(false));
    }
    void cleanup() { a.reset(); }

    // "T" starts the choice at true and "F" at false, and tapping the note sets it to false. Only
    // "T" with a tap ends with a different value, so that row alone expects the question.
    void phoneChargeLeave_data() {
        QTest::addColumn<QString>("callType");
        QTest::addColumn<bool>("tapNote");
        QTest::addColumn<bool>("asks");
        QTest::newRow("F, untouched") << "F" << false << false;
        QTest::newRow("F, note tapped") << "F" << true << false;
        QTest::newRow("T, untouched") << "T" << false << false;
        QTest::newRow("T, note tapped") << "T" << true << true;
    }
    void phoneChargeLeave() {
        QFETCH(bool, tapNote);
        QFETCH(bool, asks);
        // Set before the page is opened, because the controller takes its starting choice from the
        // tab.
        a->f.tab()->isGeneralCall.set(fetched<QString>("callType") == QLatin1String("T"));
        auto *page = open<PhoneCharge>();
        PhoneChargeController *c = page->controller();
        QCOMPARE(c->tempChargeType(), fetched<QString>("callType") == QLatin1String("T"));
        QVERIFY(c->isFixed());
        if (tapNote) {
            AccountFixture::tap(page->findChild<CInkWell *>(QStringLiteral("phoneChargeNote")));
            QVERIFY(!c->tempChargeType());
        }
        // Counted after the note tap, so the comparison at the end covers just the leaving and the
        // answer.
        const int requests = int(a->f.api.server->requests().size());
        leaveByArrow(page);
        if (!asks) {
            QVERIFY(closed(page));
            return;
        }
        QCOMPARE(a->popupMessage(), leaveQuestion);
        QVERIFY(!closed(page));
        // Both answers only close the screen.
        QVERIFY(a->press(QStringLiteral("popupConfirm")));
        QVERIFY(closed(page));
        QCOMPARE(int(a->f.api.server->requests().size()), requests);
    }

    // The choice has been changed from true to false here, yet the button closes the page without
    // a question or a message.
    void phoneChargeConfirmOnlyCloses() {
        a->f.tab()->isGeneralCall.set(true);
        auto *page = open<PhoneCharge>();
        AccountFixture::tap(page->findChild<CInkWell *>(QStringLiteral("phoneChargeNote")));
        auto *confirm = page->findChild<BottomButton *>(QStringLiteral("phoneChargeButton"));
        QVERIFY(confirm);
        AccountFixture::tap(confirm->tapArea());
        QVERIFY(closed(page));
        QVERIFY(!a->topPopup());
        // The controller may be removed a little after the page leaves the navigator, hence the
        // polling.
        QTRY_VERIFY(!Get::isRegistered<PhoneChargeController>());
    }

    // "통화연결 방식 안내" draws a line under its whole width that the same text without the
    // underline does not.
    void phoneChargeGuideIsUnderlined() {
        // The label is found by its text, so the loop has to run on the opened page, and the
        // pointer is checked before its style is read.
        auto *page = open<PhoneCharge>();
        CustomText *guide = nullptr;
        for (auto *text : page->findChildren<CustomText *>())
            if (text->text() == QStringLiteral("통화연결 방식 안내"))
                guide = text;
        QVERIFY(guide);
        // The size is copied to the second label below, so layout must have given the guide a
        // width first.
        QTRY_VERIFY(guide->isVisible() && guide->width() > 0);
        // A copy of the guide's own style with one flag changed, so that the underline is the only
        // intended difference between the two pictures.
        CustomTextStyle plainStyle = guide->style();
        plainStyle.underline = false;
        CustomText plain(guide->text(), plainStyle);
        plain.resize(guide->size());
        // Both labels are drawn on the same white background at the same size, which lets their
        // pixels be compared position by position.
        const auto picture = [](QWidget *text) {
            QImage image(text->size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            text->render(&image);
            return image;
        };
        const QImage underlined = picture(guide);
        const QImage bare = picture(&plain);
        // The text's own width, since the label may be wider than its text and the underline need
        // not reach past it.
        const int textWidth = guide->sizeHint().width();
        int longestRun = 0;
        for (int y = 0; y < underlined.height(); ++y) {
            // Restarted for each pixel row, so pieces from different heights cannot add up to a
            // line. A pixel counts if the pictures differ there and the underlined one is not
            // white.
            int run = 0;
            for (int x = 0; x < textWidth; ++x)
                if (underlined.pixel(x, y) != bare.pixel(x, y) && underlined.pixelColor(x, y) != Qt::white)
                    longestRun = std::max(longestRun, ++run);
                else
                    run = 0;
        }
        // Nine tenths are enough, which leaves room for gaps or soft ends. A text 120 pixels wide
        // needs an unbroken run of 108; the run found is printed on failure.
        QVERIFY2(longestRun >= textWidth * 9 / 10, qPrintable(QString::number(longestRun)));
    }

    // Every device read fails here: initial values, nothing asked, and no "저장완료".
    void ringtoneOnTheFailingChannel() {
        auto *page = open<SettingRingtone>();
        // Gives the device reads time to fail, so the empty values below are the outcome and not
        // just the state before reading.
        QTest::qWait(50);
        SettingRingtoneController *c = page->controller();
        QCOMPARE(c->currentRingtone, QString());
        QCOMPARE(c->selectedUri(), QString());
        QVERIFY(c->ringtoneList().isEmpty());
        confirmFailsAndLeavingIsFree(page, "ringtoneButton");
    }

    // Both switches start on and the pattern at 0 when the device gives no answer. The rows still
    // work afterwards, but what is chosen cannot be saved.
    void vibrationOnTheFailingChannel() {
        auto *page = open<SettingVibration>();
        VibrationSettingController *c = page->controller();
        QCOMPARE(c->vibEnabled(), true);
        QCOMPARE(c->ledEnabled(), true);
        QCOMPARE(c->vibrationValue(), 0);
        QCOMPARE(page->patternRows().size(), 3);
        QStringList names;
        for (const auto &row : c->vibrationOptions())
            names << row.title + QLatin1Char(':') + row.viewType + QLatin1String(row.isSelect ? "*" : "");
        // A "*" would mark a selected row. None has one, although vibrationValue is 0: the failed
        // read leaves the options unmarked.
        QCOMPARE(names, (QStringList{QStringLiteral("기본:top"), QStringLiteral("짧게:middle"),
                                     QStringLiteral("길게:bottom")}));
        QVERIFY(page->vibrationSwitch()->isOn());
        QVERIFY(page->ledSwitch()->isOn());
        QVERIFY(page->patterns()->isActive());

        // Vibration off dims the patterns, whose taps then change nothing.
        AccountFixture::tap(page->vibrationSwitch()->tapArea());
        QVERIFY(!c->vibEnabled());
        QCOMPARE(page->patterns()->opacity(), SwitchedSection::dimmedOpacity);
        // Row 2 is tapped with vibration off and again with it on. The value stays 0 the first
        // time and becomes 2 the second, so the switch alone makes the difference.
        AccountFixture::tap(page->patternRows()[2]->tapArea());
        QCOMPARE(c->vibrationValue(), 0);
        AccountFixture::tap(page->vibrationSwitch()->tapArea());
        QVERIFY(c->vibEnabled());
        AccountFixture::tap(page->patternRows()[2]->tapArea());
        QCOMPARE(c->vibrationValue(), 2);
        QVERIFY(page->patternRows()[2]->isChecked());
        QVERIFY(!page->patternRows()[0]->isChecked());

        // A pattern has been picked by now, but leaving still asks nothing, because no device
        // values were read to compare with.
        confirmFailsAndLeavingIsFree(page, "vibrationButton");
    }

    // With a device that lists ringtones: "무음" first, marks by the current ringtone, previews.
    void ringtoneRowsAndPreviews() {
        marvik::platform::SystemRingtonesDouble list;
        list.entries = {
            {QStringLiteral("1"), QStringLiteral("종소리"), QStringLiteral("https://ring.test/1")},
            {QStringLiteral("2"), QStringLiteral("새소리"), QStringLiteral("https://ring.test/2")}};
        // Declared after the list, so it is destroyed first and the list outlives its use as the
        // device's ringtones.
        Scoped<marvik::platform::SystemRingtones> scope(&list);
        marvik::platform::AudioPlayerDoublePool players;
        // The factory is shared by all preview owners, not held by this page, so it is set before
        // the page opens and cleared at the end of the test, before the pool goes.
        SoundPreviewOwner::setPlayerFactory(players.factory());
        auto *page = open<SettingRingtone>();
        SettingRingtoneController *c = page->controller();
        // A ringtone text naming two entries marks both.
        c->currentRingtone = QStringLiteral("https://ring.test/1;https://ring.test/2");
        c->loadData();
        QStringList rows;
        for (const auto &row : c->ringtoneList())
            rows << row.ringtone.title + QLatin1Char(':') + row.ringtone.uri + QLatin1Char(':') +
                        row.viewType + QLatin1String(row.isSelect ? "*" : "");
        QCOMPARE(rows, (QStringList{QStringLiteral("무음:무음:top"),
                                    QStringLiteral("종소리:https://ring.test/1:middle*"),
                                    QStringLiteral("새소리:https://ring.test/2:bottom*")}));
        QCOMPARE(page->rows().size(), 3);
        QVERIFY(page->rows()[1]->isChecked());

        // A tap leaves a single choice, even though two rows were marked before it.
        AccountFixture::tap(page->rows()[0]->tapArea());
        QCOMPARE(c->selectedUri(), SettingRingtoneController::silent);
        QVERIFY(page->rows()[0]->isChecked());
        QVERIFY(!page->rows()[1]->isChecked());

        // One preview at a time; the playing row's button stops it.
        const auto previews = page->findChildren<CInkWell *>(QStringLiteral("ringtonePreview"));
        QCOMPARE(previews.size(), 3);
        // The preview buttons follow the order of the rows, so previews[1] belongs to
        // ringtoneList()[1].
        AccountFixture::tap(previews[1]);
        QCOMPARE(players.created.size(), 1);
        // The double does not load by itself; the test reports a loaded sound of length 1000
        // before it looks at isPlaying.
        players.created[0]->finishLoading(1000);
        QVERIFY(c->ringtoneList()[1].isPlaying.value());
        AccountFixture::tap(previews[2]);
        QCOMPARE(players.created.size(), 2);
        // The entry turns null once the player is deleted, which may happen after the tap returns.
        QTRY_VERIFY(players.created[0].isNull());
        QVERIFY(!c->ringtoneList()[1].isPlaying.value());
        players.created[1]->finishLoading(1000);
        AccountFixture::tap(previews[2]);
        QVERIFY(!c->ringtoneList()[2].isPlaying.value());
        QTRY_VERIFY(players.created[1].isNull());
        // Later tests must not call into the pool, which ends with this function.
        SoundPreviewOwner::setPlayerFactory({});
    }

    // A failing list is not the same as an empty one: even the "무음" row, which otherwise comes
    // first, is absent.
    void failedRingtoneListHasNoRows() {
        marvik::platform::SystemRingtonesDouble list;
        list.failing = true;
        Scoped<marvik::platform::SystemRingtones> scope(&list);
        auto *page = open<SettingRingtone>();
        QTest::qWait(50);
        QVERIFY(page->controller()->ringtoneList().isEmpty());
        QVERIFY(page->rows().isEmpty());
    }
};

// The macro supplies main() with the application object that widgets need, and runs each private
// slot as a test.
QTEST_MAIN(TstAccountDevice)
#include "tst_account_device.moc"
