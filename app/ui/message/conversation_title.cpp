/*
 * Pure text rules for the header: contactSeq 0 marks a party outside the address book, and an
 * absent optional counts as an empty string.
 */
#include "ui/message/conversation_title.h"

#include "util/widgets/util.h"

QString ConversationTitle::group(const QString &roomType, qint64 count) {
    if (roomType == QLatin1String("CONTACT"))
        return QStringLiteral("그룹문자(%1)").arg(count);
    if (roomType == QLatin1String("GROUP"))
        return QStringLiteral("단체문자(%1)").arg(count);
    return {};
}

QString ConversationTitle::name(const ContactMobile &party) {
    if (party.contactSeq != 0)
        return party.contactName.value_or(QString());
    return Util::phonePretty(party.contactMobile.value_or(QString()));
}

QString ConversationTitle::labelled(const QString &label, const QString &number) {
    const QString pretty = Util::phonePretty(number);
    // Without a label the separating blank is dropped too, so the line does not start with a
    // space.
    return label.isEmpty() ? pretty : label + u' ' + pretty;
}

QString ConversationTitle::subTitle(const QList<ContactMobile> &parties) {
    // The size is tested first, since first() must not be called on an empty list.
    if (parties.size() != 1 || parties.first().contactSeq == 0)
        return {};
    const ContactMobile &one = parties.first();
    return labelled(one.contactTypeDisplayName.value_or(QString()), one.contactMobile.value_or(QString()));
}
