/*
 * Sends HTTPS requests for the tests and returns the outcome as a plain Exchange. request builds
 * the TLS settings, start hands the request to the network manager, and both send forms pass the
 * reply to wait. wait runs an event loop until the reply finishes or the time is up, so a Qt
 * application object must exist.
 */
#include "https_client.h"

#include <QSignalSpy>
#include <QSslConfiguration>

// Returns the first match, ignoring case. An absent header and an empty one both give an empty
// result; hasHeader tells them apart.
QByteArray Exchange::header(const QByteArray &name) const {
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

bool Exchange::hasHeader(const QByteArray &name) const {
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

HttpsClient::HttpsClient(const QSslCertificate &ca) : m_ca(ca) {}

QNetworkRequest HttpsClient::request(const QUrl &url) const {
    QNetworkRequest r(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The given CA replaces the system list. With a null certificate the default list stays.
    if (!m_ca.isNull())
        tls.setCaCertificates({m_ca});
    r.setSslConfiguration(tls);
    // A redirect comes back as the answer itself, so a test can see its status and headers.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return r;
}

QNetworkReply *HttpsClient::start(const QNetworkRequest &request, const QByteArray &method,
                                  const QByteArray &body) {
    return m_nam.sendCustomRequest(request, method, body);
}

Exchange HttpsClient::send(const QNetworkRequest &request, const QByteArray &method, const QByteArray &body,
                           int timeoutMs) {
    return wait(start(request, method, body), timeoutMs);
}

Exchange HttpsClient::send(const QNetworkRequest &request, QHttpMultiPart *multipart, int timeoutMs) {
    QNetworkReply *reply = m_nam.post(request, multipart);
    // post does not take ownership. The form must live as long as the reply reads from it, and is
    // then deleted with it.
    multipart->setParent(reply);
    return wait(reply, timeoutMs);
}

Exchange HttpsClient::wait(QNetworkReply *reply, int timeoutMs) {
    Exchange ex;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&ex] { ++ex.readSteps; });
    QSignalSpy done(reply, &QNetworkReply::finished);
    // A reply that has already finished sends no second signal, so without the first check the
    // wait would use up the timeout.
    ex.finished = reply->isFinished() || done.wait(timeoutMs);
    ex.error = reply->error();
    // Stays 0 when no HTTP answer arrived.
    ex.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    ex.body = reply->readAll();
    ex.headers = reply->rawHeaderPairs();
    // The fields are read before the abort, which would put its own error in the reply.
    if (!ex.finished)
        reply->abort();
    reply->deleteLater();
    return ex;
}
