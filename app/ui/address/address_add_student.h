#pragma once

#include "core/widgets/navigator.h"
#include "ui/address/contact_form_page.h"
#include "ui/address/student_form_fields.h"

#include <QVariantMap>

class AddressAddStudentController;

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
