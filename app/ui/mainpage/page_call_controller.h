#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/call_data.h"
#include "ui/common/paged_list.h"

#include <QPointer>

class WindowResumeWatcher;

// The call-history tab's state: the calls of the current line grouped by day, 100 a page, and the
// call-type filter. One instance, registered on the first arrival at the tab; it outlives tab
// switches and holds the teacher's data until her session ends.
class PageCallController : public Controller {
    Q_OBJECT
public:
    PageCallController();
    ~PageCallController() override;

    // Starts observing the application's resumption and announces the controller to its tab page.
    void onInit() override;
    void onClose() override;

    // The home screen's arrival at the tab: register-or-find, then init.
    static PageCallController *arrive();
    // Tells a tab page built before the controller that one now exists.
    static RxNotifier &announcer();

    // Page size 100, then page 1 with the current filter.
    void init();
    // Page 1 with the current filter (the filter dialog, pull-to-refresh).
    void loadData();
    // The server's check of the number, which places the call.
    void makeCall(const QString &number);
    void onResumed();
    // Opens the row's strip, closing any other; an open strip closes.
    void toggleStrip(qsizetype index);

    // page, size, totalPages and the rows (day headers and calls).
    PagedList<marvik::data::CallData> list;
    // "" (all), "MISSED", "SEND" or "RECV".
    Rx<QString> callType;

private:
    QPointer<WindowResumeWatcher> m_resume;
};
