/*
 * Scripts the server's handler for one list path, so that each request is answered from replaced
 * or by the seeded service, and is then possibly delayed. The page lists are read back from the
 * server's own request record, so install comes before requests or askedPages.
 */
#include "paged_tab_replies.h"

#include "seeded_service.h"

void PagedTabReplies::install(marvik::sandbox::SandboxServer &server, const QString &listPath) {
    m_server = &server;
    m_listPath = listPath;
    replaced.clear();
    delayedPages.clear();
    delay = std::chrono::milliseconds(1500);
    // The handler captures this, so the object must live as long as the server may call it.
    server.scriptHandler("GET", listPath, [this](const marvik::sandbox::RecordedRequest &r) {
        // A request without a page number counts as page 0.
        const qint64 p = r.queryValue(QStringLiteral("page")).toLongLong();
        marvik::sandbox::Reply reply =
            replaced.contains(p) ? replaced.take(p) : m_server->seededService()->handle(r);
        // Takes out one entry per request: with 2 listed twice, two requests for page 2 are
        // delayed. The delay also overrides one set in a replaced reply.
        if (delayedPages.removeOne(p))
            reply.delay = delay;
        return reply;
    });
}

QList<marvik::sandbox::RecordedRequest> PagedTabReplies::requests() const {
    return m_server->requestsTo(m_listPath);
}

QList<qint64> PagedTabReplies::askedPages() const {
    QList<qint64> pages;
    for (const marvik::sandbox::RecordedRequest &r : requests())
        pages << r.queryValue(QStringLiteral("page")).toLongLong();
    return pages;
}

bool signInOnFirstLine(ApiFixture &api) {
    api.preference->setAuthToken(QString());
    if (!api.signIn())
        return false;
    api.preference->setCurrentUserSeq(101);
    api.server->clearRequests();
    return true;
}
