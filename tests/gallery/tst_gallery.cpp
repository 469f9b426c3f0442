/*
 * Starts the real application once in a bare window, puts one piece of interface at a time on its
 * root screen and saves a picture of the window after each. Apart from the root screen's size, a
 * test passes when its picture was saved and the file is not empty; nothing compares pixels, so
 * judging the looks is left to a person. The tests share one window and one navigator, so each
 * closes its dialog or pops its page before the next picture is taken.
 */
#include "scoped.h"

#include "gallery.h"
#include "main.h"

#include "controller/sign_in_services.h"
#include "core/get.h"
#include "core/widgets/navigator.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/progress_dialog.h"
#include "util/widgets/link_in_text.h"

#include "platform/window_control.h"
#include <QLabel>
#include <QVBoxLayout>

#include <QFileInfo>
#include <QTest>

namespace {

// A child widget does not paint its own background by default, so without the auto-fill flag the
// white text would lose its dark ground.
QWidget *menuContent() {
    auto *menu = new QLabel(QStringLiteral("  연락처 편집  \n  연락처 삭제  "));
    menu->setTextFormat(Qt::PlainText);
    menu->setAutoFillBackground(true);
    QPalette p = menu->palette();
    p.setColor(QPalette::Window, QColor(0xFF4C4C4C));
    p.setColor(QPalette::WindowText, Qt::white);
    menu->setPalette(p);
    menu->setMinimumSize(120, 80);
    return menu;
}

} // namespace

// Renders pages and dialogs offscreen into build/gallery/.
class TstGallery : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> window;
    std::unique_ptr<marvik::platform::QtWindowControl> control;
    // No start-up request goes out: its failure popup would cover the shots.
    std::unique_ptr<Scoped<SignInServices>> services;

    // A failing QVERIFY returns from this helper only, not from the test that called it, so the
    // caller still goes on to close its dialog or pop its page. The name becomes the file name, so
    // it must be unique across the tests.
    void check(QWidget *widget, const QString &name) {
        QVERIFY(gallery::save(widget, name));
        QVERIFY(QFileInfo(gallery::directory() + QStringLiteral("/") + name + QStringLiteral(".png")).size() >
                0);
    }

private Q_SLOTS:
    void initTestCase() {
        SignInServices quiet = SignInServices::instance();
        // The replacement only stores init in the returned check; it neither runs it nor asks the
        // service.
        quiet.versionCheck = [](QObject *, std::function<void()> init) {
            SignInServices::VersionCheck check;
            check.onInit = init;
            return check;
        };
        // Must be in place before startApp, which would otherwise start with the real version
        // check.
        services = std::make_unique<Scoped<SignInServices>>(std::move(quiet));
        window = std::make_unique<QWidget>();
        control = std::make_unique<marvik::platform::QtWindowControl>(window.get());
        startApp(*control, nullptr, {});
        // The root screen may appear only after some turns of the event loop, so this waits for
        // it; if it fails, no test runs.
        QTRY_VERIFY(::rootScreen());
    }
    void cleanupTestCase() {
        // The widgets go first, while the objects held by Get and the replaced services still
        // exist.
        window.reset();
        Get::reset();
        services.reset();
    }

    void root() {
        QCOMPARE(window->size(), QSize(324, 720));
        check(window.get(), QStringLiteral("root_screen"));
    }

    // The row tag doubles as the picture's file name.
    void popups_data() {
        QTest::addColumn<int>("buttonNum");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("positive");
        QTest::newRow("popup_one_button") << 1 << QString() << true;
        QTest::newRow("popup_two_buttons") << 2 << QString() << false;
        QTest::newRow("popup_three_buttons") << 3 << QStringLiteral("업데이트 안내") << true;
    }
    void popups() {
        QFETCH(int, buttonNum);
        QFETCH(QString, title);
        QFETCH(bool, positive);
        CommonPopupOptions options;
        options.buttonNum = buttonNum;
        options.isPositive = positive;
        // An empty title is not assigned, so the options keep their own default.
        if (!title.isEmpty())
            options.title = title;
        const QString message = buttonNum == 2
                                    ? QStringLiteral("변경사항이 있습니다.\n저장 하시겠습니까?")
                                    : QStringLiteral("새로운 버전이 있습니다.\n지금 업데이트 하시겠습니까?");
        const DialogHandle handle = showPopup(commonPopup(message, options));
        check(window.get(), QString::fromUtf8(QTest::currentDataTag()));
        handle.close();
    }

    void busyIndicator() {
        // showProgressDialog returns while the dialog is still up, so the picture can be taken
        // before the handle closes it.
        const DialogHandle handle = showProgressDialog();
        check(window.get(), QStringLiteral("progress_dialog"));
        handle.close();
    }

    void appbarsAndField() {
        Navigator *navigator = ::rootScreen()->navigator();
        auto *page = new QWidget;
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, QColor(0xFFF5F5FA));
        page->setPalette(palette);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(new MarvikAppbar([] {}, 0, {.appbarTitle = QStringLiteral("그룹 관리")}));
        // The only bar here given a moreMenu; its place as second in the column matters below.
        column->addWidget(new MarvikAppbar([] {}, 0,
                                           {.appbarTitle = QStringLiteral("연락처 상세"),
                                            .moreMenu = menuContent(),
                                            .deleteCallback = [] {}}));
        column->addWidget(new MarvikAppbar([] {}, 0,
                                           {.appbarTitle = QStringLiteral("예약 메시지"),
                                            .isMoreMenuShow = true,
                                            .receiverElement = new QLabel(QStringLiteral("받는 사람 3명"))}));
        auto *fieldBox = new QWidget;
        fieldBox->setAutoFillBackground(true);
        QPalette white = fieldBox->palette();
        white.setColor(QPalette::Window, Qt::white);
        fieldBox->setPalette(white);
        auto *fieldLayout = new QVBoxLayout(fieldBox);
        // Given text as well as obscured, so the picture shows how a filled password field is
        // drawn; the next field stays empty to show its hint.
        auto *hidden = new CustomTextField(QStringLiteral("비밀번호를 입력하세요"), QMarginsF(10, 12, 10, 12),
                                           15, {.obsecureText = true});
        hidden->setText(QStringLiteral("secret12"));
        fieldLayout->addWidget(hidden);
        auto *hint =
            new CustomTextField(QStringLiteral("아이디를 입력하세요"), QMarginsF(10, 12, 10, 12), 15, {});
        fieldLayout->addWidget(hint);
        auto *links = new LinkInText(
            QStringLiteral("문의: help@example.com 또는 www.example.co.kr 를 방문하세요."), 14);
        fieldLayout->addWidget(links);
        column->addWidget(fieldBox);
        // Takes up the spare height, so the bars and fields stay packed at the top.
        column->addStretch(1);
        navigator->push(page);
        check(window.get(), QStringLiteral("appbars_and_fields"));
        // findChildren lists the bars in the order they were added: index 0 is the plain one,
        // index 1 the one with the menu. A bar added ahead of it would shift this index.
        auto *withMenu = page->findChildren<MarvikAppbar *>().at(1);
        withMenu->popupMenuController()->showMenu();
        check(window.get(), QStringLiteral("appbar_more_menu"));
        // Hidden before the pop, so that the menu is not left open when its page goes.
        withMenu->popupMenuController()->hideMenu();
        navigator->pop();
    }
};

QTEST_MAIN(TstGallery)
#include "tst_gallery.moc"
