/*
 * Turns the chain of JsonPath links to a failing value into the text of a ReadError.
 */
#include "network/parser/record_schema.h"

namespace marvik::data {

ReadError::ReadError(const QString &path, const QString &reason)
    : std::runtime_error((path.isEmpty() ? reason : path + QStringLiteral(": ") + reason).toStdString()),
      m_path(path), m_reason(reason) {}

// Recurses to the root first, then appends its own step: resultData, content and index 3 give
// "resultData.content[3]". A root without key or index adds nothing.
QString JsonPath::text() const {
    QString head = parent ? parent->text() : QString();
    if (key)
        return head.isEmpty() ? QString::fromUtf8(key) : head + u'.' + QString::fromUtf8(key);
    if (index >= 0)
        return head + u'[' + QString::number(index) + u']';
    return head;
}

void failRead(const JsonPath &path, const QString &reason) {
    throw ReadError(path.text(), reason);
}

} // namespace marvik::data
