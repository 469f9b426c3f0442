// The file picker as the program shows it: the dialog of the attachment picker over a folder of a
// teacher's files, its columns in Korean like its buttons.
#include "doubles/standard_folders_double.h"
#include "gallery.h"

#include "platform/attachment_picker_qt.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// Fills a temporary folder, makes it the documents folder of the attachment picker and opens the
// picker's own QFileDialog on it. The four columns of each row are read from the dialog's model
// and checked for Korean text, then the dialog is saved as a picture. Rejecting it at the end must
// still reach the callback, as an answer without paths.
class TstBackfocusGallery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filePicker() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("학급 자료"));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(0xFF47B49E));
        QVERIFY(picture.save(dir.filePath(QStringLiteral("현장학습.png"))));
        // From 120 bytes to 2.4 million, so the size column has small and large values to put into
        // words.
        for (const auto &[name, bytes] :
             {std::pair{QStringLiteral("가정통신문_12월.hwp"), 5300},
              std::pair{QStringLiteral("memo.txt"), 120},
              std::pair{QStringLiteral("repository_settings_backup.json"), 2'400'000}}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(bytes, 'x'));
        }

        QWidget window;
        window.resize(gallery::windowSize);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto folders = std::make_unique<marvik::platform::StandardFoldersDouble>();
        // Set before the double is moved into the picker, which owns it from then on.
        folders->documentsPath = dir.path();
        marvik::platform::QtAttachmentPicker picker(std::move(folders));
        // The outer optional tells whether the callback has run, the inner one whether files were
        // picked. Cancelling therefore gives an outer value that holds an empty inner one.
        std::optional<std::optional<QStringList>> answer;
        picker.pickFiles(&window, [&answer](const std::optional<QStringList> &paths) { answer = paths; });
        QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        dialog->resize(620, 420);
        // Read through the dialog's proxy model, since the view's root index below belongs to the
        // model the view shows.
        QAbstractItemModel *files = static_cast<QAbstractItemModel *>(dialog->proxyModel());
        QVERIFY(files);
        auto *details = dialog->findChild<QAbstractItemView *>(QStringLiteral("treeView"));
        QVERIFY(details);
        // Every row of the folder, in Korean: no English unit, kind or month.
        QTRY_COMPARE(files->rowCount(details->rootIndex()), 5);
        const QModelIndex root = details->rootIndex();
        for (int row = 0; row < files->rowCount(root); ++row) {
            const QString name = files->index(row, 0, root).data().toString();
            const QString size = files->index(row, 1, root).data().toString();
            const QString kind = files->index(row, 2, root).data().toString();
            const QString date = files->index(row, 3, root).data().toString();
            QVERIFY2(!size.contains(QLatin1String("byte")), qPrintable(size));
            QVERIFY2(kind.endsWith(QStringLiteral("파일")) || kind == QStringLiteral("폴더"),
                     qPrintable(kind));
            // The files are made during the run, so either half of the day can turn up.
            QVERIFY2(date.contains(QStringLiteral("오전")) || date.contains(QStringLiteral("오후")),
                     qPrintable(date));
            if (name == QLatin1String("현장학습.png"))
                QCOMPARE(kind, QStringLiteral("PNG 파일"));
        }
        QVERIFY(gallery::savePart(dialog, QStringLiteral("file_picker")));
        dialog->reject();
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!answer->has_value());
    }
};

QTEST_MAIN(TstBackfocusGallery)
#include "tst_backfocus_gallery.moc"
