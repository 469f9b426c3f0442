/*
 * Sends the application's HTTP requests and sorts the replies into success, failure or a dialog
 * shared by all calls. The public calls describe a request and pass send() a reply function; when
 * the request finishes, readReply() turns the raw reply into an ApiReply, and resultSetting() or
 * the call's own function decides by HTTP status and then by resultCode. onInit() supplies the
 * base address, TLS setup and time limit that send() uses. m_pending ties each running request to
 * its busy indicator, and a session counter common to all controllers silences replies from a
 * session that has ended.
 */
#include "network/api/api_base_controller.h"

#include "network/api/api_handover.h"
#include "network/api/one_pass_body.h"
#include "network/api/reply_guard.h"
#include "util/app_settings.h"
#include "util/cprint.h"
#include "util/service_tls.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <stdexcept>

using marvik::data::Json;

namespace {

// Each request notes this value when it is sent; a reply that finds another value on arrival is
// dropped.
quint64 sessionGeneration = 0;

const QByteArray jsonContentType = "application/json; charset=utf-8";
constexpr qint64 readBufferBytes = 256 * 1024;

marvik::data::ReplyLimits replyLimits() {
    marvik::data::ReplyLimits limits;
    limits.maxBytes = AppSettings::current().replyMaxBytes;
    limits.maxValues = AppSettings::current().replyMaxValues;
    return limits;
}

// A missing key and a value that is not a string both give nullopt, which stays distinct from an
// empty string.
std::optional<QString> textAt(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// The server's message for the error popup; a popup cannot be built without one.
QString requiredMessage(const Json &object) {
    // The exception is meant for the catch blocks in resultSetting() and cdelete2(), which take
    // the failure path or show the internal error instead of the popup.
    const auto message = textAt(object, "resultMessage");
    if (!message)
        throw std::runtime_error("reply without resultMessage");
    return *message;
}

// A header value is sent even when empty (a request without a stored token says so).
QByteArray headerValue(const QByteArray &value) {
    // Qt removes a header that is set to a null array, so null is turned into an empty, non-null
    // value.
    return value.isNull() ? QByteArray("") : value;
}

bool isTransportFailure(QNetworkReply::NetworkError error) {
    if (error == QNetworkReply::NoError)
        return false;
    // 2xx and 4xx ranges of NetworkError are HTTP statuses the server sent; the rest means no
    // complete reply arrived (refused, timed out, TLS, cut off, protocol failure).
    const int code = int(error);
    // ContentNotFoundError is 203 and InternalServerError 401, so 404 and 500 replies keep their
    // status; ConnectionRefusedError, 1, and ProxyConnectionRefusedError, 101, count as no reply.
    return !((code >= 201 && code <= 299) || (code >= 401 && code <= 499));
}

// The failure path with the reply the failure callback gets (the substitute, or one refused with its reason).
void failWith(bool isErrorShow, const ReplyCallback &onFail, const ApiReply &reply) {
    if (isErrorShow)
        ApiReplyUi::instance().showInternalError();
    if (!onFail)
        return;
    // This runs from Qt slots, and an exception must not travel through Qt's event loop.
    try {
        onFail(reply);
    } catch (...) {
        cprint(QStringLiteral("api: failure callback raised"));
    }
}

} // namespace

APIBaseController::APIBaseController(QObject *parent)
    : Controller(parent), m_manager(new QNetworkAccessManager(this)) {
    // A 3xx reply is handed over as it is and, not being 200, ends in the failure path.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

APIBaseController::~APIBaseController() {
    // Replies still under way end here without calling back; their busy indicators close.
    const auto pending = m_pending;
    m_pending.clear();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        // Must come before abort(), which emits finished at once and would otherwise call back
        // into an object being destroyed.
        it.key()->disconnect(this);
        it.key()->abort();
        if (it.value())
            ApiReplyUi::instance().closeBusy(*it.value());
    }
}

void APIBaseController::onInit() {
    const AppSettings &settings = AppSettings::current();
    m_baseUrl = QUrl(settings.apiBaseUrl);
    m_tls = serviceTls();
    m_timeLimit = defaultTimeLimit;
}

// Requests under way are not aborted: they still finish and close their busy indicators, but their
// callbacks no longer run, in whichever controller sent them.
void APIBaseController::endSession() {
    ++sessionGeneration;
}

QUrl APIBaseController::requestUrl(const QString &path, const QueryParams &query) const {
    // The base loses its trailing slash, so path must begin with one: a base ending in "/api/" and
    // the path "/user/a b" end in "/api/user/a%20b". A "?" in path is encoded too, so parameters
    // have to come through query.
    QByteArray encoded = m_baseUrl.toEncoded(QUrl::StripTrailingSlash) + QUrl::toPercentEncoding(path, "/");
    if (!query.isEmpty()) {
        QByteArray text;
        for (const auto &[key, value] : query) {
            if (!text.isEmpty())
                text += '&';
            // Every reserved character encoded, "+" included: servers read a bare "+" as a blank.
            text += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        }
        encoded += '?' + text;
    }
    // Read as text that is already encoded; otherwise the "%2B" of a plus sign could be encoded
    // again to "%252B".
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

void APIBaseController::cget(const QString &path, bool isErrorShow, ReplyCallback onSuccess,
                             const RequestOptions &options) {
    Request request{"GET", path, options.query, options.headers, QString(), true, options.isLoadingShow};
    send(request, nullptr, [this, isErrorShow, onFail = options.onFail, onSuccess](const ApiReply &reply) {
        resultSetting(reply, isErrorShow, onFail, onSuccess);
    });
}

void APIBaseController::cpost(const QString &path, const RequestBody &body, bool isErrorShow,
                              ReplyCallback onSuccess, const RequestOptions &options) {
    QHttpMultiPart *multipart = nullptr;
    QString text;
    if (const auto *form = std::get_if<MultipartForm>(&body)) {
        QString error;
        multipart = form->build(nullptr, &error);
        if (!multipart) {
            // Nothing is sent: the form names a file that cannot be read.
            QTimer::singleShot(0, this, [this, error, isErrorShow, onFail = options.onFail] {
                if (isErrorShow)
                    ApiReplyUi::instance().showErrorPopup(error);
                if (onFail) {
                    try {
                        onFail(ApiReply::substitute());
                    } catch (...) {
                        cprint(QStringLiteral("api: failure callback raised"));
                    }
                }
            });
            return;
        }
    } else {
        text = std::get<QString>(body);
    }
    Request request{"POST", path, options.query, options.headers, text, true, options.isLoadingShow};
    send(request, multipart,
         [this, isErrorShow, onFail = options.onFail, onSuccess,
          alwaysEnds = options.alwaysEnds](const ApiReply &reply) {
             const bool taken = reply.unreadableReason.isEmpty() && reply.statusCode == 200;
             const Json *object = taken ? reply.envelope() : nullptr;
             // resultSetting() ends silently on a 200 reply without an envelope. A caller that set
             // alwaysEnds is waiting for an end, so that case becomes a failure here.
             if (alwaysEnds && taken && !object) {
                 failed(isErrorShow, onFail);
                 return;
             }
             resultSetting(reply, isErrorShow, onFail, onSuccess);
             // Code 150 leads to the points dialog without a callback, so alwaysEnds adds the call
             // to onFail. Codes 700 and 302 still end without one, as they lead to the restart
             // dialog.
             if (alwaysEnds && object && onFail && textAt(*object, "resultCode") == QLatin1String("150")) {
                 try {
                     onFail(reply);
                 } catch (...) {
                     cprint(QStringLiteral("api: failure callback raised"));
                 }
             }
         });
}

void APIBaseController::cput(const QString &path, const QString &body, ReplyCallback onSuccess,
                             const RequestOptions &options) {
    Request request{"PUT", path, options.query, options.headers, body, true, options.isLoadingShow};
    send(request, nullptr, [this, onFail = options.onFail, onSuccess](const ApiReply &reply) {
        // There is no isErrorShow to pass on: a failed PUT always shows its error.
        resultSetting(reply, true, onFail, onSuccess);
    });
}

void APIBaseController::cdelete2(const QString &path, const QString &jsonBody, const HeaderList &headers,
                                 ReplyCallback onSuccess) {
    // The first flag leaves out the JSON content type, so the caller's headers must name one if it
    // is needed; the second always shows the busy indicator.
    Request request{"DELETE", path, {}, headers, jsonBody, false, true};
    send(request, nullptr, [this, onSuccess](const ApiReply &reply) {
        auto &ui = ApiReplyUi::instance();
        if (reply.statusCode != 200) {
            ui.showInternalError();
            return;
        }
        const Json *object = reply.envelope();
        if (!object)
            return;
        try {
            // The try block also covers onSuccess, so an exception from the caller's code ends in
            // the internal error too.
            if (!handleSharedCodes(*object, reply, onSuccess)) {
                showErrorPopup(requiredMessage(*object));
            }
        } catch (...) {
            ui.showInternalError();
        }
    });
}

// Bypasses the result codes, popups and busy indicator: onReply gets every outcome, the substitute
// for a missing reply included, and has to check the status itself. It stays silent only if the
// session ends or the controller goes first.
void APIBaseController::sendDirect(const QByteArray &verb, const QString &path, const QueryParams &query,
                                   const HeaderList &headers, const QString &body, ReplyCallback onReply) {
    Request request{verb, path, query, headers, body, true, false};
    send(request, nullptr, [onReply](const ApiReply &reply) {
        try {
            if (onReply)
                onReply(reply);
        } catch (...) {
            cprint(QStringLiteral("api: reply callback raised"));
        }
    });
}

void APIBaseController::resultSetting(const ApiReply &reply, bool isErrorShow, const ReplyCallback &onFail,
                                      const ReplyCallback &onSuccess) {
    // Tested before the status because this reply carries the reason it was refused, which the
    // plain substitute from failed() would lose.
    if (!reply.unreadableReason.isEmpty()) {
        failWith(isErrorShow, onFail, reply);
        return;
    }
    if (reply.statusCode != 200) {
        failed(isErrorShow, onFail);
        return;
    }
    // Without an envelope nothing happens: no popup and no callback.
    const Json *object = reply.envelope();
    if (!object)
        return;
    try {
        // A code that is not shared is the caller's matter: onFail gets the real reply, not the
        // substitute, and can read the code from it.
        if (!handleSharedCodes(*object, reply, onSuccess)) {
            if (isErrorShow)
                showErrorPopup(requiredMessage(*object));
            if (onFail)
                onFail(reply);
        }
    } catch (const std::exception &e) {
        // An exception from onSuccess lands here as well, so onFail may follow a success callback
        // that got only partway.
        cprint(QStringLiteral("api: reply handling failed: ") + QString::fromUtf8(e.what()));
        failed(isErrorShow, onFail);
    } catch (...) {
        cprint(QStringLiteral("api: reply handling failed"));
        failed(isErrorShow, onFail);
    }
}

// Returns true when the code was dealt with here and the caller has nothing left to do. A missing
// resultCode equals none of the strings and so gives false.
bool APIBaseController::handleSharedCodes(const Json &object, const ApiReply &reply,
                                          const ReplyCallback &onSuccess) {
    const auto code = textAt(object, "resultCode");
    if (code == QLatin1String("000")) {
        if (onSuccess)
            onSuccess(reply);
    } else if (code == QLatin1String("700") || code == QLatin1String("302")) {
        // Without a message no dialog opens, yet the code still counts as handled.
        if (const auto message = textAt(object, "resultMessage"))
            postRestart(*message);
    } else if (code == QLatin1String("150")) {
        if (const auto message = textAt(object, "resultMessage"))
            postPoints(*message);
    } else {
        return false;
    }
    return true;
}

void APIBaseController::failed(bool isErrorShow, const ReplyCallback &onFail) {
    failWith(isErrorShow, onFail, ApiReply::substitute());
}

void APIBaseController::showErrorPopup(const QString &message) {
    // Deferred so the popup opens after the reply handling has unwound; with this as context it is
    // dropped if the controller is destroyed before then.
    QTimer::singleShot(0, this, [message] { ApiReplyUi::instance().showErrorPopup(message); });
}

void APIBaseController::initData() {
    if (const auto &restart = ApiHandover::instance().restartApp)
        restart();
}

void APIBaseController::postRestart(const QString &message) {
    // The dialog can outlive this controller. Only initData() depends on it; ending the session
    // and returning to the intro happen either way.
    QPointer<APIBaseController> self(this);
    QTimer::singleShot(0, this, [self, message] {
        ApiReplyUi::instance().showRestartDialog(message, [self] {
            if (self)
                self->initData();
            const ApiHandover &handover = ApiHandover::instance();
            // The session ends here: late replies must not show over the intro screen.
            if (handover.endSession)
                handover.endSession();
            if (handover.returnToIntro)
                handover.returnToIntro();
        });
    });
}

void APIBaseController::postPoints(const QString &message) {
    QTimer::singleShot(0, this, [message] {
        ApiReplyUi::instance().showPointsDialog(message, [] {
            if (const auto &openPoints = ApiHandover::instance().openPointsPage)
                openPoints();
        });
    });
}

void APIBaseController::send(const Request &request, QHttpMultiPart *multipart, ReplyCallback onReply) {
    QNetworkRequest wire(requestUrl(request.path, request.query));
    // Limits the time without progress, not the total: a reply that trickles in keeps resetting
    // it, which is why a separate deadline is set further down.
    wire.setTransferTimeout(int(m_timeLimit.count()));
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    wire.setSslConfiguration(m_tls);
    // Asked for as they are: Qt would otherwise offer gzip and inflate a few kilobytes into more
    // than the size cap counts while they arrive.
    wire.setRawHeader("accept-encoding", "identity");
    if (multipart)
        wire.setRawHeader("content-type", "multipart/form-data; boundary=" + multipart->boundary());
    else if (request.mainClientHeaders)
        wire.setRawHeader("content-type", jsonContentType);
    // Comes after the defaults, so a caller's header replaces the one set above under the same
    // name.
    for (const auto &[name, value] : request.headers)
        wire.setRawHeader(name, headerValue(value));

    // Stays empty when no indicator was asked for; otherwise the handle waits in m_pending until
    // the finished slot or the destructor closes it.
    std::optional<ApiReplyUi::BusyHandle> busy;
    if (request.showBusy)
        busy = ApiReplyUi::instance().showBusy();

    const QByteArray text = request.body.toUtf8();
    QNetworkReply *reply = nullptr;
    if (multipart) {
        reply = m_manager->post(wire, multipart);
        // Qt reads the body while it sends, after this method has returned. As a child of the
        // reply it lives long enough and is deleted with it.
        multipart->setParent(reply);
    } else if (request.verb == "GET") {
        // The request's body text is ignored for GET.
        reply = m_manager->get(wire);
    } else {
        // A request that changes something goes out once: its body cannot be read a second time.
        auto *once = new OnePassBody(text, this);
        wire.setHeader(QNetworkRequest::ContentLengthHeader, once->size());
        reply = m_manager->sendCustomRequest(wire, request.verb, once);
        once->setParent(reply);
    }
    m_pending.insert(reply, busy);
    // Over the size cap it is cut off while it arrives, not buffered to the end; past the deadline
    // it ends like a time-out.
    ReplyGuard::watch(reply, replyLimits().maxBytes, AppSettings::current().requestDeadlineMs);

    // Taken while it arrives, a little at a time: the network thread waits for each part to be
    // taken, so no more than the body itself is ever held.
    reply->setReadBufferSize(readBufferBytes);
    // Shared by the two slots below, which run after this method has returned: one gathers the
    // parts, the other adds the rest and reads the whole.
    auto body = std::make_shared<QByteArray>();
    connect(reply, &QIODevice::readyRead, this, [reply, body] { body->append(reply->readAll()); });

    const quint64 generation = sessionGeneration;
    const QByteArray verb = request.verb;
    const QString path = request.path;
    connect(reply, &QNetworkReply::finished, this, [this, reply, body, generation, verb, path, onReply] {
        // Taken out first, so the destructor can no longer abort this reply or close its indicator
        // a second time.
        const auto shown = m_pending.take(reply);
        // Deferred because the reply is emitting this signal; it stays readable until the slot
        // ends.
        reply->deleteLater();
        if (shown)
            ApiReplyUi::instance().closeBusy(*shown);
        // Placed after the indicator is closed: a reply from an ended session is dropped, but must
        // not leave the busy display standing.
        if (generation != sessionGeneration)
            return;
        // Bytes that arrived after the last readyRead are still in the reply; without this the end
        // of the body could be missing.
        body->append(reply->readAll());
        const ApiReply result = readReply(reply, *body);
        body->clear();
        if (!result.unreadableReason.isEmpty())
            cprint(QStringLiteral("api %1 %2: unreadable reply (%3)")
                       .arg(QString::fromLatin1(verb), path, result.unreadableReason));
        else if (ReplyGuard::wasOverdue(reply))
            cprint(QStringLiteral("api %1 %2: no complete reply within %3 ms")
                       .arg(QString::fromLatin1(verb), path)
                       .arg(AppSettings::current().requestDeadlineMs));
        else if (!result.statusCode)
            // The address may carry credentials in its query: only the path is printed.
            cprint(QStringLiteral("api %1 %2: no reply (error %3)")
                       .arg(QString::fromLatin1(verb), path)
                       .arg(int(reply->error())));
        onReply(result);
    });
}

ApiReply APIBaseController::readReply(QNetworkReply *reply, const QByteArray &body) {
    // Asked first, since a reply cut off for its size also looks like a transport failure and
    // would lose its reason in the next test.
    if (ReplyGuard::wasOversize(reply)) {
        ApiReply refused = ApiReply::substitute();
        refused.unreadableReason =
            QStringLiteral("reply is over the limit of %1 bytes").arg(replyLimits().maxBytes);
        return refused;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status alone is not enough: the connection can break after "200" has arrived, leaving part
    // of a body that must not pass as a full reply.
    if (!status.isValid() || isTransportFailure(reply->error()))
        return ApiReply::substitute();
    QList<QPair<QString, QString>> headers;
    for (const auto &[name, value] : reply->rawHeaderPairs())
        headers.append({QString::fromLatin1(name), QString::fromLatin1(value)});
    // Only identity was asked for; an encoded body is never inflated here.
    if (const QByteArray coding = reply->rawHeader("content-encoding").trimmed().toLower();
        !coding.isEmpty() && coding != "identity") {
        ApiReply refused = ApiReply::substitute();
        refused.unreadableReason = QStringLiteral("reply is encoded as %1, which was not asked for")
                                       .arg(QString::fromLatin1(coding));
        return refused;
    }
    const ApiReply read = ApiReply::fromWire(
        status.toInt(), reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), headers,
        body, replyLimits());
    if (read.unreadableReason.isEmpty())
        return read;
    // Unreadable counts as no usable reply: the failure path with the substitute.
    ApiReply refused = ApiReply::substitute();
    // Only the reason is carried over; the status, headers and body of the unreadable reply do not
    // reach the callbacks.
    refused.unreadableReason = read.unreadableReason;
    return refused;
}
