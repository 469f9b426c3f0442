/*
 * Builders for the replies the sandbox can give, from plain JSON to deliberate failures. They only
 * fill in a Reply; the delivery field records how it is to be sent, and fields a builder leaves
 * alone keep their defaults.
 */
#include "sandbox_reply.h"

#include <nlohmann/json.hpp>

namespace marvik::sandbox {

Reply Reply::json(const QByteArray &body, int status) {
    Reply r;
    r.status = status;
    r.body = body;
    return r;
}

Reply Reply::envelope(const QString &code, const QString &message, const QByteArray &resultDataJson,
                      int status) {
    // The ordered kind keeps the keys in the order they are set here.
    nlohmann::ordered_json env;
    env["resultCode"] = code.toStdString();
    env["resultMessage"] = message.toStdString();
    // Parsing with exceptions off marks bad input as discarded. Empty text is bad input too, so a
    // reply without data has to pass "null".
    env["resultData"] = nlohmann::ordered_json::parse(resultDataJson.toStdString(), nullptr, false);
    // Ends the program, as the bad JSON comes from the calling code.
    if (env["resultData"].is_discarded())
        qFatal("Reply::envelope: resultData is not JSON: %s", resultDataJson.constData());
    return json(QByteArray::fromStdString(env.dump()), status);
}

Reply Reply::text(const QByteArray &body, const QByteArray &contentType, int status) {
    Reply r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    return r;
}

Reply Reply::noAnswer() {
    Reply r;
    r.delivery = Delivery::NoAnswer;
    return r;
}

Reply Reply::hangup() {
    Reply r;
    r.delivery = Delivery::Hangup;
    return r;
}

Reply Reply::cutMidBody(const QByteArray &body, qsizetype sentBytes) {
    Reply r = json(body);
    r.delivery = Delivery::CutMidBody;
    r.cutAfter = sentBytes;
    return r;
}

Reply Reply::redirect(const QUrl &location, int status) {
    Reply r;
    r.status = status;
    // A redirect carries no body, so it names no content type.
    r.contentType.clear();
    r.headers.append({"Location", location.toEncoded()});
    return r;
}

} // namespace marvik::sandbox
