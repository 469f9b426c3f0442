#pragma once

#include "recorded_request.h"

namespace marvik::sandbox {

// "a=1&b=x+y%2B" -> (a, 1), (b, "x y+"); a key without "=" has an empty value.
QList<QPair<QString, QString>> decodeFormQuery(const QByteArray &rawQuery);

// Reads a multipart/form-data body with the boundary of the Content-Type. Returns false, with
// the reason in error, when the body is not well formed; parts read before the fault are kept.
bool parseMultipart(const QByteArray &contentType, const QByteArray &body, QList<MultipartPart> &parts,
                    QString &error);

} // namespace marvik::sandbox
