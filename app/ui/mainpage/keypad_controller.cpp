/*
 * Keeps the typed number and looks up the contact it belongs to. A typed digit restarts a
 * single-shot timer; when it expires, loadData asks the findContact hook, and applyLookup either
 * fills the match fields and shows the card or hides it. Lookups and calls go through
 * HomeServices, and an unset hook makes them do nothing.
 */
#include "ui/mainpage/keypad_controller.h"

#include "controller/session_end.h"
#include "ui/mainpage/home_services.h"
#include "util/widgets/util.h"

#include <QPointer>

using marvik::data::ResultAddress;

KeypadController::KeypadController() {
    // The typed number and the card it found are hers: a sign-out clears them.
    SessionEnd::holdsTeacherData<KeypadController>();
    // Starting a running timer begins its interval again, so quick typing ends in one lookup after
    // the last digit.
    m_lookupTimer.setSingleShot(true);
    m_lookupTimer.setInterval(lookupDelayMs);
    connect(&m_lookupTimer, &QTimer::timeout, this, [this] {
        // The number can be emptied while the timer runs; the card is then hidden instead of
        // searching for an empty keyword.
        if (keyNum.value().isEmpty())
            setVisiable(false);
        else
            loadData();
    });
}

QString KeypadController::digits() const {
    return QString(keyNum.value()).remove(QLatin1Char('-'));
}

void KeypadController::setKeyNum(const QString &key) {
    // The key is appended to the already hyphenated text and the whole is formatted again.
    keyNum.set(Util::phonePretty(keyNum.value() + key));
    if (key != QLatin1String("*") && key != QLatin1String("#"))
        delaySearch();
}

void KeypadController::delaySearch() {
    m_lookupTimer.start();
}

void KeypadController::loadData() {
    const auto &find = HomeServices::instance().findContact;
    if (!find)
        return;
    // The reply may come after this controller is gone; the guarded pointer is then null and the
    // reply is dropped.
    const QPointer<KeypadController> self(this);
    find(
        digits(),
        [self](const ResultAddress &reply) {
            if (self)
                self->applyLookup(reply);
        },
        [self](const ResultAddress &) {
            if (self)
                self->setVisiable(false);
        });
}

void KeypadController::applyLookup(const ResultAddress &reply) {
    // A reply without resultData counts as zero matches.
    const qint64 total = reply.resultData ? reply.resultData->totalElements : 0;
    if (total == 0) {
        setVisiable(false);
        return;
    }
    // A reply that promises contacts but lacks the card's values counts as failed.
    const auto &content = reply.resultData->content;
    // The order matters: each test makes the next access valid, and first() needs a non-empty
    // list.
    if (!content || content->isEmpty() || !content->first().contactMobileList ||
        content->first().contactMobileList->isEmpty()) {
        setVisiable(false);
        return;
    }
    const marvik::data::ContactMobile &mobile = content->first().contactMobileList->first();
    // The type's display name stands in only when the nickname is absent; a nickname that is
    // present but empty is kept.
    const std::optional<QString> nickname =
        mobile.contactNickname ? mobile.contactNickname : mobile.contactTypeDisplayName;
    if (!mobile.contactName || !mobile.contactMobile || !nickname) {
        setVisiable(false);
        return;
    }
    // The values are set before the card is shown, so it does not appear with the previous
    // contact's data.
    matchName.set(*mobile.contactName);
    matchNickname.set(*nickname);
    matchNumber.set(Util::phonePretty(*mobile.contactMobile));
    matchTotal.set(int(total));
    setVisiable(true);
}

void KeypadController::setVisiable(bool visible) {
    cardVisible.set(visible);
    arrowVisible.set(visible);
}

void KeypadController::deleteKeyNum() {
    // Chopping 0 characters leaves an empty number empty. A lookup already pending reads the
    // shortened number when its timer expires.
    keyNum.set(Util::phonePretty(keyNum.value().chopped(keyNum.value().isEmpty() ? 0 : 1)));
}

void KeypadController::deleteKeyAll() {
    keyNum.set(QString());
    setVisiable(false);
}

void KeypadController::makeCall() {
    if (const auto &call = HomeServices::instance().makeCall)
        call(digits());
}

void KeypadController::setSelectedNumber() {
    keyNum.set(matchNumber.value());
    arrowVisible.set(false);
}
