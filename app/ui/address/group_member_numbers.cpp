/*
 * Gathers one number per contact card of a group by asking for pages one after another. Each reply
 * adds to a shared record, then either requests the next page or hands the whole list to the
 * caller. The callbacks of the request in flight keep that record alive, so the caller has nothing
 * to hold.
 */
#include "ui/address/group_member_numbers.h"

#include "core/get.h"
#include "network/api/api_controller.h"

#include <QPointer>

using marvik::data::AddressData;
using marvik::data::ContactMobile;
using marvik::data::ResultAddress;

namespace GroupMemberNumbers {

namespace {

struct Collection {
    qint64 groupSeq;
    qint64 size;
    QPointer<QObject> context;
    std::function<void(const Numbers &)> done;
    std::function<void()> failed;
    Numbers numbers;
};

// The next page is asked for from inside the reply, so the numbers are appended in page order.
void askPage(std::shared_ptr<Collection> c, qint64 page) {
    AddressListOptions options;
    options.groupSeq = c->groupSeq;
    options.size = c->size;
    options.onFail = [c](const ResultAddress &) {
        if (c->context && c->failed)
            c->failed();
    };
    Get::put<APIController>()->getAddressList(
        [c, page](const ResultAddress &reply) {
            if (!c->context)
                return;
            if (!reply.resultData) {
                if (c->failed)
                    c->failed();
                return;
            }
            for (const AddressData &card : reply.resultData->content.value_or(QList<AddressData>())) {
                if (!card.contactMobileList || card.contactMobileList->isEmpty())
                    continue;
                // A copy, so the card's name can be written into it without changing the reply.
                ContactMobile first = card.contactMobileList->first();
                first.contactName = card.contactName;
                c->numbers << first;
            }
            // Pages count from 1: with totalPages 3, replies 1 and 2 ask for another page and
            // reply 3 finishes; with 0 the first reply finishes.
            if (page < reply.resultData->totalPages) {
                askPage(c, page + 1);
                return;
            }
            c->done(c->numbers);
        },
        page, options);
}

} // namespace

void collect(qint64 groupSeq, QObject *context, std::function<void(const Numbers &)> done,
             std::function<void()> failed, qint64 size) {
    askPage(std::make_shared<Collection>(Collection{
                groupSeq, size, QPointer<QObject>(context), std::move(done), std::move(failed), {}}),
            1);
}

} // namespace GroupMemberNumbers
