#pragma once

#include "network/data/contact_mobile.h"

#include <QList>
#include <QObject>

#include <functional>

namespace GroupMemberNumbers {

using Numbers = QList<marvik::data::ContactMobile>;

// The first number of every member card of the group (with the card's name), in the server's
// order, page after page of `size` until the last one; cards without numbers are skipped. done
// runs once with all of them; a page that does not come ends the collection without done (failed
// runs, after the client's message). Nothing runs once context is gone.
void collect(qint64 groupSeq, QObject *context, std::function<void(const Numbers &numbers)> done,
             std::function<void()> failed = {}, qint64 size = 100);

} // namespace GroupMemberNumbers
