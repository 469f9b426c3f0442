// Capture of chosen bubbles into real JPEG files in a temporary downloads folder: the picture's
// size and order, files of 50 rows, the documents folder, a folder that cannot be written, and
// captures within one millisecond of the clock.
#include "doubles/standard_folders_double.h"
#include "manual_clock.h"
#include "msgsearch_fixture.h"
#include "msgsearch_rows.h"

#include "ui/custom/custom_text.h"
#include "ui/message/message_detail_capture.h"

#include <QDir>
#include <QImageReader>
#include <QTest>

using marvik::data::MessageData;
using marvik::platform::StandardFoldersDouble;

namespace {

QString shortText(qint64 seq) {
    return QStringLiteral("짧은 %1").arg(seq);
}

QStringList capturesIn(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("capture_*.jpg")}, QDir::Files, QDir::Name);
}

// Near a colour, as JPEG keeps it.
bool near(QRgb a, QColor b) {
    return std::abs(qRed(a) - b.red()) < 12 && std::abs(qGreen(a) - b.green()) < 12 &&
           std::abs(qBlue(a) - b.blue()) < 12;
}

} // namespace

class TstMsgSearchCapture : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<MessageScreenFixture> f;
    std::unique_ptr<ManualClockScope> clock;
    QTemporaryDir folders;
    std::shared_ptr<StandardFoldersDouble> standard;

    MessageDetail *open(const QList<MessageData> &rows) {
        MessageDetail *screen = f->openConversation(rows);
        screen->setCaptureFolders(standard);
        startCapture(screen);
        return screen;
    }
    void choose(MessageDetail *screen, qint64 from, qint64 to) {
        screen->controller()->captureTap(from);
        screen->controller()->captureTap(to);
    }
    static int heightOf(const MessageData &row) {
        return MessageDetailListItem2(row, 324, 14).picture().height();
    }
    // Taps the capture bar and waits for the busy indicator to close.
    void tapCaptureBar(MessageDetail *screen) {
        clock->clock.advance(301);
        static_cast<CInkWell *>(screen->captureBar())->tap();
        QCoreApplication::processEvents();
        QTest::qWait(50);
    }
    QString popupText() {
        QWidget *top = f->navigator->topDialog();
        auto *said = top ? top->findChild<CustomText *>(QStringLiteral("popupMessage")) : nullptr;
        return said ? said->text() : QString();
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<MessageScreenFixture>();
        clock = std::make_unique<ManualClockScope>();
        QVERIFY(folders.isValid());
        QDir(folders.path()).removeRecursively();
        QDir().mkpath(folders.filePath(QStringLiteral("Downloads")));
        QDir().mkpath(folders.filePath(QStringLiteral("Documents")));
        standard = std::make_shared<StandardFoldersDouble>();
        standard->downloadsPath = folders.filePath(QStringLiteral("Downloads"));
        standard->documentsPath = folders.filePath(QStringLiteral("Documents"));
    }
    void cleanup() {
        f.reset();
        clock.reset();
    }

    // The three newest rows (a received one on top of two sent ones of another size): one file as
    // wide as the window and as high as the rows, the oldest chosen row at the top.
    void pictureSizeAndOrder() {
        // Row 2 (the oldest chosen) received and long, rows 0 and 1 sent and short.
        const QDateTime noon(QDate::currentDate(), QTime(12, 0));
        QList<MessageData> rows{
            msgsearch::message(4, noon, true, shortText(4)), msgsearch::message(3, noon, true, shortText(3)),
            msgsearch::message(2, noon, false, QString(QStringLiteral("긴 글 ")).repeated(30)),
            msgsearch::message(1, noon, false, shortText(1))};
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i].rowIndex = i;
        MessageDetail *screen = open(rows);
        choose(screen, 0, 2);
        const QString said = screen->capture();
        QCOMPARE(said, standard->downloadsPath + QStringLiteral(" 폴더에서 확인하실 수 있습니다."));
        const QStringList files = capturesIn(standard->downloadsPath);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first(), QStringLiteral("capture_%1.jpg").arg(clock->clock.now().toMSecsSinceEpoch()));
        QImageReader reader(QDir(standard->downloadsPath).filePath(files.first()));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage picture = reader.read();
        const int oldest = heightOf(rows[2]);
        const int newer = heightOf(rows[1]);
        QVERIFY(oldest > 2 * newer);
        QCOMPARE(picture.width(), f->navigator->width());
        QCOMPARE(picture.height(), oldest + newer + heightOf(rows[0]));
        // The received (white) bubble at the top left; the sent (light blue) ones at the bottom right.
        QVERIFY(near(picture.pixel(40, oldest / 2), Qt::white));
        QVERIFY(near(picture.pixel(picture.width() - 40, oldest + newer / 3), QColor(0xFFD6E6F5)));
        QVERIFY(!near(picture.pixel(picture.width() - 40, oldest / 2), QColor(0xFFD6E6F5)));
    }

    // A typed line break makes the capture file taller by a line, on both sides.
    void lineBreakMakesATallerCapture() {
        const QDateTime noon(QDate::currentDate(), QTime(12, 0));
        const QString folder = standard->downloadsPath;
        const auto fileHeight = [&](bool sent, const QString &text) {
            for (const QString &old : capturesIn(folder))
                QFile::remove(QDir(folder).filePath(old));
            const MessageData row = msgsearch::message(1, noon, sent, text);
            ConversationCapture::save({MessageDetailListItem2(row, 324, 14).picture()}, 324, folder);
            const QStringList files = capturesIn(folder);
            return files.size() == 1 ? QImageReader(QDir(folder).filePath(files.first())).read().height()
                                     : -1;
        };
        for (const bool sent : {true, false}) {
            const int one = fileHeight(sent, QStringLiteral("안내"));
            const int two = fileHeight(sent, QStringLiteral("안내\n드립니다"));
            const int three = fileHeight(sent, QStringLiteral("안내\n\n드립니다"));
            QVERIFY2(one > 0 && two > one && std::abs((three - two) - (two - one)) <= 1,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(one).arg(two).arg(three)));
        }
    }

    // 120 rows: files of 50, 50 and 20 rows, oldest first, all names distinct in one millisecond.
    void longRunInFilesOfFifty() {
        QList<MessageData> rows;
        for (int i = 0; i < 130; ++i)
            rows << msgsearch::message(200 - i, QDateTime(QDate::currentDate(), QTime(12, 0)), true,
                                       shortText(i));
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i].rowIndex = i;
        MessageDetail *screen = open(rows);
        choose(screen, 5, 124);
        QCOMPARE(screen->controller()->captureIndexes.size(), 120);
        QVERIFY(!screen->capture().isEmpty());
        const QStringList files = capturesIn(standard->downloadsPath);
        QCOMPARE(files.size(), 3);
        const qint64 ms = clock->clock.now().toMSecsSinceEpoch();
        const int row = heightOf(rows[0]);
        const QList<int> heights{50 * row, 50 * row, 20 * row};
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("capture_%1.jpg").arg(ms + i);
            QVERIFY2(files.contains(name), qPrintable(files.join(u' ')));
            const QImage picture(QDir(standard->downloadsPath).filePath(name));
            QCOMPARE(picture.width(), 324);
            QCOMPARE(picture.height(), heights[i]);
        }
        // Again in the same millisecond: three more files, none replaced.
        QVERIFY(!screen->capture().isEmpty());
        QCOMPARE(capturesIn(standard->downloadsPath).size(), 6);
    }

    void groupsKeepUnderTheJpegLimit() {
        const QList<QImage> tall(3, QImage(10, 30000, QImage::Format_RGB32));
        QList<int> sizes;
        for (const auto &group : ConversationCapture::groups(tall))
            sizes << int(group.size());
        QCOMPARE(sizes, (QList<int>{2, 1}));
        const QList<QImage> small(101, QImage(10, 10, QImage::Format_RGB32));
        sizes.clear();
        for (const auto &group : ConversationCapture::groups(small))
            sizes << int(group.size());
        QCOMPARE(sizes, (QList<int>{50, 50, 1}));
    }

    // Without a downloads folder the documents folder takes the file, and the popup names it; the
    // mode ends.
    void documentsWithoutDownloads() {
        standard->downloadsPath.clear();
        MessageDetail *screen = open(msgsearch::room(4, shortText));
        choose(screen, 0, 1);
        tapCaptureBar(screen);
        QTRY_COMPARE(popupText(),
                     standard->documentsPath + QStringLiteral(" 폴더에서 확인하실 수 있습니다."));
        QCOMPARE(capturesIn(standard->documentsPath).size(), 1);
        QVERIFY(!screen->controller()->isCapture());
    }

    // A folder that cannot be written: no file, no popup, the mode and the choice stay; with nothing
    // chosen the bar asks for a choice.
    void unwritableFolderKeepsTheMode() {
        QFile blocker(folders.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        standard->downloadsPath = blocker.fileName() + QStringLiteral("/inside");
        MessageDetail *screen = open(msgsearch::room(4, shortText));
        tapCaptureBar(screen);
        QTRY_COMPARE(popupText(), QStringLiteral("캡쳐할 대화를 선택해주세요."));
        f->navigator->pop();
        QTRY_COMPARE(f->navigator->dialogCount(), 0);
        choose(screen, 0, 2);
        tapCaptureBar(screen);
        QTRY_COMPARE(f->navigator->dialogCount(), 0);
        QTest::qWait(400);
        QCOMPARE(f->navigator->dialogCount(), 0);
        QVERIFY(screen->controller()->isCapture());
        QCOMPARE(screen->controller()->captureIndexes, (QList<qint64>{0, 1, 2}));
        QVERIFY(capturesIn(standard->documentsPath).isEmpty());
    }
};

QTEST_MAIN(TstMsgSearchCapture)
#include "tst_msgsearch_capture.moc"
