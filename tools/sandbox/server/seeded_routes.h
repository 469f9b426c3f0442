#pragma once

#include "recorded_request.h"
#include "sandbox_reply.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace marvik::sandbox {

// One request as the handler of its route sees it.
struct SeededCall {
    const RecordedRequest &request;
    QList<qint64> numbers; // the numeric path segments after the line
    qint64 line = 0;
};

// The seeded service's routes, tried in the order they were added. A pattern's segments are
// literal, "{line}" (the line, which must exist) or "{n}" (any number).
class SeededRoutes {
public:
    using Handler = std::function<Reply(SeededCall &)>;
    struct Route {
        QByteArray method;
        QStringList pattern;
        Handler handler;
        bool needsToken = true;
        bool hasLine = false;
    };
    struct Match {
        const Route &route;
        SeededCall call;
    };

    void add(const char *method, const char *pattern, Handler handler, bool needsToken = true);
    template <class Resource>
    void add(const char *method, const char *pattern, Resource *resource,
             Reply (Resource::*handler)(SeededCall &), bool needsToken = true) {
        add(
            method, pattern, [resource, handler](SeededCall &c) { return (resource->*handler)(c); },
            needsToken);
    }

    // The first route whose method and pattern fit, with the numbers of the path.
    std::optional<Match> find(const RecordedRequest &request) const;

private:
    QList<Route> m_routes;
};

} // namespace marvik::sandbox
