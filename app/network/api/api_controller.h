#pragma once

#include "network/api/api_base_controller.h"
#include "network/api/load_shown.h"
#include "network/data/result_address.h"
#include "network/data/result_address_detail.h"
#include "network/data/result_address_modify.h"
#include "network/data/result_call.h"
#include "network/data/result_class_group_info.h"
#include "network/data/result_common.h"
#include "network/data/result_group_list.h"
#include "network/data/result_message.h"
#include "network/data/result_message_detail.h"
#include "network/data/result_pc_setting.h"
#include "network/data/result_recoding.h"
#include "network/data/result_record_text.h"
#include "network/data/result_reserve_message.h"
#include "network/data/result_reserve_receiver.h"
#include "network/data/result_search_detail.h"
#include "network/data/result_search_room_id.h"
#include "network/data/result_send_message.h"
#include "network/data/result_send_number_search.h"
#include "network/data/result_setting.h"
#include "network/data/result_setting_absence.h"
#include "network/data/result_setting_coloring.h"
#include "network/data/result_setting_possible.h"
#include "network/data/result_setting_possible_direct_input.h"
#include "network/data/result_unread.h"
#include "network/data/result_usage.h"
#include "network/data/result_user.h"
#include "network/data/result_version_check.h"
#include "util/while_alive.h"

template <class R> using ApiCallback = std::function<void(const R &record)>;

// Named arguments of getAddressList.
struct AddressListOptions {
    qint64 groupSeq = 0; // 0 (all) and -1 (no group) send no groupSeq
    QString keyword;
    ApiCallback<marvik::data::ResultAddress> onFail;
    qint64 size = 100;
};

// The one client of the service: one asynchronous operation per server call. Each reads the
// preferences it needs when called, returns once the request is under way and reports only
// through its callbacks. Registered once through Get (find-or-create).
class APIController : public APIBaseController {
    Q_OBJECT
public:
    using APIBaseController::APIBaseController;

    // Sign-in, account and version.
    void login(const QString &userId, ApiCallback<marvik::data::ResultUser> onSuccess,
               const QString &password, ApiCallback<marvik::data::ResultUser> onFail = {});
    void getUserInfo(ApiCallback<marvik::data::ResultUser> onSuccess);
    void checkPassword(ApiCallback<marvik::data::ResultCommon> onSuccess, const QString &password);
    // Quiet, it still shows the client's error popup.
    void loadPCSetting(std::function<void()> onFail, ApiCallback<marvik::data::ResultPCSetting> onSuccess,
                       LoadShown shown = LoadShown::Quiet);
    // No reply rules, no popups: onDone gets a status-200 reply read as ResultPCSetting whatever its
    // code (the caller reports a save only for "000"); onError for another status, no reply, or a
    // body that does not read as that record.
    void savePCSetting(const QString &dialTimeout, const QString &standbyTime,
                       ApiCallback<marvik::data::ResultPCSetting> onDone,
                       std::function<void(const QString &error)> onError = {});
    void getMessageUsage(ApiCallback<marvik::data::ResultUsage> onSuccess, std::function<void()> onFail = {});
    // The reply's resultData alone; nothing when the reply has none. onFail (optional) hears of a
    // refused or failed load.
    void sendNumberSearch(
        std::function<void(const std::optional<marvik::data::SendNumberSearchData> &data)> onSuccess,
        LoadShown shown = LoadShown::Quiet, std::function<void()> onFail = {});
    void sendNumberModify(const QString &autoSendContent, const QString &baseMessageNumber,
                          const QString &baseSendNumber, bool isSendNumberAutoSend,
                          ApiCallback<marvik::data::ResultCommon> onSuccess);
    void getVersion(ApiCallback<marvik::data::ResultVersionCheck> onSuccess, ReplyCallback onFail = {});
    // The same request for checks the teacher did not start: no busy indicator, no error popup.
    void getVersionQuietly(ApiCallback<marvik::data::ResultVersionCheck> onSuccess,
                           ReplyCallback onFail = {});

    // Calls, recordings and call-handling settings.
    void getSetting(ApiCallback<marvik::data::ResultSetting> onSuccess);
    void callTypeSetting(const QString &callType, std::function<void()> onFail,
                         ApiCallback<marvik::data::ResultCommon> onSuccess);
    // The settings screens' loads; onFail (optional) hears of a refused or failed load after the
    // client's popup.
    void getAbsenceSetting(ApiCallback<marvik::data::ResultSettingAbsence> onSuccess,
                           std::function<void()> onFail = {});
    void sendAbsenceSetting(const QString &json, ReplyCallback onSuccess);
    void getPossibleSetting(ApiCallback<marvik::data::ResultSettingPossible> onSuccess,
                            std::function<void()> onFail = {});
    void sendPossibleSetting(const QString &json, ReplyCallback onSuccess);
    void getColoringSetting(ApiCallback<marvik::data::ResultSettingColoring> onSuccess,
                            std::function<void()> onFail = {});
    void sendColoringSetting(const QString &json, ReplyCallback onSuccess);
    void getDirectInputPreview(const QString &title, const QString &gender,
                               ApiCallback<marvik::data::ResultSettingPossibleDirectInput> onSuccess);
    // onFail (optional) learns that the page did not come, whatever the reason; it shows nothing.
    void getCallList(const QString &callType, ApiCallback<marvik::data::ResultCall> onSuccess, qint64 page,
                     qint64 size, std::function<void()> onFail = {});
    // onFail (optional) hears of a refused, failed or unreadable reply after the client's message.
    void getRecordList(qint64 contactSeq, ApiCallback<marvik::data::ResultRecoding> onSuccess, qint64 page,
                       std::function<void()> onFail = {});
    void getRecordTextList(qint64 callSeq, ApiCallback<marvik::data::ResultRecordText> onSuccess, qint64 page,
                           std::function<void()> onFail = {});
    // The server's check of an outgoing call; on "000" the calling engine places it.
    void makeCall(const QString &number);
    void sendLog(const QString &token, const QString &loginId, const QString &message);

