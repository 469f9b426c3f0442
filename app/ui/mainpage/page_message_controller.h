#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/contact_mobile.h"
#include "network/data/message_data.h"
#include "ui/common/paged_list.h"

// The messages tab's state: the current line's conversations grouped by day, 100 a page, and the
// read filter. One instance, registered on the first arrival at the tab or by whoever first needs
// it (the unread count, a conversation); it outlives tab switches and holds the teacher's data until
// her session ends.
class PageMessageController : public Controller {
    Q_OBJECT
public:
    PageMessageController();

    // A new controller loads page 1 at once, then announces itself to its tab page.
    void onInit() override;

    // Register-or-find, marked as the teacher's data.
    static PageMessageController *findOrCreate();
    // The home screen's arrival at the tab: an existing controller runs init, a new one has loaded
    // through onInit.
    static PageMessageController *arrive();
    // Tells a tab page built before the controller that one now exists.
    static RxNotifier &announcer();

    // Page size 100, the unread count, then page 1 with the current filter.
    void init();
    // Page 1 with the current filter (pull-to-refresh, the unread count).
    void loadData();
    // The read filter's choice: page 1 of another list, shown from its top.
    void filterChosen();
    // Opens the conversation with a group's numbers: none shows a notice, one its own room, several
    // a conversation of roomType.
    void toMessageDetailToGroup(const QList<marvik::data::ContactMobile> &numbers, const QString &roomType);

    // page, size, totalPages and the rows (day headers and conversations).
    PagedList<marvik::data::MessageData> list;
    // "" (all conversations) or "N" (only those with unread messages); kept in memory only.
    Rx<QString> readType;
};

// The arguments of the conversation for a tapped row, and for a group's numbers (none: empty).
QVariantMap messageRowArguments(const marvik::data::MessageData &row);
QVariantMap messageGroupArguments(const QList<marvik::data::ContactMobile> &numbers, const QString &roomType);
