#pragma once

#include <QString>

#include <functional>

// Where the client hands over to controllers and screens of other parts of the application, which
// it cannot know by type. The application's wiring sets them at start-up; a hook that is not set is
// skipped. Tests set their own.
struct ApiHandover {
    // After the server's "000" to makeCall: find or create SoftphoneController and call(number).
    std::function<void(const QString &number)> placeCall;
    // The unread count: the bottom navigation's new-message dot (Util.iconController).
    std::function<void(bool hasUnread)> setUnreadDot;
    // The unread count above 0: find or create PageMessageController, set its page to 1 at once and
    // return what reloads that page (its loadData); the client runs it 500 ms later. The returned
    // action must itself check that the controller still exists.
    std::function<std::function<void()>()> messageListToFirstPage;
    // End the teacher's session before the intro returns ("700"/"302"), so that late replies never
    // show over it (SessionEnd).
    std::function<void()> endSession;
    // Leave a new intro screen as the only page ("700"/"302").
    std::function<void()> returnToIntro;
    // The service's points page, confirmed from the "150" dialog (Util.marvikPagePop("point")).
    std::function<void()> openPointsPage;
    // The application restart request ("restartApp" on the channel "restart"); nothing waits.
    std::function<void()> restartApp;

    static ApiHandover &instance();
};
