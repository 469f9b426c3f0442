// The recordings screen's rules without a server: duration, time of day, file name, row lines,
// and the precaution dialog's tick.
#include "doubles/standard_folders_double.h"

#include "core/get.h"
#include "core/widgets/navigator.h"
#include "ui/common/recording_rows.h"
#include "ui/custom/c_ink_well.h"
#include "ui/softphone/common_recoding_controller.h"
#include "ui/softphone/recoding_call.h"
#include "ui/softphone/warning_popup.h"
#include "util/widgets/navigation_service.h"

#include <QLabel>
#include <QtTest>

using marvik::data::CallData;

using OptText = std::optional<QString>;
// Lets an optional string travel through the QVariant columns of the data tables, so that an
// absent value and an empty one stay different cases.
Q_DECLARE_METATYPE(OptText)

class TstRecordings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Drops the controllers a test left in Get, so the next test cannot find one with old state.
    void cleanup() { Get::reset(); }

    // A known player length is used as it is, in milliseconds. When it is 0, the text from the
    // server is read instead: "02:30" is 150 s, so 150000, and "01:02:30" is 3600 + 120 + 30 =
    // 3750 s, so 3750000. Text that cannot be read counts as 0.
    void durationFallsBack_data() {
        QTest::addColumn<qint64>("playerLength");
        QTest::addColumn<OptText>("recordTime");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("player length wins")
            << qint64(4321) << OptText(QStringLiteral("02:30")) << qint64(4321);
        QTest::newRow("mm:ss") << qint64(0) << OptText(QStringLiteral("02:30")) << qint64(150000);
        QTest::newRow("HH:mm:ss") << qint64(0) << OptText(QStringLiteral("01:02:30")) << qint64(3750000);
        QTest::newRow("absent") << qint64(0) << OptText() << qint64(0);
        QTest::newRow("empty") << qint64(0) << OptText(QStringLiteral("")) << qint64(0);
        QTest::newRow("not a time") << qint64(0) << OptText(QStringLiteral("약 3분")) << qint64(0);
        // Seconds above 59 make the whole text invalid. They are not carried over, which would
        // have given 195000.
        QTest::newRow("seconds out of range") << qint64(0) << OptText(QStringLiteral("02:75")) << qint64(0);
    }
    void durationFallsBack() {
        QFETCH(qint64, playerLength);
        QFETCH(OptText, recordTime);
        QFETCH(qint64, expected);
        QCOMPARE(RecordingRows::durationOf(playerLength, recordTime), expected);
    }

    // The hour is taken modulo 12, so noon and midnight both show as 0 and differ only in the
    // prefix. The hour has no leading zero, the minutes keep theirs, and seconds are cut off:
    // 23:59:59 is 11:59 and does not round up.
    void callTimeOfDay_data() {
        QTest::addColumn<QString>("callTime");
        QTest::addColumn<QString>("expected");
        QTest::newRow("morning") << QStringLiteral("2026-12-15 09:05:00") << QStringLiteral("오전 9:05");
        QTest::newRow("noon") << QStringLiteral("2026-12-15 12:30:00") << QStringLiteral("오후 0:30");
        QTest::newRow("late") << QStringLiteral("2026-12-15 23:59:59") << QStringLiteral("오후 11:59");
        QTest::newRow("midnight") << QStringLiteral("2026-12-15 00:15:00") << QStringLiteral("오전 0:15");
        // A date alone, or a time without seconds, does not match the expected form and gives an
        // empty string instead of a guess.
        QTest::newRow("no time") << QStringLiteral("2026-12-15") << QString();
        QTest::newRow("short time") << QStringLiteral("2026-12-15 09:05") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void callTimeOfDay() {
        QFETCH(QString, callTime);
        QFETCH(QString, expected);
        QCOMPARE(RecodingCall::getCallTime(callTime), expected);
    }

    // The name is direction, contact and time joined by underscores. A missing part leaves its
    // place empty while both underscores stay, as in "발신__20261215091230.mp3" for a call without a
    // contact name.
    void downloadFileName_data() {
        QTest::addColumn<OptText>("callType");
        QTest::addColumn<OptText>("contactName");
        QTest::addColumn<OptText>("callTime");
        QTest::addColumn<QString>("expected");
        // Only the digits of the time are kept, so "2026-12-15 09:12:30" becomes 20261215091230.
        QTest::newRow("received") << OptText(QStringLiteral("RECV")) << OptText(QStringLiteral("김민준"))
                                  << OptText(QStringLiteral("2026-12-15 09:12:30"))
                                  << QStringLiteral("수신_김민준_20261215091230.mp3");
        QTest::newRow("sent, no contact")
            << OptText(QStringLiteral("SEND")) << OptText() << OptText(QStringLiteral("2026-12-15 09:12:30"))
            << QStringLiteral("발신__20261215091230.mp3");
        // Only RECV and SEND have a word of their own here; a missed call starts with the bare
        // underscore.
        QTest::newRow("missed") << OptText(QStringLiteral("MISSED")) << OptText(QStringLiteral("A"))
                                << OptText() << QStringLiteral("_A_.mp3");
        QTest::newRow("slash and colon")
            << OptText(QStringLiteral("RECV")) << OptText(QStringLiteral("a/b:c"))
            << OptText(QStringLiteral("2026-12-15 09:12:30"))
            << QStringLiteral("수신_abc_20261215091230.mp3");
        // Dots are kept, while the backslash, wildcards, quote, angle brackets, bar, tab and
        // newline are removed, which leaves "..x".
        QTest::newRow("every refused character")
            << OptText(QStringLiteral("RECV")) << OptText(QStringLiteral("..\\x*?\"<>|\t\n"))
            << OptText(QStringLiteral("2026")) << QStringLiteral("수신_..x_2026.mp3");
        // Only the contact part is cut, from 300 characters to 80, so the time and the extension
        // survive.
        QTest::newRow("long name capped")
            << OptText(QStringLiteral("SEND")) << OptText(QString(300, u'가'))
            << OptText(QStringLiteral("2026"))
            << QStringLiteral("발신_") + QString(80, u'가') + QStringLiteral("_2026.mp3");
    }
    void downloadFileName() {
        QFETCH(OptText, callType);
        QFETCH(OptText, contactName);
        QFETCH(OptText, callTime);
        QFETCH(QString, expected);
        CallData row;
        row.callType = callType;
        row.contactName = contactName;
        row.callTime = callTime;
        const QString name = CommonRecodingController::downloadFileName(row);
        QCOMPARE(name, expected);
        // Checked apart from the expected text, so that a new row with a mistaken expectation
        // still cannot let a path separator through.
        QVERIFY(!name.contains(u'/') && !name.contains(u'\\'));
    }

    // The first line is the contact's name, and the second is a label followed by the number.
    // Without a contact, the formatted number takes the first line and the second is empty, even
    // when a nickname and a kind are present.
    void rowLines_data() {
        QTest::addColumn<qint64>("contactSeq");
        QTest::addColumn<OptText>("nickname");
        QTest::addColumn<OptText>("typeName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("no contact") << qint64(0) << OptText(QStringLiteral("별명"))
                                    << OptText(QStringLiteral("어머니")) << QStringLiteral("010-2345-0002")
                                    << QString();
        QTest::newRow("nickname") << qint64(7) << OptText(QStringLiteral("별명"))
                                  << OptText(QStringLiteral("어머니")) << QStringLiteral("김민준")
                                  << QStringLiteral("별명 010-2345-0002");
        // An empty nickname is still a nickname, so the kind is not used in its place. The label
        // is then the number alone, with no leading space.
        QTest::newRow("empty nickname counts")
            << qint64(7) << OptText(QStringLiteral("")) << OptText(QStringLiteral("어머니"))
            << QStringLiteral("김민준") << QStringLiteral("010-2345-0002");
        // Only an absent nickname falls back to the kind.
        QTest::newRow("kind label") << qint64(7) << OptText() << OptText(QStringLiteral("어머니"))
                                    << QStringLiteral("김민준") << QStringLiteral("어머니 010-2345-0002");
    }
    void rowLines() {
        QFETCH(qint64, contactSeq);
        QFETCH(OptText, nickname);
        QFETCH(OptText, typeName);
        QFETCH(QString, name);
        QFETCH(QString, label);
        CallData row;
        row.contactSeq = contactSeq;
        // Set for every case, so the "no contact" row shows that contactSeq decides and not
        // whether there is a name.
        row.contactName = QStringLiteral("김민준");
        row.contactNickname = nickname;
        row.contactTypeDisplayName = typeName;
        row.opponentNumber = QStringLiteral("01023450002");
        row.callTime = QStringLiteral("2026-12-15 09:12:30");
        row.recordTime = QStringLiteral("00:42");
        const RecodingRowText text = RecodingCall::rowText(row);
        QCOMPARE(text.name, name);
        QCOMPARE(text.label, label);
        QCOMPARE(text.time, QStringLiteral("오전 9:12"));
        QCOMPARE(text.recordTime, QStringLiteral("00:42"));
    }

    // The paths are filled in from the last choice to the first, and each new one must win over
    // those already set. The order of preference is therefore downloads, documents, support,
    // library, temporary, and with none of them the result is empty.
    void targetFolderChain() {
        marvik::platform::StandardFoldersDouble folders;
        QCOMPARE(CommonRecodingController::targetFolder(folders), QString());
        folders.temporaryPath = QStringLiteral("/t");
        QCOMPARE(CommonRecodingController::targetFolder(folders), QStringLiteral("/t"));
        folders.libraryPath = QStringLiteral("/l");
        QCOMPARE(CommonRecodingController::targetFolder(folders), QStringLiteral("/l"));
        folders.supportPath = QStringLiteral("/s");
        QCOMPARE(CommonRecodingController::targetFolder(folders), QStringLiteral("/s"));
        folders.documentsPath = QStringLiteral("/d");
        QCOMPARE(CommonRecodingController::targetFolder(folders), QStringLiteral("/d"));
        folders.downloadsPath = QStringLiteral("/dl");
        QCOMPARE(CommonRecodingController::targetFolder(folders), QStringLiteral("/dl"));
    }

    // Walks one navigator through three openings of the dialog: confirmed with the tick, dismissed
    // with the tick set, and confirmed without it. The callback count must be 1 from the first
    // confirmation to the end.
    void dialogTickRules() {
        Navigator navigator;
        navigator.setAsRoot();
        NavigationService::instance().setNavigator(&navigator);
        navigator.resize(324, 720);
        navigator.show();
        int confirmed = 0;
        const auto openDialog = [&] {
            QWidget *popup = warningPopup([&confirmed] { ++confirmed; });
            navigator.showDialog(popup);
            return popup;
        };
        QWidget *popup = openDialog();
        auto *confirm = popup->findChild<CInkWell *>(QStringLiteral("warningConfirm"));
        auto *tick = popup->findChild<CInkWell *>(QStringLiteral("warningTickArea"));
        auto *tickText = popup->findChild<CInkWell *>(QStringLiteral("warningTickText"));
        QVERIFY(confirm && tick && tickText);

        // Unticked: the reminder shows over the dialog, which stays.
        confirm->tap();
        // The callback count is read after the reminder has appeared, so the tap has been dealt
        // with by then.
        QTRY_COMPARE(navigator.dialogCount(), 2);
        QCOMPARE(confirmed, 0);
        navigator.dialogOf(navigator.topDialog()).close();
        QCOMPARE(navigator.dialogCount(), 1);

        // Both the image and the text toggle.
        tick->tap();
        // The tick lives in a controller held by Get and not in the popup, which is why it can be
        // read here and again after the dialog has closed.
        QVERIFY(Get::find<WarningDialogController>()->isChecked.value());
        // Keeps the taps 310 ms apart, so that each toggle is tested as a tap of its own.
        QTest::qWait(310);
        tickText->tap();
        QVERIFY(!Get::find<WarningDialogController>()->isChecked.value());
        QTest::qWait(310);
        // The tick has gone on, off and now on again, so the confirmation below is allowed.
        tickText->tap();
        QTest::qWait(310);
        confirm->tap();
        // Compared without waiting: the callback has to run within the tap itself, while the
        // dialog may take longer to close.
        QCOMPARE(confirmed, 1);
        QTRY_COMPARE(navigator.dialogCount(), 0);
        // Confirming also clears the tick, so it does not carry over to the next recording.
        QVERIFY(!Get::find<WarningDialogController>()->isChecked.value());

        // Ticked and dismissed without "확인": the next opening starts unticked.
        popup = openDialog();
        // Looked up again because the earlier pointers belong to the first popup, which is closed.
        popup->findChild<CInkWell *>(QStringLiteral("warningTickArea"))->tap();
        navigator.dialogOf(popup).close();
        QTRY_COMPARE(navigator.dialogCount(), 0);
        popup = openDialog();
        QVERIFY(!Get::find<WarningDialogController>()->isChecked.value());
        popup->findChild<CInkWell *>(QStringLiteral("warningConfirm"))->tap();
        // Still 1: this confirmation was made without the tick, so the callback did not run.
        QCOMPARE(confirmed, 1);
        navigator.popUntilFirst();
        // The service holds a plain pointer to a local object, so it has to let go before the
        // navigator is destroyed at the end of the test.
        NavigationService::instance().setNavigator(nullptr);
    }
};

// Makes the QApplication that the widgets need and runs the slots. The generated include after it
// is required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstRecordings)
#include "tst_recordings.moc"
