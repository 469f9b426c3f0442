/*
 * Lays out the title bar and sends its buttons' actions to whichever window control is available,
 * while one timer for the whole process asks the version source about a newer version. The timer
 * and the bUpdate flag are static: the first bar built starts the check, and later bars share its
 * result. A reply writes the flag, and each bar listens to it to show or hide its own icon.
 * Minimising can also queue a new home screen, through the two functions given to setHomeRebuild.
 */
#include "windows/create_window_title.h"

#include "app_host.h"
#include "core/clock.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "platform/window_control.h"
#include "ui/custom/custom_icon_button.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"
#include "windows/ms_window_controller.h"
#include "windows/system_controller.h"
#include "windows/title_drag_area.h"
#include "windows/update/update_popups.h"
#include "windows/update/version_rule.h"
#include "windows/update/version_source.h"
#include "windows/window_button.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

// A QPointer, so it reads as null once the timer has been destroyed, and the static functions can
// test it at any moment.
QPointer<ClockTimer> titleTimer;

struct HomeRebuild {
    std::function<bool()> applies;
    std::function<void()> openHome;
};

// Created on first use, so setHomeRebuild can be called before any title bar exists.
HomeRebuild &homeRebuild() {
    static HomeRebuild rule;
    return rule;
}

// The bar acts on the window through the window controller's control, else the module's;
// a bare widget tree (no module started) gets one over its own top-level window.
std::unique_ptr<marvik::platform::WindowControl> &fallbackControl() {
    static std::unique_ptr<marvik::platform::WindowControl> control;
    return control;
}

} // namespace

CreateWindowTitle::CreateWindowTitle(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("titleBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Get::put<SystemController>([] { return std::make_unique<SystemController>(ThemeMode::Dark); });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_drag = new TitleDragArea(this);
    // Stretch 1 against 0 for the buttons: the drag area takes all the width they leave over.
    row->addWidget(m_drag, 1);
    connect(m_drag, &TitleDragArea::dragStarted, this, [this] { control()->startDragging(); });
    connect(m_drag, &TitleDragArea::doubleClicked, this, [this] {
        if (control()->isMaximized())
            control()->restore();
        else if (QWidget *top = window())
            top->showMaximized();
    });

    CustomIconButton::Options iconOptions;
    iconOptions.iconSize = QSizeF(18, 18);
    iconOptions.padding = QMarginsF(6, 0, 6, 0);
    m_update = new CustomIconButton(
        QStringLiteral("assets/images/img_check.png"), [this] { pressUpdate(); }, iconOptions, this);
    m_update->setObjectName(QStringLiteral("titleUpdateIcon"));
    m_update->setCursor(Qt::PointingHandCursor);
    // A bar built while an update is already known has to start with its icon shown.
    m_update->setVisible(bUpdate().value());
    row->addWidget(m_update);

    m_minimize = new WindowButton(WindowButton::Kind::Minimize, this);
    m_minimize->setObjectName(QStringLiteral("titleMinimize"));
    connect(m_minimize, &QAbstractButton::clicked, this, &CreateWindowTitle::minimize);
    row->addWidget(m_minimize);
    m_close = new WindowButton(WindowButton::Kind::Close, this);
    m_close->setObjectName(QStringLiteral("titleClose"));
    connect(m_close, &QAbstractButton::clicked, this, &CreateWindowTitle::close);
    row->addWidget(m_close);

    // Both heights depend on the design scale, so they are set in this callback, which can run
    // again, instead of once in the constructor.
    DesignUnits::follow(this, [this] {
        setFixedHeight(DesignUnits::h(titleBarHeight));
        m_update->setFixedHeight(DesignUnits::h(titleBarHeight));
    });
    // The button is captured as a plain pointer because it is a child of this bar, which is also
    // the listener's context.
    bUpdate().listen(this, [update = m_update](bool known) { update->setVisible(known); });
    checkWindowsUpdateStart();
}

QSize CreateWindowTitle::sizeHint() const {
    return {DesignUnits::w(DesignUnits::designWidth), DesignUnits::h(titleBarHeight)};
}

void CreateWindowTitle::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), VCColor::darkModeBg());
}

Rx<bool> &CreateWindowTitle::bUpdate() {
    static Rx<bool> known(false);
    return known;
}

