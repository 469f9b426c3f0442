#include "navigator_fixture.h"
#include "process_memory.h"

#include "core/widgets/design_units.h"
#include "ui/message/message_attachments.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_detail_list_item.h"
#include "util/widgets/link_in_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using marvik::data::MessageData;

namespace {

// Milliseconds of this process's CPU that work took: the cost, whatever else loads the machine.
template <class Work> qint64 cpuMs(Work &&work) {
    const std::clock_t start = std::clock();
    work();
    return qint64(std::clock() - start) * 1000 / CLOCKS_PER_SEC;
}

MessageData received(const QString &text) {
    MessageData m;
    m.messageSeq = 1;
    m.sendDate = QStringLiteral("2024-03-05 09:05:00");
    m.roomId = QStringLiteral("R-1");
    m.messageRoomType = QStringLiteral("PERSONAL");
    m.sendType = QStringLiteral("RECV");
    m.messageContent = text;
    return m;
}

// A text of about chars characters in words, with a web address now and then.
QString longText(qsizetype chars) {
    const QString words =
        QStringLiteral("현장학습 안내입니다 준비물과 도시락을 꼭 챙겨 주세요 www.school.kr ");
    QString text;
    text.reserve(chars + words.size());
    while (text.size() < chars)
        text += words;
    return text;
}

} // namespace

// What a picked picture and a long message cost on the screen: the preview decodes at the size
// it is shown, off the UI thread, and paints what it fitted; a bubble lays out a bounded part of
// its text once, not at every paint.
class TstBoundsScreens : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NavigatorFixture> screens;

    // Builds the row of a message of text, sizes it in a 324-unit list and paints it paints times.
    qint64 showBubble(const QString &text, int paints, QWidget **shown = nullptr) {
        MessageDetailController controller;
        auto *row = messageDetailListItem(received(text), 0, &controller, 14);
        row->setParent(screens->navigator->topPage());
        return cpuMs([&] {
            row->resize(324,
                        row->heightForWidth(324) > 0 ? row->heightForWidth(324) : row->sizeHint().height());
            row->show();
            for (int i = 0; i < paints; ++i)
                row->grab();
            if (shown)
                *shown = row;
            else
                delete row;
        });
    }

private Q_SLOTS:
    void init() { screens = std::make_unique<NavigatorFixture>(); }
    void cleanup() { screens.reset(); }

    // 5792 x 5792 pixels in a small file: the preview reads it at the tile's size (never the 128 MiB
    // of the whole picture), keeps only that, and its paints draw it as it is.
    void hugePictureIsDecodedAtTheTileSize() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.png"));
        {
            QImage image(5792, 5792, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QVERIFY(image.save(path, "PNG"));
        }
        QVERIFY(QFileInfo(path).size() < MessageAttachments::maxBytes());
        std::unique_ptr<FilePreview> preview;
        const double grown = process_memory::peakGrowthMiB([&] {
            preview = std::make_unique<FilePreview>(path, screens->navigator->topPage());
            QSignalSpy ready(preview.get(), &FilePreview::pictureReady);
            // Decoded off the UI thread: the preview is there before its picture is.
            QVERIFY(preview->showsPicture());
            QVERIFY(ready.wait(60000));
        });
        QVERIFY2(grown >= 0, "the peak of resident memory cannot be measured here");
        if (process_memory::boundsHold)
            QVERIFY2(grown < 16, qPrintable(QStringLiteral("resident memory grew %1 MiB").arg(grown)));
        const QSize tile = preview->size() * preview->devicePixelRatio();
        QCOMPARE(preview->shownPicture().size(), tile);
        preview->show();
        const qint64 key = preview->shownPicture().cacheKey();
        preview->grab();
        preview->grab();
        // Painting drew the fitted picture as it is: nothing was made again for it.
        QCOMPARE(preview->shownPicture().cacheKey(), key);
    }

    // Pictures the preview refuses from their header alone (absurd sizes, a file that is no
    // picture whatever its name) show their name, never a blank tile.
    void refusedPicturesShowTheirName_data() {
        QTest::addColumn<QSize>("size"); // empty: a text file named like a picture
        QTest::addColumn<bool>("shown");
        QTest::newRow("png of 400 megapixels") << QSize(20000, 20000) << false;
        QTest::newRow("text named .png") << QSize() << false;
        QTest::newRow("small png") << QSize(40, 30) << true;
    }
    void refusedPicturesShowTheirName() {
        QFETCH(QSize, size);
        QFETCH(bool, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        if (size.isEmpty()) {
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a picture") > 0);
        } else {
            QImage image(size, QImage::Format_Mono);
            image.fill(1);
            QVERIFY(image.save(path, "PNG"));
        }
        FilePreview preview(path);
        QCOMPARE(preview.showsPicture(), shown);
        QCOMPARE(preview.name(), shown ? QString() : QStringLiteral("pict...png"));
    }

    // Sized and painted twice, a bubble of 2 MB costs what one of twice the shown length does, not
    // a hundred times as much (a linear cost) nor seconds. It shows the cut text with "…", and a
    // copy takes the whole text.
    void longMessageIsLaidOutAtABoundedCost() {
        const QString small = longText(2 * bubbleTextMaxChars);
        const QString large = longText(2000000);
        showBubble(small, 2); // fonts and caches warm
        const qint64 smallMs = showBubble(small, 2);
        const qint64 largeMs = showBubble(large, 2);
        QVERIFY2(largeMs <= 4 * smallMs + 250, qPrintable(QStringLiteral("%1 characters: %2 ms, %3: %4 ms")
                                                              .arg(small.size())
                                                              .arg(smallMs)
                                                              .arg(large.size())
                                                              .arg(largeMs)));
        QWidget *row = nullptr;
        showBubble(large, 1, &row);

        auto *text = row->findChild<LinkInText *>(QStringLiteral("messageBubbleText"));
        QVERIFY(text);
        QString shown;
        for (const auto &span : text->spans())
            shown += span.text;
        QCOMPARE(shown.size(), bubbleTextMaxChars + 1);
        QVERIFY(shown.endsWith(QStringLiteral("…")));
        QVERIFY(large.startsWith(shown.chopped(1)));
        QWidget *bubble = row->findChild<QWidget *>(QStringLiteral("messageBubbleReceived"));
        QTest::mouseClick(bubble, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(QGuiApplication::clipboard()->text(), large);
        delete row;
    }

    // The cut never leaves half of a character outside the basic plane.
    void cutKeepsSurrogatePairsWhole() {
        const QString face = QStringLiteral("😀");
        const QString text = QString(bubbleTextMaxChars - 1, QLatin1Char('a')) + face + QStringLiteral("b");
        const QString shown = bubbleShownText(text);
        QCOMPARE(shown, QString(bubbleTextMaxChars - 1, QLatin1Char('a')) + QStringLiteral("…"));
        QCOMPARE(bubbleShownText(QStringLiteral("short")), QStringLiteral("short"));
        const QString exact(bubbleTextMaxChars, QLatin1Char('a'));
        QCOMPARE(bubbleShownText(exact), exact);
    }
};

QTEST_MAIN(TstBoundsScreens)
#include "tst_bounds_screens.moc"
