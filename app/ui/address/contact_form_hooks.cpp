/*
 * Fills three hooks, so that their callers can open the chooser and the add forms without
 * including them. The chooser needs a lambda to put it in a popup, while the two open functions
 * are assigned as they are.
 */
#include "ui/address/contact_form_hooks.h"

#include "ui/address/address_add_normal.h"
#include "ui/address/address_add_student.h"
#include "ui/address/address_modify_normal.h"
#include "ui/address/address_modify_student.h"
#include "ui/address/address_services.h"
#include "ui/address/dialog_address_add.h"
#include "ui/dialog/common_popup.h"

void setContactFormHooks(AddressServices &hooks) {
    hooks.openKindChooser = [](const QString &clazzInfo, AddressServices::KindChosen onChosen) {
        showPopup(addressAddPopup(clazzInfo, std::move(onChosen)));
    };
    hooks.openAddressAddNormalForResult = AddressAddNormal::open;
    hooks.openAddressAddStudentForResult = AddressAddStudent::open;
}
