#include "network/api/api_reply.h"

#include <QRegularExpression>
#include <QStringDecoder>

using marvik::data::Json;

ApiReply ApiReply::substitute() {
    ApiReply reply;
    reply.data = Json{{"resultCode", "9999"}, {"resultMessage", internalErrorMessage}};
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

ApiReply ApiReply::fromWire(int status, const QString &statusText,
                            const QList<QPair<QString, QString>> &headers, const QByteArray &body) {
    ApiReply reply;
    reply.statusCode = status;
    reply.statusText = statusText;
    reply.headers = headers;
    const QString contentType = reply.header(QStringLiteral("content-type"));
    reply.bodyText = decodeText(body, contentType);
    if (reply.bodyText->isEmpty())
        return reply;
    const std::string utf8 = reply.bodyText->toStdString();
    if (contentType.contains(QLatin1String("application/json"), Qt::CaseInsensitive)) {
        Json parsed = Json::parse(utf8, nullptr, false);
        if (!parsed.is_discarded()) {
            reply.data = std::move(parsed);
            return reply;
        }
    }
    reply.data = Json(utf8);
    return reply;
}

QString ApiReply::header(const QString &name) const {
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

const Json *ApiReply::object() const {
    return data && data->is_object() ? &*data : nullptr;
}
