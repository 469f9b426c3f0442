/*
 * Parses addresses with an optional display name, a URI and trailing parameters, singly or in
 * lists, and writes them back. parse and check share read, so both follow one grammar; check
 * passes no output object and thus only validates. The list forms split first and fail as a whole
 * on the first bad item.
 */
#include "sip/message/name_addr.h"

namespace marvik::sip {

std::optional<NameAddr> NameAddr::parse(QStringView text, QString *error) {
    NameAddr out;
    if (!read(text, &out, error))
        return std::nullopt;
    return out;
}

bool NameAddr::check(QStringView text, QString *error) {
    return read(text, nullptr, error);
}

// A null out means validate only. For Bob <sip:b@x>;tag=1, lt is 4 and gt is 12, the inner text is
// the 7 characters sip:b@x, and parsing goes on at 13 with ;tag=1. On failure out may be partly
// filled, so parse discards it.
bool NameAddr::read(QStringView text, NameAddr *out, QString *error) {
    const QStringView s = text::trimmed(text);
    int i = 0;
    const int n = int(s.size());
    const int lt = int(text::find(s, u'<'));
    const bool quotedName = n > 0 && s[0] == u'"';
    // A leading quote forces this form even without '<', so the missing bracket is reported as
    // such.
    if (quotedName || lt >= 0) {
        if (quotedName) {
            int used = 0;
            if (!text::unquote(s, &used, out ? &out->m_display : nullptr, error))
                return false;
            i = used;
            while (i < n && text::isWsp(s[i]))
                ++i;
            if (i >= n || s[i] != u'<') {
                *error = QStringLiteral("'<' expected after a display name");
                return false;
            }
        } else {
            // The name may be empty, as in <sip:b@x>, where lt is 0 and the loop has nothing to
            // check.
            const QStringView name = text::trimmed(s.left(lt));
            for (QChar c : name)
                if (!text::isTokenChar(c) && !text::isWsp(c)) {
                    *error = QStringLiteral("display name with characters that need quotes");
                    return false;
                }
            if (out)
                out->m_display = name.toString();
            i = lt;
        }
        const int gt = int(text::find(s, u'>', i));
        if (gt < 0) {
            *error = QStringLiteral("unclosed '<'");
            return false;
        }
        const QStringView inner = s.mid(i + 1, gt - i - 1);
        // Testing for empty first keeps front and back from being called on an empty view.
        if (inner.isEmpty() || text::isWsp(inner.front()) || text::isWsp(inner.back())) {
            *error = QStringLiteral("blank inside '<' '>'");
            return false;
        }
        if (out) {
            const auto uri = SipUri::parse(inner, error);
            if (!uri)
                return false;
            out->m_uri = *uri;
        } else if (!SipUri::check(inner, nullptr, error)) {
            return false;
        }
        i = gt + 1;
    } else {
        // addr-spec: the URI ends at the first ';' and cannot carry headers or commas
        int e = 0;
        // In sip:b@x;tag=1 the URI stops at 7, so tag belongs to the address, not to the URI.
        // Inside brackets a ';' stays with the URI.
        while (e < n && s[e] != u';' && !text::isWsp(s[e]))
            ++e;
        const QStringView spec = s.left(e);
        if (text::find(spec, u'?') >= 0 || text::find(spec, u',') >= 0) {
            *error = QStringLiteral("URI with '?' or ',' outside '<' '>'");
            return false;
        }
        if (out) {
            const auto uri = SipUri::parse(spec, error);
            if (!uri)
                return false;
            out->m_uri = *uri;
        } else if (!SipUri::check(spec, nullptr, error)) {
            return false;
        }
        i = e;
    }
    // Both forms leave i just past the URI part, so the rest is read as parameters in one place.
    return text::parseParams(s.mid(i), out ? &out->m_params : nullptr, error);
}

std::optional<QList<NameAddr>> NameAddr::parseList(QStringView text, QString *error) {
    text::ListItems items;
    if (!text::splitList(text, items, error))
        return std::nullopt;
    QList<NameAddr> out;
    out.reserve(items.size());
    for (QStringView item : items) {
        const auto na = parse(item, error);
        if (!na)
            return std::nullopt;
        out.append(*na);
    }
    return out;
}

bool NameAddr::checkList(QStringView text, QString *error) {
    text::ListItems items;
    if (!text::splitList(text, items, error))
        return false;
    for (QStringView item : items)
        if (!check(item, error))
            return false;
    return true;
}

QString NameAddr::toString() const {
    QString out;
    // An empty name is left out, so an address read with "" as its name is written without one.
    if (!m_display.isEmpty())
        out = text::quote(m_display) + u' ';
    // The brackets are written even where the input had none; they keep the URI's own parameters
    // apart from those of the address when the text is read again.
    return out + u'<' + m_uri.toString() + u'>' + m_params.toString();
}

} // namespace marvik::sip
