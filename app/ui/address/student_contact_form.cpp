/*
 * Fills, checks and sends a student contact's name, numbers and guardian nicknames. onInit reads
 * the argument map, so setArguments has to come first; addStudent and modify then validate the
 * form, send it as a query and reload the contact views on success. The change form adds a
 * snapshot for the question on leaving and a pending flag that spans each request, raised before
 * sending and lowered by both the success and the failure callback.
 */
#include "ui/address/student_contact_form.h"

#include "controller/address/address_detail_renew_controller.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/address_book_refresh.h"
#include "ui/address/contact_form.h"
#include "ui/mainpage/page_address_controller.h"

#include <QPointer>

using marvik::data::AddressData;
using marvik::data::ContactMobile;
using marvik::data::Json;

StudentContactForm::StudentContactForm() : m_api(Get::put<APIController>()) {}

// The student's own number travels as contactMobile. The guard compares this map as text, so a
// changed nickname counts as a change as well.
Json StudentContactForm::formMap() const {
    Json form = Json::object();
    form["contactName"] = name().toStdString();
    form["contactMobile"] = studentMobile().toStdString();
    form["guardian1Mobile"] = guardian1Mobile().toStdString();
    form["guardian2Mobile"] = guardian2Mobile().toStdString();
    form["guardian1NickName"] = guardian1NickName().toStdString();
    form["guardian2NickName"] = guardian2NickName().toStdString();
    return form;
}

// Covers the name and the three numbers; nicknames are sent unchecked.
QString StudentContactForm::checkMessage() const {
    return ContactForm::checkMessage(name(), {studentMobile(), guardian1Mobile(), guardian2Mobile()});
}

void AddressAddStudentController::onInit() {
    const QString number = ContactForm::textArgument(m_arguments, QStringLiteral("phoneNumber"));
    // A number that isMobileNumber rejects is put down as guardian 1's instead of the student's.
    if (!number.isEmpty())
        ContactForm::setNumber(ContactForm::isMobileNumber(number) ? studentMobile : guardian1Mobile, number);
    m_clazzInfo = ContactForm::textArgument(m_arguments, QStringLiteral("clazzInfo"));
}

void AddressAddStudentController::addStudent() {
    if (const QString message = checkMessage(); !message.isEmpty()) {
        ContactForm::showCheckMessage(message);
        return;
    }
    Json form = formMap();
    // Only whether clazzInfo is empty matters here; its text is not put into the request.
    form["groupSection"] = m_clazzInfo.isEmpty() ? "PERSONAL" : "SCHOOL";
    m_api->addStudentAddress(
        [](const marvik::data::ResultCommon &) {
            if (auto *tab = Get::existing<PageAddressController>())
                tab->init();
            ContactForm::showSaved(ContactForm::registered, QStringLiteral("success"));
        },
        ContactForm::queryOf(form));
}

// Confirming the question runs modify with all its checks, so an invalid form is stopped there
// too.
AddressModifyStudentController::AddressModifyStudentController()
    : m_guard({[this] { return EditFormGuard::formText(formMap()); }, [this] { modify(); }}) {}

void AddressModifyStudentController::onInit() {
    m_address = m_arguments.value(QStringLiteral("address")).value<AddressData>();
    name.set(m_address.contactName.value_or(QString()));
    for (const ContactMobile &number : m_address.contactMobileList.value_or(QList<ContactMobile>())) {
        const QString section = number.groupSection.value_or(QString());
        // School numbers are accepted besides personal ones, unlike in the normal contact's form.
        if (section != QLatin1String("PERSONAL") && section != QLatin1String("SCHOOL"))
            continue;
        const QString type = number.groupType.value_or(QString());
        const QString mobile = number.contactMobile.value_or(QString());
        const QString nickname = number.contactNickname.value_or(QString());
        if (type == QLatin1String("STUDENT")) {
            ContactForm::setNumber(studentMobile, mobile);
        } else if (type == QLatin1String("GUARDIAN1")) {
            ContactForm::setNumber(guardian1Mobile, mobile);
            // An empty nickname falls back to the default label, so the row still has a text to
            // show.
            guardian1NickName.set(nickname.isEmpty() ? QStringLiteral("보호자1") : nickname);
        } else if (type == QLatin1String("GUARDIAN2")) {
            ContactForm::setNumber(guardian2Mobile, mobile);
            guardian2NickName.set(nickname.isEmpty() ? QStringLiteral("보호자2") : nickname);
        }
    }
    // The fallback nicknames are already in the form at this point, so opening a card without
    // nicknames and leaving it untouched raises no question.
    m_guard.takeSnapshot();
}

void AddressModifyStudentController::modify() {
    // The change runs without a busy indicator: a second reply's popup would close the page
    // underneath the first one's.
    if (m_pending)
        return;
    if (const QString message = checkMessage(); !message.isEmpty()) {
        ContactForm::showCheckMessage(message);
        return;
    }
    // Raised only after the check has passed; a rejected form must leave the flag down, or the
    // next attempt would be dropped.
    m_pending = true;
    const QPointer<AddressModifyStudentController> self(this);
    m_api->modifyPersonalStudent(
        m_address.clazzSeq, m_address.contactSeq,
        [self](const marvik::data::ResultAddressModify &reply) {
            // The pointer protects the flag alone. The refresh below runs even when this
            // controller is gone, because the lists and the detail still have to show the saved
            // change.
            if (self)
                self->m_pending = false;
            refreshAddressBook(AddressRefresh::TabFirst);
            if (auto *detail = Get::existing<AddressDetailRenewController>()) {
                if (reply.resultData)
                    detail->contactSeq = reply.resultData->contactSeq;
                detail->init();
            }
            ContactForm::showSaved(ContactForm::modified);
        },
        ContactForm::queryOf(formMap()),
        [self](const ApiReply &) {
            // A failed request lowers the flag too, so that the user can save again.
            if (self)
                self->m_pending = false;
        });
}
