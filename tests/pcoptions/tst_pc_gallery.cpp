#include "engine_fixture.h"
#include "gallery.h"

#include "core/get.h"
#include "ui/setting/setting_pc.h"
#include "ui/setting/setting_pc_controller.h"

#include <QTest>

// The PC options screen with standby on and off, rendered to build/gallery/.
class TstPcGallery : public QObject {
    Q_OBJECT
    EngineFixture f;

private Q_SLOTS:
    void init() {
        f.setUp();
        // Nothing to load from: no token, so no request and no error popup.
        f.preference->setAuthToken(QString());
    }
    void cleanup() { f.tearDown(); }

    void gallery_data() {
        QTest::addColumn<int>("dial");
        QTest::addColumn<int>("standby");
        QTest::addColumn<bool>("sound");
        QTest::newRow("pc_setting_standby_on") << 5 << 15 << true;
        QTest::newRow("pc_setting_standby_off") << 3 << 0 << false;
    }
    void gallery() {
        QFETCH(int, dial);
        QFETCH(int, standby);
        QFETCH(bool, sound);
        auto *page = new PCSetting;
        f.navigator->push(page);
        PCSettingController *c = page->controller();
        c->dialTimeout.set(dial);
        c->standbyTime.set(standby);
        c->setReceiveSound(sound);
        c->setInitData(); // as after a load: the screen live, not locked
        QVERIFY(gallery::save(f.navigator, QString::fromLatin1(QTest::currentDataTag())));
    }
};

QTEST_MAIN(TstPcGallery)
#include "tst_pc_gallery.moc"
