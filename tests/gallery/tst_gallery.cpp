#include "gallery.h"
#include "main.h"

#include "core/get.h"
#include "platform/window_control.h"

#include <QFileInfo>
#include <QTest>

// Renders pages and dialogs offscreen into build/gallery/.
class TstGallery : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> window;
    std::unique_ptr<marvik::platform::QtWindowControl> control;

    void check(QWidget *widget, const QString &name) {
        QVERIFY(gallery::save(widget, name));
        QVERIFY(QFileInfo(gallery::directory() + "/" + name + ".png").size() > 0);
    }

private Q_SLOTS:
    void initTestCase() {
        window = std::make_unique<QWidget>();
        control = std::make_unique<marvik::platform::QtWindowControl>(window.get());
        startApp(*control, nullptr, {});
        QTRY_VERIFY(::rootScreen());
    }
    void cleanupTestCase() {
        window.reset();
        Get::reset();
    }

    void root() {
        QCOMPARE(window->size(), QSize(324, 720));
        check(window.get(), "root_screen");
    }
};

QTEST_MAIN(TstGallery)
#include "tst_gallery.moc"
