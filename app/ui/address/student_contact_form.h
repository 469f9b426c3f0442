#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/address_data.h"
#include "network/parser/record_schema.h"
#include "ui/common/edit_form_guard.h"

#include <QString>
#include <QVariantMap>

class APIController;

// The state of a student contact's form: name, the student's and two guardians' numbers (without
// "-"), and the guardians' nicknames.
class StudentContactForm : public Controller {
    Q_OBJECT
public:
    StudentContactForm();

    Rx<QString> name;
    Rx<QString> studentMobile;
    Rx<QString> guardian1Mobile;
    Rx<QString> guardian2Mobile;
    Rx<QString> guardian1NickName{QStringLiteral("보호자1")};
    Rx<QString> guardian2NickName{QStringLiteral("보호자2")};
    // The nickname dialog's field, lent to it at every opening.
    Rx<QString> nicknameText;

    // "contactName", "contactMobile", "guardian1Mobile", "guardian2Mobile", "guardian1NickName",
    // "guardian2NickName".
    marvik::data::Json formMap() const;
    QString checkMessage() const;

    void setArguments(const QVariantMap &arguments) { m_arguments = arguments; }
    const QVariantMap &arguments() const { return m_arguments; }

protected:
    APIController *m_api;
    QVariantMap m_arguments;
};

// "학생 연락처 등록": "phoneNumber" prefills the student's or guardian 1's number; "clazzInfo" makes it
// a registration into the class.
class AddressAddStudentController : public StudentContactForm {
    Q_OBJECT
public:
    void onInit() override;
    void addStudent();

    const QString &clazzInfo() const { return m_clazzInfo; }

private:
    QString m_clazzInfo;
};

// "학생 연락처 수정": the card's numbers by their type; leaving a changed form asks first; a save
// reloads the contacts tab first (made when missing), the other lists, and the detail.
class AddressModifyStudentController : public StudentContactForm {
    Q_OBJECT
public:
    AddressModifyStudentController();

    void onInit() override;
    bool checkData() { return m_guard.checkLeave(); }
    // Sends nothing while an earlier change is still pending.
    void modify();

    const marvik::data::AddressData &address() const { return m_address; }
    EditFormGuard &guard() { return m_guard; }
    bool isPending() const { return m_pending; }

private:
    marvik::data::AddressData m_address;
    EditFormGuard m_guard;
    bool m_pending = false;
};
