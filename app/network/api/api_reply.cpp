#include "network/api/api_reply.h"

#include <QRegularExpression>
#include <QStringDecoder>

using marvik::data::Json;

ApiReply ApiReply::substitute() {
    ApiReply reply;
    reply.data =
        std::make_shared<const Json>(Json{{"resultCode", "9999"}, {"resultMessage", internalErrorMessage}});
    return reply;
}

QString ApiReply::decodeText(const QByteArray &body, const QString &contentType) {
    static const QRegularExpression charsetPattern(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)\"?"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const auto match = charsetPattern.match(contentType);
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

namespace {

// The body's own bytes when they are the UTF-8 the reader takes (no other character set named,
// and valid), so a large reply is read without a decoded copy of it; otherwise none.
std::optional<std::string_view> utf8Bytes(const QByteArray &body, const QString &contentType) {
    static const QRegularExpression otherCharset(QStringLiteral("charset\\s*=\\s*\"?(?!utf-?8\\b)[^\";\\s]+"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (otherCharset.match(contentType).hasMatch() || !QUtf8StringView(body).isValidUtf8())
        return std::nullopt;
    return std::string_view(body.constData(), size_t(body.size()));
}

} // namespace

ApiReply ApiReply::fromWire(int status, const QString &statusText,
                            const QList<QPair<QString, QString>> &headers, const QByteArray &body,
                            const marvik::data::ReplyLimits &limits) {
    ApiReply reply;
    reply.statusCode = status;
    reply.statusText = statusText;
    reply.headers = headers;
    if (body.size() > limits.maxBytes) {
        reply.unreadableReason =
            marvik::data::parseReplyText(std::string_view(body.constData(), size_t(body.size())), limits)
                .reason;
        return reply;
    }
    const QString contentType = reply.header(QStringLiteral("content-type"));
    const std::optional<std::string_view> direct = utf8Bytes(body, contentType);
    std::string converted;
    if (!direct)
        converted = decodeText(body, contentType).toStdString();
    const std::string_view utf8 = direct ? *direct : std::string_view(converted);
    if (utf8.empty()) {
        reply.bodyText = QString();
        return reply;
    }
    // The one reading of the body: the envelope, the reply rules and the records all use it. It
    // comes before the decoded text, so a reply beyond the limits never costs a copy of itself.
    marvik::data::ParsedReply parsed = marvik::data::parseReplyText(utf8, limits);
    if (parsed.beyondLimits) {
        reply.unreadableReason = parsed.reason;
        return reply;
    }
    reply.bodyText = direct ? decodeText(body, contentType) : QString::fromStdString(converted);
    if (parsed.json)
        reply.bodyJson = std::make_shared<const Json>(std::move(*parsed.json));
    if (reply.bodyJson && contentType.contains(QLatin1String("application/json"), Qt::CaseInsensitive))
        reply.data = reply.bodyJson;
    else
        reply.data = std::make_shared<const Json>(std::string(utf8));
    return reply;
}

QString ApiReply::header(const QString &name) const {
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

const Json *ApiReply::object() const {
    return data && data->is_object() ? data.get() : nullptr;
}

const Json *ApiReply::envelope() const {
    return bodyJson && bodyJson->is_object() ? bodyJson.get() : nullptr;
}
