#pragma once

#include <QByteArray>

// Replies of many small records, built in linear time, for the tests and benchmarks of reading.
namespace list_replies {

// A message-list page of n records of 8 bytes each ({"x":1} and a comma).
inline QByteArray messageList(int records) {
    QByteArray body;
    body.reserve(records * 8 + 128);
    body += R"({"resultCode":"000","resultMessage":"","resultData":{"totalPages":1,"content":[)";
    for (int i = 0; i < records; ++i) {
        if (i)
            body += ',';
        body += R"({"x":1})";
    }
    body += "]}}";
    return body;
}

// A version reply of about bytes bytes: empty records in a key no record reads.
inline QByteArray versionFilledTo(qsizetype bytes) {
    const QByteArray head =
        R"({"resultCode":"000","resultMessage":"","resultData":{"seq":1,"isForce":false,"filler":[{})";
    const QByteArray tail = "]}}";
    QByteArray body;
    body.reserve(bytes);
    body += head;
    while (body.size() + 3 + tail.size() <= bytes)
        body += ",{}";
    body += tail;
    return body;
}

} // namespace list_replies
