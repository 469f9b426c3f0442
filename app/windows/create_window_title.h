#pragma once

#include "core/rx.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ClockTimer;
class CustomIconButton;
class TitleDragArea;
class WindowButton;

namespace marvik::platform {
class WindowControl;
}

// The title bar of every screen: the drag area with the product name, the update icon while a
// newer version is known, minimise, and close (which hides the window to the tray).
// The first title bar switches the theme to dark (it creates SystemController) and starts the
// title bar's version check, every 10800 s for the rest of the process.
class CreateWindowTitle : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 periodMs = 10800LL * 1000;
    // The height the window-frame component gives the title bar, in design units.
    static constexpr int titleBarHeight = 32;

    explicit CreateWindowTitle(QWidget *parent = nullptr);

    // Shared by every title bar: true while the title bar's check knows a newer version.
    static Rx<bool> &bUpdate();

    // Starts the periodic check unless it runs.
    static void checkWindowsUpdateStart();
    static void checkWindowUpdate();
    // Cancels the periodic check and forgets any known update.
    static void checkWindowsUpdateStop();
    static bool checkRunning();
    // One check through the version source; leaves bUpdate alone when it fails.
    static void versionCheck();
    static std::optional<qint64> getVersionSum(const QString &version);

    // The home screen's minimise rule: when applies() says a signed-in home screen is the first
    // page and its current tab is the dial pad, minimising replaces the whole stack with
    // a new home screen (openHome). Until it is installed, minimise only minimises.
    static void setHomeRebuild(std::function<bool()> applies, std::function<void()> openHome);

    void minimize();
    void close();
    void pressUpdate();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    marvik::platform::WindowControl *control() const;

    TitleDragArea *m_drag;
    CustomIconButton *m_update;
    WindowButton *m_minimize;
    WindowButton *m_close;
};
