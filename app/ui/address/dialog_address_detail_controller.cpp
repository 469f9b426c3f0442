/*
 * Keeps one card and its numbers for the popups, with the choice stored as a mark on the numbers
 * themselves. dataSetting() loads both, select() moves the mark and selected() reads it back.
 */
#include "ui/address/dialog_address_detail_controller.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "network/api/api_controller.h"

using marvik::data::AddressData;
using marvik::data::ContactMobile;

AddressDetailPopupController *AddressDetailPopupController::find() {
    SessionEnd::holdsTeacherData<AddressDetailPopupController>();
    return Get::put<AddressDetailPopupController>();
}

void AddressDetailPopupController::dataSetting(const AddressData &shown) {
    card.update([&shown](AddressData &held) { held = shown; });
    // The numbers are prepared in a copy and handed over in one update, so listeners do not see
    // old marks or missing names.
    QList<ContactMobile> numbers = shown.contactMobileList.value_or(QList<ContactMobile>());
    for (ContactMobile &number : numbers) {
        number.isSelected = false;
        if (!number.contactName)
            number.contactName = shown.contactName;
    }
    numberList.update([&numbers](QList<ContactMobile> &list) { list = std::move(numbers); });
}

void AddressDetailPopupController::makeCall(const QString &number) {
    Get::put<APIController>()->makeCall(number);
}

void AddressDetailPopupController::select(qsizetype index) {
    numberList.update([index](QList<ContactMobile> &list) {
        // Rewrites the mark of every entry: index 1 of three gives false, true, false. An index
        // outside the list clears them all.
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i].isSelected = i == index;
    });
}

std::optional<ContactMobile> AddressDetailPopupController::selected() const {
    for (const ContactMobile &number : numberList())
        if (number.isSelected)
            return number;
    return std::nullopt;
}
