/*
 * Gives the contact forms their common rules for numbers, required entries, result popups and
 * query building. checkMessage only picks the text and leaves showing it to showCheckMessage; an
 * empty text means the checks passed.
 */
#include "ui/address/contact_form.h"

#include "core/widgets/navigator.h"
#include "ui/dialog/common_popup.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"

namespace ContactForm {

void setNumber(Rx<QString> &value, const QString &text) {
    value.set(QString(text).remove(QLatin1Char('-')));
}

bool isMobileNumber(const QString &phoneNumber) {
    // A pretty form of 010-1234-5678 gives 010 and passes. split yields at least one part even for
    // an empty text, so first() has something to read.
    return Util::phonePretty(phoneNumber).split(QLatin1Char('-')).first() == QLatin1String("010");
}

QString textArgument(const QVariantMap &arguments, const QString &key) {
    const QVariant value = arguments.value(key);
    return value.isNull() ? QString() : value.toString();
}

QString checkMessage(const QString &name, const QStringList &numbers) {
    if (name.isEmpty())
        return nameMissing;
    // One filled number is enough; an empty list counts as missing.
    for (const QString &number : numbers)
        if (!number.isEmpty())
            return {};
    return numberMissing;
}

void showCheckMessage(const QString &message) {
    CommonPopupOptions options;
    options.isPositive = false;
    options.buttonNum = 1;
    showPopup(commonPopup(message, options));
}

void showSaved(const QString &message, const QVariant &result) {
    CommonPopupOptions options;
    options.buttonNum = 1;
    // The navigator is looked up on the tap, not when the popup is made.
    options.onConfirmClick = [result] {
        if (Navigator *navigator = NavigationService::instance().navigatorKey())
            navigator->pop(result);
    };
    showPopup(commonPopup(message, options));
}

QueryParams queryOf(const marvik::data::Json &form) {
    QueryParams query;
    // get throws on a value that is not a text.
    for (const auto &[key, value] : form.items())
        query.append({QString::fromStdString(key), QString::fromStdString(value.get<std::string>())});
    return query;
}

} // namespace ContactForm
