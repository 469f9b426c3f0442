/*
 * Splits route patterns and request paths into segments and pairs them, so leading, trailing and
 * doubled slashes make no difference.
 */
#include "seeded_routes.h"

namespace marvik::sandbox {

void SeededRoutes::add(const char *method, const char *pattern, Handler handler, bool needsToken) {
    const QStringList segments = QString::fromLatin1(pattern).split(u'/', Qt::SkipEmptyParts);
    m_routes.append(
        {method, segments, std::move(handler), needsToken, segments.contains(QLatin1String("{line}"))});
}

std::optional<SeededRoutes::Match> SeededRoutes::find(const RecordedRequest &request) const {
    const QStringList segments = request.path.split(u'/', Qt::SkipEmptyParts);
    for (const Route &route : m_routes) {
        if (route.method != request.method || route.pattern.size() != segments.size())
            continue;
        // A fresh call per route keeps numbers gathered by a failed candidate out of the next one.
        SeededCall call{request, {}, 0};
        bool match = true;
        for (qsizetype i = 0; i < segments.size() && match; ++i) {
            const QString &p = route.pattern[i];
            if (p == QLatin1String("{line}") || p == QLatin1String("{n}")) {
                bool isNumber = false;
                const qint64 v = segments[i].toLongLong(&isNumber);
                match = isNumber;
                if (p == QLatin1String("{line}"))
                    call.line = v;
                else
                    call.numbers.append(v);
            } else {
                match = p == segments[i];
            }
        }
        // The match refers to the stored route and the request, so use it before either goes away
        // or add() grows the list.
        if (match)
            return Match{route, std::move(call)};
    }
    return std::nullopt;
}

} // namespace marvik::sandbox
