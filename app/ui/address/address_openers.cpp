/*
 * Decides which contact page to open and prepares the arguments it starts with. Adding goes
 * through a kind chooser, whose answer selects the page and its arguments; modifying goes by the
 * contact's own type. The argument builders are separate from the opening, so they touch no page.
 */
#include "ui/address/address_openers.h"

#include "ui/address/address_add_normal.h"
#include "ui/address/address_add_student.h"
#include "ui/address/address_modify_normal.h"
#include "ui/address/address_modify_student.h"
#include "ui/address/address_services.h"
#include "util/preference.h"

using marvik::data::AddressData;

namespace AddressOpeners {

// An empty phone number leaves its key out, but SCHOOL inserts clazzInfo even when empty: SCHOOL
// without a number gives one entry, NORMAL without a number gives none.
QVariantMap addArguments(const QString &kind, const QString &phoneNumber, const QString &clazzInfo) {
    QVariantMap arguments;
    if (!phoneNumber.isEmpty())
        arguments.insert(QStringLiteral("phoneNumber"), phoneNumber);
    if (kind == QLatin1String("SCHOOL"))
        arguments.insert(QStringLiteral("clazzInfo"), clazzInfo);
    return arguments;
}

void openAddContact(const QString &phoneNumber) {
    const QString clazzInfo = Preference::instance().getClassInfo();
    // The callback holds its own copies, so the chooser and the page it leads to use the same
    // class info.
    runHook(AddressServices::instance().openKindChooser, clazzInfo,
            [phoneNumber, clazzInfo](const QString &kind) {
                const QVariantMap arguments = addArguments(kind, phoneNumber, clazzInfo);
                // STUDENT and SCHOOL share a page and differ only in the clazzInfo argument; any
                // other kind opens nothing.
                if (kind == QLatin1String("NORMAL"))
                    AddressAddNormal::open(arguments);
                else if (kind == QLatin1String("STUDENT") || kind == QLatin1String("SCHOOL"))
                    AddressAddStudent::open(arguments);
            });
}

QVariantMap modifyNormalArguments(const AddressData &address) {
    // The group's seq and type come from the first number only; a missing or empty list gives 0
    // and an empty type.
    const bool numbered = address.contactMobileList && !address.contactMobileList->isEmpty();
    return {{QStringLiteral("address"), QVariant::fromValue(address)},
            {QStringLiteral("groupName"), address.groupName.value_or(QString())},
            {QStringLiteral("groupSeq"), numbered ? address.contactMobileList->first().groupSeq : qint64(0)},
            {QStringLiteral("groupType"),
             numbered ? address.contactMobileList->first().groupType.value_or(QString()) : QString()}};
}

bool openModify(const AddressData &address) {
    const QString type = address.contactType.value_or(QString());
    if (type == QLatin1String("STUDENT")) {
        AddressModifyStudent::open({{QStringLiteral("address"), QVariant::fromValue(address)}});
        return true;
    }
    if (type == QLatin1String("GENERAL")) {
        AddressModifyNormal::open(modifyNormalArguments(address));
        return true;
    }
    // A missing or different type opens nothing, and false tells the caller so.
    return false;
}

} // namespace AddressOpeners
