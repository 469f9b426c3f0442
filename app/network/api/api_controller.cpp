/*
 * Builds the application's server requests and turns the replies into typed records. An operation
 * puts together a path with a query or a body and hands it to a sending method of the base class,
 * along with a callback from a helper such as reading, which parses the reply before the caller's
 * callback sees it. Failure callbacks are wrapped in the same way by failingWith or failingBare.
 * The token and the user's sequence number are read from Preference when a request is built, so
 * both must be stored before the operations that use them. Effects outside the client, such as
 * placing a call, go through ApiHandover.
 */
#include "network/api/api_controller.h"

#include "core/clock.h"
#include "network/api/api_handover.h"
#include "network/api/unread_count.h"
#include "util/cprint.h"
#include "util/logger.h"
#include "util/preference.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>

using namespace marvik::data;

namespace {

// Stands for an absent body; a reference to it keeps the reply's own value from being copied.
const Json &noBody() {
    // A function-local static outlives every reply, so the reference handed out here stays valid.
    // Default construction makes it JSON null, which is not an object.
    static const Json none;
    return none;
}

// A ReadError thrown by fromJson passes straight through. Of the wrappers below, readingSent alone
// catches it; the others let it out to whoever runs the callback.
template <class R> R recordOf(const ApiReply &reply) {
    // A text body (not JSON) reads as a non-object and fails like a malformed record.
    return R::fromJson(reply.data ? *reply.data : noBody());
}

// The success callback that reads the reply into R first.
template <class R> ReplyCallback reading(ApiCallback<R> callback) {
    return [callback = std::move(callback)](const ApiReply &reply) {
        // The record is read before the callback is tested, so a malformed reply throws even when
        // the caller gave no callback.
        const R record = recordOf<R>(reply);
        if (callback)
            callback(record);
    };
}

// A send the server took ("000") counts as sent even when its record does not read, so the teacher
// is never led to send a second, billed copy: the callback then gets the envelope's code alone.
ReplyCallback readingSent(ApiCallback<ResultSendMessage> callback) {
    return [callback = std::move(callback)](const ApiReply &reply) {
        // Declared outside the try so that the normal and the unreadable case both end in the one
        // callback call below. Only ReadError is caught; any other exception still leaves the
        // lambda.
        ResultSendMessage record;
        try {
            record = recordOf<ResultSendMessage>(reply);
        } catch (const ReadError &e) {
            // Field names and the reason only: the values stay out of the log.
            cprint(QStringLiteral("api /message/send: sent, but its record does not read (%1: %2)")
                       .arg(e.path(), e.reason()));
            record = ResultSendMessage{};
            record.resultCode = QStringLiteral("000");
        }
        if (callback)
            callback(record);
    };
}

// The DELETE replies: the record is read from the body text itself, whatever the content type.
template <class R> ReplyCallback readingBodyText(ApiCallback<R> callback) {
    return [callback = std::move(callback)](const ApiReply &reply) {
        // Uses bodyJson where recordOf uses data, so the two wrappers are not interchangeable. A
        // body that gave no JSON is read as null, like an absent one.
        const R record = R::fromJson(reply.bodyJson ? *reply.bodyJson : noBody());
        if (callback)
            callback(record);
    };
}

// A failure callback that gets the reply read as R; none when the caller gave none.
template <class R> ReplyCallback failingWith(ApiCallback<R> callback) {
    // An empty callback must stay empty. Wrapped in a lambda it would look like a real failure
    // callback, and calling it would throw std::bad_function_call.
    if (!callback)
        return {};
    // The failure reply is parsed as well, so a body that does not fit R throws here and the
    // caller's callback does not run. Use failingBare where the caller needs no more than the fact
    // of the failure.
    return [callback = std::move(callback)](const ApiReply &reply) { callback(recordOf<R>(reply)); };
}

// Drops the reply, so nothing is parsed and a malformed body cannot keep the callback from
// running. An empty callback stays empty, as in failingWith.
ReplyCallback failingBare(std::function<void()> callback) {
    if (!callback)
        return {};
    return [callback = std::move(callback)](const ApiReply &) { callback(); };
}

// For operations that offer their caller no failure callback: the failure leaves a trace in the
// log and nothing else happens here. A reply without data is logged as the word null.
ReplyCallback loggingFailure() {
    return [](const ApiReply &reply) {
        // A reply can be large: the log gets its start only.
        cprint(QStringLiteral("onFail === ") +
               marvik::data::logExcerpt(QString::fromStdString(reply.data ? reply.data->dump() : "null")));
    };
}

Preference &prefs() {
    return Preference::instance();
}

// Read from the preferences on every call, so a request built after a new sign-in carries the new
// token. The stored text is the whole header value; no scheme word is put in front of it.
HeaderList authorization() {
    return {{"Authorization", prefs().getAuthToken().toUtf8()}};
}

// The user's sequence number as a path segment: 12 gives "/call/list/12". It is a different value
// from getCurrentUserLine, which makeCall sends as the caller's number.
QString line() {
    return QString::number(prefs().getCurrentUserSeq());
}

// The default for headers is evaluated anew at each call, so the current token is used. Passing {}
// as the last argument is how a request goes out without Authorization, as login and the version
// checks do.
RequestOptions options(bool isLoadingShow, ReplyCallback onFail = {}, QueryParams query = {},
                       HeaderList headers = authorization()) {
    // Aggregate initialisation depends on the order of the fields in RequestOptions: headers,
    // isLoadingShow, onFail, query. alwaysEnds is left at false, and the operations that need it
    // set it afterwards.
    return RequestOptions{std::move(headers), isLoadingShow, std::move(onFail), std::move(query)};
}

QString num(qint64 value) {
    return QString::number(value);
}

Json numbers(const QList<qint64> &values) {
    // Made an array from the start, because a default Json is null and an empty list would then be
    // sent as null instead of [].
    Json list = Json::array();
    for (const qint64 v : values)
        list.push_back(v);
    return list;
}

QString jsonText(const Json &json) {
    return QString::fromStdString(json.dump());
}

// cdelete2 takes a bare header list and no RequestOptions, so Authorization has to be added here
// instead of coming from the default of options().
HeaderList deleteHeaders() {
    HeaderList headers{{"Accept", "application/json"}, {"content-type", "application/json; charset=utf-8"}};
    headers += authorization();
    return headers;
}

// Every number of a card carries the card's name.
void nameNumbers(AddressData &card) {
    if (!card.contactMobileList)
        return;
    // Iterates by reference so that the names land in the card itself. A name already present on a
    // number is overwritten.
    for (auto &mobile : *card.contactMobileList)
        mobile.contactName = card.contactName;
}

void nameNumbers(ResultAddress &result) {
    // Both levels are optional in a reply. When either is missing there are no cards to name and
    // the record goes on unchanged.
    if (!result.resultData || !result.resultData->content)
        return;
    for (auto &card : *result.resultData->content)
        nameNumbers(card);
}

ReplyCallback readingAddresses(ApiCallback<ResultAddress> callback) {
    return [callback = std::move(callback)](const ApiReply &reply) {
        // Not const, unlike in reading, because the names are filled in after parsing. This must
        // happen before the callback, which would otherwise see numbers without the card's name.
        ResultAddress record = recordOf<ResultAddress>(reply);
        nameNumbers(record);
        if (callback)
            callback(record);
    };
}

void addGroupFilter(QueryParams &query, qint64 groupSeq) {
    // Both 0 and -1 stand for no group: the parameter is then left out altogether. A groupSeq of 7
    // appends groupSeq=7.
    if (groupSeq != 0 && groupSeq != -1)
        query.append({QStringLiteral("groupSeq"), num(groupSeq)});
}

// The SIP account as printed: "{key: value, ...}" in the record's key order, without the password.
QString accountForLog(const Softphone &softphone) {
    QStringList entries;
    const Json json = softphone.toJson();
    for (auto it = json.begin(); it != json.end(); ++it) {
        // Matches the exact key that toJson writes. If that key is ever renamed, this line has to
        // change with it, or the value would be printed.
        if (it.key() == "softphone_password")
            continue;
        // Strings are taken without their JSON quotes and everything else is printed as JSON text:
        // a string x under key a and a number 5 under key b come out as {a: x, b: 5}.
        const QString value = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                              : QString::fromStdString(it->dump());
        entries << QString::fromStdString(it.key()) + QStringLiteral(": ") + value;
    }
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

// ---- Sign-in, account and version ----

void APIController::login(const QString &userId, ApiCallback<ResultUser> onSuccess, const QString &password,
                          ApiCallback<ResultUser> onFail) {
    const QueryParams query{{QStringLiteral("loginId"), userId},
                            {QStringLiteral("loginPw"), password},
                            {QStringLiteral("pushToken"), prefs().getFcmToken()},
                            {QStringLiteral("osType"), QStringLiteral("PC")}};
    // Popups are off, so telling the user about a refused sign-in is up to onFail, which gets the
    // reply read as a ResultUser. The empty header list at the end leaves Authorization out, as
    // the token in the preferences does not belong to this sign-in.
    cpost(
        QStringLiteral("/authorize/pc-user"), QString(), false,
        [onSuccess = std::move(onSuccess)](const ApiReply &reply) {
            const ResultUser record = recordOf<ResultUser>(reply);
            // The caller's callback runs before the softphone data is stored, so it must take the
            // account from the record and not from the preferences, which may still hold an
            // earlier one.
            if (onSuccess)
                onSuccess(record);
            // A reply without a user or a softphone leaves the stored softphone data as it was; it
            // is not cleared.
            if (record.resultData && record.resultData->user && record.resultData->user->softphone) {
                const Softphone &softphone = *record.resultData->user->softphone;
                mainLogger().i(QStringLiteral("result :  ") + accountForLog(softphone));
                prefs().setSoftPhoneData(jsonText(softphone.toJson()));
            }
        },
        options(true, failingWith(std::move(onFail)), query, {}));
}

void APIController::getUserInfo(ApiCallback<ResultUser> onSuccess) {
    cget(QStringLiteral("/user/info"), true, reading(std::move(onSuccess)), options(true));
}

void APIController::checkPassword(ApiCallback<ResultCommon> onSuccess, const QString &password) {
    cget(QStringLiteral("/user/password-confirm"), true, reading(std::move(onSuccess)),
         options(true, {},
                 {{QStringLiteral("userPw"), password}, {QStringLiteral("integrateToken"), QString()}}));
}

void APIController::loadPCSetting(std::function<void()> onFail, ApiCallback<ResultPCSetting> onSuccess,
                                  LoadShown shown) {
    // Without a token no request is sent and neither callback runs, so a caller must not wait for
    // an end in that case.
    if (prefs().getAuthToken().isEmpty())
        return;
    // LoadShown decides on the busy indicator alone; error popups appear either way.
    // sendNumberSearch differs and ties both to it.
    cget(QStringLiteral("/user/pc-setting"), true, reading(std::move(onSuccess)),
         options(shown == LoadShown::Asked, failingBare(std::move(onFail))));
}

void APIController::savePCSetting(const QString &dialTimeout, const QString &standbyTime,
                                  ApiCallback<ResultPCSetting> onDone,
                                  std::function<void(const QString &)> onError) {
    const QueryParams query{{QStringLiteral("dialTimeout"), dialTimeout},
                            {QStringLiteral("standbyTime"), standbyTime}};
    // sendDirect leaves out the shared reply rules, so the lambda judges the reply itself. Codes
    // such as "700" or "150" get no special treatment here and no busy indicator or popup appears.
    sendDirect("PUT", QStringLiteral("/user/pc-setting"), query, authorization(), QString(),
               [onDone = std::move(onDone), onError = std::move(onError)](const ApiReply &reply) {
                   // A record from anything but a 200 is no proof of a save: the caller would report
                   // a failed save as saved when the body happens to say "000".
                   if (reply.statusCode != 200) {
                       // An empty optional compares unequal to 200, so a missing answer ends here
                       // too. A status of 500 is reported as "status 500", no status at all as "no
                       // reply".
                       if (onError)
                           onError(reply.statusCode ? QStringLiteral("status %1").arg(*reply.statusCode)
                                                    : QStringLiteral("no reply"));
                       return;
                   }
                   // Filled in beforehand for the case where object() gives null: tryFromJson is
                   // then not called, and this reason with its empty path is what onError reports.
                   ReadError error(QString(), QStringLiteral("no JSON object in the reply"));
                   std::optional<ResultPCSetting> record;
                   if (const Json *object = reply.object())
                       record = tryFromJson<ResultPCSetting>(*object, &error);
                   if (record) {
                       // Getting here proves a 200 and a readable record, not a result code of
                       // "000". The code is not looked at here, so the callback has to check it.
                       if (onDone)
                           onDone(*record);
                   } else if (onError) {
                       // With a path the text names the field first, as in "path: reason"; with an
                       // empty path the reason stands alone, without a stray colon.
                       onError(error.path().isEmpty() ? error.reason()
                                                      : error.path() + QStringLiteral(": ") + error.reason());
                   }
               });
}

void APIController::getMessageUsage(ApiCallback<ResultUsage> onSuccess, std::function<void()> onFail) {
    // Four digits of year and two of month, taken when the request is built. The capitals matter:
    // in Qt's format mm would be minutes.
    const QString month = Clock::current().now().toString(QStringLiteral("yyyyMM"));
    cget(QStringLiteral("/user/call-message-usage"), true, reading(std::move(onSuccess)),
         options(false, failingBare(std::move(onFail)), {{QStringLiteral("useDate"), month}}));
}

void APIController::sendNumberSearch(
    std::function<void(const std::optional<SendNumberSearchData> &)> onSuccess, LoadShown shown,
    std::function<void()> onFail) {
    // One flag for both the busy indicator and the popups, so a load nobody asked for stays unseen
    // even when it fails.
    const bool asked = shown == LoadShown::Asked;
    cget(
        QStringLiteral("/user/send-number-search/") + line(), asked,
        [onSuccess = std::move(onSuccess)](const ApiReply &reply) {
            const ResultSendNumberSearch record = recordOf<ResultSendNumberSearch>(reply);
            // recordOf comes first and throws when there is no JSON object, so reply.data can be
            // dereferenced from here on.
            const auto it = reply.data->find("resultData");
            // The raw body is asked because the callback must tell "no data" from data with
            // default values. A missing key and an explicit null both give nullopt.
            const bool hasData = it != reply.data->end() && !it->is_null();
            if (onSuccess)
                onSuccess(hasData ? std::optional(record.resultData) : std::nullopt);
        },
        options(asked, failingBare(std::move(onFail))));
}

void APIController::sendNumberModify(const QString &autoSendContent, const QString &baseMessageNumber,
                                     const QString &baseSendNumber, bool isSendNumberAutoSend,
                                     ApiCallback<ResultCommon> onSuccess) {
    const QueryParams query{{QStringLiteral("baseSendNumber"), baseSendNumber},
                            {QStringLiteral("baseMessageNumber"), baseMessageNumber},
                            {QStringLiteral("isSendNumberAutoSend"),
                             isSendNumberAutoSend ? QStringLiteral("true") : QStringLiteral("false")},
                            {QStringLiteral("autoSendContent"), autoSendContent}};
    // Popups are off and no failure callback is set, so a refused change with an ordinary error
    // code reaches neither the caller nor the screen. A caller can act on success but must not
    // wait for a failure.
    cpost(QStringLiteral("/user/send-number-modify/") + line(), QString(), false,
          reading(std::move(onSuccess)), options(true, {}, query));
}

void APIController::getVersion(ApiCallback<ResultVersionCheck> onSuccess, ReplyCallback onFail) {
    // Sent without Authorization, so the check does not depend on a sign-in. getVersionQuietly
    // asks the same address without busy indicator and popups.
    cget(QStringLiteral("/app/version/windows"), true, reading(std::move(onSuccess)),
         options(true, std::move(onFail), {}, {}));
}

void APIController::getVersionQuietly(ApiCallback<ResultVersionCheck> onSuccess, ReplyCallback onFail) {
    cget(QStringLiteral("/app/version/windows"), false, reading(std::move(onSuccess)),
         options(false, std::move(onFail), {}, {}));
}

// ---- Calls, recordings and call-handling settings ----

void APIController::getSetting(ApiCallback<ResultSetting> onSuccess) {
    cget(QStringLiteral("/call/setting"), true, reading(std::move(onSuccess)), options(false));
}

void APIController::callTypeSetting(const QString &callType, std::function<void()> onFail,
                                    ApiCallback<ResultCommon> onSuccess) {
    cput(QStringLiteral("/call/call-type-setting"), QString(), reading(std::move(onSuccess)),
         options(true, failingBare(std::move(onFail)), {{QStringLiteral("callType"), callType}}));
}

void APIController::getAbsenceSetting(ApiCallback<ResultSettingAbsence> onSuccess,
                                      std::function<void()> onFail) {
    cget(QStringLiteral("/call/absence-setting"), true, reading(std::move(onSuccess)),
         options(true, failingBare(std::move(onFail))));
}

void APIController::sendAbsenceSetting(const QString &json, ReplyCallback onSuccess) {
    // The JSON text goes out as given, unchecked, and onSuccess gets the raw reply instead of a
    // parsed record. The same holds for sendPossibleSetting and sendColoringSetting.
    cput(QStringLiteral("/call/absence-setting"), json, std::move(onSuccess), options(true));
}

void APIController::getPossibleSetting(ApiCallback<ResultSettingPossible> onSuccess,
                                       std::function<void()> onFail) {
    cget(QStringLiteral("/call/possible-setting"), true, reading(std::move(onSuccess)),
         options(true, failingBare(std::move(onFail))));
}

void APIController::sendPossibleSetting(const QString &json, ReplyCallback onSuccess) {
    cput(QStringLiteral("/call/possible-setting"), json, std::move(onSuccess), options(true));
}

void APIController::getColoringSetting(ApiCallback<ResultSettingColoring> onSuccess,
                                       std::function<void()> onFail) {
    cget(QStringLiteral("/call/coloring-setting"), true, reading(std::move(onSuccess)),
         options(true, failingBare(std::move(onFail))));
}

void APIController::sendColoringSetting(const QString &json, ReplyCallback onSuccess) {
    cput(QStringLiteral("/call/coloring-setting"), json, std::move(onSuccess), options(true));
}

void APIController::getDirectInputPreview(const QString &title, const QString &gender,
                                          ApiCallback<ResultSettingPossibleDirectInput> onSuccess) {
    const QueryParams query{{QStringLiteral("gubun"), QStringLiteral("possible")},
                            {QStringLiteral("title"), title},
                            {QStringLiteral("gender"), gender}};
    cget(QStringLiteral("/call/direct-input-preview"), true, reading(std::move(onSuccess)),
         options(true, {}, query));
}

void APIController::getCallList(const QString &callType, ApiCallback<ResultCall> onSuccess, qint64 page,
                                qint64 size, std::function<void()> onFail) {
    // As in loadPCSetting, an empty token ends the call silently: onFail does not run either, so a
    // caller's loading flag must not depend on it.
    if (prefs().getAuthToken().isEmpty())
        return;
    const QueryParams query{{QStringLiteral("page"), num(page)},
                            {QStringLiteral("size"), num(size)},
                            {QStringLiteral("callType"), callType}};
    cget(QStringLiteral("/call/list/") + line(), true, reading(std::move(onSuccess)),
         options(false, failingBare(std::move(onFail)), query));
}

void APIController::getRecordList(qint64 contactSeq, ApiCallback<ResultRecoding> onSuccess, qint64 page,
                                  std::function<void()> onFail) {
    QString path = QStringLiteral("/call/record-list/") + line();
    // A contactSeq of 0 asks for the recordings without a contact: for user 12 the path is
    // /call/record-list/12, and with contact 5 it becomes /call/record-list/12/5.
    if (contactSeq != 0)
        path += QLatin1Char('/') + num(contactSeq);
    cget(path, true, reading(std::move(onSuccess)),
         options(true, failingBare(std::move(onFail)),
                 {{QStringLiteral("page"), num(page)}, {QStringLiteral("size"), QStringLiteral("100")}}));
}

void APIController::getRecordTextList(qint64 callSeq, ApiCallback<ResultRecordText> onSuccess, qint64 page,
                                      std::function<void()> onFail) {
    const QueryParams query{{QStringLiteral("callSeq"), num(callSeq)},
                            {QStringLiteral("page"), num(page)},
                            {QStringLiteral("size"), QStringLiteral("100")}};
    cget(QStringLiteral("/call/record-text-list"), true, reading(std::move(onSuccess)),
         options(false, failingBare(std::move(onFail)), query));
}

void APIController::makeCall(const QString &number) {
    // An empty number is turned away before any request, with a dialog. No other check of the
    // number is made on this side.
    if (number.isEmpty()) {
        showErrorPopup(QStringLiteral("연락할 전화번호를 입력하세요."));
        return;
    }
    Json body = Json::object();
    body["callerNumber"] = prefs().getCurrentUserLine().toStdString();
    body["calleeNumber"] = number.toStdString();
    // The server is asked first, and the call is placed from the success callback alone. On any
    // other outcome no call is started. The number is captured by copy because the caller's string
    // may be gone when the reply comes.
    cpost(
        QStringLiteral("/call/phone-number-check"), jsonText(body), true,
        [number](const ApiReply &) {
            // placeCall is looked up when the reply arrives, not when the request is sent, so the
            // handler set at that moment is used. When none is set, nothing happens.
            if (const auto &place = ApiHandover::instance().placeCall)
                place(number);
        },
        options(true));
}

void APIController::sendLog(const QString &token, const QString &loginId, const QString &message) {
    // Uses the token passed in, not the one in the preferences, so a log can be sent for a session
    // that is not the stored one. The reply is ignored and a failure shows no popup, so sending a
    // log does not disturb the user.
    cpost(
        QStringLiteral("/call/internet-call-log-save"), QString(), false, [](const ApiReply &) {},
        options(false, {}, {{QStringLiteral("loginId"), loginId}, {QStringLiteral("message"), message}},
                {{"Authorization", token.toUtf8()}}));
}

// ---- Contacts and groups ----

void APIController::callCheckWebRTC(const QString &phoneNumber, ApiCallback<ResultClassGroupInfo> onSuccess) {
    cget(QStringLiteral("/contact/class-group-info/") + line(), false, reading(std::move(onSuccess)),
         options(false, {}, {{QStringLiteral("phoneNumber"), phoneNumber}}));
}

void APIController::getAddressList(ApiCallback<ResultAddress> onSuccess, qint64 page,
                                   const AddressListOptions &list) {
    QueryParams query{{QStringLiteral("page"), num(page)},
                      {QStringLiteral("size"), num(list.size)},
                      {QStringLiteral("keyword"), list.keyword}};
    addGroupFilter(query, list.groupSeq);
    // The failure callback gets the reply read as ResultAddress, where getAddressGroup, on the
    // same address, passes on just the fact of the failure. list is const, so its callback is
    // copied here and not moved.
    cget(QStringLiteral("/contact/list/") + line(), true, readingAddresses(std::move(onSuccess)),
         options(false, failingWith(list.onFail), query));
}

void APIController::getAddressGroup(qint64 groupSeq, ApiCallback<ResultAddress> onSuccess, qint64 page,
                                    std::function<void()> onFail) {
    QueryParams query{{QStringLiteral("page"), num(page)}, {QStringLiteral("size"), QStringLiteral("100")}};
    addGroupFilter(query, groupSeq);
    cget(QStringLiteral("/contact/list/") + line(), true, readingAddresses(std::move(onSuccess)),
         options(false, failingBare(std::move(onFail)), query));
}

void APIController::getAddressDetail(qint64 contactSeq, std::function<void()> onFail,
                                     ApiCallback<ResultAddressDetail> onSuccess, qint64 page, qint64 size,
                                     const QString &phoneNumber) {
    QString path;
    QueryParams query;
    // A phone number takes precedence and contactSeq is then ignored. Without a number, user 12
    // and contact 5 give /contact/detail/12/5.
    if (!phoneNumber.isEmpty()) {
        path = QStringLiteral("/contact/unregister/detail/") + line();
        query = {{QStringLiteral("phoneNumber"), phoneNumber},
                 {QStringLiteral("size"), num(size)},
                 {QStringLiteral("page"), num(page)}};
    } else {
        path = QStringLiteral("/contact/detail/") + line() + QLatin1Char('/') + num(contactSeq);
        query = {{QStringLiteral("page"), num(page)}, {QStringLiteral("size"), num(size)}};
    }
    cget(
        path, true,
        [onSuccess = std::move(onSuccess)](const ApiReply &reply) {
            // Kept non-const so that the names can be written into the numbers before the callback
            // sees the record. The detail holds a single card, so the AddressData overload of
            // nameNumbers is the one that fits.
            ResultAddressDetail record = recordOf<ResultAddressDetail>(reply);
            if (record.resultData)
                nameNumbers(*record.resultData);
            if (onSuccess)
                onSuccess(record);
        },
        options(false, failingBare(std::move(onFail)), query));
}

void APIController::addNormalAddress(ApiCallback<ResultCommon> onSuccess, const QueryParams &query) {
    // The contact's fields come ready made from the caller as query parameters and the body is
    // empty; the keys are not checked here.
    cpost(QStringLiteral("/contact/personal-general/") + line(), QString(), true,
          reading(std::move(onSuccess)), options(true, {}, query));
}

void APIController::addStudentAddress(ApiCallback<ResultCommon> onSuccess, const QueryParams &query) {
    cpost(QStringLiteral("/contact/personal-student/") + line(), QString(), true,
          reading(std::move(onSuccess)), options(true, {}, query));
}

void APIController::modifyPersonalGeneral(qint64 clazzSeq, qint64 contactSeq,
                                          ApiCallback<ResultAddressModify> onSuccess,
                                          const QueryParams &query) {
    // The order of the path segments is user, clazzSeq, contactSeq: 12, 3 and 45 give
    // /contact/personal-general/12/3/45. Both sequence numbers are qint64, so the compiler does
    // not notice if they are swapped.
    cput(QStringLiteral("/contact/personal-general/%1/%2/%3").arg(line(), num(clazzSeq), num(contactSeq)),
         QString(), reading(std::move(onSuccess)), options(true, {}, query));
}

void APIController::modifyPersonalStudent(qint64 clazzSeq, qint64 contactSeq,
                                          ApiCallback<ResultAddressModify> onSuccess,
                                          const QueryParams &query, ReplyCallback onFail) {
    // Unlike modifyPersonalGeneral this shows no busy indicator and hands a failure to the caller
    // as the raw reply. The error popup still appears, since cput has no way to turn it off.
    cput(QStringLiteral("/contact/personal-student/%1/%2/%3").arg(line(), num(clazzSeq), num(contactSeq)),
         QString(), reading(std::move(onSuccess)), options(false, std::move(onFail), query));
}

void APIController::deleteAddress(const QList<qint64> &clazzSeqs, ApiCallback<ResultCommon> onSuccess) {
    Json body = Json::object();
    // The list is sent as an array even for one entry: 3 and 5 give "clazzSeq":[3,5]. cdelete2
    // takes no failure callback, so the caller hears of success alone.
    body["clazzSeq"] = numbers(clazzSeqs);
    cdelete2(QStringLiteral("/contact/") + line(), jsonText(body), deleteHeaders(),
             readingBodyText(std::move(onSuccess)));
}

void APIController::groupList(ApiCallback<ResultGroupList> onSuccess) {
    cget(QStringLiteral("/contact/group/") + line(), true, reading(std::move(onSuccess)), options(false));
}

void APIController::groupAdd(const QString &groupName, ApiCallback<ResultCommon> onSuccess) {
    cpost(QStringLiteral("/contact/group/") + line(), QString(), true, reading(std::move(onSuccess)),
          options(true, {}, {{QStringLiteral("groupName"), groupName}}));
}

void APIController::groupEdit(const QString &groupName, qint64 groupSeq,
                              ApiCallback<ResultCommon> onSuccess) {
    cput(QStringLiteral("/contact/group/") + line() + QLatin1Char('/') + num(groupSeq), QString(),
         reading(std::move(onSuccess)), options(true, {}, {{QStringLiteral("groupName"), groupName}}));
}

void APIController::deleteGroup(const QList<qint64> &groupSeqs, const QString &flag,
                                ApiCallback<ResultCommon> onSuccess) {
    Json body = Json::object();
    body["flag"] = flag.toStdString();
    // Here groupSeq is an array, while groupMemberAdd and deleteMember send a single number under
    // the same key. The shapes must not be mixed up when code is shared between them.
    body["groupSeq"] = numbers(groupSeqs);
    cdelete2(QStringLiteral("/contact/group/") + line(), jsonText(body), deleteHeaders(),
             readingBodyText(std::move(onSuccess)));
}

void APIController::groupMemberAdd(const QList<qint64> &clazzSeqs, qint64 groupSeq,
                                   ApiCallback<ResultCommon> onSuccess) {
    Json body = Json::object();
    body["groupSeq"] = groupSeq;
    body["clazzSeq"] = numbers(clazzSeqs);
    cpost(QStringLiteral("/contact/group-member/") + line(), jsonText(body), true,
          reading(std::move(onSuccess)), options(true));
}

void APIController::deleteMember(const QList<qint64> &clazzSeqs, qint64 groupSeq,
                                 ApiCallback<ResultCommon> onSuccess) {
    Json body = Json::object();
    body["groupSeq"] = groupSeq;
    body["clazzSeq"] = numbers(clazzSeqs);
    cdelete2(QStringLiteral("/contact/group-member/") + line(), jsonText(body), deleteHeaders(),
             readingBodyText(std::move(onSuccess)));
}

// ---- Messages and search ----

namespace {

// The end of an unread-count request, told once: by its success or failure callback, or, when a
// reply runs neither (a body that is no JSON object, a restart or points code, a reply dropped
// after sign-out), as the last copy of those callbacks goes with the request.
class UnreadEnd {
public:
    explicit UnreadEnd(std::function<void(std::optional<qint64>)> call) : m_call(std::move(call)) {}
    // Covers the ends that run neither callback. After an earlier tell m_call is empty and this
    // does nothing, so a count already told is not followed by nullopt.
    ~UnreadEnd() { tell(std::nullopt); }
    // A copy would hold the same callback and tell it a second time, so the object is shared
    // through a shared_ptr instead.
    UnreadEnd(const UnreadEnd &) = delete;
    UnreadEnd &operator=(const UnreadEnd &) = delete;

    // Later, never inside the client's own reply handling (nor while it is being destroyed).
    void tell(std::optional<qint64> count) {
        if (!m_call)
            return;
        // The exchange empties m_call at once, before the timer fires, so a second tell returns
        // early. With tell(3) followed by the destructor's tell(nullopt), the callback runs once,
        // with 3. The lambda owns the callback and does not touch this object, which may be gone
        // by then.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [call = std::exchange(m_call, {}), count] { call(count); });
    }

private:
    // Empty once the end has been told; this is the whole state of the class.
    std::function<void(std::optional<qint64>)> m_call;
};

} // namespace

void APIController::getUnreadCount() {
    askUnreadCount(*this, {}, true);
}

// Defined with the other operations: it shares their request options.
void askUnreadCount(APIController &api, std::function<void(std::optional<qint64> count)> onEnd,
                    bool reloadList) {
    // Turns null when the controller is destroyed, so the lambda can test it before using the
    // controller.
    QPointer<APIController> self(&api);
    // The success and failure callbacks hold the same UnreadEnd, and std::function needs copyable
    // captures, which a shared_ptr gives. The destructor runs when the last copy is released, so
    // keeping a copy elsewhere would delay the end. Without onEnd there is nothing to tell and the
    // pointer stays null.
    const auto end = onEnd ? std::make_shared<UnreadEnd>(std::move(onEnd)) : nullptr;
    api.cget(
        QStringLiteral("/message/unReadCount/") + line(), false,
        [self, end, reloadList](const ApiReply &reply) {
            // If the record does not read, the exception leaves before any tell. The count is then
            // told as nullopt, at the latest when the last copy of end goes.
            const ResultUnread record = recordOf<ResultUnread>(reply);
            // Without resultData the count is unknown, so the dot keeps its present state instead
            // of being cleared as for 0.
            if (!record.resultData) {
                if (end)
                    end->tell(std::nullopt);
                return;
            }
            const qint64 count = record.resultData->unReadTotalCount;
            if (end)
                end->tell(count);
            // Called for a count of 0 as well, which is what switches the dot off. tell has merely
            // queued onEnd, so setDot is called before it.
            if (const auto &setDot = ApiHandover::instance().setUnreadDot)
                setDot(count > 0);
            if (count > 0 && reloadList && self)
                reloadMessageListSoon(*self);
        },
        options(false,
                end ? ReplyCallback([end](const ApiReply &) { end->tell(std::nullopt); }) : ReplyCallback()));
}

void reloadMessageListSoon(APIController &api) {
    // Two steps: toFirstPage runs at once and returns the function that reloads, which runs later.
    // An empty result means there is nothing to reload, and no timer is started.
    const auto &toFirstPage = ApiHandover::instance().messageListToFirstPage;
    if (!toFirstPage)
        return;
    // The controller is the timer's context object, so if it is destroyed within the 500 ms the
    // reload is dropped.
    if (const std::function<void()> reload = toFirstPage())
        QTimer::singleShot(500, &api, reload);
}

void APIController::getMessageList(ApiCallback<ResultMessage> onSuccess, qint64 page, const QString &readType,
                                   qint64 size, std::function<void()> onFail) {
    const QueryParams query{{QStringLiteral("page"), num(page)},
                            {QStringLiteral("size"), num(size)},
                            {QStringLiteral("readType"), readType}};
    cget(QStringLiteral("/message/list/") + line(), true, reading(std::move(onSuccess)),
         options(false, failingBare(std::move(onFail)), query));
}

void APIController::getMessageData(const QString &groupId, bool isLoadingShow, const QString &messageRoomType,
                                   ApiCallback<ResultMessageDetail> onSuccess, const QString &phoneNumber,
                                   qint64 page, const QString &roomId, std::function<void()> onFail) {
    const QueryParams query{
        {QStringLiteral("phoneNumber"), phoneNumber},         {QStringLiteral("page"), num(page)},
        {QStringLiteral("size"), QStringLiteral("100")},      {QStringLiteral("roomId"), roomId},
        {QStringLiteral("messageRoomType"), messageRoomType}, {QStringLiteral("groupId"), groupId}};
    cget(QStringLiteral("/message/detail/") + line(), true, reading(std::move(onSuccess)),
         options(isLoadingShow, failingBare(std::move(onFail)), query));
}

void APIController::searchRoomId(ApiCallback<ResultSearchRoomId> onSuccess, const QString &phoneNumber) {
    Json body = Json::object();
    body["recvPhoneNum"] = phoneNumber.toStdString();
    cpost(QStringLiteral("/message/roomId/") + line(), jsonText(body), true, reading(std::move(onSuccess)),
          options(true));
}

void APIController::sendMessage(ApiCallback<ResultSendMessage> onSuccess, const MultipartForm &form,
                                std::function<void()> onFail) {
    RequestOptions sending = options(true, failingBare(std::move(onFail)));
    // options() leaves this at false. A message window waits for one of the two callbacks, and
    // without the flag some replies would run neither.
    sending.alwaysEnds = true;
    // readingSent and not reading, so that an unreadable record after "000" still arrives as a
    // success. With reading it would throw, and a message the server has taken could look unsent.
    cpost(QStringLiteral("/message/send"), form, true, readingSent(std::move(onSuccess)), sending);
}

void APIController::reserveCancel(ApiCallback<ResultCommon> onSuccess, const MultipartForm &form,
                                  std::function<void()> onFail) {
    RequestOptions cancelling = options(true, failingBare(std::move(onFail)));
    cancelling.alwaysEnds = true;
    // Uses plain reading, so unlike in sendMessage an unreadable record is not turned into a
    // success after "000".
    cpost(QStringLiteral("/message/reservation-cancel"), form, true, reading(std::move(onSuccess)),
          cancelling);
}

void APIController::getReserveMessageList(ApiCallback<ResultReserveMessage> onSuccess) {
    // The caller gets no word of a failure: the popup informs the user and loggingFailure keeps
    // the start of the reply.
    cget(QStringLiteral("/message/reservation-list/") + line(), true, reading(std::move(onSuccess)),
         options(true, loggingFailure()));
}

void APIController::getReserveReceiver(const QString &groupId, ApiCallback<ResultReserveReceiver> onSuccess,
                                       const QString &sendDate) {
    cget(QStringLiteral("/message/receivers/") + line(), true, reading(std::move(onSuccess)),
         options(true, loggingFailure(),
                 {{QStringLiteral("groupId"), groupId}, {QStringLiteral("sendDate"), sendDate}}));
}

void APIController::getDetailSearch(const QString &roomId, ApiCallback<ResultCommon> onFail,
                                    ApiCallback<ResultSearchDetail> onSuccess, const QString &searchWord) {
    // The roomId argument travels under the key messageId, while getMessageData sends its own
    // roomId under roomId. The search kind is fixed to MESSAGE.
    const QueryParams query{{QStringLiteral("searchGubun"), QStringLiteral("MESSAGE")},
                            {QStringLiteral("searchWord"), searchWord},
                            {QStringLiteral("messageId"), roomId}};
    // Popups are off, so showing an error is left to onFail. It gets the failure reply as a
    // ResultCommon, a different type from the success record.
    cget(QStringLiteral("/search/call-message-search/") + line(), false, reading(std::move(onSuccess)),
         options(true, failingWith(std::move(onFail)), query));
}
