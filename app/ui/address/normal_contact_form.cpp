/*
 * Fills, checks and sends the form of an ordinary contact, either as a new entry or as a change to
 * an existing one. onInit reads the argument map, so setArguments has to come first. A save passes
 * checkMessage, sends formMap as a query and, on success, refreshes what is registered before the
 * saved message. The change form also keeps a snapshot of its filled state, which the guard
 * compares with the current one when the page is left.
 */
#include "ui/address/normal_contact_form.h"

#include "controller/address/address_detail_renew_controller.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/address_book_refresh.h"
#include "ui/address/contact_form.h"
#include "ui/mainpage/page_address_controller.h"

using marvik::data::AddressData;
using marvik::data::ContactMobile;
using marvik::data::GroupData;
using marvik::data::Json;

NormalContactForm::NormalContactForm() : currentGroup(noGroup()), m_api(Get::put<APIController>()) {}

GroupData NormalContactForm::groupOf(qint64 groupSeq, const QString &groupName, const QString &groupType) {
    GroupData group;
    group.groupSeq = groupSeq;
    group.groupName = groupName;
    group.groupType = groupType;
    return group;
}

// The sequence 0 marks the placeholder group, which formMap leaves out of the request.
GroupData NormalContactForm::noGroup() {
    return groupOf(0, QStringLiteral("지정 안함"), QStringLiteral("EMPTY"));
}

// Serves both the request and the guard's change check, so a field added here takes part in both.
Json NormalContactForm::formMap() const {
    Json form = Json::object();
    form["contactName"] = name().toStdString();
    form["contactMobile"] = mobile().toStdString();
    form["homeMobile"] = home().toStdString();
    form["companyMobile"] = company().toStdString();
    form["etcMobile"] = etc().toStdString();
    const qint64 seq = currentGroup().groupSeq;
    // Group 12 is sent as the string "12"; for 0 and -1 the key is absent.
    if (seq != 0 && seq != -1)
        form["groupSeq"] = std::to_string(seq);
    return form;
}

// An empty result means the form may be sent.
QString NormalContactForm::checkMessage() const {
    return ContactForm::checkMessage(name(), {mobile(), home(), company(), etc()});
}

void AddressAddNormalController::onInit() {
    setGroup(noGroup());
    const QString number = ContactForm::textArgument(m_arguments, QStringLiteral("phoneNumber"));
    // A number that isMobileNumber accepts goes into the mobile field, every other one into home.
    if (!number.isEmpty())
        ContactForm::setNumber(ContactForm::isMobileNumber(number) ? mobile : home, number);
}

void AddressAddNormalController::addNormal() {
    if (const QString message = checkMessage(); !message.isEmpty()) {
        ContactForm::showCheckMessage(message);
        return;
    }
    // The callback captures nothing, so the reply does not depend on this controller still being
    // there.
    m_api->addNormalAddress(
        [](const marvik::data::ResultCommon &) {
            if (auto *tab = Get::existing<PageAddressController>())
                tab->init();
            ContactForm::showSaved(ContactForm::registered, QStringLiteral("success"));
        },
        ContactForm::queryOf(formMap()));
}

// The first closure gives the text to compare, the second saves when the user confirms. No cancel
// action is passed, so the guard falls back to popping the page.
AddressModifyNormalController::AddressModifyNormalController()
    : m_guard({[this] { return EditFormGuard::formText(formMap()); }, [this] { modify(); }}) {}

void AddressModifyNormalController::onInit() {
    m_address = m_arguments.value(QStringLiteral("address")).value<AddressData>();
    setGroup(groupOf(m_arguments.value(QStringLiteral("groupSeq")).toLongLong(),
                     ContactForm::textArgument(m_arguments, QStringLiteral("groupName")),
                     ContactForm::textArgument(m_arguments, QStringLiteral("groupType"))));
    name.set(m_address.contactName.value_or(QString()));
    for (const ContactMobile &number : m_address.contactMobileList.value_or(QList<ContactMobile>())) {
        // An unset section also differs from PERSONAL, so such a number is skipped too.
        if (number.groupSection != QStringLiteral("PERSONAL"))
            continue;
        const QString type = number.contactMobileType.value_or(QString());
        // A missing or unknown type gives null and the number is ignored. If two numbers share a
        // type, the later one in the list is written last.
        Rx<QString> *input = type == QLatin1String("MOBILE")    ? &mobile
                             : type == QLatin1String("HOME")    ? &home
                             : type == QLatin1String("COMPANY") ? &company
                             : type == QLatin1String("ETC")     ? &etc
                                                                : nullptr;
        if (input)
            ContactForm::setNumber(*input, number.contactMobile.value_or(QString()));
    }
    // Has to follow the filling above; taken earlier, the prefilled values themselves would count
    // as a change.
    m_guard.takeSnapshot();
}

void AddressModifyNormalController::modify() {
    if (const QString message = checkMessage(); !message.isEmpty()) {
        ContactForm::showCheckMessage(message);
        return;
    }
    m_api->modifyPersonalGeneral(
        m_address.clazzSeq, m_address.contactSeq,
        [](const marvik::data::ResultAddressModify &reply) {
            refreshAddressBook(AddressRefresh::All);
            if (auto *detail = Get::existing<AddressDetailRenewController>()) {
                // A save without resultData still saved: the detail reloads the contact it shows.
                if (reply.resultData)
                    detail->contactSeq = reply.resultData->contactSeq;
                detail->init();
            }
            ContactForm::showSaved(ContactForm::modified);
        },
        ContactForm::queryOf(formMap()));
}
