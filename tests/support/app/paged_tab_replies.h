#pragma once

#include "api_fixture.h"
#include "mouse_pull.h"

#include "recorded_request.h"
#include "sandbox_reply.h"
#include "sandbox_server.h"

#include <QHash>
#include <QList>
#include <QString>

#include <chrono>

class QWidget;

// The list requests of a tab's paged list on the seeded stand-in: answered by the seeded service
// unless a case replaces a page's reply or holds it back, each once.
class PagedTabReplies {
public:
    // Answers the requests to listPath from now on, with nothing replaced or held back.
    void install(marvik::sandbox::SandboxServer &server, const QString &listPath);

    QList<marvik::sandbox::RecordedRequest> requests() const;
    // The page of every list request so far, in order.
    QList<qint64> askedPages() const;

    // Replies given instead of the seeded service's, once each, by page.
    QHash<qint64, marvik::sandbox::Reply> replaced;
    // Replies to these pages wait delay before they come, once each.
    QList<qint64> delayedPages;
    std::chrono::milliseconds delay{1500};

private:
    marvik::sandbox::SandboxServer *m_server = nullptr;
    QString m_listPath;
};

// Signs in anew as the seeded teacher on line 101, as the tabs see her, and forgets the requests so
// far. Only the sign-in is waited for: a reply still under way from before may stay so.
bool signInOnFirstLine(ApiFixture &api);
