/*
 * Shows the start screen over a full-page picture, with the ways to sign in or sign up, and
 * handles the double Back that quits. The controller is obtained before anything is built, since
 * the buttons take their visibility from its showButtons value and follow its changes. It also
 * holds the flag that a first Back press sets and a timer clears. Opening the screen replaces the
 * whole navigation stack, so no earlier page stays beneath it.
 */
#include "ui/intro/intro.h"

#include "controller/intro_controller.h"
#include "controller/sign_in_services.h"
#include "core/clock.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "platform/url_launcher.h"
#include "ui/common/stateful_window.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/intro/login.h"
#include "ui/intro/sign_in_button.h"
#include "ui/intro/sign_in_popups.h"
#include "util/app_settings.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Design units, not pixels: they are scaled where they are used, and buttonHeight is scaled inside
// SignInButton.
constexpr double sidePadding = 30;
constexpr double titleTop = 120;
constexpr double buttonHeight = 56;
constexpr double buttonGap = 10;
constexpr double buttonsBottom = 30;

} // namespace

Intro::Intro(QWidget *parent)
    : Page(parent), m_controller(Get::put<IntroController>()),
      // Kept out of the shared pixmap cache: the picture is large and nothing shows it once the
      // intro has gone.
      m_background(
          QPixmap::fromImage(QImage(assetResourcePath(QStringLiteral("assets/images/intro_bg0.png"))))) {
    setObjectName(QStringLiteral("intro"));
    // Allows the page itself to hold the keyboard focus that showEvent gives it.
    setFocusPolicy(Qt::StrongFocus);
    setBackHandler([this](const BackAnswer &) { onBackPressed(); });
    // The picture is painted by the page itself, under the title bar and the screen.
    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("introScreen"));
    auto *layout = new QVBoxLayout(screen);
    DesignUnits::follow(layout,
                        [layout] { layout->setContentsMargins(0, 0, 0, DesignUnits::h(buttonsBottom)); });
    layout->setSpacing(0);
    layout->addWidget(buildTitle());
    // The stretch takes all spare height, keeping the title at the top and the buttons at the
    // bottom.
    layout->addStretch(1);
    layout->addWidget(buildButtons());
    StatefulWindow::wrap(this, screen);
}

QUrl Intro::signUpUrl() {
    return QUrl(AppSettings::current().webBaseUrl + QStringLiteral("/join/user"));
}

QWidget *Intro::buildTitle() {
    auto *title = new QWidget(this);
    title->setObjectName(QStringLiteral("introTitle"));
    auto *layout = new QVBoxLayout(title);
    DesignUnits::follow(layout, [layout] {
        layout->setContentsMargins(DesignUnits::w(sidePadding), DesignUnits::h(titleTop),
                                   DesignUnits::w(sidePadding), 0);
        layout->setSpacing(DesignUnits::h(8));
    });

    CustomTextStyle lead;
    lead.fontFamily = QStringLiteral("Light");
    lead.fontSize = 24;
    lead.fontColor = Qt::white;
    auto *leadText = new CustomText(QStringLiteral("꼭 필요했던 전화,"), lead, title);
    leadText->setObjectName(QStringLiteral("introLead"));

    CustomTextStyle name;
    name.fontSize = 44;
    name.fontColor = Qt::white;
    auto *nameText = new CustomText(QStringLiteral("Marvik"), name, title);
    nameText->setObjectName(QStringLiteral("introProductName"));

    layout->addWidget(leadText);
    layout->addWidget(nameText);
    return title;
}

QWidget *Intro::buildButtons() {
    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("introButtons"));
    auto *layout = new QVBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    DesignUnits::follow(layout, [layout] { layout->setSpacing(DesignUnits::h(buttonGap)); });

    auto *start = new CInkWell(new SignInButton(QStringLiteral("Marvik 계정으로 시작하기"),
                                                SignInButton::Look::Filled, buttonHeight),
                               Login::open, 300, buttons);
    start->setObjectName(QStringLiteral("introStartButton"));

    // The address is put together at the tap, so it uses the base URL in force at that moment.
    auto *signUp = new CInkWell(
        new SignInButton(QStringLiteral("회원가입"), SignInButton::Look::Outlined, buttonHeight),
        [] { marvik::platform::UrlLauncher::instance().launch(signUpUrl()); }, 300, buttons);
    signUp->setObjectName(QStringLiteral("introSignUpButton"));

    layout->addWidget(start);
    layout->addWidget(signUp);

    // The value may already be true when the page is built, for instance on a return to the intro,
    // so it is read once here besides being listened to. Without a controller the buttons stay
    // hidden.
    const bool shown = m_controller && m_controller->showButtons.value();
    buttons->setVisible(shown);
    if (m_controller)
        m_controller->showButtons.listen(buttons, [buttons](bool show) { buttons->setVisible(show); });
    return buttons;
}

void Intro::open() {
    // The page is created only when there is a navigator to take it over; otherwise nothing
    // happens.
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->replaceAll(new Intro);
}

bool Intro::onBackPressed() {
    // With no controller there is nowhere to remember a warning, so the route may close at once.
    if (!m_controller)
        return true;
    // With a 2 s interval, a press at 0 s warns and sets the flag, and one at 1.5 s finds it set
    // and quits. Had the second come at 3 s, the timer would have cleared the flag and the user
    // would be warned again.
    if (m_controller->backPressedOnce) {
        // The quit function may be unset; the answer is still that the route may close.
        if (const auto &quit = SignInServices::instance().quitApplication)
            quit();
        return true;
    }
    BackScope::markWarning(
        showSignInToast(QStringLiteral("한번 더 뒤로가기를 누르시면 종료 됩니다.")).content());
    m_controller->backPressedOnce = true;
    // The flag lives in the controller, so the callback guards that pointer and does not touch the
    // page, which may be gone when the time is up.
    const QPointer<IntroController> controller = m_controller;
    Clock::current().startTimer(IntroController::backPressIntervalMs, false, m_controller, [controller] {
        if (controller)
            controller->backPressedOnce = false;
    });
    return false;
}

void Intro::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), VCColor::darkModeBg());
    // If the picture could not be loaded, the plain dark background stays.
    if (m_background.isNull())
        return;
    // Covers the whole page, cropped at the centre.
    const QSize scaled = m_background.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    // On a 400 × 800 page a 1000 × 1000 picture scales to 800 × 800 and starts at x = (400 - 800)
    // / 2 = -200, so 200 pixels are cut off on each side and none in height.
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_background);
}

void Intro::showEvent(QShowEvent *event) {
    Page::showEvent(event);
    // Runs each time the page is shown, not just the first.
    setFocus(Qt::OtherFocusReason);
}
