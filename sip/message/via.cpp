/*
 * Reads Via header values into their elements and prints an element back. One cursor moves through
 * the text and small lambdas advance it, so the order of the calls is the grammar: protocol,
 * version, transport, host, port, parameters. The same reader fills an object or, given none, only
 * checks, and the list functions run it on each comma-separated element.
 */
#include "sip/message/via.h"

namespace marvik::sip {

std::optional<Via> Via::parse(QStringView text, QString *error) {
    Via via;
    if (!read(text, &via, error))
        return std::nullopt;
    return via;
}

bool Via::read(QStringView text, Via *out, QString *error) {
    const QStringView s = text::trimmed(text);
    int i = 0;
    const int n = int(s.size());
    auto skipWs = [&] {
        while (i < n && text::isWsp(s[i]))
            ++i;
    };
    // Returns an empty view without moving when no token character follows; the callers test for
    // that.
    auto token = [&]() -> QStringView {
        const int b = i;
        while (i < n && text::isTokenChar(s[i]))
            ++i;
        return s.mid(b, i - b);
    };
    // Blanks are allowed on both sides, so "SIP / 2.0 / WS host" reads like "SIP/2.0/WS host".
    auto slash = [&] {
        skipWs();
        if (i >= n || s[i] != u'/')
            return false;
        ++i;
        skipWs();
        return true;
    };
    const QStringView proto = token();
    // slash() moves the cursor and runs only after the name matched.
    if (proto.compare(u"SIP", Qt::CaseInsensitive) != 0 || !slash()) {
        *error = QStringLiteral("Via must start with SIP/2.0/");
        return false;
    }
    if (token() != u"2.0" || !slash()) {
        *error = QStringLiteral("Via with a SIP version other than 2.0");
        return false;
    }
    const QStringView transport = token();
    if (out)
        out->transport = transport.toString().toUpper();
    if (transport.isEmpty()) {
        *error = QStringLiteral("Via without a transport");
        return false;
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
    if (out)
        out->host = s.mid(hs, i - hs).toString();
    if (i == hs) {
        *error = QStringLiteral("Via without a host");
        return false;
    }
    // Blanks may also stand around the port's colon, as in "host : 5060".
    skipWs();
    if (i < n && s[i] == u':') {
        ++i;
        skipWs();
        const int ps = i;
        while (i < n && s[i].isDigit())
            ++i;
        bool ok = false;
        const int port = text::digitsToInt(s.mid(ps, i - ps), &ok);
        if (out)
            out->port = port;
        // Port 0 is refused, since 0 in the port field stands for an absent port and sentBy()
        // would omit it.
        if (!ok || port <= 0 || port > 65535) {
            *error = QStringLiteral("bad port in Via");
            return false;
        }
    }
    // The remainder still begins with its ";" or is empty; trailing blanks went with the trimming
    // at the top.
    return text::parseParams(s.mid(i), out ? &out->params : nullptr, error);
}

std::optional<QList<Via>> Via::parseList(QStringView text, QString *error) {
    text::ListItems items;
    if (!text::splitList(text, items, error))
        return std::nullopt;
    QList<Via> out;
    out.reserve(items.size());
    for (QStringView item : items) {
        // One bad element fails the whole list, and error holds the message for that element.
        const auto v = parse(item, error);
        if (!v)
            return std::nullopt;
        out.append(*v);
    }
    return out;
}

bool Via::checkList(QStringView text, QString *error) {
    text::ListItems items;
    if (!text::splitList(text, items, error))
        return false;
    for (QStringView item : items)
        if (!read(item, nullptr, error))
            return false;
    return true;
}

QString Via::toString() const {
    return QStringLiteral("SIP/2.0/") + transport + u' ' + sentBy() + params.toString();
}

} // namespace marvik::sip
