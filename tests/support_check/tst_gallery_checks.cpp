// The gallery refuses a picture that cannot show a screen: a widget that drew nothing is not
// written, one that drew something is.
#include "gallery.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

class TstGalleryChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blankIsRefusedDrawnIsWritten_data() {
        QTest::addColumn<bool>("withText");
        QTest::newRow("nothing drawn") << false;
        QTest::newRow("a line of text") << true;
    }
    // Both rows use the same filled background and differ only in the label, so a plain background
    // alone has to count as nothing drawn.
    void blankIsRefusedDrawnIsWritten() {
        QFETCH(bool, withText);
        QWidget screen;
        screen.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&screen);
        if (withText)
            layout->addWidget(new QLabel(QStringLiteral("연락처"), &screen));
        const QString name = QStringLiteral("gallery_check_%1")
                                 .arg(withText ? QStringLiteral("drawn") : QStringLiteral("blank"));
        const QString file = gallery::directory() + u'/' + name + QStringLiteral(".png");
        // A picture left by an earlier run would make the blank row find a file that save() did
        // not write.
        QFile::remove(file);
        // Registered before save() because QTest matches only later messages. It also fails the
        // test if the warning never comes, so the text is checked too.
        if (!withText)
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(QStringLiteral("gallery %1: the picture is blank").arg(name)));
        QCOMPARE(gallery::save(&screen, name, 0), withText);
        QCOMPARE(QFile::exists(file), withText);
        QFile::remove(file);
    }
};

QTEST_MAIN(TstGalleryChecks)
#include "tst_gallery_checks.moc"
