/*
 * Loads a group's contacts page by page and keeps the remembered group filter in step when groups
 * are deleted or renamed. The loader is a closure that turns each page request into a contact list
 * call, and the two filter functions write to the preferences only when the stored id is
 * concerned.
 */
#include "ui/group/group_members.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "util/preference.h"

using marvik::data::AddressData;
using marvik::data::ReadError;
using marvik::data::ResultAddress;

namespace GroupMembers {

PagedList<AddressData>::Fetch fetch(SharedGroup group, std::function<void()> failed) {
    return [group, failed](const PageRequest &request, auto apply, auto listFailed) {
        // The group's page of the contact list; this form of the request reports a failed page.
        AddressListOptions options;
        // Read at each request and not when the closure is made, so a change in the shared group
        // applies from the next page on.
        options.groupSeq = group->value().groupSeq;
        options.size = request.size;
        options.onFail = [listFailed, failed](const ResultAddress &) {
            listFailed();
            if (failed)
                failed();
        };
        Get::put<APIController>()->getAddressList(
            [apply](const ResultAddress &reply) {
                // Throwing keeps a reply without data from passing for an empty page.
                if (!reply.resultData)
                    throw ReadError(QStringLiteral("resultData"), QStringLiteral("missing"));
                apply(reply.resultData->content, reply.resultData->totalPages);
            },
            request.page, options);
    };
}

void forgetDeletedFilter(const QList<qint64> &groupSeqs) {
    Preference &prefs = Preference::instance();
    if (!groupSeqs.contains(prefs.getGroupSeq()))
        return;
    // Id and name are reset together; 0 goes with the label for all contacts.
    prefs.setGroupSeq(0);
    prefs.setGroupName(QStringLiteral("전체"));
}

void renameFilter(qint64 groupSeq, const QString &groupName) {
    Preference &prefs = Preference::instance();
    // Id 0 is the unfiltered list, whose label must not be replaced by a group's name.
    if (groupSeq != 0 && prefs.getGroupSeq() == groupSeq)
        prefs.setGroupName(groupName);
}

} // namespace GroupMembers
