#include "ui/address/address_add_student.h"

#include "ui/address/student_contact_form.h"
#include "util/widgets/navigation_service.h"

void AddressAddStudent::open(const QVariantMap &arguments, ResultCallback onClosed) {
    pushPageForResult<AddressAddStudent>(std::move(onClosed), arguments);
}

AddressAddStudent::AddressAddStudent(const QVariantMap &arguments, QWidget *parent)
    : ContactFormPage(parent), m_controller(putForm<AddressAddStudentController>(arguments)) {
    setObjectName(QStringLiteral("addressAddStudent"));
    buildAdd(m_fields.build(m_controller), QStringLiteral("학생 연락처 등록"), m_controller,
             &AddressAddStudentController::addStudent);
}
