#pragma once

#include "sip/message/sip_message.h"

#include <QString>

// What the files of Call share.
namespace marvik::sip::call_text {

QString randomToken();
QString reasonPhrase(int code);
// The Session-Expires value of a message (0 when none) and its refresher, lower-cased.
int sessionExpiresValue(const SipMessage &m, QString *refresher);
// Whether a comma-separated header value lists the item.
bool lists(const QString &header, const QString &item);

} // namespace marvik::sip::call_text
