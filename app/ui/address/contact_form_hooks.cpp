#include "ui/address/contact_form_hooks.h"

#include "core/navigator.h"
#include "ui/address/address_normal_pages.h"
#include "ui/address/address_services.h"
#include "ui/address/address_student_pages.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/dialog_address_add.h"
#include "util/navigation_service.h"

namespace {

template <class P> void pushForm(const QVariantMap &arguments) {
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->push(new P(arguments));
}

template <class P>
void pushFormForResult(const QVariantMap &arguments, AddressServices::FormClosed onClosed) {
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->push(new P(arguments), std::move(onClosed));
}

} // namespace

void setContactFormHooks(AddressServices &hooks) {
    hooks.openKindChooser = [](const QString &clazzInfo, AddressServices::KindChosen onChosen) {
        showPopup(addressAddPopup(clazzInfo, std::move(onChosen)));
    };
    hooks.openAddressAddNormal = pushForm<AddressAddNormal>;
    hooks.openAddressAddStudent = pushForm<AddressAddStudent>;
    hooks.openAddressModifyNormal = pushForm<AddressModifyNormal>;
    hooks.openAddressModifyStudent = pushForm<AddressModifyStudent>;
    hooks.openAddressAddNormalForResult = pushFormForResult<AddressAddNormal>;
    hooks.openAddressAddStudentForResult = pushFormForResult<AddressAddStudent>;
}