    // Contacts and groups.
    void callCheckWebRTC(const QString &phoneNumber,
                         ApiCallback<marvik::data::ResultClassGroupInfo> onSuccess);
    void getAddressList(ApiCallback<marvik::data::ResultAddress> onSuccess, qint64 page,
                        const AddressListOptions &options = {});
    // onFail (optional) hears of a refused, failed or unreadable page after the client's message.
    void getAddressGroup(qint64 groupSeq, ApiCallback<marvik::data::ResultAddress> onSuccess, qint64 page,
                         std::function<void()> onFail = {});
    void getAddressDetail(qint64 contactSeq, std::function<void()> onFail,
                          ApiCallback<marvik::data::ResultAddressDetail> onSuccess, qint64 page, qint64 size,
                          const QString &phoneNumber = {});
    void addNormalAddress(ApiCallback<marvik::data::ResultCommon> onSuccess, const QueryParams &query);
    void addStudentAddress(ApiCallback<marvik::data::ResultCommon> onSuccess, const QueryParams &query);
    void modifyPersonalGeneral(qint64 clazzSeq, qint64 contactSeq,
                               ApiCallback<marvik::data::ResultAddressModify> onSuccess,
                               const QueryParams &query);
    // onFail (optional) hears of a refused or failed reply after the client's message.
    void modifyPersonalStudent(qint64 clazzSeq, qint64 contactSeq,
                               ApiCallback<marvik::data::ResultAddressModify> onSuccess,
                               const QueryParams &query, ReplyCallback onFail = {});
    void deleteAddress(const QList<qint64> &clazzSeqs, ApiCallback<marvik::data::ResultCommon> onSuccess);
    void groupList(ApiCallback<marvik::data::ResultGroupList> onSuccess);
    void groupAdd(const QString &groupName, ApiCallback<marvik::data::ResultCommon> onSuccess);
    void groupEdit(const QString &groupName, qint64 groupSeq,
                   ApiCallback<marvik::data::ResultCommon> onSuccess);
    void deleteGroup(const QList<qint64> &groupSeqs, const QString &flag,
                     ApiCallback<marvik::data::ResultCommon> onSuccess);
    void groupMemberAdd(const QList<qint64> &clazzSeqs, qint64 groupSeq,
                        ApiCallback<marvik::data::ResultCommon> onSuccess);
    void deleteMember(const QList<qint64> &clazzSeqs, qint64 groupSeq,
                      ApiCallback<marvik::data::ResultCommon> onSuccess);

    // Messages and search.
    // Sets the new-message dot; above 0 also reloads the message list's first page 500 ms later.
    void getUnreadCount();
    // onFail (optional) learns that the page did not come, whatever the reason; it shows nothing.
    void getMessageList(ApiCallback<marvik::data::ResultMessage> onSuccess, qint64 page,
                        const QString &readType, qint64 size, std::function<void()> onFail = {});
    // onFail (optional) learns that the page did not come, whatever the reason, after the client's message.
    void getMessageData(const QString &groupId, bool isLoadingShow, const QString &messageRoomType,
                        ApiCallback<marvik::data::ResultMessageDetail> onSuccess, const QString &phoneNumber,
                        qint64 page, const QString &roomId, std::function<void()> onFail = {});
    void searchRoomId(ApiCallback<marvik::data::ResultSearchRoomId> onSuccess, const QString &phoneNumber);
    // onFail runs for every send that does not succeed (refused, failed, unreadable reply, a file
    // that cannot be read), so a caller always learns that its send ended.
    void sendMessage(ApiCallback<marvik::data::ResultSendMessage> onSuccess, const MultipartForm &form,
                     std::function<void()> onFail = {});
    // onFail (optional) hears of a refused or failed cancel after the client's message.
    void reserveCancel(ApiCallback<marvik::data::ResultCommon> onSuccess, const MultipartForm &form,
                       std::function<void()> onFail = {});
    void getReserveMessageList(ApiCallback<marvik::data::ResultReserveMessage> onSuccess);
    void getReserveReceiver(const QString &groupId,
                            ApiCallback<marvik::data::ResultReserveReceiver> onSuccess,
                            const QString &sendDate);
    void getDetailSearch(const QString &roomId, ApiCallback<marvik::data::ResultCommon> onFail,
                         ApiCallback<marvik::data::ResultSearchDetail> onSuccess, const QString &searchWord);
};
