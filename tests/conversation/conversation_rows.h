#pragma once

#include "network/data/list_position.h"
#include "network/data/message_data.h"

#include <QStringList>

// A conversation's rows as tokens: a message's seq, "d:yyyyMMdd" for a day row, "read" for the marker.
inline QString rowTokens(const QList<marvik::data::MessageData> &rows) {
    namespace ViewType = marvik::data::ViewType;
    QStringList out;
    for (const auto &row : rows) {
        if (row.viewType == ViewType::date)
            out << QStringLiteral("d:") + row.sendDate.value_or(QString()).left(10).remove(u'-');
        else if (row.viewType == ViewType::read)
            out << QStringLiteral("read");
        else
            out << QString::number(row.messageSeq);
    }
    return out.join(u' ');
}
