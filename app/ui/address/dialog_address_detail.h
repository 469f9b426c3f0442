#pragma once

#include "network/data/address_data.h"
#include "network/data/contact_mobile.h"

#include <QWidget>

#include <functional>
#include <optional>

// A search card's quick actions (call, message, detail) and the number chooser they use when the
// card has several numbers. Both share AddressDetailPopupController.
namespace AddressDetailPopup {

using NumberChosen = std::function<void(const std::optional<marvik::data::ContactMobile> &number)>;

inline const QString chooseNumberToast = QStringLiteral("번호를 선택해주세요.");

// The quick-action popup of card (sets the controller up first).
QWidget *addressDetailPopup(const marvik::data::AddressData &card);
// Shows it as a modal dialog with the 100 ms transition.
void show(const marvik::data::AddressData &card);
// "전화번호 선택": nothing marked at first; "완료" closes it and hands onChosen the marked number or
// nothing. Dismissed otherwise, it calls nothing.
QWidget *addressNumberListPopup(const marvik::data::AddressData &card, NumberChosen onChosen);
// One chooser row: the check image and the hyphenated number.
QWidget *itemAddressNumberListPopup(const marvik::data::ContactMobile &number, qsizetype index);

} // namespace AddressDetailPopup
