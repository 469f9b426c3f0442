#pragma once

#include "core/navigator.h"
#include "core/rx.h"
#include "ui/address/contact_form_page.h"

#include <QVariantMap>

class AddressAddStudentController;
class AddressModifyStudentController;
class CustomText;
class CustomTextField;
class StudentContactForm;

// The fields of a student contact's form, bound to its controller.
struct StudentFormFields {
    CustomTextField *name = nullptr;
    CustomTextField *student = nullptr;
    CustomTextField *guardian1 = nullptr;
    CustomTextField *guardian2 = nullptr;
    QWidget *guardian1Row = nullptr; // opens the nickname dialog
    QWidget *guardian2Row = nullptr;
    CustomText *guardian1NickName = nullptr;
    CustomText *guardian2NickName = nullptr;
};

// "학생 연락처 등록", also into the class with "clazzInfo"; the arrow leaves without asking.
class AddressAddStudent : public ContactFormPage {
    Q_OBJECT
public:
    explicit AddressAddStudent(const QVariantMap &arguments = {}, QWidget *parent = nullptr);

    // onClosed gets the value the form closed with: "success" after a saved contact, nothing after Back.
    static void open(const QVariantMap &arguments = {}, ResultCallback onClosed = {});

    AddressAddStudentController *controller() const { return m_controller; }
    const StudentFormFields &fields() const { return m_fields; }

private:
    AddressAddStudentController *m_controller;
    StudentFormFields m_fields;
};

// "학생 연락처 수정"; the arrow and the system Back ask before a changed form is dropped.
class AddressModifyStudent : public ContactFormPage {
    Q_OBJECT
public:
    explicit AddressModifyStudent(const QVariantMap &arguments, QWidget *parent = nullptr);

    static void open(const QVariantMap &arguments);

    AddressModifyStudentController *controller() const { return m_controller; }
    const StudentFormFields &fields() const { return m_fields; }

private:
    AddressModifyStudentController *m_controller;
    StudentFormFields m_fields;
};

// "별칭수정" around the lent field text: "확인" with a non-empty text sets nickname and closes;
// with an empty one it says so and stays. The caller shows it with showSidePopup.
QWidget *dialogNicknameModify(Rx<QString> &text, Rx<QString> &nickname);
