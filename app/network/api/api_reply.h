#pragma once

#include "network/parser/record_schema.h"
#include "network/parser/reply_text.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

// What a request hands to its callbacks: the server's reply as it arrived, or the substitute
// failure reply when no usable reply exists.
struct ApiReply {
    std::optional<int> statusCode; // absent when no reply arrived
    QString statusText;
    QList<QPair<QString, QString>> headers; // in arrival order; names as sent
    std::optional<QString> bodyText;        // absent for no reply
    // The JSON value of the body when the content type says JSON and the text parses, otherwise the
    // body text as a JSON string; absent for an empty body. Shared, so that copies of a large reply
    // cost nothing.
    std::shared_ptr<const marvik::data::Json> data;
    // The body text read as JSON whatever the content type says (what the reply rules read); the
    // same value as data when the content type says JSON; absent when the text is no JSON.
    std::shared_ptr<const marvik::data::Json> bodyJson;
    // Why the body was refused (over the size cap, nested too deep); empty when it was read.
    QString unreadableReason;

    static constexpr const char *internalErrorMessage = "내부 오류가 발생하였습니다.";
    // No status, no headers, no body text, and the decoded body
    // {"resultCode": "9999", "resultMessage": "내부 오류가 발생하였습니다."}.
    static ApiReply substitute();

    // Builds the reply from what arrived; text is decoded with the content type's character set,
    // UTF-8 when it names none or one this build cannot decode. A body beyond the limits keeps no
    // text and no data, only its unreadableReason.
    static ApiReply fromWire(int status, const QString &statusText,
                             const QList<QPair<QString, QString>> &headers, const QByteArray &body,
                             const marvik::data::ReplyLimits &limits = {});
    static QString decodeText(const QByteArray &body, const QString &contentType);

    QString header(const QString &name) const; // first value, name compared case-insensitively
    bool isSubstitute() const { return !statusCode && !bodyText; }
    // The decoded body when it is a JSON object (what the records are read from).
    const marvik::data::Json *object() const;
    // The body text when it reads as a JSON object, whatever the content type (the envelope).
    const marvik::data::Json *envelope() const;
};
