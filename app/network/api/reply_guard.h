#pragma once

#include <QtGlobal>

class QNetworkReply;

// Ends a reply that goes beyond what the program takes from outside: a body over maxBytes,
// announced or received, is cut off while it arrives; a request not finished by the deadline is
// aborted, however its body trickles (the transfer timeout restarts with every byte). Both end
// the reply with an error; the reader asks which one it was.
namespace ReplyGuard {

void watch(QNetworkReply *reply, qint64 maxBytes, qint64 deadlineMs);
bool wasOversize(const QNetworkReply *reply);
bool wasOverdue(const QNetworkReply *reply);

} // namespace ReplyGuard
