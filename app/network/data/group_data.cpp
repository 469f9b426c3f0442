/*
 * Builds the table that ties the JSON keys of a group to the fields of GroupData, once, and hands
 * out that same table afterwards.
 */
#include "network/data/group_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(GroupData) {
    // groupSeq and groupContactCount are declared required, the texts optional. viewType,
    // isSelected and isDisabled get no key and stay outside the JSON form.
    static const auto table = std::move(Schema<GroupData>("GroupData")
                                            .required("groupSeq", &GroupData::groupSeq)
                                            .optional("groupName", &GroupData::groupName)
                                            .optional("groupSection", &GroupData::groupSection)
                                            .optional("groupSectionName", &GroupData::groupSectionName)
                                            .optional("groupType", &GroupData::groupType)
                                            .optional("groupTypeName", &GroupData::groupTypeName)
                                            .required("groupContactCount", &GroupData::groupContactCount));
    return table;
}

} // namespace marvik::data
