// The contacts tab with cards and empty, a registered contact with its day rows and a playing
// recording, and a number outside the address book, drawn with the seeded stand-in.
#include "address_fixture.h"

#include "controller/address/address_detail_renew_controller.h"
#include "core/widgets/design_units.h"
#include "gallery.h"
#include "seeded_service.h"
#include "ui/address/address_detail_renew.h"
#include "ui/common/paged_list_view.h"
#include "ui/mainpage/home_services.h"
#include "ui/mainpage/page_address.h"
#include "ui/mainpage/page_address_controller.h"

#include <QScrollArea>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;

// Each test brings a page into a chosen state and saves a picture of the whole navigator. A
// picture that cannot be saved fails the test, but what it shows is not compared here, so the
// checks before each save make sure that the wanted state was reached.
class TstAddressGallery : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<AddressFixture> f;

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }
    void init() {
        SeedOptions seed;
        seed.generatedContacts = 20;
        seed.busyContactRows = 40;
        seed.toneMs = 4000;
        f = std::make_unique<AddressFixture>(*ca, seed);
    }
    void cleanup() {
        f->api.settle();
        f.reset();
    }

    void contactsTab() {
        f->api.preference->setGroupName(QStringLiteral("전체"));
        auto *page = new PageAddress;
        f->navigator.push(page);
        // Until the arrival has loaded it, its list is on the way.
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("address_tab_loading")));
        // Pushing the page does not load it; the tab's arrival does. The wait below therefore
        // checks controller() for null before it reads the list.
        HomeServices::instance().tabArrival[0]();
        QTRY_VERIFY(page->controller() && !page->controller()->list.rows().isEmpty());
        QVERIFY(f->api.settle());
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("address_tab_cards")));
        // Must be in place before init() asks for the list again. It answers one request only,
        // with no rows and no pages.
        f->api.server->scriptOnce(
            "GET", QStringLiteral("/contact/list/101"),
            Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                            R"({"content":[],"totalPages":0,"totalElements":0,"last":true})"));
        page->controller()->init();
        // The list still held cards a moment ago, so becoming empty shows that the scripted reply
        // has arrived.
        QTRY_VERIFY(page->controller()->list.rows().isEmpty());
        QVERIFY(f->api.settle());
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("address_tab_empty")));
    }

    void registeredDetailWithAPlayingRow() {
        AddressDetailRenew *page =
            f->openLoaded({{QStringLiteral("contactSeq"), 5000}, {QStringLiteral("isModify"), true}});
        QVERIFY(page);
        const auto &rows = page->controller()->recentList.rows();
        qsizetype index = -1;
        for (qsizetype i = 0; i < rows.size() && index < 0; ++i)
            if (rows[i].record)
                index = i;
        // Row 0 is a day heading, so the first row with a recording comes later. The check also
        // catches -1, the value left when no row has one.
        QVERIFY(index > 0);
        page->controller()->play(index);
        // This is a copy of the row, yet its position is watched while the player runs. That works
        // only because copies share the position; otherwise the wait would time out.
        const CallData playing = page->controller()->recentList.rows()[index];
        QTRY_VERIFY_WITH_TIMEOUT(playing.position.value() > 500, 5000);
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("address_detail_registered")));
        // Comes after the save, so that the picture still shows the row while it plays.
        page->controller()->playerInit();
    }

    void unregisteredDetail() {
        // A contactSeq of 0 with a phone number leads to the unregistered view, and isModify set
        // to true keeps the menu button in the picture.
        AddressDetailRenew *page =
            f->openLoaded({{QStringLiteral("contactSeq"), 0},
                           {QStringLiteral("phoneNumber"), QStringLiteral("01099990000")},
                           {QStringLiteral("isModify"), true}});
        QVERIFY(page);
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("address_detail_unregistered"), 1200));
    }
};

QTEST_MAIN(TstAddressGallery)
#include "tst_address_gallery.moc"
