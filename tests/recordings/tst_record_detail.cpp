// The transcript screen against the seeded stand-in: pages of lines, the real player over https,
// and where the player's controls and the contact popup stand.
#include "recordings_fixture.h"

#include "core/widgets/design_units.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/softphone/common_record_detail_controller.h"
#include "ui/softphone/record_detail.h"
#include "widget_geometry.h"

using namespace marvik::sandbox;
using marvik::data::RecordTextData;
using marvik::platform::AudioPlayer;

// Two ways in: open() makes the controller alone, for paging and playback rules, and openPage()
// shows the whole screen, for geometry. Tests that need another seed or the page's own controller
// build the fixture themselves.
class TstRecordDetail : public QObject {
    Q_OBJECT
private:
    // Created once for the whole run and lent to each fixture, which is rebuilt for every test.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<RecordingsFixture> f;
    // Borrowed from Get, and set only by open(). Tests that show a page reach the controller
    // through the page instead.
    CommonRecordDetailController *c = nullptr;

    // Registers a controller for call 501 with no screen around it, and returns once the first 100
    // of the 250 seeded transcript lines are in. The duration may still be unknown then, so tests
    // that seek wait for it themselves.
    void open(int toneMs) {
        SeedOptions seed;
        seed.toneMs = toneMs;
        seed.transcriptLines = 250;
        f = std::make_unique<RecordingsFixture>(*ca, seed);
        // Drops the requests made by the login. It comes before the controller is created, so the
        // request for page 1 is still counted.
        f->api.server->clearRequests();
        marvik::data::CallData row;
        row.callSeq = 501;
        row.record = f->fileUrl(QStringLiteral("record-501.wav")).toString();
        row.recordTime = QStringLiteral("00:20");
        c = Get::put<CommonRecordDetailController>([&row] {
            auto made = std::make_unique<CommonRecordDetailController>();
            // The arguments go in before the controller is handed to Get, so it already knows its
            // call when others can find it.
            made->setArguments({{QStringLiteral("recodingData"), QVariant::fromValue(row)}});
            return made;
        });
        QTRY_VERIFY(c->textList.rows.value().size() == 100);
    }
    // The screen of a recorded call with 010-2345-0002, a contact when contactSeq is not 0.
    RecordDetail *openPage(qint64 contactSeq) {
        f = std::make_unique<RecordingsFixture>(*ca);
        marvik::data::CallData row;
        row.callSeq = 501;
        row.contactSeq = contactSeq;
        row.contactName = QStringLiteral("김민준");
        row.contactNickname = QStringLiteral("민준 엄마");
        row.opponentNumber = QStringLiteral("01023450002");
        row.record = f->fileUrl(QStringLiteral("record-501.wav")).toString();
        auto *page = new RecordDetail({{QStringLiteral("recodingData"), QVariant::fromValue(row)}});
        f->navigator.push(page);
        // Lets the pending show and layout events run, so that callers measure final positions.
        QCoreApplication::processEvents();
        return page;
    }
    // Returns the indexes of the highlighted lines. It is a list because two neighbours can be lit
    // at the moment one line ends and the next begins.
    QList<qsizetype> currentLines() const {
        QList<qsizetype> out;
        const auto &lines = c->textList.rows.value();
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].isCurrent.value())
                out << i;
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        // The same size as the fixture's navigator, so lengths from DesignUnits::w() match the
        // window being measured.
        DesignUnits::update(QSize(324, 720));
        ca = TestCa::create();
        QVERIFY(ca);
    }
    // Qt Test calls this after every test function and data row, failed ones included, so no
    // window or server is carried into the next.
    void cleanup() {
        c = nullptr;
        f.reset();
    }

    // With 250 lines in pages of 100 the list grows 100, 200, 250. The last call comes when
    // everything is loaded and must not ask for a page 4.
    void everyPageIsAppendedOnce() {
        open(1000);
        c->getRecordText();
        c->getRecordText(); // the second while the first is under way asks nothing more
        QTRY_COMPARE(c->textList.rows.value().size(), 200);
        c->getRecordText();
        QTRY_COMPARE(c->textList.rows.value().size(), 250);
        c->getRecordText();
        // That nothing happens cannot be polled for, so a stray request gets 200 ms to show up
        // before the requests are counted.
        QTest::qWait(200);
        QStringList pages;
        for (const RecordedRequest &r : f->api.server->requestsTo(QStringLiteral("/call/record-text-list")))
            pages << r.queryValue(QStringLiteral("page"));
        QCOMPARE(pages, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        // 250 distinct numbers in 250 rows mean that no page was appended twice and no line was
        // lost.
        QSet<qint64> seqs;
        for (const RecordTextData &line : c->textList.rows.value())
            seqs.insert(line.seq);
        QCOMPARE(seqs.size(), 250);
        QCOMPARE(c->textList.rows.value().first().seq, 1);
    }

    void theHighlightFollowsThePlayer() {
        open(3000);
        QVERIFY(c->player());
        QTRY_COMPARE(c->duration.value(), 3000.0);
        // A loaded but unplayed recording highlights nothing, although position 0 lies within the
        // first line.
        QVERIFY(currentLines().isEmpty());
        c->togglePlay();
        QTRY_VERIFY_WITH_TIMEOUT(c->position.value() >= 1200, 5000);
        QTRY_VERIFY(!currentLines().isEmpty());
        // Lines start a second apart: the one whose span holds the position, both at a seam.
        const double at = c->position.value();
        const qsizetype first = qsizetype(at / 1000);
        const QList<qsizetype> lines = currentLines();
        QVERIFY2(lines.contains(first) || lines.contains(first - 1), qPrintable(QString::number(at)));
        QVERIFY(lines.size() <= 2);
        c->togglePlay();
        QTRY_VERIFY(!c->isPlaying.value());
        // Pausing clears the highlight, even though the position stays inside a line.
        QVERIFY(currentLines().isEmpty());
    }

    void aTapWhilePausedStaysPaused() {
        open(3000);
        QTRY_COMPARE(c->duration.value(), 3000.0);
        c->seekToLine(2);
        QTRY_COMPARE(c->player()->position(), qint64(2000));
        QTest::qWait(200);
        QVERIFY(!c->player()->isPlaying());
        QVERIFY(!c->isPlaying.value());
        QVERIFY(currentLines().isEmpty());
        // A line time that is not a number does nothing.
        c->textList.updateRows(
            {0}, [](QList<RecordTextData> &lines) { lines[0].callContentsTime = QStringLiteral("x"); });
        c->seekToLine(0);
        QTest::qWait(200);
        QCOMPARE(c->player()->position(), qint64(2000));
    }

    // Back from 3000 would be -2000 and stops at 0, back from 7000 gives a plain 2000, and forward
    // from 6000 would be 11000 and stops at the end, 9000. Each seek is awaited before the next
    // step, because the step starts from the current position.
    void fiveSecondsAtBothEnds() {
        open(9000);
        QTRY_COMPARE(c->duration.value(), 9000.0);
        c->seek(3000);
        QTRY_COMPARE(c->position.value(), 3000.0);
        c->back();
        QTRY_COMPARE(c->position.value(), 0.0);
        c->seek(12000 - 5000);
        QTRY_COMPARE(c->position.value(), 7000.0);
        c->back();
        QTRY_COMPARE(c->position.value(), 2000.0);
        c->seek(6000);
        QTRY_COMPARE(c->position.value(), 6000.0);
        c->forward();
        // The end is checked as a range, since the player may settle slightly short of the full
        // length.
        QTRY_VERIFY(c->position.value() <= 9000.0 && c->position.value() > 8500.0);
        QVERIFY(!c->isPlaying.value());
    }

    // The page's bar, paused as it opens: a click at three quarters seeks there and stays paused.
    void seekBarClickSeeksThere() {
        SeedOptions seed;
        seed.toneMs = 8000;
        f = std::make_unique<RecordingsFixture>(*ca, seed);
        marvik::data::CallData row;
        row.callSeq = 501;
        row.record = f->fileUrl(QStringLiteral("record-501.wav")).toString();
        auto *page = new RecordDetail({{QStringLiteral("recodingData"), QVariant::fromValue(row)}});
        f->navigator.push(page);
        CommonRecordDetailController *detail = page->controller();
        // The duration has to be known first, because the bar's fraction is turned into a time
        // with it: 0.75 of 8000 ms is 6000 ms. The check below allows 500 ms either way for the
        // rounding of pixels to time.
        QTRY_COMPARE_WITH_TIMEOUT(detail->duration.value(), 8000.0, 10000);
        auto *bar = page->findChild<QSlider *>(QStringLiteral("seekBar"));
        QVERIFY(bar && bar->isVisible());
        RecordingsFixture::pressAndRelease(bar, 0.75);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(detail->position.value() - 6000) < 500, 5000);
        QVERIFY(!detail->isPlaying.value());
    }

    // The contact popup stands in the middle of the window, each icon centred over its label.
    void contactPopupIsCentredWithIconsOverLabels_data() {
        // A contactSeq of 0 means that the number belongs to no contact, and the layout has to
        // hold in both cases.
        QTest::addColumn<qint64>("contactSeq");
        QTest::newRow("contact") << qint64(7);
        QTest::newRow("number only") << qint64(0);
    }
    void contactPopupIsCentredWithIconsOverLabels() {
        QFETCH(qint64, contactSeq);
        RecordDetail *page = openPage(contactSeq);
        showPopup(RecordDetail::addressDetailPopup(page->controller()));
        QTRY_COMPARE(f->navigator.dialogCount(), 1);
        QWidget *popup = f->navigator.topDialog();
        QCoreApplication::processEvents();
        const QRect window = windowRect(popup);
        const QRect box = rectInWindow(popup);
        QVERIFY(window.contains(box));
        // Compares the left and right margins. In a window 324 wide, right() is 323. A box 300
        // wide at 12 ends at 311, so both margins are 12. One pixel is allowed for widths that do
        // not halve evenly.
        QVERIFY2(qAbs(box.left() - (window.right() - box.right())) <= 1,
                 qPrintable(QStringLiteral("popup at %1..%2").arg(box.left()).arg(box.right())));
        QList<QRect> buttons;
        for (const QString &name : {QStringLiteral("callButton"), QStringLiteral("messageButton")}) {
            auto *button = popup->findChild<QWidget *>(name);
            auto *icon = popup->findChild<QWidget *>(name + QStringLiteral("Icon"));
            auto *label = popup->findChild<QWidget *>(name + QStringLiteral("Label"));
            QVERIFY(button && icon && label);
            const QRect i = rectInWindow(icon);
            const QRect l = rectInWindow(label);
            QVERIFY2(qAbs(i.center().x() - l.center().x()) <= 1, qPrintable(name));
            // Strictly above: the icon's last pixel row must come before the label's first, so
            // they may touch but not overlap.
            QVERIFY2(i.bottom() < l.top(), qPrintable(name));
            buttons << rectInWindow(button);
        }
        QCOMPARE(buttons[0].width(), buttons[1].width());
        // The call button stands left of the message button, and the two do not overlap.
        QVERIFY(buttons[0].right() < buttons[1].left());
    }

    // "5초" beside its image on the same centre line: after the rewind image, before the forward one.
    void fiveSecondLabelsSitWithTheirImages_data() {
        // The control name is a prefix: the image and the label are found as the name plus "Image"
        // and "Label".
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("imageFirst");
        QTest::newRow("back") << "backControl" << true;
        QTest::newRow("forward") << "forwardControl" << false;
    }
    void fiveSecondLabelsSitWithTheirImages() {
        QFETCH(QString, control);
        QFETCH(bool, imageFirst);
        RecordDetail *page = openPage(0);
        auto *image = page->findChild<QWidget *>(control + QStringLiteral("Image"));
        auto *label = page->findChild<CustomText *>(control + QStringLiteral("Label"));
        QVERIFY(image && label);
        QCOMPARE(label->text(), QStringLiteral("5초"));
        const QRect i = rectInWindow(image);
        const QRect l = rectInWindow(label);
        QVERIFY(windowRect(page).contains(i) && windowRect(page).contains(l));
        // The label's box is just its text, so its centre is the text's.
        QCOMPARE(l.size(), QSize(label->sizeHint().width(), label->heightForWidth(l.width())));
        QVERIFY2(qAbs(i.center().y() - l.center().y()) <= 1,
                 qPrintable(QStringLiteral("image %1, label %2").arg(i.center().y()).arg(l.center().y())));
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1. With an image
        // ending at 50 and a label starting at 55, the pixels 51 to 54 lie between them and the
        // gap is 4. A negative gap means overlap or the wrong order.
        const int gap = imageFirst ? l.left() - i.right() - 1 : i.left() - l.right() - 1;
        QVERIFY2(gap >= 0 && gap <= DesignUnits::w(8), qPrintable(QString::number(gap)));
    }

    // Removing the controller must take its player out of the registry at once. The object itself
    // may be deleted later from the event loop, so the QPointer, which turns null on deletion, is
    // polled.
    void closingReleasesThePlayer() {
        open(1000);
        QPointer<AudioPlayer> player = c->player();
        QVERIFY(player);
        QCOMPARE(RecordingPlayers::instance().count(), 1);
        Get::remove<CommonRecordDetailController>();
        QCOMPARE(RecordingPlayers::instance().count(), 0);
        QTRY_VERIFY(!player);
    }
};

QTEST_MAIN(TstRecordDetail)
#include "tst_record_detail.moc"
