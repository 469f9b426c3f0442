/*
 * Supplies the page loader for a group's member cards and keeps the stored contacts filter in step
 * when groups are deleted or renamed.
 */
#include "ui/address/group/group_members.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "util/preference.h"

using marvik::data::AddressData;
using marvik::data::requireData;
using marvik::data::ResultAddress;

namespace GroupMembers {

PagedList<AddressData>::Fetch fetch(SharedGroup group, std::function<void()> failed) {
    return [group, failed](const PageRequest &request, auto apply, auto listFailed) {
        // The group number is read at each request, from the shared record.
        Get::put<APIController>()->getAddressGroup(
            group->value().groupSeq,
            [apply](const ResultAddress &reply) {
                requireData(reply);
                apply(reply.resultData->content, reply.resultData->totalPages);
            },
            request.page,
            [listFailed, failed] {
                // The list hears of the failure before the caller's optional handler runs.
                listFailed();
                if (failed)
                    failed();
            });
    };
}

void forgetDeletedFilter(const QList<qint64> &groupSeqs) {
    Preference &prefs = Preference::instance();
    if (!groupSeqs.contains(prefs.getGroupSeq()))
        return;
    // Number and name are written as a pair, 0 standing for "전체".
    prefs.setGroupSeq(0);
    prefs.setGroupName(QStringLiteral("전체"));
}

void renameFilter(qint64 groupSeq, const QString &groupName) {
    Preference &prefs = Preference::instance();
    // 0 is the filter for "전체", which no group's rename may overwrite.
    if (groupSeq != 0 && prefs.getGroupSeq() == groupSeq)
        prefs.setGroupName(groupName);
}

} // namespace GroupMembers