// The test is whether a timer exists, not whether an update is known. After checkWindowsUpdateStop
// the pointer is null, so the next title bar built starts the check again. With no timer, the stop
// call below only resets bUpdate to false.
void CreateWindowTitle::checkWindowsUpdateStart() {
    if (titleTimer)
        return;
    checkWindowsUpdateStop();
    checkWindowUpdate();
}

// Expects no timer to be running, since it overwrites titleTimer; checkWindowsUpdateStart sees to
// that. The application object is the context, not a title bar, so the check outlives the screen
// that started it. periodMs comes to 10,800,000 ms, three hours.
void CreateWindowTitle::checkWindowUpdate() {
    titleTimer =
        Clock::current().startTimer(periodMs, true, QCoreApplication::instance(), [] { versionCheck(); });
}

void CreateWindowTitle::checkWindowsUpdateStop() {
    if (titleTimer) {
        // Stopped first because deletion waits for the event loop; deleteLater keeps the object
        // valid even when the call comes from its own callback.
        titleTimer->stop();
        titleTimer->deleteLater();
    }
    titleTimer = nullptr;
    bUpdate().set(false);
}

bool CreateWindowTitle::checkRunning() {
    return titleTimer && titleTimer->isActive();
}

void CreateWindowTitle::versionCheck() {
    // Without a source nothing is asked and the flag keeps its value. The failure callback further
    // down is left empty, so a failed request changes nothing either.
    VersionSource *api = VersionSource::current();
    if (!api)
        return;
    // A timer's check: nothing over the teacher's screen, whatever happens.
    api->getVersionQuietly(QCoreApplication::instance(),
                           [](const marvik::data::ResultVersionCheck &reply) {
                               if (!reply.resultData)
                                   return;
                               // Written in both directions: a reply without a newer version hides
                               // an icon that an earlier reply had shown. A missing version is
                               // compared as an empty string.
                               bUpdate().set(
                                   VersionRule::isOlder(VersionRule::installedVersion(),
                                                        reply.resultData->version.value_or(QString())));
                           },
                           {});
}

std::optional<qint64> CreateWindowTitle::getVersionSum(const QString &version) {
    return VersionRule::getVersionSum(version);
}

// Replaces both functions at once; passing two empty ones turns the rule off, as minimize tests
// them before use.
void CreateWindowTitle::setHomeRebuild(std::function<bool()> applies, std::function<void()> openHome) {
    homeRebuild() = {std::move(applies), std::move(openHome)};
}

marvik::platform::WindowControl *CreateWindowTitle::control() const {
    if (auto *ms = Get::existing<MSWindowController>())
        if (auto *c = ms->windowControl())
            return c;
    if (auto *c = AppHost::windowControl())
        return c;
    auto &fallback = fallbackControl();
    // One fallback serves all bars and is rebuilt when the asking bar sits in another top-level
    // window. The returned pointer can therefore die at a later call and must not be kept.
    if (!fallback || fallback->window() != window())
        fallback = std::make_unique<marvik::platform::QtWindowControl>(window());
    return fallback.get();
}

void CreateWindowTitle::minimize() {
    control()->minimize();
    const HomeRebuild &rule = homeRebuild();
    // Both functions are tested before applies() is called, since calling an empty std::function
    // throws.
    if (!rule.applies || !rule.openHome || !rule.applies())
        return;
    // Later: the stack being replaced holds this title bar, whose button is still being pressed.
    QPointer<Navigator> navigator = NavigationService::instance().navigatorKey();
    if (!navigator)
        return;
    // Runs once control is back in the event loop, after the click has been delivered. The
    // navigator is the context, so its destruction cancels the call. The rule is read again
    // because it may have been replaced in between, but applies() is not asked a second time.
    QTimer::singleShot(0, navigator, [navigator] {
        const HomeRebuild &rule = homeRebuild();
        if (rule.openHome)
            rule.openHome();
    });
}

// Without the window controller there is no tray icon to bring a hidden window back, so the window
// is only minimised.
void CreateWindowTitle::close() {
    if (auto *ms = Get::existing<MSWindowController>())
        ms->hideWindow();
    else
        control()->minimize();
}

void CreateWindowTitle::pressUpdate() {
    showInstalledUpdaterPopup();
}
