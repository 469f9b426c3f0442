#pragma once

#include <QByteArray>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>

// A QNetworkAccessManager that trusts only the test CA, and one finished exchange with it.
struct Exchange {
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    int readSteps = 0; // readyRead signals: how many separate arrivals the body came in

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

class HttpsClient {
public:
    explicit HttpsClient(const QSslCertificate &ca);

    QNetworkRequest request(const QUrl &url) const;
    Exchange send(const QNetworkRequest &request, const QByteArray &method, const QByteArray &body = {},
                  int timeoutMs = 5000);
    Exchange send(const QNetworkRequest &request, QHttpMultiPart *multipart, int timeoutMs = 5000);
    // Starts a request and returns at once; the caller waits on the reply.
    QNetworkReply *start(const QNetworkRequest &request, const QByteArray &method,
                         const QByteArray &body = {});

private:
    Exchange wait(QNetworkReply *reply, int timeoutMs);

    QNetworkAccessManager m_nam;
    QSslCertificate m_ca;
};
