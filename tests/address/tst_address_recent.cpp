// A contact's recent activity against the seeded stand-in: the next page at the last row, the
// stand-in's recordings in the real player, the length fallback with the player double, the
// transcript's record, and the conversation a message row opens.
#include "address_fixture.h"
#include "doubles/audio_player_double.h"

#include "controller/address/address_detail_renew_controller.h"
#include "core/widgets/design_units.h"
#include "seeded_service.h"
#include "ui/address/address_detail_renew.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/recording_players.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "ui/softphone/common_record_detail_controller.h"
#include "ui/softphone/record_detail.h"
#include "util/widgets/util.h"

#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;
using marvik::platform::AudioPlayer;

namespace {

// The same number ends busyPath, so the recorded requests and the scripted reply belong to pages
// opened for this contact. Change the two together.
constexpr qint64 busyContact = 5000;
const QString busyPath = QStringLiteral("/contact/detail/101/5000");

// The 130 rows are chosen against the page length of 100 that the tests expect: the first page is
// full, the second holds the remaining 30, and there is no third.
SeedOptions seed() {
    SeedOptions s;
    s.generatedContacts = 2;
    s.busyContactRows = 130;
    return s;
}

// The indexes count day rows although pick is not asked about them, so a result can be used
// directly with rows[] and with the view's rowWidget. They come in list order, which makes first()
// the topmost match.
QList<qsizetype> indexesOf(const QList<CallData> &rows, const std::function<bool(const CallData &)> &pick) {
    QList<qsizetype> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].viewType != ViewType::date && pick(rows[i]))
            out << i;
    return out;
}

// An absent record is what marks a call without a recording. A present but empty string would
// still count as one.
bool hasRecord(const CallData &row) {
    return row.contentType == QStringLiteral("CALL") && row.record.has_value();
}

// Day rows sit in the same list as the calls and messages, so the plain size would exceed the 100
// or 130 entries the server sent.
int entries(const QList<CallData> &rows) {
    return int(indexesOf(rows, [](const CallData &) { return true; }).size());
}

} // namespace

class TstAddressRecent : public QObject {
    Q_OBJECT
private:
    // Made once and passed by reference to the fixture of each test, so it has to outlive them.
    // Being declared before f, it is also destroyed after it.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<AddressFixture> f;

