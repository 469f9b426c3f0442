#include "sip/message/name_addr.h"

namespace marvik::sip {

std::optional<NameAddr> NameAddr::parse(QStringView text, QString *error) {
    const QStringView s = text::trimmed(text);
    NameAddr out;
    int i = 0;
    const int n = int(s.size());
    const int lt = int(s.indexOf(u'<'));
    const bool quotedName = n > 0 && s[0] == u'"';
    if (quotedName || lt >= 0) {
        if (quotedName) {
            int used = 0;
            const auto name = text::unquote(s, &used, error);
            if (!name)
                return std::nullopt;
            out.m_display = *name;
            i = used;
            while (i < n && text::isWsp(s[i]))
                ++i;
            if (i >= n || s[i] != u'<') {
                *error = QStringLiteral("'<' expected after a display name");
                return std::nullopt;
            }
        } else {
            const QStringView name = text::trimmed(s.left(lt));
            for (QChar c : name)
                if (!text::isTokenChar(c) && !text::isWsp(c)) {
                    *error = QStringLiteral("display name with characters that need quotes");
                    return std::nullopt;
                }
            out.m_display = name.toString();
            i = lt;
        }
        const int gt = int(s.indexOf(u'>', i));
        if (gt < 0) {
            *error = QStringLiteral("unclosed '<'");
            return std::nullopt;
        }
        const QStringView inner = s.mid(i + 1, gt - i - 1);
        if (inner.isEmpty() || text::isWsp(inner.front()) || text::isWsp(inner.back())) {
            *error = QStringLiteral("blank inside '<' '>'");
            return std::nullopt;
        }
        const auto uri = SipUri::parse(inner, error);
        if (!uri)
            return std::nullopt;
        out.m_uri = *uri;
        i = gt + 1;
    } else {
        // addr-spec: the URI ends at the first ';' and cannot carry headers or commas
        int e = 0;
        while (e < n && s[e] != u';' && !text::isWsp(s[e]))
            ++e;
        const QStringView spec = s.left(e);
        if (spec.contains(u'?') || spec.contains(u',')) {
            *error = QStringLiteral("URI with '?' or ',' outside '<' '>'");
            return std::nullopt;
        }
        const auto uri = SipUri::parse(spec, error);
        if (!uri)
            return std::nullopt;
        out.m_uri = *uri;
        i = e;
    }
    if (!text::parseParams(s.mid(i), out.m_params, error))
        return std::nullopt;
    return out;
}

std::optional<QList<NameAddr>> NameAddr::parseList(QStringView text, QString *error) {
    const auto items = text::splitList(text, error);
    if (!items)
        return std::nullopt;
    QList<NameAddr> out;
    for (const QString &item : *items) {
        const auto na = parse(item, error);
        if (!na)
            return std::nullopt;
        out.append(*na);
    }
    return out;
}

QString NameAddr::toString() const {
    QString out;
    if (!m_display.isEmpty())
        out = text::quote(m_display) + u' ';
    return out + u'<' + m_uri.toString() + u'>' + m_params.toString();
}

} // namespace marvik::sip
