/*
 * Pushes the edit page for a student contact; the constructor obtains the controller from the
 * arguments first, because the student fields and the shared modify layout both work on it.
 */
#include "ui/address/address_modify_student.h"

#include "ui/address/student_contact_form.h"
#include "util/widgets/navigation_service.h"

void AddressModifyStudent::open(const QVariantMap &arguments) {
    pushPage<AddressModifyStudent>(arguments);
}

AddressModifyStudent::AddressModifyStudent(const QVariantMap &arguments, QWidget *parent)
    : ContactFormPage(parent), m_controller(putForm<AddressModifyStudentController>(arguments)) {
    setObjectName(QStringLiteral("addressModifyStudent"));
    buildModify(m_fields.build(m_controller), QStringLiteral("학생 연락처 수정"), m_controller);
}
