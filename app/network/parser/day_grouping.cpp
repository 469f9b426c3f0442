#include "network/parser/day_grouping.h"

#include <QDateTime>

namespace marvik::data {

QString dayKey(const QString &dateTime) {
    QString text = dateTime.trimmed();
    // The server writes a blank between date and time; ISO 8601 wants a "T".
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (parsed.isValid())
        return parsed.date().toString(QStringLiteral("yyyyMMdd"));
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

} // namespace marvik::data
