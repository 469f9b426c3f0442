#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/address_data.h"
#include "network/data/call_data.h"
#include "network/data/contact_mobile.h"
#include "ui/common/paged_list.h"

#include <QVariantMap>

// The contact detail's state: the card of one contact (or of a number outside the address book),
// its numbers, and its recent calls and messages by day, 100 a page. Lives as long as its page.
class AddressDetailRenewController : public Controller {
    Q_OBJECT
public:
    using AddressData = marvik::data::AddressData;
    using CallData = marvik::data::CallData;
    using ContactMobile = marvik::data::ContactMobile;

    AddressDetailRenewController();

    // The page's arguments, read at onInit: "contactSeq", "phoneNumber", "isModify".
    void setArguments(const QVariantMap &arguments) { m_arguments = arguments; }
    const QVariantMap &arguments() const { return m_arguments; }

    void onInit() override;
    void onClose() override;

    // Page 1 of the contact (or of the number when contactSeq is 0); also the reload after a change.
    void init();
    // Deletes the card shown; a card never loaded (clazzSeq 0) sends nothing.
    void deleteAddress();
    void makeCall(const QString &number);
    // Stops and releases the players of the recent rows.
    void playerInit();
    // The play button of recent row index.
    void play(qsizetype index);

    // The number outside the address book: only "연락처 추가" is offered.
    bool isUnregistered() const { return contactSeq == 0 && !phoneNumber.isEmpty(); }

    Rx<AddressData> address;
    Rx<QList<ContactMobile>> mobileList;
    // The recent rows with their day rows; page, size and totalPages of the recent list.
    PagedList<CallData> recentList;
    Rx<bool> isLoaded{false};
    qint64 contactSeq = 0;
    QString phoneNumber;
    bool isModify = false;

private:
    QVariantMap m_arguments;
};
