#pragma once

#include "core/widgets/navigator.h"
#include "ui/address/contact_form_page.h"
#include "ui/address/student_form_fields.h"

#include <QVariantMap>

class AddressModifyStudentController;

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
