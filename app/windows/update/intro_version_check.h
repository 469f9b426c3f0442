#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class ClockTimer;

// The intro screen's version check: 1 s after the intro starts, on every resumption while the
// intro lives, and every 36000 s for the rest of the process. The intro controller creates one in
// its onInit and forwards onResumed; init is its sign-in step (IntroController.init).
//
// The object lives with the application, not with the intro: the periodic check survives sign-in.
// There is one per process; a later intro takes it over, so timers never pile up over sign-outs.
// init runs only while introContext lives. Only the first check may show the busy indicator and
// errors, and only when no stored sign-in follows it (that sign-in reports a failure itself); the
// timer's and resumption's checks never put anything over the teacher's screen.
class IntroVersionCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int firstCheckMs = 1000;
    static constexpr qint64 periodMs = 36000LL * 1000;

    // The process's check, now serving introContext and its init.
    static IntroVersionCheck *create(QObject *introContext, std::function<void()> init);

    // IntroController.onInit: the 1 s check with sign-in, and the periodic timer.
    void onInit();
    // IntroController.onResumed: a quiet check that goes on to sign-in; nothing while an update
    // download is under way.
    void onResumed();

    // One check. With bForceupdate the sign-in step follows wherever no update is offered
    // (no update, a failed request, an unreadable version, "다음에 하기").
    void versionCheck(bool bForceupdate = true, bool quietly = false);
    // Starts the periodic check (without sign-in).
    void checkWindowUpdate();
    void checkWindowsUpdateStop();

    bool periodicRunning() const;

private:
    IntroVersionCheck(QObject *introContext, std::function<void()> init, QObject *parent);
    void continueToInit(bool bForceupdate);

    QPointer<QObject> m_intro;
    std::function<void()> m_init;
    QPointer<ClockTimer> m_updateCheckTimer;
};
