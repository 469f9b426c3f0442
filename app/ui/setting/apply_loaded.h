#pragma once

#include "network/api/api_reply_ui.h"

#include <QPointer>

#include <functional>

// The failure handler of a settings screen's load: an edit screen's controller learns that its
// values did not come (loadFailedNow); one that is gone or closed hears nothing.
template <class Owner> std::function<void()> failedLoad(Owner *owner) {
    return [self = QPointer<Owner>(owner)] {
        if constexpr (requires { self->loadFailedNow(); }) {
            if (self && !self->isClosed())
                self->loadFailedNow();
        }
    };
}

// The reply handler of a settings screen's load: a reply for a controller that is gone or closed
// is dropped; one without its record shows the internal error and fails the load; otherwise the
// record reaches owner->apply.
template <class Reply, class Owner> std::function<void(const Reply &)> applyLoaded(Owner *owner) {
    return [self = QPointer<Owner>(owner)](const Reply &reply) {
        if (!self || self->isClosed())
            return;
        if (!reply.resultData) {
            ApiReplyUi::instance().showInternalError();
            failedLoad(self.data())();
            return;
        }
        self->apply(*reply.resultData);
    };
}
