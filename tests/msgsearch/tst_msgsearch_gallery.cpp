// Gallery shots: the search page with a marked word and a coloured hit, capture mode with a run
// chosen, and a capture file.
#include "doubles/standard_folders_double.h"
#include "manual_clock.h"
#include "msgsearch_fixture.h"
#include "msgsearch_rows.h"

#include "gallery.h"
#include "ui/common/paged_list_view.h"
#include "ui/message/search_message_detail.h"
#include "ui/message/search_message_detail_controller.h"

#include <QDir>
#include <QTest>

using marvik::data::MessageData;

namespace {

// The sequence modulo five picks the text: 2, 5 and 7 give entries 2, 0 and 2, which all contain
// the searched 준비물, while 3 and 4 give entries without it. A negative sequence would give a
// negative index.
QString talk(qint64 seq) {
    static const QStringList lines{
        QStringLiteral("내일 현장학습 준비물 알려드립니다."),
        QStringLiteral("네 선생님, 준비물이 무엇인가요?"),
        QStringLiteral("도시락과 물, 우비를 챙겨 주세요. 준비물은 이름을 써 주세요."),
        QStringLiteral("감사합니다!"), QStringLiteral("출발은 8시 30분입니다.")};
    return lines[int(seq % lines.size())];
}

} // namespace

class TstMsgSearchGallery : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<MessageScreenFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<MessageScreenFixture>(); }
    void cleanup() { f.reset(); }

    void searchPage() {
        ManualClockScope clock;
        SearchMessageDetail::open({{QStringLiteral("searchWord"), QStringLiteral("준비물")}});
        auto *page = qobject_cast<SearchMessageDetail *>(f->navigator->topPage());
        QVERIFY(page);
        SearchMessageDetailController *c = page->controller();
        c->messageList.rows.update(
            [&](QList<MessageData> &list) { list = msgsearch::searchRows(msgsearch::room(9, talk)); });
        // Hits are message sequence numbers, set here by hand. Index 2 is the last of them, 7, so
        // the up arrow still has hits to move to.
        c->hitList.set({2, 5, 7});
        c->hitIndex.set(2);
        clock.clock.advance(301);
        page->upArrow()->tap();
        // Checked before saving, so a page without its highlight fails the test instead of leaving
        // a misleading shot.
        QVERIFY(c->isHighlightOn());
        QVERIFY(gallery::save(f->navigator.get(), QStringLiteral("msgsearch_search")));
    }

    void captureModeAndFile() {
        MessageDetail *screen = f->openConversation(msgsearch::room(9, talk, 4));
        startCapture(screen);
        // The two taps are the ends of the run, so rows 1, 2, 3 and 4 are chosen. Four rows fit in
        // one file, hence the single name expected below.
        screen->controller()->captureTap(1);
        screen->controller()->captureTap(4);
        QVERIFY(gallery::save(f->navigator.get(), QStringLiteral("msgsearch_capture_mode")));

        QTemporaryDir downloads;
        auto folders = std::make_shared<marvik::platform::StandardFoldersDouble>();
        folders->downloadsPath = downloads.path();
        screen->setCaptureFolders(folders);
        QVERIFY(!screen->capture().isEmpty());
        const QStringList files = QDir(downloads.path()).entryList({QStringLiteral("capture_*.jpg")});
        QCOMPARE(files.size(), 1);
        const QImage picture(QDir(downloads.path()).filePath(files.first()));
        QVERIFY(!picture.isNull());
        // QImage::save does not create folders, so the directory is made first. The suffix picks
        // PNG, and this copy outlasts the temporary folder, which is deleted when the test
        // returns.
        QDir().mkpath(gallery::directory());
        QVERIFY(picture.save(gallery::directory() + QStringLiteral("/msgsearch_capture_file.png")));
    }
};

QTEST_MAIN(TstMsgSearchGallery)
#include "tst_msgsearch_gallery.moc"
