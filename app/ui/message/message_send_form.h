#pragma once

#include "network/api/multipart_form.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// What every message send shares, from the conversation and the reservation screens.
namespace MessageSendForm {

// False, with its toast, for a text that is blank once trimmed or when no number is left.
bool ready(const QString &typed, const QStringList &numbers);
// The fields every send begins with: "callback" (the line), "msg", "recvInfoLst", "fileIdLst".
MultipartForm begin(const QString &message, const QStringList &numbers);
// A reservation's "resvYn" and "resvReqDt".
void addReservation(MultipartForm &form, const QDateTime &time);

} // namespace MessageSendForm
