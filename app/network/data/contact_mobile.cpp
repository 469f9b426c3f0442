/*
 * Reads the numbers of a contact from JSON and holds the naming rule that ContactMobile and
 * CallData share. Both records pass their nickname and a label of their own choice to
 * nicknameOr(), so a change there shows in both.
 */
#include "network/data/contact_mobile.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ContactMobile) {
    // The three sequence numbers fall back to 0, so 0 can mean that the key was missing.
    static const auto table =
        std::move(Schema<ContactMobile>("ContactMobile")
                      .defaulted("contactSeq", &ContactMobile::contactSeq, 0)
                      .defaulted("groupSeq", &ContactMobile::groupSeq, 0)
                      .optional("groupSection", &ContactMobile::groupSection)
                      .optional("groupSectionName", &ContactMobile::groupSectionName)
                      .optional("groupType", &ContactMobile::groupType)
                      .optional("groupTypeName", &ContactMobile::groupTypeName)
                      .optional("contactMobileType", &ContactMobile::contactMobileType)
                      .optional("contactMobileTypeName", &ContactMobile::contactMobileTypeName)
                      .optional("contactMobile", &ContactMobile::contactMobile)
                      .optional("contactTypeDisplayName", &ContactMobile::contactTypeDisplayName)
                      .optional("contactNickname", &ContactMobile::contactNickname)
                      .optional("roomId", &ContactMobile::roomId)
                      .optional("contactName", &ContactMobile::contactName)
                      .defaulted("clazzSeq", &ContactMobile::clazzSeq, 0)
                      .optional("groupName", &ContactMobile::groupName)
                      .optional("contactType", &ContactMobile::contactType)
                      .optional("contactTypeName", &ContactMobile::contactTypeName));
    return table;
}

// Only the nickname and the label count here; contactName is not used.
QString ContactMobile::getDisplayName() const {
    return nicknameOr(contactNickname, contactTypeDisplayName);
}

// With nickname "Kim" and label "Home" the result is "Kim"; with an empty or absent nickname it is
// "Home".
QString nicknameOr(const std::optional<QString> &nickname, const std::optional<QString> &label) {
    // Presence is tested before the text is read. A nickname of spaces is not empty and wins over
    // the label.
    if (nickname && !nickname->isEmpty())
        return *nickname;
    // The result is empty both for an absent label and for an empty one.
    return label.value_or(QString());
}

} // namespace marvik::data
