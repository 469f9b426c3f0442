/*
 * Searches the address book page by page, keeps only personal cards, and collects the ticked ones
 * for one request that adds them to the group. Typing goes through a timer into keyword, and a
 * reload then fetches with it. Ticks are held in pickedList apart from the visible rows, so they
 * outlast a new search; toggle has to change both together.
 */
#include "ui/address/group/group_member_add_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/address_book_refresh.h"
#include "ui/dialog/close_actions.h"
#include "ui/dialog/common_popup.h"
#include "util/widgets/util.h"

#include <QPointer>

using marvik::data::AddressData;
using marvik::data::requireData;
using marvik::data::ResultAddress;
using marvik::data::ResultCommon;

// group must not be null, since memberAdd reads the group number through it.
GroupMemberAddController::GroupMemberAddController(SharedGroup group)
    : groupData(std::move(group)),
      addressList(this, PageMerges::byCard<AddressData>(),
                  [this](const PageRequest &request, auto apply, auto failed) {
                      AddressListOptions options;
                      // Reads keyword, not searchField, so further pages of a running search keep
                      // its keyword while new text waits for the timer.
                      options.keyword = keyword;
                      options.size = request.size;
                      options.onFail = [failed](const ResultAddress &) { failed(); };
                      const QPointer<GroupMemberAddController> self(this);
                      Get::put<APIController>()->getAddressList(
                          [self, apply](const ResultAddress &reply) {
                              requireData(reply);
                              if (!self)
                                  return;
                              // Stays without a value when the reply has no content, which keeps
                              // that case apart from a page whose cards were all filtered out.
                              std::optional<QList<AddressData>> kept;
                              if (reply.resultData->content) {
                                  kept.emplace();
                                  for (AddressData card : *reply.resultData->content) {
                                      // A card without a section counts as not personal and is
                                      // dropped.
                                      if (card.contactSection.value_or(QString()) !=
                                          QLatin1String("PERSONAL"))
                                          continue;
                                      // Restores ticks by clazzSeq: a card ticked under one
                                      // keyword shows ticked again when another search returns it.
                                      for (const AddressData &picked : self->pickedList())
                                          if (picked.clazzSeq == card.clazzSeq)
                                              card.isChecked = true;
                                      kept->append(card);
                                  }
                              }
                              apply(kept, reply.resultData->totalPages);
                              // A page of only school cards shows nothing, so nothing would ask for the next.
                              if (self && (!kept || kept->isEmpty()))
                                  self->addressList.loadNext();
                          },
                          request.page, options);
                  }) {
    // Each start replaces the pending one: keystrokes at 0, 200 and 400 ms give a single reload at
    // 900 ms.
    searchTimer.setSingleShot(true);
    searchTimer.setInterval(searchDelayMs);
    connect(&searchTimer, &QTimer::timeout, this, [this] {
        keyword = searchField();
        search();
    });
}

void GroupMemberAddController::onReady() {
    search();
}

void GroupMemberAddController::delaySearch(const QString &text) {
    searchField.set(text);
    searchTimer.start();
}

void GroupMemberAddController::search() {
    addressList.reload();
}

void GroupMemberAddController::toggle(int index) {
    if (index < 0 || index >= addressList.rows().size())
        return;
    // Copied before the flip, so the copy put in pickedList keeps the old isChecked; removal
    // therefore matches on clazzSeq.
    const AddressData card = addressList.rows().at(index);
    if (isGroupMember(card)) {
        Util::showToast(QStringLiteral("이미 그룹에 속해있는 연락처 입니다."));
        return;
    }
    addressList.updateRows(
        {index}, [index](QList<AddressData> &rows) { rows[index].isChecked = !rows[index].isChecked; });
    // Read back after the flip, so pickedList follows what the row now shows.
    const bool ticked = addressList.rows().at(index).isChecked;
    pickedList.update([&card, ticked](QList<AddressData> &picked) {
        if (ticked)
            picked.append(card);
        else
            picked.removeIf([&card](const AddressData &p) { return p.clazzSeq == card.clazzSeq; });
    });
}

void GroupMemberAddController::memberAdd() {
    if (pickedList().isEmpty()) {
        Util::showToast(QStringLiteral("추가할 그룹원을 선택해주세요."));
        return;
    }
    QList<qint64> cards;
    for (const AddressData &card : pickedList())
        cards << card.clazzSeq;
    // The callback captures nothing from the controller, so the address book is refreshed even if
    // this screen has gone. The page closes only on the popup's confirm.
    Get::put<APIController>()->groupMemberAdd(cards, groupData->value().groupSeq, [](const ResultCommon &) {
        refreshAddressBook();
        CommonPopupOptions options;
        options.buttonNum = 1;
        options.onConfirmClick = [] { closePage(); };
        showPopup(commonPopup(QStringLiteral("그룹원이 추가되었습니다."), options));
    });
}

// Looks at the first number only. A card without numbers is no member, while a first number with
// no groupType counts as one, because the empty text differs from "EMPTY".
bool GroupMemberAddController::isGroupMember(const AddressData &card) {
    if (!card.contactMobileList || card.contactMobileList->isEmpty())
        return false;
    return card.contactMobileList->first().groupType.value_or(QString()) != QLatin1String("EMPTY");
}
