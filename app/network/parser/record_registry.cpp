/*
 * Gathers the schemas of the service's records into one list of SchemaInfo pointers, so that a
 * caller can walk them without naming a C++ type. Through each pointer it can ask for the record's
 * name, inspect its fields or send JSON through a read and a write. The pointers lead to the same
 * schema objects that fromJson and toJson use, not to copies. The list is built on the first call,
 * which also calls schema() of each record in it.
 */
#include "network/parser/record_registry.h"

#include "network/data/absence_sound_data.h"
#include "network/data/address_data.h"
#include "network/data/call_absence.h"
#include "network/data/call_coloring.h"
#include "network/data/call_data.h"
#include "network/data/call_forwarding.h"
#include "network/data/call_possible.h"
#include "network/data/coloring_sound_data.h"
#include "network/data/coloring_text_data.h"
#include "network/data/contact_mobile.h"
#include "network/data/group_data.h"
#include "network/data/limit_data.h"
#include "network/data/message_data.h"
#include "network/data/message_image_list.h"
#include "network/data/modify_data.h"
#include "network/data/personal_free.h"
#include "network/data/possible_guide_sound_data.h"
#include "network/data/possible_sound_data.h"
#include "network/data/record_text_data.h"
#include "network/data/result_absence_data.h"
#include "network/data/result_address.h"
#include "network/data/result_address_data.h"
#include "network/data/result_address_detail.h"
#include "network/data/result_address_modify.h"
#include "network/data/result_call.h"
#include "network/data/result_call_data.h"
#include "network/data/result_class_group_info.h"
#include "network/data/result_coloring_data.h"
#include "network/data/result_common.h"
#include "network/data/result_contact_call_list.h"
#include "network/data/result_group_list.h"
#include "network/data/result_message.h"
#include "network/data/result_message_data.h"
#include "network/data/result_message_detail.h"
#include "network/data/result_message_detail_data.h"
#include "network/data/result_pc_setting.h"
#include "network/data/result_pc_setting_data.h"
#include "network/data/result_possible_data.h"
#include "network/data/result_possible_direct_input_data.h"
#include "network/data/result_recoding.h"
#include "network/data/result_recoding_data.h"
#include "network/data/result_record_text.h"
#include "network/data/result_record_text_data.h"
#include "network/data/result_reserve_message.h"
#include "network/data/result_reserve_receiver.h"
#include "network/data/result_search_detail.h"
#include "network/data/result_search_room_id.h"
#include "network/data/result_search_room_id_data.h"
#include "network/data/result_send_message.h"
#include "network/data/result_send_message_data.h"
#include "network/data/result_send_number_search.h"
#include "network/data/result_setting.h"
#include "network/data/result_setting_absence.h"
#include "network/data/result_setting_coloring.h"
#include "network/data/result_setting_data.h"
#include "network/data/result_setting_possible.h"
#include "network/data/result_setting_possible_direct_input.h"
#include "network/data/result_unread.h"
#include "network/data/result_unread_data.h"
#include "network/data/result_usage.h"
#include "network/data/result_user.h"
#include "network/data/result_version_check.h"
#include "network/data/result_version_check_data.h"
#include "network/data/school_data.h"
#include "network/data/school_free.h"
#include "network/data/search_detail_content.h"
#include "network/data/send_message_data.h"
#include "network/data/send_number.h"
#include "network/data/send_number_search_data.h"
#include "network/data/setting_data.h"
#include "network/data/softphone.h"
#include "network/data/usage.h"
#include "network/data/usage_data.h"
#include "network/data/usage_list_data.h"
#include "network/data/user.h"
#include "network/data/user_absence_data.h"
#include "network/data/user_coloring_data.h"
#include "network/data/user_line.h"
#include "network/data/user_possible_data.h"
#include "network/data/user_result.h"

