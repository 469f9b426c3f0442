#pragma once

#include "core/get.h"
#include "core/rx.h"

#include <QObject>
#include <QPointer>

#include <functional>

// The tabs' pages are built with the home screen, their controllers only at the first arrival and
// again after each new sign-in: current follows the registered controller of type C, and onNew
// binds the page to each one as it comes, for as long as the page lives.
template <class C>
void followTabController(QObject *page, QPointer<C> &current, std::function<void(C *controller)> onNew) {
    const auto bind = [&current, onNew] {
        C *found = Get::existing<C>();
        if (!found || found == current)
            return;
        current = found;
        onNew(found);
    };
    QObject::connect(&C::announcer(), &RxNotifier::changed, page, bind);
    bind();
}
