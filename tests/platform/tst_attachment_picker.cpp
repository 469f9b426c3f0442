/*
 * Drives the real file picker through its visible dialogs. Each dialog case starts a pick with a
 * callback that stores the answer, finds the dialog with openDialog(), accepts or rejects it, and
 * then runs the event loop until the answer is there. The folder cases put a double in place of
 * the system's standard folders. m_dir is shared by the cases and must keep exactly the two files
 * made in initTestCase(), because the camera case counts them.
 */
#include "doubles/standard_folders_double.h"

#include "platform/attachment_picker_qt.h"

#include <QApplication>
#include <QCameraDevice>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>

// The desktop picker: the asynchronous file dialog for the album and the files, and the camera
// that answers nothing where there is none.
class TstAttachmentPicker : public QObject {
    Q_OBJECT

    static QFileDialog *openDialog() {
        // Polls while the event loop runs, for up to 3 seconds, since the dialog may appear only
        // after the pick call has returned. Null means that none showed in time, so callers check
        // the result before using it.
        QFileDialog *found = nullptr;
        (void)QTest::qWaitFor(
            [&found] {
                // The visibility test passes over a closed dialog of an earlier pick that has not
                // been deleted yet.
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                        found = d;
                return found != nullptr;
            },
            3000);
        return found;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        for (const char *name : {"a.png", "b.pdf"}) {
            QFile file(m_dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
    }

    void filesChosenAndCancelled() {
        marvik::platform::QtAttachmentPicker picker;
        QObject context;
        // The outer optional is empty until the callback runs; the inner one is empty when the
        // user cancelled. A single optional could not tell "no answer yet" from "cancelled".
        std::optional<std::optional<QStringList>> answer;
        picker.pickFiles(&context, [&answer](const std::optional<QStringList> &paths) { answer = paths; });
        QFileDialog *dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(!answer); // the dialog does not block
        dialog->setDirectory(m_dir.path());
        dialog->selectFile(m_dir.filePath(QStringLiteral("b.pdf")));
        // The call is virtual, so QFileDialog's own accept() still runs and collects the selected
        // file.
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog hides it
        QTRY_VERIFY(answer);
        QVERIFY(*answer);
        QCOMPARE(**answer, QStringList{m_dir.filePath(QStringLiteral("b.pdf"))});

        // Without the reset the answer of the first pick would satisfy the wait below at once.
        answer.reset();
        picker.pickFiles(&context, [&answer](const std::optional<QStringList> &paths) { answer = paths; });
        dialog = openDialog();
        QVERIFY(dialog);
        dialog->reject();
        QTRY_VERIFY(answer);
        QVERIFY(!*answer);
    }

    void albumCancelIsEmpty() {
        marvik::platform::QtAttachmentPicker picker;
        QObject context;
        // One optional is enough here: pickImages() reports a cancel as an empty list, so only
        // "not answered yet" needs a separate state.
        std::optional<QStringList> answer;
        picker.pickImages(&context, [&answer](const QStringList &paths) { answer = paths; });
        QFileDialog *dialog = openDialog();
        QVERIFY(dialog);
        dialog->reject();
        QTRY_VERIFY(answer);
        QVERIFY(answer->isEmpty());
    }

    // The album opens in the pictures folder (else the documents), the files in the documents;
    // a folder that is missing or unknown gives way to the home folder, never the working folder.
    void pickersOpenInTheTeachersFolders_data() {
        QTest::addColumn<QString>("pictures");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("files");
        QTest::newRow("both there") << "Pictures"
                                    << "Documents"
                                    << "Pictures"
                                    << "Documents";
        QTest::newRow("no pictures folder") << ""
                                            << "Documents"
                                            << "Documents"
                                            << "Documents";
        QTest::newRow("pictures missing") << "Missing"
                                          << "Documents"
                                          << "Documents"
                                          << "Documents";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "~"
                                 << "~";
    }
    void pickersOpenInTheTeachersFolders() {
        QFETCH(QString, pictures);
        QFETCH(QString, documents);
        QFETCH(QString, album);
        QFETCH(QString, files);
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        // Turns a table cell into a folder: an empty cell stays an empty path (folder unknown),
        // "~" is the real home folder, and any other name lies under the temporary one. "Missing"
        // thus gives a path that was never created, unlike "Pictures" and "Documents".
        const auto path = [&home](const QString &name) {
            return name.isEmpty() ? QString() : name == u'~' ? QDir::homePath() : home.filePath(name);
        };
        auto folders = std::make_unique<marvik::platform::StandardFoldersDouble>();
        folders->picturesPath = path(pictures);
        folders->documentsPath = path(documents);
        marvik::platform::QtAttachmentPicker picker(std::move(folders));
        // The choice of folder is checked first by itself, then again below on the dialogs that
        // really open.
        QCOMPARE(picker.albumFolder(), path(album));
        QCOMPARE(picker.filesFolder(), path(files));

        QObject context;
        bool answered = false;
        picker.pickImages(&context, [&answered](const QStringList &) { answered = true; });
        QFileDialog *dialog = openDialog();
        QVERIFY(dialog);
        // Both sides go through QDir, so a difference in how the path is written does not fail the
        // comparison.
        QCOMPARE(dialog->directory().absolutePath(), QDir(path(album)).absolutePath());
        dialog->reject();
        QTRY_VERIFY(answered);
        // The flag is shared by both picks and must be cleared, or the last wait would pass
        // without an answer.
        answered = false;
        picker.pickFiles(&context, [&answered](const std::optional<QStringList> &) { answered = true; });
        dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->directory().absolutePath(), QDir(path(files)).absolutePath());
        dialog->reject();
        QTRY_VERIFY(answered);
    }

    void noCameraAnswersNothing() {
        // With a camera present the picker would have something to open, and the empty answer
        // tested here would not be due.
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("this machine has a camera");
        auto folders = std::make_unique<marvik::platform::StandardFoldersDouble>();
        folders->privateTemporaryPath = m_dir.path();
        marvik::platform::QtAttachmentPicker picker(std::move(folders));
        QObject context;
        std::optional<QString> answer;
        picker.takePicture(&context, [&answer](const QString &path) { answer = path; });
        // The answer must not come from inside takePicture(), even when there is nothing to wait
        // for; callers can rely on one order.
        QVERIFY(!answer);
        QTRY_VERIFY(answer);
        QVERIFY(answer->isEmpty());
        // Still only a.png and b.pdf: the failed attempt left no picture file behind in the
        // private temporary folder.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstAttachmentPicker)
#include "tst_attachment_picker.moc"