namespace marvik::data {

// The list is kept by hand: a new record needs its include above and a line below. Forgetting them
// gives no compile error, and the record still reads and writes, but a walk over this list passes
// it by. A walk must expect both outcomes of roundTrip. An empty object given to UserLine comes
// back with userLineSeq 0 and nulls for its texts and isArs, without school and sendNumberList, so
// output need not equal input; given to UsageData it throws ReadError, as marvikNumber is
// required.
const std::vector<const SchemaInfo *> &allRecordSchemas() {
    // The order of entries does not affect building, because a schema that nests another calls
    // that one's schema() itself: UserResult reaches User, and User reaches UserLine, wherever
    // they stand here. Nesting must stay free of cycles, since a record containing itself, even
    // through a list, would re-enter the initialization of its own static table. FieldInfo::record
    // holds the same addresses as this list, so the user field of UserResult can be matched to the
    // User entry by comparing pointers.
    static const std::vector<const SchemaInfo *> all = {
        &SchoolData::schema(),
        &SendNumber::schema(),
        &UserLine::schema(),
        &Softphone::schema(),
        &User::schema(),
        &UserResult::schema(),
        &ResultUser::schema(),
        &SendNumberSearchData::schema(),
        &ResultSendNumberSearch::schema(),
        &ResultPCSettingData::schema(),
        &ResultPCSetting::schema(),
        &SchoolFree::schema(),
        &PersonalFree::schema(),
        &LimitData::schema(),
        &UsageListData::schema(),
        &UsageData::schema(),
        &Usage::schema(),
        &ResultUsage::schema(),
        &ContactMobile::schema(),
        &ResultContactCallList::schema(),
        &AddressData::schema(),
        &ResultAddressData::schema(),
        &ModifyData::schema(),
        &GroupData::schema(),
        &ResultAddress::schema(),
        &ResultAddressDetail::schema(),
        &ResultAddressModify::schema(),
        &ResultGroupList::schema(),
        &ResultClassGroupInfo::schema(),
        &ResultMessageData::schema(),
        &ResultMessageDetailData::schema(),
        &MessageImageList::schema(),
        &MessageData::schema(),
        &SendMessageData::schema(),
        &ResultSendMessageData::schema(),
        &ResultSearchRoomIdData::schema(),
        &SearchDetailContent::schema(),
        &ResultMessage::schema(),
        &ResultMessageDetail::schema(),
        &ResultReserveMessage::schema(),
        &ResultReserveReceiver::schema(),
        &ResultSendMessage::schema(),
        &ResultSearchRoomId::schema(),
        &ResultSearchDetail::schema(),
        &CallPossible::schema(),
        &CallAbsence::schema(),
        &CallForwarding::schema(),
        &CallColoring::schema(),
        &SettingData::schema(),
        &ResultSettingData::schema(),
        &ResultSetting::schema(),
        &UserPossibleData::schema(),
        &UserAbsenceData::schema(),
        &UserColoringData::schema(),
        &AbsenceSoundData::schema(),
        &PossibleSoundData::schema(),
        &ColoringSoundData::schema(),
        &ColoringTextData::schema(),
        &PossibleGuideSoundData::schema(),
        &ResultPossibleData::schema(),
        &ResultAbsenceData::schema(),
        &ResultColoringData::schema(),
        &ResultPossibleDirectInputData::schema(),
        &ResultSettingPossible::schema(),
        &ResultSettingAbsence::schema(),
        &ResultSettingColoring::schema(),
        &ResultSettingPossibleDirectInput::schema(),
        &CallData::schema(),
        &RecordTextData::schema(),
        &ResultCallData::schema(),
        &ResultRecodingData::schema(),
        &ResultRecordTextData::schema(),
        &ResultCall::schema(),
        &ResultRecoding::schema(),
        &ResultRecordText::schema(),
        &ResultCommon::schema(),
        &ResultVersionCheckData::schema(),
        &ResultVersionCheck::schema(),
        &ResultUnreadData::schema(),
        &ResultUnread::schema(),
    };
    // Later calls return this same vector. It does not own the schemas, so callers must not delete
    // the pointers. Initialization of a function-local static is thread-safe, so simultaneous
    // first calls build the list once.
    return all;
}

} // namespace marvik::data
