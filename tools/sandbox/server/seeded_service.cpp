/*
 * Answers a request in stages: file paths go straight to the file resource without a token, and
 * the rest must find a route, pass its token and line checks, and then reach the handler. The
 * resources share one SeedData, so a change made through one is visible to the others.
 */
#include "seeded_service.h"

namespace marvik::sandbox {

// Registration order decides which resource wins when two patterns fit the same path.
SeededService::SeededService(const SeedOptions &options) : m_data(options) {
    m_account.addRoutes(m_routes);
    m_settings.addRoutes(m_routes);
    m_calls.addRoutes(m_routes);
    m_contacts.addRoutes(m_routes);
    m_messages.addRoutes(m_routes);
}

Reply SeededService::handle(const RecordedRequest &request) {
    const QStringList segments = request.path.split(u'/', Qt::SkipEmptyParts);
    if (request.method == "GET" && segments.size() == 2 && segments[0] == QLatin1String("files")) {
        SeededCall call{request, {}, 0};
        return m_files.file(call);
    }
    // The service web's own sounds and the call screens' picture ("/web/pc/img/callprofile.png").
    if (request.method == "GET" && request.path.startsWith(QLatin1String("/web/pc/"))) {
        SeededCall call{request, {}, 0};
        return m_files.file(call);
    }
    std::optional<SeededRoutes::Match> match = m_routes.find(request);
    if (!match)
        return Reply::envelope(QStringLiteral("404"), QStringLiteral("Not Found"), "null", 404);
    if (match->route.needsToken) {
        const QByteArray auth = request.header("Authorization");
        // mid(7) drops the seven characters of "Bearer ", leaving the token to look up.
        if (!auth.startsWith("Bearer ") || !m_data.tokens.contains(QString::fromUtf8(auth.mid(7))))
            return m_data.fail(QStringLiteral("700"),
                               QStringLiteral("로그인 정보가 만료되었습니다.\n다시 로그인해 주세요."));
    }
    // Checked after the token, so a request failing both gets 700.
    if (match->route.hasLine && !m_data.lineExists(match->call.line))
        return m_data.fail(QStringLiteral("404"), QStringLiteral("회선 정보를 찾을 수 없습니다."));
    return match->route.handler(match->call);
}

} // namespace marvik::sandbox
