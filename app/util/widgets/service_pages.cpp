/*
 * Turns a page key into a web address and hands it to the platform's launcher. The base address
 * and help page come from the current settings and the credentials from Preference, read anew on
 * each call, so a changed setting or user counts from the next page opened.
 */
#include "util/widgets/service_pages.h"

#include "platform/url_launcher.h"
#include "util/app_settings.h"
#include "util/cprint.h"
#include "util/preference.h"

namespace {

// The Base64 text goes into the query as it is ("+", "/" and "=" unescaped), as the pages read it.
QString encodedCredential(const QString &value) {
    return QString::fromLatin1(value.toUtf8().toBase64());
}

} // namespace

QUrl ServicePages::marvikPageUrl(const QString &key) {
    const AppSettings &settings = AppSettings::current();
    const QString web = settings.webBaseUrl;
    // For pages that need the user: "point" becomes the base address, "/mnt/marvikPointMobileMnt"
    // and then loginId and loginPw as the query.
    const auto withCredentials = [&web](const char *path) {
        const Preference &pref = Preference::instance();
        return web + QLatin1String(path) + QStringLiteral("?loginId=") + encodedCredential(pref.getUserId()) +
               QStringLiteral("&loginPw=") + encodedCredential(pref.getUserPassword());
    };
    QString address;
    if (key == QLatin1String("homepage"))
        address = web + QStringLiteral("/main");
    else if (key == QLatin1String("withdrawal"))
        address = withCredentials("/mobile/withdrawal");
    else if (key == QLatin1String("idea"))
        address = withCredentials("/idea/ideaMobileProposal");
    else if (key == QLatin1String("point"))
        address = withCredentials("/mnt/marvikPointMobileMnt");
    else if (key == QLatin1String("help"))
        address = settings.helpPageUrl;
    else if (key == QLatin1String("notice"))
        address = web + QStringLiteral("/customer/notice");
    else if (key == QLatin1String("sendToTeacher"))
        address = withCredentials("/mobile/sendToTeacher_b");
    else
        address = web;
    // An unknown key has fallen back to the base address. Strict mode makes a malformed address an
    // invalid QUrl instead of repairing it.
    return QUrl(address, QUrl::StrictMode);
}

void ServicePages::marvikPagePop(const QString &key) {
    const QUrl url = marvikPageUrl(key);
    auto &launcher = marvik::platform::UrlLauncher::instance();
    // launch() is tried only when canLaunch() accepts the address; a refusal by either leads to
    // the message below.
    if (launcher.canLaunch(url) && launcher.launch(url))
        return;
    // The query carries the credentials: print the page without it.
    cprint(QStringLiteral("Can't launch ") + url.adjusted(QUrl::RemoveQuery).toString());
}

void ServicePages::openKakaoChannel() {
    cprint(QStringLiteral("kakao error no messenger kit answers on this platform"));
}
