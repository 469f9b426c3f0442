// Sound previews of the settings screens against the stand-in, which only its own CA vouches for,
// through the program's own player: the ringback, absence and working-hours screens play, and a
// sound that cannot play gives its button back.
#include "edit_screen_probe.h"
#include "fetched.h"

#include "ui/custom/custom_switch.h"
#include "ui/setting/absense.h"
#include "ui/setting/call_possible.h"
#include "ui/setting/coloring.h"
#include "ui/setting/coloring_controller.h"
#include "util/app_settings.h"
#include "util/widgets/sound_preview_owner.h"

#include <QTest>

using namespace probe;
using marvik::sandbox::Reply;

class TstSoundPreviewService : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<SettingFixture> f;

    // A screen opened as its settings-tab row opens it, once its load is in; nullptr otherwise.
    template <class Screen> Screen *open() {
        const int before = int(f->api.server->requests().size());
        Screen::open();
        auto *page = qobject_cast<Screen *>(f->navigator->topPage());
        return page && loaded(*f, before) ? page : nullptr;
    }
    // The first sound row of a screen with a preview, ready to be tapped.
    SoundOptionRow *firstSound(const QString &screen) {
        if (screen == QLatin1String("ringback")) {
            auto *page = open<Coloring>();
            return page ? page->musicList()->row(0) : nullptr;
        }
        if (screen == QLatin1String("working hours")) {
            auto *page = open<CallPossible>();
            return page ? page->soundList()->row(0) : nullptr;
        }
        auto *page = open<Absense>();
        if (!page)
            return nullptr;
        // The seeded answer is off, and the typed message is the only sound it offers.
        QTest::mouseClick(page->masterSwitch(), Qt::LeftButton);
        page->soundInput()->field()->setText(QStringLiteral("잠시 후 연락드립니다"));
        return page->soundList()->row(0);
    }
    QStringList fetchedSounds() const {
        QStringList paths;
        for (const auto &r : f->api.server->requests())
            if (r.path.startsWith(QLatin1String("/files/")))
                paths << r.path;
        return paths;
    }
    static void changeSettings(const std::function<void(AppSettings &)> &change) {
        AppSettings settings = AppSettings::current();
        change(settings);
        AppSettings::setCurrent(settings);
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        // The player the program makes, not a double.
        SoundPreviewOwner::setPlayerFactory({});
        f = std::make_unique<SettingFixture>(*ca);
        f->seed.toneMs = 1500;
        f->api.server->enableSeededData(f->seed);
        QVERIFY(f->signIn());
        f->api.server->clearRequests();
    }
    void cleanup() { f.reset(); }

    void previewPlays_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("sound");
        QTest::newRow("ringback") << "ringback"
                                  << "/files/coloring-1.wav";
        QTest::newRow("working hours, the female voice") << "working hours"
                                                         << "/files/possible-1-f.wav";
        QTest::newRow("absence, the typed message") << "absence"
                                                    << "/files/preview-";
    }
    void previewPlays() {
        SoundOptionRow *row = firstSound(fetched<QString>("screen"));
        QVERIFY(row);
        QObject watch;
        bool played = false;
        row->view().isPlaying.listen(&watch, [&played](bool on) { played = played || on; });
        tap(row->previewButton());
        QTRY_VERIFY_WITH_TIMEOUT(played, 10000);
        QCOMPARE(fetchedSounds().size(), 1);
        QVERIFY(fetchedSounds().first().startsWith(fetched<QString>("sound")));
        // Played to its end, the button shows play again.
        QTRY_VERIFY_WITH_TIMEOUT(!row->view().isPlaying.value(), 10000);
    }

    void previewThatCannotPlayGivesItsButtonBack_data() {
        QTest::addColumn<QString>("why");
        QTest::newRow("not found") << "not found";
        QTest::newRow("larger than a reply may be") << "too large";
        QTest::newRow("a CA the program does not trust") << "untrusted";
    }
    void previewThatCannotPlayGivesItsButtonBack() {
        const QString why = fetched<QString>("why");
        auto *page = open<Coloring>();
        QVERIFY(page);
        // Changed after the load: the REST client keeps what it had.
        if (why == QLatin1String("not found"))
            f->api.server->scriptOnce(
                "GET", QStringLiteral("/files/coloring-1.wav"),
                Reply::envelope(QStringLiteral("404"), QStringLiteral("Not Found"), "null", 404));
        else if (why == QLatin1String("too large"))
            changeSettings([](AppSettings &s) { s.replyMaxBytes = 4096; });
        else
            changeSettings([](AppSettings &s) { s.extraCaFile.clear(); });
        SoundOptionRow *row = page->musicList()->row(0);
        QObject watch;
        bool played = false;
        row->view().isPlaying.listen(&watch, [&played](bool on) { played = played || on; });
        const auto hasPlayer = [page] { return bool(page->controller()->soundList().at(0).player); };

        tap(row->previewButton());
        QVERIFY(hasPlayer());
        QTRY_VERIFY_WITH_TIMEOUT(!hasPlayer(), 10000);
        QVERIFY(!played);
        QCOMPARE(page->musicList()->row(0)->previewIcon(), SoundOptionRow::previewImage(false));

        // The next tap tries afresh.
        tapAgain(page->musicList()->row(0)->previewButton());
        QVERIFY(hasPlayer());
        if (why == QLatin1String("not found"))
            QTRY_VERIFY_WITH_TIMEOUT(played, 10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!hasPlayer(), 10000);
        QTRY_COMPARE(fetchedSounds().size(), why == QLatin1String("untrusted") ? 0 : 2);
    }
};

QTEST_MAIN(TstSoundPreviewService)
#include "tst_sound_preview_service.moc"
