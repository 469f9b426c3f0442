#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/address_data.h"
#include "network/data/contact_mobile.h"

// The state of a search card's quick actions and its number chooser: the card and its numbers with
// the chooser's marks. Registered by the popups (find-or-create) and kept between openings; each
// opening sets it up again. Held until the teacher's session ends.
class AddressDetailPopupController : public Controller {
    Q_OBJECT
public:
    // Register-or-find.
    static AddressDetailPopupController *find();

    // The card and its numbers, nothing marked. Numbers without the contact's name get the card's,
    // so a conversation opened from one is titled.
    void dataSetting(const marvik::data::AddressData &card);
    // APIController.makeCall: the server checks the number, then the engine calls it.
    void makeCall(const QString &number);
    // Marks only the number at index.
    void select(qsizetype index);
    // The first marked number.
    std::optional<marvik::data::ContactMobile> selected() const;

    Rx<marvik::data::AddressData> card;
    Rx<QList<marvik::data::ContactMobile>> numberList;
};
