#pragma once

#include "core/rx.h"
#include "network/data/address_data.h"
#include "network/data/group_data.h"
#include "ui/common/paged_list.h"

#include <memory>

// The one group record the detail, the edit and the add-members screens work on.
using SharedGroup = std::shared_ptr<Rx<marvik::data::GroupData>>;

namespace GroupMembers {

// The member cards of the group, 100 a page; a page without resultData is unreadable (the client's
// internal-error message, nothing changes). failed hears of any page that did not come.
PagedList<marvik::data::AddressData>::Fetch fetch(SharedGroup group, std::function<void()> failed = {});

// Stores what the contacts tab's filter remembers of changed groups: a deleted filter group falls
// back to "전체", a renamed one keeps its new name.
void forgetDeletedFilter(const QList<qint64> &groupSeqs);
void renameFilter(qint64 groupSeq, const QString &groupName);

} // namespace GroupMembers
