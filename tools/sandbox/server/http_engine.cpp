/*
 * Passes each request and its socket to one callback and reports it as handled, so Qt does not
 * turn to missingHandler.
 */
#include "http_engine.h"

namespace marvik::sandbox {

HttpEngine::HttpEngine(Callback callback, QObject *parent)
    : QAbstractHttpServer(parent), m_callback(std::move(callback)) {}

bool HttpEngine::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
    m_callback(request, socket);
    return true;
}

void HttpEngine::missingHandler(const QHttpServerRequest &, QTcpSocket *) {}

} // namespace marvik::sandbox
