#pragma once

#include "core/controller.h"
#include "network/api/api_reply.h"
#include "network/api/api_reply_ui.h"
#include "network/api/multipart_form.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

using ReplyCallback = std::function<void(const ApiReply &reply)>;
// Query parameters in the order they are sent; values are percent-encoded on the wire.
using QueryParams = QList<QPair<QString, QString>>;
using HeaderList = QList<QPair<QByteArray, QByteArray>>;
// A text body (empty or JSON text, sent as UTF-8) or a multipart form.
using RequestBody = std::variant<QString, MultipartForm>;

struct RequestOptions {
    HeaderList headers; // as a rule Authorization alone
    bool isLoadingShow = true;
    ReplyCallback onFail;
    QueryParams query;
    // For requests whose caller waits for an end (a send): a 200 reply whose body is no JSON
    // object, and a "150" after its dialog, also go to onFail (otherwise neither runs a callback).
    bool alwaysEnds = false;
};

// The client mechanics every operation of APIController uses: one QNetworkAccessManager on the
// API base address, the reply rules by result code, and the substitute reply for failures. Runs on
// the UI thread; nothing is thrown to callers; callbacks run only while this object lives. Besides
// the time limit (no reply, or no bytes, for that long), every request ends at the settings'
// request deadline as if it had timed out.
class APIBaseController : public Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{60000};

    explicit APIBaseController(QObject *parent = nullptr);
    ~APIBaseController() override;

    // Base address and trusted certificates from AppSettings; the time limit.
    void onInit() override;

    void cget(const QString &path, bool isErrorShow, ReplyCallback onSuccess,
              const RequestOptions &options = {});
    void cpost(const QString &path, const RequestBody &body, bool isErrorShow, ReplyCallback onSuccess,
               const RequestOptions &options = {});
    // Errors are always shown.
    void cput(const QString &path, const QString &body, ReplyCallback onSuccess,
              const RequestOptions &options = {});
    // DELETE with a JSON body: busy indicator and popups always, no failure callback.
    void cdelete2(const QString &path, const QString &jsonBody, const HeaderList &headers,
                  ReplyCallback onSuccess);

    // The reply rules: "000" success, "700"/"302" back to the intro, "150" the points page, other codes
    // the failure callback (and the server's message where errors show); no usable reply: the
    // substitute to the failure callback (and the internal-error toast where errors show).
    void resultSetting(const ApiReply &reply, bool isErrorShow, const ReplyCallback &onFail,
                       const ReplyCallback &onSuccess);
    // Posts a one-button dialog with the message.
    void showErrorPopup(const QString &message);
    // The application restart request; nothing waits for it.
    void initData();

    // Sends without busy indicator and reply rules; onReply gets whatever arrived (or the substitute).
    void sendDirect(const QByteArray &verb, const QString &path, const QueryParams &query,
                    const HeaderList &headers, const QString &body, ReplyCallback onReply);

    QUrl baseUrl() const { return m_baseUrl; }
    // Requests sent and not yet answered.
    int pendingRequests() const { return int(m_pending.size()); }
    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }
    // Tests shorten it; applies to requests sent afterwards.
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    // The full address of path with the query, each key and value percent-encoded.
    QUrl requestUrl(const QString &path, const QueryParams &query) const;

    // Sign-out: replies to every request sent before are dropped (their busy indicators still close).
    static void endSession();

private:
    struct Request {
        QByteArray verb;
        QString path;
        QueryParams query;
        HeaderList headers;
        QString body;
        bool mainClientHeaders = true; // content-type on every request
        bool showBusy = false;
    };

    // multipart, when given, is the body; the reply takes it over.
    void send(const Request &request, QHttpMultiPart *multipart, ReplyCallback onReply);
    void failed(bool isErrorShow, const ReplyCallback &onFail);
    // "000", "700"/"302" and "150", the same for every request; false for any other code.
    bool handleSharedCodes(const marvik::data::Json &object, const ApiReply &reply,
                           const ReplyCallback &onSuccess);
    void postRestart(const QString &message);
    void postPoints(const QString &message);
    // body: what arrived of the reply.
    static ApiReply readReply(QNetworkReply *reply, const QByteArray &body);

    QNetworkAccessManager *m_manager;
    QUrl m_baseUrl;
    QSslConfiguration m_tls;
    std::chrono::milliseconds m_timeLimit = defaultTimeLimit;
    // Requests under way and the busy indicator each one shows.
    QHash<QNetworkReply *, std::optional<ApiReplyUi::BusyHandle>> m_pending;
};
