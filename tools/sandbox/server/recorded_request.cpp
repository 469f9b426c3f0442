/*
 * Lookups over a received request, done as linear scans of its lists so that order and repeats
 * stay visible. Query keys and part names must match exactly, while header names ignore case.
 */
#include "recorded_request.h"

namespace marvik::sandbox {

bool RecordedRequest::hasQuery(const QString &key) const {
    for (const auto &item : query)
        if (item.first == key)
            return true;
    return false;
}

// A missing key and a key without a value both give an empty string; hasQuery tells them apart.
QString RecordedRequest::queryValue(const QString &key) const {
    for (const auto &item : query)
        if (item.first == key)
            return item.second;
    return {};
}

QStringList RecordedRequest::queryKeys() const {
    QStringList keys;
    for (const auto &item : query)
        keys.append(item.first);
    return keys;
}

bool RecordedRequest::hasHeader(const QByteArray &name) const {
    return headerCount(name) > 0;
}

// The first match wins; headerCount shows whether the header was repeated.
QByteArray RecordedRequest::header(const QByteArray &name) const {
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

int RecordedRequest::headerCount(const QByteArray &name) const {
    int n = 0;
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            ++n;
    return n;
}

// The pointer goes into parts, so it holds only while this request lives and the list is
// unchanged.
const MultipartPart *RecordedRequest::part(const QByteArray &name) const {
    for (const auto &p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

QList<MultipartPart> RecordedRequest::partsNamed(const QByteArray &name) const {
    QList<MultipartPart> found;
    for (const auto &p : parts)
        if (p.name == name)
            found.append(p);
    return found;
}

} // namespace marvik::sandbox
