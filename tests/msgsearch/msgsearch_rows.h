#pragma once

#include "network/data/message_data.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/search_message_detail_controller.h"

#include <QDate>

// Rooms made in the test: messages newest first, sent and received by turns, two a day from
// today back, with the day rows of the conversation.
namespace msgsearch {

inline marvik::data::MessageData message(qint64 seq, const QDateTime &at, bool sent, const QString &text) {
    marvik::data::MessageData m;
    m.messageSeq = seq;
    m.sendDate = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m.roomId = QStringLiteral("R-1");
    m.messageRoomType = QStringLiteral("PERSONAL");
    m.sendType = sent ? QStringLiteral("SEND") : QStringLiteral("RECV");
    m.messageContent = text;
    return m;
}

// count messages with seq count ... 1 (newest first) and the texts text(seq).
template <class Text> QList<marvik::data::MessageData> room(int count, Text text, qint64 unread = 0) {
    QList<marvik::data::MessageData> page;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < count; ++i) {
        const qint64 seq = count - i;
        page << message(seq, QDateTime(today.addDays(-(i / 2)), QTime(18 - i % 2, 30)), seq % 2 == 0,
                        text(seq));
    }
    QList<marvik::data::MessageData> rows = MessageDetailController::pageRows(page, unread);
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].rowIndex = i;
    return rows;
}

inline QList<marvik::data::MessageData> searchRows(QList<marvik::data::MessageData> rows) {
    SearchMessageDetailController::markRows(rows);
    return rows;
}

} // namespace msgsearch
