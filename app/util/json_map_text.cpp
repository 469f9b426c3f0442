/*
 * Splits loose map text at commas, then at colons, after dropping every brace.
 */
#include "util/json_map_text.h"

QMap<QString, QString> JsonMapText::getJsonMap(const QString &text) {
    QString body = text;
    body.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    QMap<QString, QString> map;
    for (const QString &piece : body.split(QLatin1Char(','))) {
        QStringList parts = piece.split(QLatin1Char(':'));
        const QString key = parts.takeFirst().trimmed();
        for (QString &p : parts)
            p = p.trimmed();
        // A repeated key keeps its last value; a piece without ":" maps to empty text.
        map.insert(key, parts.join(QLatin1Char(':')));
    }
    return map;
}
