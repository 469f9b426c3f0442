#include "ui/address/address_add_normal.h"

#include "ui/address/normal_contact_form.h"
#include "util/widgets/navigation_service.h"

void AddressAddNormal::open(const QVariantMap &arguments, ResultCallback onClosed) {
    pushPageForResult<AddressAddNormal>(std::move(onClosed), arguments);
}

AddressAddNormal::AddressAddNormal(const QVariantMap &arguments, QWidget *parent)
    : ContactFormPage(parent), m_controller(putForm<AddressAddNormalController>(arguments)) {
    setObjectName(QStringLiteral("addressAddNormal"));
    buildAdd(m_fields.build(m_controller), QStringLiteral("일반 연락처 등록"), m_controller,
             &AddressAddNormalController::addNormal);
}
