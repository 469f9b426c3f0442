#pragma once

#include "sandbox_reply.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

namespace marvik::sandbox {

// One part of a multipart/form-data body.
struct MultipartPart {
    QByteArray name;
    QString fileName; // the Content-Disposition filename, decoded as UTF-8
    bool hasFileName = false;
    QByteArray contentType; // empty when the part names none
    HeaderList headers;     // every header of the part, as sent
    QByteArray data;
};

// Everything the server received for one request.
struct RecordedRequest {
    QByteArray method;
    QString path;       // percent-decoded
    QByteArray rawPath; // as sent
    QByteArray rawQuery;
    // Decoded as a form-urlencoded query, the way servlet containers read it: "+" is a blank and
    // "%2B" a plus sign, so a client that leaves "+" unencoded is caught.
    QList<QPair<QString, QString>> query;
    HeaderList headers; // in order, names as sent
    QByteArray body;
    bool isMultipart = false;
    QList<MultipartPart> parts;
    QString multipartError; // why the body could not be read as multipart; empty when it could
    quint16 serverPort = 0;

    bool hasQuery(const QString &key) const;
    QString queryValue(const QString &key) const; // the first value of the key
    QStringList queryKeys() const;                // in order, repeated keys repeated
    bool hasHeader(const QByteArray &name) const; // names compare case-insensitively
    QByteArray header(const QByteArray &name) const;
    int headerCount(const QByteArray &name) const;
    const MultipartPart *part(const QByteArray &name) const; // the first part of that name, or null
    QList<MultipartPart> partsNamed(const QByteArray &name) const;
};

} // namespace marvik::sandbox

Q_DECLARE_METATYPE(marvik::sandbox::RecordedRequest)
