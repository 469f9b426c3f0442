#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/result_address.h"

#include <QTimer>

// The dial pad's state: the typed number (always hyphenated) and the contact card of the lookup
// that runs 500 ms after the last digit. It outlives tab switches and home rebuilds, not the
// session.
class KeypadController : public Controller {
    Q_OBJECT
public:
    static constexpr int lookupDelayMs = 500;

    KeypadController();

    Rx<QString> keyNum; // the typed number, hyphenated
    Rx<QString> matchName;
    Rx<QString> matchNickname;
    Rx<QString> matchNumber; // hyphenated
    Rx<int> matchTotal{0};
    Rx<bool> cardVisible{false};
    Rx<bool> arrowVisible{false};

    // Appends the key and hyphenates; digits (not "*" or "#") restart the lookup.
    void setKeyNum(const QString &key);
    // Restarts the 500 ms lookup timer.
    void delaySearch();
    // Asks for the first contact matching the typed digits.
    void loadData();
    void setVisiable(bool visible);
    void deleteKeyNum();
    // Empties the number and hides the card; the calling engine runs it after placing a call.
    void deleteKeyAll();
    // Sends the typed digits to the server's number check, which places the call.
    void makeCall();
    // Takes the card's number; the card stays, its arrow goes.
    void setSelectedNumber();

    // The typed number without hyphens.
    QString digits() const;
    bool isLookupPending() const { return m_lookupTimer.isActive(); }

private:
    void applyLookup(const marvik::data::ResultAddress &reply);

    QTimer m_lookupTimer;
};
