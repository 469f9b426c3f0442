#pragma once

#include <QMap>
#include <QString>

// The loose "{key: value, ...}" text some stored values use.
class JsonMapText {
public:
    // "{a: 1, b: x:y}" -> {a: "1", b: "x:y"}. Not for anything that carries a password:
    // a value holding "," is cut there (the SIP account is stored as JSON instead).
    static QMap<QString, QString> getJsonMap(const QString &text);
};
