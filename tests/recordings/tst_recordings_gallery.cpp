// The recordings and transcript screens drawn with the seeded stand-in, and the contact popup's
// buttons.
#include "recordings_fixture.h"
#include "scoped.h"

#include "gallery.h"
#include "platform/file_downloader_qt.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home_services.h"
#include "ui/softphone/common_recoding_controller.h"
#include "ui/softphone/common_record_detail_controller.h"
#include "ui/softphone/recoding_call.h"
#include "ui/softphone/record_detail.h"

using namespace marvik::sandbox;
using marvik::data::CallData;

// Brings each screen into a telling state, checks that state, and then saves a picture of the
// navigator. The checks come first so that a picture is not taken of a half-loaded screen.
class TstRecordingsGallery : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<RecordingsFixture> f;

    // Carries both a nickname and a kind label, so a test can tell which of the two is passed on.
    // It reads the server's address from the fixture, so f must exist first.
    CallData row(qint64 contactSeq, const QString &number) {
        CallData r;
        r.callSeq = 501;
        r.contactSeq = contactSeq;
        r.contactName = QStringLiteral("김민준");
        r.contactTypeDisplayName = QStringLiteral("어머니");
        r.contactNickname = QStringLiteral("민준 엄마");
        r.opponentNumber = number;
        r.roomId = QStringLiteral("room-7");
        r.record = f->fileUrl(QStringLiteral("record-501.wav")).toString();
        r.recordTime = QStringLiteral("00:20");
        return r;
    }
    // Returns as soon as the page is pushed. The transcript and the player load afterwards, so
    // callers wait for what they need.
    RecordDetail *openDetail(const CallData &r) {
        auto *page = new RecordDetail({{QStringLiteral("recodingData"), QVariant::fromValue(r)}});
        f->navigator.push(page);
        return page;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        SeedOptions seed;
        // Four seconds of tone leave room for the waits for 500 and 1200 ms of playback, and 12
        // lines fit into one page of the transcript.
        seed.toneMs = 4000;
        seed.transcriptLines = 12;
        f = std::make_unique<RecordingsFixture>(*ca, seed);
    }
    void cleanup() { f.reset(); }

    void recordingsScreen() {
        auto *page = new RecodingCall;
        // The temporary folders, the downloader that accepts the test authority and the recording
        // launcher go in before the page is shown, so no step of the test uses the real ones.
        page->controller()->setPlatform(
            {f->folders,
             std::make_shared<marvik::platform::QtFileDownloader>(RecordingsFixture::testCaOnly(*ca)),
             f->launcher});
        f->navigator.push(page);
        auto &list = page->controller()->recordList;
        QTRY_VERIFY(list.rows.value().size() > 2);
        // The day above the first row shows whole: its gaps do not eat its text.
        QWidget *day = page->findChild<QWidget *>(QStringLiteral("recordDayRow"));
        QTRY_VERIFY(day && day->isVisible());
        auto *dayText = day->findChild<CustomText *>();
        QVERIFY(dayText);
        // A row squeezed by its margins would give the text less height than it asks for.
        QVERIFY(dayText->height() >= dayText->sizeHint().height());
        const qsizetype index = 1;
        page->controller()->play(index);
        // A copy of the row, yet the wait below sees its position move: copies share their
        // observable values. For the same reason, setting downloadPercent on it changes the row on
        // screen.
        CallData playing = list.rows.value()[index];
        QTRY_VERIFY_WITH_TIMEOUT(playing.position.value() > 500, 5000);
        // Set by hand so that the picture shows a download under way, and put back to 0 before the
        // real download starts.
        playing.downloadPercent.set(40);
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("recordings_playing_row")));
        page->controller()->play(index);
        playing.downloadPercent.set(0);

        page->controller()->showWarningPopup(index);
        QTRY_COMPARE(f->navigator.dialogCount(), 1);
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("recordings_precaution_dialog")));
        QWidget *dialog = f->navigator.topDialog();
        dialog->findChild<CInkWell *>(QStringLiteral("warningTickArea"))->tap();
        dialog->findChild<CInkWell *>(QStringLiteral("warningConfirm"))->tap();
        // The launcher double only records its calls. One call means that the download has ended
        // and its result was handed on, so the file can be looked for now.
        QTRY_VERIFY_WITH_TIMEOUT(f->launcher->calls.size() == 1, 5000);
        QCOMPARE(f->navigator.dialogCount(), 1);
        // The fixture sets only the downloads path, which is the first choice for the target
        // folder, so the file must be there under the name built from the same row.
        QVERIFY(QFile::exists(f->downloads.filePath(CommonRecodingController::downloadFileName(playing))));
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("recordings_download_done")));
    }

    void transcriptScreen() {
        RecordDetail *page = openDetail(row(7, QStringLiteral("01023450002")));
        CommonRecordDetailController *c = page->controller();
        QTRY_COMPARE(c->textList.rows.value().size(), 12);
        c->togglePlay();
        // Past 1200 ms the playback is inside the second line, well away from the seam at 1000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(c->position.value() > 1200, 5000);
        QTRY_VERIFY(page->findChildren<QWidget *>(QStringLiteral("bubble")).size() > 2);
        bool red = false;
        // One highlighted bubble is enough. Which line it belongs to is not checked here.
        for (QWidget *bubble : page->findChildren<QWidget *>(QStringLiteral("bubble")))
            red = red || bubble->property("current").toBool();
        QVERIFY(red);
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("recordings_transcript")));
        c->togglePlay();
        showPopup(RecordDetail::addressDetailPopup(c));
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("recordings_contact_popup")));
    }

    void contactPopupButtons() {
        QList<QVariantMap> opened;
        // Starts from the current services and replaces a single hook, so that the message
        // button's arguments are caught and no message screen opens. The other hooks stay as they
        // are.
        HomeServices hooks = HomeServices::instance();
        hooks.openMessageDetail = [&opened](const QVariantMap &a) { opened << a; };
        Scoped<HomeServices> scope(hooks);
        // The empty number does not hinder the message button, but it is what makes the call
        // button refuse further down.
        RecordDetail *page = openDetail(row(7, QString()));
        showPopup(RecordDetail::addressDetailPopup(page->controller()));
        QTRY_COMPARE(f->navigator.dialogCount(), 1);
        f->navigator.topDialog()->findChild<CInkWell *>(QStringLiteral("messageButton"))->tap();
        QTRY_COMPARE(f->navigator.dialogCount(), 0);
        QCOMPARE(opened.size(), 1);
        // QVariantMap keeps its keys sorted, so the expected names are in alphabetical order.
        // Comparing the whole list also catches an extra key.
        QCOMPARE(opened.first().keys(),
                 (QStringList{QStringLiteral("contactName"), QStringLiteral("contactSeq"),
                              QStringLiteral("contactTypeDisplayName"), QStringLiteral("opponentNumber"),
                              QStringLiteral("roomId")}));
        QCOMPARE(opened.first().value(QStringLiteral("roomId")).toString(), QStringLiteral("room-7"));
        // The nickname is sent under this key when there is one, in place of the row's own "어머니".
        QCOMPARE(opened.first().value(QStringLiteral("contactTypeDisplayName")).toString(),
                 QStringLiteral("민준 엄마"));

        // Without a number the client refuses the call with its message.
        showPopup(RecordDetail::addressDetailPopup(page->controller()));
        QTRY_COMPARE(f->navigator.dialogCount(), 1);
        f->navigator.topDialog()->findChild<CInkWell *>(QStringLiteral("callButton"))->tap();
        QTRY_COMPARE(f->navigator.dialogCount(), 1);
        QVERIFY(!f->navigator.topDialog()->findChildren<QObject *>().isEmpty());
        // The refusal has to come before the server is asked, so no number check may have been
        // requested.
        QVERIFY(f->api.server->requestsTo(QStringLiteral("/call/phone-number-check")).isEmpty());
    }
};

QTEST_MAIN(TstRecordingsGallery)
#include "tst_recordings_gallery.moc"
