/*
 * Renders shell screens into named pictures through gallery::save, checking that each save
 * succeeds but not what the picture shows. Each test gets a new ShellFixture, pushes a framed page
 * and then puts popups or the progress page over it. State is set directly on the title bar's flag
 * and on the controller, so no server or download is involved. The tests depend on the 324 x 720
 * design size set once before them.
 */
#include "doubles/code_signature_double.h"
#include "doubles/file_downloader_double.h"
#include "doubles/standard_folders_double.h"
#include "gallery.h"
#include "shell_fixture.h"

#include "core/widgets/design_units.h"
#include "ui/common/stateful_window.h"
#include "windows/create_window_title.h"
#include "windows/update/update_popups.h"
#include "windows/update/updating_controller.h"
#include "windows/update/updating_dialog.h"

#include <QApplication>
#include <QTest>

// Pictures of the title bar, the update offer, the progress page and the fallback dialog.
class TstShellGallery : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ShellFixture> fx;

    // Returns the frame so that a test can reach its title bar. The body fills its own background
    // with dark grey (24, 24, 24), which gives the pictures a defined backdrop instead of whatever
    // the style would paint.
    StatefulWindow *pushFramedPage() {
        auto *page = new Page;
        auto *body = new QWidget;
        body->setAutoFillBackground(true);
        QPalette p = body->palette();
        p.setColor(QPalette::Window, QColor(0xFF181818));
        body->setPalette(p);
        auto *frame = StatefulWindow::wrap(page, body);
        fx->navigator->push(page);
        return frame;
    }

private Q_SLOTS:
    // The same size as the fixture's root navigator, set before the first page is built.
    void initTestCase() { DesignUnits::update(QSize(324, 720)); }
    void init() { fx = std::make_unique<ShellFixture>(); }
    void cleanup() {
        // The update check belongs to the class and not to a window, so it is stopped separately,
        // before the navigator goes.
        CreateWindowTitle::checkWindowsUpdateStop();
        fx.reset();
    }

    void titleBar() {
        StatefulWindow *frame = pushFramedPage();
        // The flag is reached through a static function and does not belong to the fixture, so
        // both states are set explicitly instead of relying on a starting value.
        CreateWindowTitle::bUpdate().set(false);
        QVERIFY(gallery::save(frame->titleBar<CreateWindowTitle>(), QStringLiteral("shell_title_bar")));
        CreateWindowTitle::bUpdate().set(true);
        QVERIFY(
            gallery::save(frame->titleBar<CreateWindowTitle>(), QStringLiteral("shell_title_bar_update")));
        QVERIFY(gallery::save(fx->navigator.get(), QStringLiteral("shell_window_update")));
    }

    void updateOffer() {
        pushFramedPage();
        showVersionUpdatePopup(QStringLiteral("새로운 버전이 등록되었습니다.\n업데이트 후 이용해 주세요."),
                               false, {}, {});
        QVERIFY(gallery::save(fx->navigator.get(), QStringLiteral("shell_update_popup")));
        // Each popup is popped before the next is shown, otherwise the next picture would have two
        // dialogs stacked.
        fx->navigator->pop();
        showVersionUpdatePopup(QStringLiteral("필수 업데이트가 있습니다."), true, {}, {});
        QVERIFY(gallery::save(fx->navigator.get(), QStringLiteral("shell_update_popup_forced")));
        fx->navigator->pop();
        showInstalledUpdaterPopup();
        QVERIFY(gallery::save(fx->navigator.get(), QStringLiteral("shell_installed_updater_popup")));
    }

    void progressPageAndFallback() {
        // Doubles stand behind all three services, so the controller can exist without a network,
        // a signature tool or real folders.
        UpdaterServices services;
        services.downloader = std::make_unique<marvik::platform::FileDownloaderDouble>();
        services.verifier = std::make_unique<marvik::platform::CodeSignatureDouble>();
        services.folders = std::make_unique<marvik::platform::StandardFoldersDouble>();
        auto *updater =
            Get::put<UpdatingController>(std::make_unique<UpdatingController>(std::move(services)));
        // Progress is written straight into the controller and startUpdate() is not called: 40
        // gives the picture of a running download, 100 the installing one.
        updater->progress.set(40);
        pushFramedPage();
        fx->navigator->push(new UpdatingDialog);
        QVERIFY(gallery::save(fx->navigator.get(), QStringLiteral("shell_updating_progress")));
        updater->progress.set(100);
        QVERIFY(gallery::save(fx->navigator.get(), QStringLiteral("shell_updating_installing")));
        // The progress page is still in place, so the fallback is drawn over it.
        showUpdatingErrorDialog(QStringLiteral("https://files.example.test/marvik_installer.exe"));
        QVERIFY(gallery::save(fx->navigator.get(), QStringLiteral("shell_updating_fallback")));
    }
};

QTEST_MAIN(TstShellGallery)
#include "tst_shell_gallery.moc"
