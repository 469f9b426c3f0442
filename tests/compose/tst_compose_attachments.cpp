/*
 * Queues answers on the scripted picker, lets the attachment list pick, and compares the list, the
 * popup and the widgets that follow from it. The rules for extensions and shortened names are
 * checked from tables of paths, without any pick. In a pick test the answer is queued before
 * getImage, getCamera or getFiles is called, and it arrives later through the event loop, so the
 * checks retry or wait. Tests that pick or need the navigator build a ComposeFixture first, which
 * installs the picker, the navigator and the design units.
 */
#include "compose_fixture.h"

#include "network/api/multipart_form.h"
#include "ui/custom/c_ink_well.h"
#include "ui/message/attachment_strip.h"
#include "ui/message/message_attachments.h"

#include <QImage>
#include <QTemporaryDir>

// The attachment list, its pick rules and its previews, against the scripted picker.
class TstComposeAttachments : public QObject {
    Q_OBJECT

    enum Source { Album, Camera, Files };

private Q_SLOTS:
    // The text after the last dot of the file name decides, whatever its case: backup.tar.gz is
    // refused for its gz, while report.exe.pdf passes as a pdf. Folders do not count, so
    // v1.zip/README has no extension and passes. The rows with a longer extension would fail if
    // only the beginning of an extension were matched.
    void refusedByFinalExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("possible");
        QTest::newRow("listed") << "/home/t/setup.exe" << false;
        QTest::newRow("capitals") << "/home/t/SETUP.EXE" << false;
        QTest::newRow("mixed case zip") << "C:/Users/t/Report.Zip" << false;
        QTest::newRow("last of several") << "/home/t/backup.tar.gz" << false;
        QTest::newRow("underscore entry") << "/tmp/setup.ex_" << false;
        QTest::newRow("listed text in a folder") << "/srv/www.example.com/notes.pdf" << true;
        QTest::newRow("listed text inside the name") << "/home/t/report.exe.pdf" << true;
        QTest::newRow("longer extension") << "/home/t/data.json" << true;
        QTest::newRow("longer extension, capitals") << "/home/t/page.JSPX" << true;
        QTest::newRow("an ex word") << "/home/t/a.example.pdf" << true;
        QTest::newRow("no extension") << "/home/t/README" << true;
        QTest::newRow("dot in folder, none in name") << "/home/t/v1.zip/README" << true;
        QTest::newRow("office") << "/home/t/c.docx" << true;
    }
    void refusedByFinalExtension() {
        // QFETCH finds a column by the variable's name and type, so both must agree with addColumn
        // in the _data method.
        QFETCH(QString, path);
        QFETCH(bool, possible);
        QCOMPARE(MessageAttachments::isPossibleExtension(path), possible);
    }

    void imageByFinalExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("image");
        QTest::newRow("png") << "/p/a.png" << true;
        QTest::newRow("capital JPG") << "/p/photo.JPG" << true;
        QTest::newRow("gif") << "/p/x.gif" << true;
        // The list of picture extensions is exact: jpg is on it in either case, but the same
        // format spelled jpeg is treated as an ordinary file.
        QTest::newRow("jpeg is not listed") << "/p/photo.jpeg" << false;
        QTest::newRow("picture text inside the name") << "/p/a.png.txt" << false;
        QTest::newRow("picture text in a folder") << "/p/x.jpg/notes" << false;
    }
    void imageByFinalExtension() {
        QFETCH(QString, path);
        QFETCH(bool, image);
        QCOMPARE(MessageAttachments::isImageFile(path), image);
    }

    // A name of up to 8 characters stays whole. A longer one becomes its first four characters,
    // two dots, and the final extension with its own dot: notes.txt has 9 characters and gives
    // "note" + ".." + ".txt", which reads note...txt.
    void previewNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("8 characters, whole") << "/home/t/memo.txt"
                                             << "memo.txt";
        QTest::newRow("9 characters, shortened") << "/home/t/notes.txt"
                                                 << "note...txt";
        QTest::newRow("long, two dots") << "/d/annual.report.xlsx"
                                        << "annu...xlsx";
        // With no extension to add, the name ends after the two dots.
        QTest::newRow("long, no dot") << "/d/READMEFILE"
                                      << "READ..";
        // The folder has to be cut off before the extension is looked for, or the dot in v1.2
        // would count as the start of one.
        QTest::newRow("dot only in a folder") << "/d/v1.2/READMEFILE"
                                              << "READ..";
        // Only the forward slash separates folders here, so the whole path counts as the name and
        // its first four characters are C:\U.
        QTest::newRow("no slash") << "C:\\Users\\t\\memo.txt"
                                  << "C:\\U...txt";
        QTest::newRow("Hangul, 8") << "/d/가정통신문안내.hwp"
                                   << "가정통신...hwp";
        QTest::newRow("Hangul, short") << "/d/안내.hwp"
                                       << "안내.hwp";
    }
    void previewNames() {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(MessageAttachments::checkFileName(path), shown);
        // Built only now because the name check above needs no widgets, while the size compared
        // below is worked out from the design units that the fixture sets.
        ComposeFixture f;
        // The caller owns the returned preview. Declared after the fixture, it is deleted before
        // the fixture is torn down.
        std::unique_ptr<QWidget> preview(MessageAttachments::getFilePreview(path));
        auto *file = qobject_cast<FilePreview *>(preview.get());
        QVERIFY(file);
        QVERIFY(!file->showsPicture());
        QCOMPARE(file->name(), shown);
        QCOMPARE(file->size(), QSize(DesignUnits::w(50), DesignUnits::w(50)));
    }

    // The picture is a real file, because a preview shows a picture only when it can read one. Its
    // capital suffix also shows that the case of the extension does not matter here.
    void previewPicture() {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("photo.PNG"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture, "PNG"));
        FilePreview shown(picture);
        QVERIFY(shown.showsPicture());
        // A picture that cannot be read is named instead of left blank.
        FilePreview broken(dir.filePath(QStringLiteral("missing_picture.png")));
        QVERIFY(!broken.showsPicture());
        // The png extension alone is not enough: with no file to read, the preview falls back to
        // the shortened name, "miss" + ".." + ".png".
        QCOMPARE(broken.name(), QStringLiteral("miss...png"));
    }

    // Each row gives the list before the pick, the scripted answer, the list expected afterwards
    // and the popup's message, where "" means that no popup may appear. The cancel column is
    // needed because the three sources report a cancel in different ways.
    void picks_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("popup");
        const QStringList old{QStringLiteral("/o/old.pdf")};
        const QStringList five{QStringLiteral("/p/1.jpg"), QStringLiteral("/p/2.jpg"),
                               QStringLiteral("/p/3.jpg"), QStringLiteral("/p/4.jpg"),
                               QStringLiteral("/p/5.jpg")};
        const QStringList firstThree = five.mid(0, 3);
        const QString photos = QStringLiteral("사진은 3개까지 선택 가능합니다.");
        const QString files = QStringLiteral("파일은 3개까지 선택 가능합니다.");
        // Of five pictures the first three are kept in their order, and the old list is replaced,
        // not added to.
        QTest::newRow("album, five") << int(Album) << old << five << false << firstThree << photos;
        QTest::newRow("album, three replace") << int(Album) << old << firstThree << false << firstThree << "";
        // A cancelled album pick clears what was attached before, unlike a cancelled file pick in
        // the last row.
        QTest::newRow("album, cancel empties")
            << int(Album) << old << QStringList() << true << QStringList() << "";
        QTest::newRow("camera, picture replaces")
            << int(Camera) << five.mid(0, 2) << QStringList{QStringLiteral("/c/shot.jpg")} << false
            << QStringList{QStringLiteral("/c/shot.jpg")} << "";
        QTest::newRow("camera, cancel empties")
            << int(Camera) << old << QStringList() << true << QStringList() << "";
        QTest::newRow("files, five") << int(Files) << old
                                     << QStringList{QStringLiteral("/f/a.pdf"), QStringLiteral("/f/b.hwp"),
                                                    QStringLiteral("/f/c.docx"), QStringLiteral("/f/d.txt"),
                                                    QStringLiteral("/f/e.xlsx")}
                                     << false
                                     << QStringList{QStringLiteral("/f/a.pdf"), QStringLiteral("/f/b.hwp"),
                                                    QStringLiteral("/f/c.docx")}
                                     << files;
        QTest::newRow("files, refused dropped")
            << int(Files) << old
            << QStringList{QStringLiteral("/f/a.pdf"), QStringLiteral("/f/b.exe"),
                           QStringLiteral("/f/c.docx")}
            << false << QStringList{QStringLiteral("/f/a.pdf"), QStringLiteral("/f/c.docx")} << "";
        // Refused files are dropped before the limit is applied: without b.zip four files become
        // three, so d.txt is kept and no popup comes. Counting first would lose d.txt and show the
        // message.
        QTest::newRow("files, four with one refused")
            << int(Files) << old
            << QStringList{QStringLiteral("/f/a.pdf"), QStringLiteral("/f/b.zip"),
                           QStringLiteral("/f/c.docx"), QStringLiteral("/f/d.txt")}
            << false
            << QStringList{QStringLiteral("/f/a.pdf"), QStringLiteral("/f/c.docx"),
                           QStringLiteral("/f/d.txt")}
            << "";
        // An answer with nothing left after the refusals still replaces the old list, here with an
        // empty one, and no message is shown.
        QTest::newRow("files, only refused")
            << int(Files) << old << QStringList{QStringLiteral("/f/b.EXE")} << false << QStringList() << "";
        QTest::newRow("files, cancel keeps") << int(Files) << old << QStringList() << true << old << "";
    }
    void picks() {
        QFETCH(int, source);
        QFETCH(QStringList, before);
        QFETCH(QStringList, answer);
        QFETCH(bool, cancel);
        QFETCH(QStringList, after);
        QFETCH(QString, popup);
        ComposeFixture f;
        MessageAttachments attachments;
        attachments.attachments.set(before);
        switch (source) {
        case Album:
            // The cancel flag is not read for the album, whose cancel is simply an empty list.
            f.picker->images << answer;
            attachments.getImage();
            break;
        case Camera:
            // A cancelled camera answers with an empty path, and otherwise only the first path of
            // the row is used.
            f.picker->pictures << (cancel ? QString() : answer.value(0));
            attachments.getCamera();
            break;
        case Files:
            // A cancelled file dialog answers with nullopt, which keeps it distinct from an answer
            // that holds no usable file.
            f.picker->files << (cancel ? std::nullopt : std::optional<QStringList>(answer));
            attachments.getFiles();
            break;
        }
        // Exactly one request must reach the picker for one call.
        QTRY_COMPARE(f.picker->requests, 1);
        QTRY_COMPARE(attachments.attachments(), after);
        // The popup comes half a second later, not at once.
        QTest::qWait(300);
        // 300 ms is well inside the half second, so the message has to be empty in rows with a
        // popup as well.
        QCOMPARE(f.topPopupMessage(), QString());
        if (popup.isEmpty()) {
            // Together with the wait above this makes 800 ms, past the half second, so an unwanted
            // popup would be on top by now.
            QTest::qWait(500);
            QCOMPARE(f.navigator.topDialog(), nullptr);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.topPopupMessage(), popup, 1000);
        auto *shown = qobject_cast<CommonPopup *>(f.navigator.topDialog());
        // The cast cannot give null here: topPopupMessage returned a message that is not empty,
        // which it does only for a CommonPopup.
        QVERIFY(!shown->options().isPositive);
        QCOMPARE(shown->options().buttonNum, 1);
    }

    // The popup arrives while another dialog is already open. It must go on top of that dialog
    // without closing or replacing it, which leaves two dialogs.
    void popupLeavesOtherDialogs() {
        ComposeFixture f;
        auto *other = new QWidget;
        f.navigator.showDialog(other);
        MessageAttachments attachments;
        f.picker->images << QStringList{QStringLiteral("/p/1.png"), QStringLiteral("/p/2.png"),
                                        QStringLiteral("/p/3.png"), QStringLiteral("/p/4.png")};
        attachments.getImage();
        // The 1500 ms cover both the picker's answer and the half second before the popup.
        QTRY_COMPARE_WITH_TIMEOUT(f.topPopupMessage(), QStringLiteral("사진은 3개까지 선택 가능합니다."),
                                  1500);
        QCOMPARE(f.navigator.dialogCount(), 2);
        QVERIFY(f.navigator.dialogOf(other).isOpen());
    }

    void pickAfterListIsGone() {
        ComposeFixture f;
        f.picker->images << QStringList{QStringLiteral("/p/1.png")};
        auto attachments = std::make_unique<MessageAttachments>();
        attachments->getImage();
        // The list is destroyed before the event loop runs again, so the picker's answer is still
        // on its way. An answer that reached into the destroyed list would fail here.
        attachments.reset();
        QTest::qWait(50); // the answer finds nobody and is dropped
        QCOMPARE(f.picker->requests, 1);
    }

    void uploadParts() {
        MessageAttachments attachments;
        attachments.attachments.set({QStringLiteral("/p/a/photo.png"), QStringLiteral("C:\\docs\\memo.txt")});
        MultipartForm form;
        attachments.addUploadParts(form);
        QCOMPARE(form.entries().size(), 2);
        for (const auto &entry : form.entries()) {
            QCOMPARE(entry.name, QStringLiteral("uploadFile"));
            // The content type is the bare word image for both entries, although memo.txt is no
            // picture.
            QCOMPARE(entry.contentType, QByteArray("image"));
        }
        QCOMPARE(form.entries()[0].filePath, QStringLiteral("/p/a/photo.png"));
    }

    // Follows the strip from an empty list to three tiles and back. It hides while the list is
    // empty and shows as soon as paths are set, without being told by the test.
    void stripRemovesByMark() {
        ComposeFixture f;
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("photo.png"));
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(picture));
        MessageAttachments attachments;
        // Declared after the list, so the strip, a child of this widget, is deleted before the
        // list it was built on.
        QWidget screen;
        auto &strip = *new AttachmentStrip(attachments, &screen);
        screen.resize(324, 200);
        screen.show();
        QVERIFY(!strip.isVisible());
        attachments.attachments.set({picture, QStringLiteral("/d/notes.txt"), QStringLiteral("/d/memo.txt")});
        QVERIFY(strip.isVisible());
        QCOMPARE(strip.height(), DesignUnits::h(90));
        auto tiles = [&strip] {
            QList<FilePreview *> shown;
            // isVisibleTo asks whether a tile is hidden within the strip, so children that are
            // still there but hidden are not counted.
            for (auto *preview : strip.findChildren<FilePreview *>())
                if (preview->isVisibleTo(&strip))
                    shown << preview;
            return shown;
        };
        QCOMPARE(tiles().size(), 3);
        QVERIFY(tiles()[0]->showsPicture());
        QCOMPARE(tiles()[1]->name(), QStringLiteral("note...txt"));

        // The marks are looked up again for each click, because a removal changes which mark
        // belongs to which index.
        auto marks = [&strip] {
            QList<CInkWell *> shown;
            for (auto *mark : strip.findChildren<CInkWell *>(QStringLiteral("removeAttachment")))
                if (mark->isVisibleTo(&strip))
                    shown << mark;
            return shown;
        };
        // Mark 1 belongs to notes.txt, so the picture and memo.txt stay in their order.
        QTest::mouseClick(marks()[1], Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(attachments.attachments(), (QStringList{picture, QStringLiteral("/d/memo.txt")}));
        // Lets enough time pass that the next click is not dropped as a repeat, which CInkWell
        // does with clicks that follow too closely.
        QTest::qWait(320);
        QTest::mouseClick(marks()[0], Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QTest::qWait(320);
        QTest::mouseClick(marks()[0], Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QVERIFY(attachments.isEmpty());
        QVERIFY(!strip.isVisible());
    }
};

QTEST_MAIN(TstComposeAttachments)
#include "tst_compose_attachments.moc"
