#include "sip/message/via.h"

namespace marvik::sip {

std::optional<Via> Via::parse(QStringView text, QString *error) {
    const QStringView s = text::trimmed(text);
    int i = 0;
    const int n = int(s.size());
    auto skipWs = [&] {
        while (i < n && text::isWsp(s[i]))
            ++i;
    };
    auto token = [&]() -> QStringView {
        const int b = i;
        while (i < n && text::isTokenChar(s[i]))
            ++i;
        return s.mid(b, i - b);
    };
    auto slash = [&] {
        skipWs();
        if (i >= n || s[i] != u'/')
            return false;
        ++i;
        skipWs();
        return true;
    };
    const QStringView proto = token();
    if (proto.compare(u"SIP", Qt::CaseInsensitive) != 0 || !slash()) {
        *error = QStringLiteral("Via must start with SIP/2.0/");
        return std::nullopt;
    }
    if (token() != u"2.0" || !slash()) {
        *error = QStringLiteral("Via with a SIP version other than 2.0");
        return std::nullopt;
    }
    Via via;
    via.transport = token().toString().toUpper();
    if (via.transport.isEmpty()) {
        *error = QStringLiteral("Via without a transport");
        return std::nullopt;
    }
    skipWs();
    const int hs = i;
    if (i < n && s[i] == u'[') {
        while (i < n && s[i] != u']')
            ++i;
        if (i < n)
            ++i;
    } else {
        while (i < n && (s[i].isLetterOrNumber() || s[i] == u'-' || s[i] == u'.' || s[i] == u'_'))
            ++i;
    }
    via.host = s.mid(hs, i - hs).toString();
    if (via.host.isEmpty()) {
        *error = QStringLiteral("Via without a host");
        return std::nullopt;
    }
    skipWs();
    if (i < n && s[i] == u':') {
        ++i;
        skipWs();
        const int ps = i;
        while (i < n && s[i].isDigit())
            ++i;
        bool ok = false;
        via.port = s.mid(ps, i - ps).toInt(&ok);
        if (!ok || via.port <= 0 || via.port > 65535) {
            *error = QStringLiteral("bad port in Via");
            return std::nullopt;
        }
    }
    if (!text::parseParams(s.mid(i), via.params, error))
        return std::nullopt;
    return via;
}

std::optional<QList<Via>> Via::parseList(QStringView text, QString *error) {
    const auto items = text::splitList(text, error);
    if (!items)
        return std::nullopt;
    QList<Via> out;
    for (const QString &item : *items) {
        const auto v = parse(item, error);
        if (!v)
            return std::nullopt;
        out.append(*v);
    }
    return out;
}

QString Via::toString() const {
    return QStringLiteral("SIP/2.0/") + transport + u' ' + sentBy() + params.toString();
}

} // namespace marvik::sip
