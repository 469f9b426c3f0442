#pragma once

#include "network/api/api_reply_ui.h"

#include <QPointer>

#include <functional>

// The reply handler of a settings screen's load: a reply for a controller that is gone or closed
// is dropped; one without its record shows the internal error; otherwise the record reaches
// owner->apply.
template <class Reply, class Owner> std::function<void(const Reply &)> applyLoaded(Owner *owner) {
    return [self = QPointer<Owner>(owner)](const Reply &reply) {
        if (!self || self->isClosed())
            return;
        if (!reply.resultData) {
            ApiReplyUi::instance().showInternalError();
            return;
        }
        self->apply(*reply.resultData);
    };
}
