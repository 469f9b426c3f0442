#pragma once

#include <QAbstractHttpServer>

#include <functional>

namespace marvik::sandbox {

// Qt HttpServer reads the requests; the sandbox writes every reply itself on the socket, since
// QHttpServerResponder cannot delay past the handler, cut a body or leave Content-Length out.
class HttpEngine : public QAbstractHttpServer {
public:
    using Callback = std::function<void(const QHttpServerRequest &, QTcpSocket *)>;

    explicit HttpEngine(Callback callback, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Callback m_callback;
};

} // namespace marvik::sandbox
