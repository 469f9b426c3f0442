#pragma once

#include "network/data/address_data.h"

#include <QString>
#include <QVariantMap>

// The ways into the contact forms, shared by the contacts tab and the contact detail.
namespace AddressOpeners {

// The arguments of the add form for a chosen kind ("STUDENT", "NORMAL", "SCHOOL"); phoneNumber
// and clazzInfo are passed only where given.
QVariantMap addArguments(const QString &kind, const QString &phoneNumber, const QString &clazzInfo);
// Reads the class information, shows the kind chooser, and opens the chosen kind's form.
void openAddContact(const QString &phoneNumber = {});

// "연락처 수정" by the card's contactType: the student or normal form with its arguments; any
// other type opens nothing. Returns whether a form was asked for.
bool openModify(const marvik::data::AddressData &address);
// {"address", "groupName", "groupSeq", "groupType"} of the normal form; the last two from the
// first number (0 and "" without one).
QVariantMap modifyNormalArguments(const marvik::data::AddressData &address);

} // namespace AddressOpeners
