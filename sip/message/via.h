#pragma once

#include "sip/message/sip_text.h"

#include <QList>
#include <QString>

#include <optional>

namespace marvik::sip {

// One Via element: SIP/2.0/<transport> host[:port] ;params.
class Via {
public:
    static std::optional<Via> parse(QStringView text, QString *error);
    static std::optional<QList<Via>> parseList(QStringView text, QString *error);
    // The syntax check of parseList() alone, building nothing.
    static bool checkList(QStringView text, QString *error);

    QString transport;
    QString host;
    int port = 0;
    Params params;

    QString branch() const { return params.value(QStringLiteral("branch")); }
    // sent-by as compared by transaction matching
    QString sentBy() const { return port ? host + u':' + QString::number(port) : host; }
    QString toString() const;

private:
    static bool read(QStringView text, Via *out, QString *error);
};

} // namespace marvik::sip
