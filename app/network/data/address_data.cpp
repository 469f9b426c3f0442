/*
 * Ties the JSON keys of a contact card to the members of AddressData. The table is built when it
 * is first asked for and kept for later calls. The sequence numbers and isModify carry a fallback
 * value, and the other keys are registered as optional. viewType, isChecked and isDisabled have no
 * key here, so they are state of the program and not of the reply.
 */
#include "network/data/address_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(AddressData) {
    // isModify falls back to false although the member itself starts as true: a card read without
    // that key ends up false, one made in code is true. The chain runs on a temporary that dies
    // with this statement; auto stores a value, so the table does not refer to it, and std::move
    // lets the contents be moved instead of copied.
    static const auto table =
        std::move(Schema<AddressData>("AddressData")
                      .defaulted("clazzSeq", &AddressData::clazzSeq, 0)
                      .optional("contactName", &AddressData::contactName)
                      .optional("contactSection", &AddressData::contactSection)
                      .optional("contactSectionName", &AddressData::contactSectionName)
                      .optional("contactType", &AddressData::contactType)
                      .optional("contactTypeName", &AddressData::contactTypeName)
                      .optional("clazzName", &AddressData::clazzName)
                      .optional("clazzGrade", &AddressData::clazzGrade)
                      .optional("clazzBan", &AddressData::clazzBan)
                      .defaulted("isModify", &AddressData::isModify, false)
                      .optional("contactMobileList", &AddressData::contactMobileList)
                      .defaulted("contactSeq", &AddressData::contactSeq, 0)
                      .optional("groupName", &AddressData::groupName)
                      .optional("groupSection", &AddressData::groupSection)
                      .optional("groupSectionName", &AddressData::groupSectionName)
                      .optional("groupType", &AddressData::groupType)
                      .optional("groupTypeName", &AddressData::groupTypeName)
                      .optional("contactNickname", &AddressData::contactNickname)
                      .optional("contactMobile", &AddressData::contactMobile)
                      .optional("contactMobileType", &AddressData::contactMobileType)
                      .optional("contactMobileTypeName", &AddressData::contactMobileTypeName)
                      .optional("contactTypeDisplayName", &AddressData::contactTypeDisplayName)
                      .optional("roomId", &AddressData::roomId)
                      .optional("contactCallList", &AddressData::contactCallList));
    return table;
}

} // namespace marvik::data
