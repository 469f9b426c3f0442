#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/message_data.h"

// The reserved messages of the current line, as the server lists them (no paging). Belongs to
// the reserved-message list and goes with it; the new reservation and the view-and-modify screens
// reload it after a change.
class MessageReserveController : public Controller {
    Q_OBJECT
public:
    // The list at once.
    void onInit() override;
    // The whole list anew; a failed or refused request keeps the rows.
    void init();

    Rx<QList<marvik::data::MessageData>> messageList;
};