    ApiFixture &api() { return f->api; }
    AddressDetailRenew *openLoaded(qint64 contactSeq) {
        return f->openLoaded(
            {{QStringLiteral("contactSeq"), contactSeq}, {QStringLiteral("isModify"), true}});
    }
    // Requests are counted from the clear in init(), so {1, 2} means exactly two list requests in
    // the test so far. A request without a page number would show up as 0.
    QList<qint64> askedPages(const QString &path = busyPath) const {
        QList<qint64> pages;
        for (const RecordedRequest &r : f->api.server->requestsTo(path))
            pages << r.queryValue(QStringLiteral("page")).toLongLong();
        return pages;
    }
    // The view is scrolled first because a row is looked up by its widget, and rowWidget may have
    // none to give. Null therefore stands for a row without a widget as well as for a row without
    // the named part. The tests look parts up again before each use instead of keeping them.
    QWidget *rowPart(AddressDetailRenew *page, qsizetype index, const char *name) {
        page->recentView()->scrollToRow(int(index));
        QWidget *row = page->recentView()->rowWidget(int(index));
        return row ? row->findChild<QWidget *>(QLatin1String(name)) : nullptr;
    }
    static void tap(QWidget *well) { AddressFixture::tap(well); }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }
    // Clearing after construction drops what the fixture itself may have sent, so askedPages()
    // starts from an empty list.
    void init() {
        f = std::make_unique<AddressFixture>(*ca, seed());
        api().server->clearRequests();
    }
    // Outstanding work is settled while the server and the pages still exist, then the fixture
    // goes. This also runs after a failed test, so the next one starts with a new fixture.
    void cleanup() {
        api().settle();
        f.reset();
    }

    void theNextPageComesAtTheLastRowAndAReloadStartsAgain() {
        AddressDetailRenew *page = openLoaded(busyContact);
        QVERIFY(page);
        // A reference, not a copy: the later checks read the same list after it has grown to 130
        // entries and after it has been reloaded.
        auto &list = page->controller()->recentList;
        QCOMPARE(entries(list.rows()), 100);
        QCOMPARE(list.totalPages(), 2);
        QCOMPARE(askedPages(), QList<qint64>{1});
        page->recentView()->scrollToEnd();
        QTRY_COMPARE(entries(list.rows()), 130);
        // Page 2 of 2 is loaded by now, so reaching the end again must not ask for a page 3.
        // Settling before the comparison gives a wrong request time to be recorded.
        for (int i = 0; i < 3; ++i)
            page->recentView()->scrollToEnd();
        QVERIFY(api().settle());
        QCOMPARE(askedPages(), (QList<qint64>{1, 2}));
        // Rows 98..104 are one day across the seam: one day row, one run of markers.
        int dayRows = 0;
        for (const CallData &row : list.rows())
            dayRows += row.viewType == ViewType::date;
        QCOMPARE(dayRows, 19);
        QCOMPARE(list.rows().last().viewType, ViewType::bottom);

        // A saved modification reloads from page 1.
        page->controller()->init();
        // The reload replaces the rows: appending page 1 to what was there would give 230 entries
        // instead of 100.
        QVERIFY(api().settle());
        QCOMPARE(askedPages(), (QList<qint64>{1, 2, 1}));
        QCOMPARE(entries(list.rows()), 100);
        QCOMPARE(list.page(), 1);
    }

    void recordingsPlayInTheRealPlayer() {
        AddressDetailRenew *page = openLoaded(busyContact);
        QVERIFY(page);
        auto &list = page->controller()->recentList;
        const QList<qsizetype> recorded = indexesOf(list.rows(), hasRecord);
        QVERIFY(recorded.size() >= 2);
        // a and b are copies, yet their isPlaying, position and duration follow the rows in the
        // list, because copies share these observable values. The audioPlayer pointer is read from
        // the list itself each time.
        const CallData a = list.rows()[recorded[0]];
        const CallData b = list.rows()[recorded[1]];
        QVERIFY(!rowPart(page, recorded[0], "recentSeek")->isVisible());

        tap(rowPart(page, recorded[0], "recentPlay"));
        // A real player starts asynchronously, hence the wait of up to five seconds before the bar
        // and the pause image are checked.
        QTRY_VERIFY_WITH_TIMEOUT(a.isPlaying.value(), 5000);
        QVERIFY(rowPart(page, recorded[0], "recentSeek")->isVisible());
        QCOMPARE(qobject_cast<CustomIconButton *>(rowPart(page, recorded[0], "recentPlayImage"))->imagePath(),
                 QStringLiteral("assets/images/img_record_pause.png"));
        // A QPointer turns null when its object is destroyed, which lets the test see that the
        // first player is really gone and not merely stopped.
        QPointer<QObject> playerA = list.rows()[recorded[0]].audioPlayer;

        tap(rowPart(page, recorded[1], "recentPlay"));
        QTRY_VERIFY_WITH_TIMEOUT(b.isPlaying.value(), 5000);
        // Starting b has to stop and reset a in the same step, so these checks do not wait. The
        // row drops its pointer at once, while the player object may be destroyed a little later.
        QVERIFY(!a.isPlaying.value());
        QCOMPARE(a.position.value(), 0.0);
        QCOMPARE(a.duration.value(), 0.0);
        QVERIFY(!list.rows()[recorded[0]].audioPlayer);
        QTRY_VERIFY(!playerA);
        QCOMPARE(RecordingPlayers::instance().count(), 1);
        QVERIFY(!rowPart(page, recorded[0], "recentSeek")->isVisible());
        QVERIFY(rowPart(page, recorded[1], "recentSeek")->isVisible());

        // Pause hides the bar, play shows it again where it stopped.
        tap(rowPart(page, recorded[1], "recentPlay"));
        QTRY_VERIFY(!b.isPlaying.value());
        QVERIFY(!rowPart(page, recorded[1], "recentSeek")->isVisible());
        // Playback runs on while the test waits, so the position after resuming is compared with
        // "at least" and not for equality.
        const double paused = b.position.value();
        tap(rowPart(page, recorded[1], "recentPlay"));
        QTRY_VERIFY_WITH_TIMEOUT(b.isPlaying.value(), 5000);
        QVERIFY(b.position.value() >= paused);
        QVERIFY(rowPart(page, recorded[1], "recentSeek")->isVisible());

        // Closing the page releases the player.
        QPointer<QObject> playerB = list.rows()[recorded[1]].audioPlayer;
        f->navigator.pop();
        QTRY_VERIFY(!playerB);
        QCOMPARE(RecordingPlayers::instance().count(), 0);
    }

    void aPlayerWithoutALengthFallsBackToTheRecordTime_data() {
        QTest::addColumn<QString>("recordTime");
        QTest::addColumn<qint64>("reported");
        QTest::addColumn<double>("expected");
        // Expected lengths are in milliseconds: 01:02:03 is 3723 seconds, so 3723000, and 02:03 is
        // 123000. In the last row the player reports 4500, which wins over the record time.
        QTest::newRow("HH:mm:ss") << "01:02:03" << qint64(0) << double((3600 + 120 + 3) * 1000);
        QTest::newRow("mm:ss") << "02:03" << qint64(0) << double(123 * 1000);
        QTest::newRow("length reported") << "02:03" << qint64(4500) << 4500.0;
    }
    void aPlayerWithoutALengthFallsBackToTheRecordTime() {
        QFETCH(QString, recordTime);
        QFETCH(qint64, reported);
        QFETCH(double, expected);
        marvik::platform::AudioPlayerDoublePool pool;
        // The factory has to be in place before the tap, since the player is created by that tap.
        RecordingPlayers::instance().setFactory(pool.factory());
        const QString record = f->fileUrl(QStringLiteral("record-1.wav")).toString();
        // One recorded call on a single page, so there is one row to play and no next page to
        // fetch. Both values go into one arg() call, which keeps a percent sign in the record's
        // address from being taken for a placeholder.
        api().server->scriptHandler("GET", busyPath, [&](const RecordedRequest &) {
            return Reply::envelope(
                QStringLiteral("000"), QStringLiteral("성공"),
                QStringLiteral(
                    R"({"clazzSeq":6000,"contactSeq":5000,"contactName":"홍길동 001","contactCallList":{)"
                    R"("content":[{"callSeq":1,"callTime":"2026-12-01 10:00:00","contentType":"CALL",)"
                    R"("callType":"SEND","record":"%1","recordTime":"%2"}],"totalPages":1}})")
                    .arg(record, recordTime)
                    .toUtf8());
        });
        AddressDetailRenew *page = openLoaded(busyContact);
        QVERIFY(page);
        // The position is searched for and not assumed to be 0, because a day row may stand above
        // the call.
        const qsizetype index = indexesOf(page->controller()->recentList.rows(), hasRecord).first();
        const CallData row = page->controller()->recentList.rows()[index];
        tap(rowPart(page, index, "recentPlay"));
        QCOMPARE(pool.created.size(), 1);
        // The whole call list is compared, so an extra call or another order fails as well.
        QCOMPARE(pool.created.first()->calls,
                 (QStringList{QStringLiteral("loop off"), QStringLiteral("setSource ") + record,
                              QStringLiteral("play")}));
        pool.created.first()->finishLoading(reported);
        QCOMPARE(row.duration.value(), expected);
        // convertTime takes whole seconds, so the reported 4500 milliseconds are shown as 4
        // seconds.
        QCOMPARE(textOfDuration(page, index), Util::convertTime(qint64(expected) / 1000));
    }

    void theTranscriptGetsTheFourFields() {
        AddressDetailRenew *page = openLoaded(busyContact);
        QVERIFY(page);
        const auto &rows = page->controller()->recentList.rows();
        // The three groups do not overlap: a recording with its text, a recording still without
        // it, and a call with no recording. The seeded first page must hold at least one of each.
        const QList<qsizetype> ready =
            indexesOf(rows, [](const CallData &r) { return hasRecord(r) && r.isRecordText; });
        const QList<qsizetype> waiting =
            indexesOf(rows, [](const CallData &r) { return hasRecord(r) && !r.isRecordText; });
        const QList<qsizetype> plain = indexesOf(
            rows, [](const CallData &r) { return r.contentType == QStringLiteral("CALL") && !r.record; });
        QVERIFY(!ready.isEmpty() && !waiting.isEmpty() && !plain.isEmpty());

        // A call without a recording: its record time but no buttons, and a tap does nothing.
        QVERIFY(!rowPart(page, plain.first(), "recentPlay"));
        QVERIFY(!rowPart(page, plain.first(), "recentStt"));
        tap(rowPart(page, plain.first(), "recentTap"));
        QCOMPARE(f->navigator.dialogCount(), 0);
        // Not converted yet: the grey badge and the notice.
        QVERIFY(rowPart(page, waiting.first(), "recentSttOff"));
        tap(rowPart(page, waiting.first(), "recentTap"));
        QTRY_COMPARE(f->navigator.dialogCount(), 1);
        QCOMPARE(
            f->navigator.topDialog()->findChild<CustomText *>(QStringLiteral("popupMessage"))->text(),
            QStringLiteral("변환 작업이 아직 완료되지 않았습니다.\n잠시 후 다시 이용해주시기 바랍니다."));
        // The notice is closed and its removal awaited, so the next tap starts with no dialog over
        // the page.
        f->navigator.dialogOf(f->navigator.topDialog()).close();
        QTRY_COMPARE(f->navigator.dialogCount(), 0);

        const CallData row = rows[ready.first()];
        tap(rowPart(page, ready.first(), "recentStt"));
        auto *detail = qobject_cast<RecordDetail *>(f->navigator.topPage());
        QVERIFY(detail);
        const CallData sent = detail->controller()->recodingData.value();
        QCOMPARE(sent.callSeq, row.callSeq);
        QCOMPARE(sent.record, row.record);
        QCOMPARE(sent.recordTime, row.recordTime);
        QCOMPARE(sent.opponentNumber, row.opponentNumber);
        // The row is a call whose isRecordText is true, so unset values here show that the
        // transcript gets a new record with the needed fields and not a copy of the row.
        QVERIFY(!sent.callTime && !sent.contentType && !sent.callType && !sent.roomId);
        QVERIFY(!sent.isRecordText);
    }

    void aMessageRowWritesToItsOwnNumber() {
        // The student's card; its messages were exchanged with the guardian's number.
        AddressDetailRenew *page = openLoaded(401);
        QVERIFY(page);
        const AddressData card = page->controller()->address();
        const auto &rows = page->controller()->recentList.rows();
        // Anything that is not a call is taken for a message, including a row whose contentType is
        // absent.
        const QList<qsizetype> messages =
            indexesOf(rows, [](const CallData &r) { return r.contentType != QStringLiteral("CALL"); });
        QVERIFY(!messages.isEmpty());
        const CallData row = rows[messages.first()];
        QCOMPARE(row.opponentNumber, std::optional<QString>(QStringLiteral("01023450002")));
        // The two numbers must differ, otherwise the checks below could not tell whether the
        // conversation took its number from the row or from the card.
        QVERIFY(card.contactMobile != row.opponentNumber);
        QVERIFY(!rowPart(page, messages.first(), "recentRecordTime"));
        const int depth = f->navigator.depth();
        tap(rowPart(page, messages.first(), "recentTap"));
        // One conversation, opened over the detail.
        QCOMPARE(f->navigator.depth(), depth + 1);
        auto *conversation = qobject_cast<MessageDetail *>(f->navigator.topPage());
        QVERIFY(conversation);
        const QVariantMap &a = conversation->controller()->arguments();
        QCOMPARE(a.value(QStringLiteral("roomId")).toString(), row.roomId.value_or(QString()));
        QCOMPARE(a.value(QStringLiteral("contactSeq")).toLongLong(), card.contactSeq);
        QCOMPARE(a.value(QStringLiteral("contactName")).toString(), row.contactName.value_or(QString()));
        QCOMPARE(a.value(QStringLiteral("contactTypeDisplayName")).toString(), row.getDisplayName());
        QCOMPARE(a.value(QStringLiteral("opponentNumber")).toString(), QStringLiteral("01023450002"));
        // A value of another type would convert to an empty list, so the size is checked before
        // first() is used. The entry mixes two sources: number and room come from the row, name
        // and identifiers from the card.
        const auto opponents = a.value(QStringLiteral("opponents")).value<QList<ContactMobile>>();
        QCOMPARE(opponents.size(), 1);
        const ContactMobile &to = opponents.first();
        QCOMPARE(to.contactMobile, row.opponentNumber);
        QCOMPARE(to.roomId, row.roomId);
        QCOMPARE(to.clazzSeq, card.clazzSeq);
        QCOMPARE(to.contactSeq, card.contactSeq);
        QCOMPARE(to.contactName, card.contactName);
        QCOMPARE(to.groupSeq, 0);
    }

private:
    // The row needs a widget already; the caller's rowPart() has scrolled to it. A missing text
    // gives a marker that fails the comparison readably.
    static QString textOfDuration(AddressDetailRenew *page, qsizetype index) {
        auto *text = page->recentView()
                         ->rowWidget(int(index))
                         ->findChild<CustomText *>(QStringLiteral("seekDuration"));
        return text ? text->text() : QStringLiteral("<none>");
    }
};

// Supplies main() and runs the private slots as tests. The moc output is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstAddressRecent)
#include "tst_address_recent.moc"
