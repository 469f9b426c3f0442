/*
 * Pushes the edit page for a general contact; the constructor obtains the controller from the
 * arguments first, because the fields and the shared modify layout both work on it.
 */
#include "ui/address/address_modify_normal.h"

#include "ui/address/normal_contact_form.h"
#include "util/widgets/navigation_service.h"

void AddressModifyNormal::open(const QVariantMap &arguments) {
    pushPage<AddressModifyNormal>(arguments);
}

AddressModifyNormal::AddressModifyNormal(const QVariantMap &arguments, QWidget *parent)
    : ContactFormPage(parent), m_controller(putForm<AddressModifyNormalController>(arguments)) {
    setObjectName(QStringLiteral("addressModifyNormal"));
    buildModify(m_fields.build(m_controller), QStringLiteral("일반 연락처 수정"), m_controller);
}
