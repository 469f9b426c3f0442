#include "ui/address/address_delete_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/address_book_refresh.h"
#include "ui/dialog/common_popup.h"

#include <QPointer>

using marvik::data::AddressData;
using marvik::data::ContactMobile;
using marvik::data::requireData;
using marvik::data::ResultAddress;
using marvik::data::ResultCommon;

AddressDeleteController::AddressDeleteController()
    : addressList(
          this,
          [this](QList<AddressData> &rows, const std::optional<QList<AddressData>> &content, bool) {
              // Always a first page: the screen lists the first 100 matches only.
              marvik::data::mergeCardPage(rows, content, true);
              for (AddressData &card : rows) {
                  if (card.contactMobileList)
                      for (ContactMobile &number : *card.contactMobileList)
                          number.contactName = card.contactName;
                  card.isChecked = selectedList().contains(card.clazzSeq);
                  card.isDisabled = !card.isModify;
              }
          },
          [this](const PageRequest &request, auto apply, auto failed) {
              AddressListOptions options;
              options.keyword = keyword;
              options.size = request.size;
              options.onFail = [failed](const ResultAddress &) { failed(); };
              Get::put<APIController>()->getAddressList(
                  [apply](const ResultAddress &reply) {
                      requireData(reply);
                      // No later page is ever asked for.
                      apply(reply.resultData->content, 1);
                  },
                  1, options);
          }),
      m_search(this, [this](const QString &text) {
          keyword = text;
          loadData();
      }) {}

void AddressDeleteController::onReady() {
    keyword.clear();
    loadData();
}

void AddressDeleteController::delaySearch(const QString &text) {
    m_search.restart(text);
}

void AddressDeleteController::loadData() {
    addressList.reload();
}

void AddressDeleteController::toggle(qsizetype index) {
    if (index < 0 || index >= addressList.rows().size() || addressList.rows()[index].isDisabled)
        return;
    const AddressData card = addressList.rows()[index];
    const bool checked = !card.isChecked;
    selectedList.update([&card, checked](QList<qint64> &list) {
        if (checked)
            list.append(card.clazzSeq);
        else
            list.removeOne(card.clazzSeq);
    });
    addressList.updateRows({index},
                           [index, checked](QList<AddressData> &rows) { rows[index].isChecked = checked; });
}

void AddressDeleteController::deleteAddress(std::function<QString()> fieldText) {
    if (selectedList().isEmpty())
        return;
    const QPointer<AddressDeleteController> self(this);
    Get::put<APIController>()->deleteAddress(selectedList(), [self, fieldText](const ResultCommon &reply) {
        refreshAddressBook();
        if (self)
            self->deleted(fieldText ? fieldText() : QString());
        CommonPopupOptions options;
        options.buttonNum = 1;
        options.isPositive = true;
        showPopup(commonPopup(reply.resultMessage.value_or(QString()), options));
    });
}

void AddressDeleteController::deleted(const QString &fieldText) {
    // Until the list comes again the deleted cards stay, greyed, and none can be ticked again.
    const QList<qint64> gone = selectedList();
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < addressList.rows().size(); ++i)
        if (gone.contains(addressList.rows()[i].clazzSeq))
            shown << i;
    addressList.updateRows(shown, [&shown](QList<AddressData> &rows) {
        for (const qsizetype i : shown) {
            rows[i].isChecked = false;
            rows[i].isDisabled = true;
        }
    });
    selectedList.update([](QList<qint64> &list) { list.clear(); });
    keyword = fieldText;
    loadData();
}
