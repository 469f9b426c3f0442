#pragma once

#include "network/data/contact_mobile.h"

#include <QList>
#include <QString>

// The header texts of a conversation and of a reservation: who it is with, by name or by number,
// or how many a group message goes to. Each screen decides which case it is in; the texts are these.
class ConversationTitle {
public:
    using ContactMobile = marvik::data::ContactMobile;

    static inline const QString unknown = QStringLiteral("알수없음");

    // "그룹문자(n)" for an address-book group ("CONTACT"), "단체문자(n)" for typed numbers ("GROUP"),
    // else "".
    static QString group(const QString &roomType, qint64 count);
    // A contact's name ("" when absent), else the hyphenated number.
    static QString name(const ContactMobile &party);
    // The label, a blank and the hyphenated number; the number alone without a label.
    static QString labelled(const QString &label, const QString &number);
    // The second line for exactly one party of the address book: its label and number; else "".
    static QString subTitle(const QList<ContactMobile> &parties);
};
