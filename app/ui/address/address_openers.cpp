#include "ui/address/address_openers.h"

#include "ui/address/address_services.h"
#include "util/preference.h"

using marvik::data::AddressData;

namespace AddressOpeners {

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
    runHook(AddressServices::instance().openKindChooser, clazzInfo,
            [phoneNumber, clazzInfo](const QString &kind) {
                const AddressServices &hooks = AddressServices::instance();
                const QVariantMap arguments = addArguments(kind, phoneNumber, clazzInfo);
                if (kind == QLatin1String("NORMAL"))
                    runHook(hooks.openAddressAddNormal, arguments);
                else if (kind == QLatin1String("STUDENT") || kind == QLatin1String("SCHOOL"))
                    runHook(hooks.openAddressAddStudent, arguments);
            });
}

QVariantMap modifyNormalArguments(const AddressData &address) {
    const bool numbered = address.contactMobileList && !address.contactMobileList->isEmpty();
    return {{QStringLiteral("address"), QVariant::fromValue(address)},
            {QStringLiteral("groupName"), address.groupName.value_or(QString())},
            {QStringLiteral("groupSeq"), numbered ? address.contactMobileList->first().groupSeq : qint64(0)},
            {QStringLiteral("groupType"),
             numbered ? address.contactMobileList->first().groupType.value_or(QString()) : QString()}};
}

bool openModify(const AddressData &address) {
    const AddressServices &hooks = AddressServices::instance();
    const QString type = address.contactType.value_or(QString());
    if (type == QLatin1String("STUDENT")) {
        runHook(hooks.openAddressModifyStudent,
                QVariantMap{{QStringLiteral("address"), QVariant::fromValue(address)}});
        return true;
    }
    if (type == QLatin1String("GENERAL")) {
        runHook(hooks.openAddressModifyNormal, modifyNormalArguments(address));
        return true;
    }
    return false;
}

} // namespace AddressOpeners
