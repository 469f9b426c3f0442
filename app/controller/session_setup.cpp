/*
 * Checks a sign-in reply, then writes the session into Preference step by step and starts the
 * engine and the home screen. The order matters: lines are checked before anything is written, and
 * credentials and token must be stored before the line data follows. An early return does not undo
 * earlier writes, so a missing SIP account leaves the token and line stored. Pointers and
 * references to the user and lines point into the reply, which must outlive the call.
 */
#include "controller/session_setup.h"

#include "controller/intro_controller.h"
#include "controller/sign_in_services.h"
#include "controller/softphone/softphone_sign_in.h"
#include "core/get.h"
#include "util/preference.h"
#include "util/widgets/navigation_service.h"

using marvik::data::ResultUser;
using marvik::data::User;
using marvik::data::UserLine;

namespace {

const QString schoolLineType = QStringLiteral("SCHOOL");
const QString defaultCallType = QStringLiteral("F");

// The line whose number is the stored one (the last match), else the first line.
const UserLine &numberedLine(const QList<UserLine> &lines, const QString &storedNumber) {
    const UserLine *found = nullptr;
    if (!storedNumber.isEmpty())
        for (const UserLine &line : lines)
            if (line.lineNumber.value_or(QString()) == storedNumber)
                found = &line;
    // first() needs a non-empty list; run() has returned by then if there are no lines.
    return found ? *found : lines.first();
}

// The line whose sequence number is the stored one (the last match); none for -1 or no match.
const UserLine *sequencedLine(const QList<UserLine> &lines, qint64 storedSeq) {
    const UserLine *found = nullptr;
    // A line without a sequence number counts as 0, so a stored 0 matches it.
    if (storedSeq != -1)
        for (const UserLine &line : lines)
            if (line.userLineSeq.value_or(0) == storedSeq)
                found = &line;
    return found;
}

// Entries without a number are skipped, and a missing list gives an empty result, which replaces
// the numbers stored earlier.
QStringList sendNumbersOf(const UserLine &line) {
    QStringList numbers;
    if (line.sendNumberList)
        for (const auto &entry : *line.sendNumberList)
            if (entry.sendNumber)
                numbers << *entry.sendNumber;
    return numbers;
}

void showError(const SessionSetup::Origin &origin, const QString &message) {
    if (origin.errorPopup)
        origin.errorPopup(message);
}

} // namespace

SessionSetup::Outcome SessionSetup::run(const ResultUser &reply, const Origin &origin) {
    // A success without data or without a user cannot be set up either: it gets the same popup.
    const User *user = reply.resultData && reply.resultData->user ? &*reply.resultData->user : nullptr;
    // Reached before the first write, so a reply without lines leaves the stored session as it
    // was.
    if (!user || !user->userLineList || user->userLineList->isEmpty()) {
        showError(origin, noLinesMessage);
        return Outcome::NoLines;
    }
    const QList<UserLine> &lines = *user->userLineList;
    Preference &prefs = Preference::instance();
    // Both are read before the writes below replace them.
    const QString storedNumber = prefs.getCurrentUserLine();
    const qint64 storedSeq = prefs.getCurrentUserSeq();

    // Without a stored token every later request would go out unsigned.
    bool stored = true;
    if (origin.form == Form::Login) {
        // The setter stands left of && so that it runs even after an earlier failure, while stored
        // stays false once any write has failed. If the user id fails, the password and token are
        // still tried, and the result is NotStored.
        stored = prefs.setUserId(origin.userId) && stored;
        stored = prefs.setUserPassword(origin.password) && stored;
    }
    stored = prefs.setAuthToken(QStringLiteral("Bearer ") + reply.resultData->token) && stored;
    if (!stored) {
        showError(origin, notStoredMessage);
        return Outcome::NotStored;
    }
    prefs.setUserName(user->userName.value_or(QString()));

    // Number and sequence number are matched separately and may pick different lines. If the
    // stored number fits the second line but the stored sequence number fits none, the number and
    // expiry date come from the second line, the class information and sender numbers from the
    // first.
    const UserLine &numbered = numberedLine(lines, storedNumber);
    prefs.setCurrentUserLine(numbered.lineNumber.value_or(QString()));
    prefs.setExpiredDate(numbered.expiredDate.value_or(QString()));

    const UserLine *sequenced = sequencedLine(lines, storedSeq);
    if (!sequenced) {
        sequenced = &lines.first();
        prefs.setCurrentUserSeq(sequenced->userLineSeq.value_or(0));
    }
    const bool school = sequenced->lineType.value_or(QString()) == schoolLineType;
    // Written for other line types too, as an empty string, so class information from an earlier
    // line does not linger.
    prefs.setClassInfo(school ? user->clazzInfo.value_or(QString()) : QString());
    prefs.setSendNumbers(sendNumbersOf(*sequenced));
    prefs.setSendNumber(sequenced->baseSendNumber.value_or(QString()));

    const SignInServices &services = SignInServices::instance();
    // The login form clears the engine before the account check, so even when no account follows;
    // the intro form does so only once an account is present.
    if (origin.form == Form::Login && services.clearEngineIfListening)
        services.clearEngineIfListening();
    if (!user->softphone) {
        showError(origin, origin.form == Form::Login ? loginNoAccountMessage : introNoAccountMessage);
        return Outcome::NoAccount;
    }
    if (origin.form == Form::Intro && services.clearEngineIfListening)
        services.clearEngineIfListening();
    if (services.initSoftphone)
        services.initSoftphone(SoftphoneSignIn::accountFromRecord(*user->softphone));

    prefs.setCallType(user->callType.value_or(defaultCallType));
    // The intro's own sign-in callback may be what called run(), so it must not use the controller
    // after this returns.
    Get::remove<IntroController>();
    if (services.openHome)
        services.openHome();
    return Outcome::SignedIn;
}
