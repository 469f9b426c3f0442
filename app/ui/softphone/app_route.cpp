/*
 * Turns a route name into a newly built page by looking it up in a fixed table of names and
 * factory functions.
 */
#include "ui/softphone/app_route.h"

#include "ui/setting/phone_charge.h"
#include "ui/softphone/softphone_call_input_page.h"
#include "ui/softphone/softphone_calling_page.h"
#include "ui/softphone/softphone_calling_page_for_android.h"
#include "ui/softphone/softphone_calling_page_for_ios.h"
#include "ui/softphone/softphone_outgoing_page.h"

#include <functional>

namespace {

// The table compares names exactly. "/home_page" (Home) joins it with its screen.
const QList<std::pair<QString, std::function<QWidget *()>>> &routes() {
    // Built on the first call and kept from then on. It holds functions and not pages, so no page
    // exists until its route is asked for.
    static const QList<std::pair<QString, std::function<QWidget *()>>> table{
        {QStringLiteral("/calling_page"), [] { return new SoftphoneCallingPageForAndroid; }},
        {QStringLiteral("/SoftPhoneCallingPage"), [] { return new SoftphoneCallingPageForIOS; }},
        {QStringLiteral("/call_outgoing_page"), [] { return new SoftphoneOutgoingPage; }},
        {QStringLiteral("/PCsendPage"), [] { return new SoftphoneCallingPage; }},
        {QStringLiteral("/PCrecvPage"), [] { return new SoftphoneCallInputPage; }},
        {QStringLiteral("/phone_charge"), [] { return new PhoneCharge; }},
    };
    return table;
}

} // namespace

QWidget *AppRoute::generateRoute(const QString &name, const QVariantMap &) {
    for (const auto &[route, make] : routes()) {
        // Each match builds another page, even for a name used before. It is created without a
        // parent, so the caller has to place or delete it.
        if (route == name)
            return make();
    }
    return nullptr;
}
