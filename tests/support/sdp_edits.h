#pragma once

#include <QList>
#include <QString>

// A peer's new offer made from its last one, as a phone or gateway would change it; each edit
// counts the o= version up.
namespace sdp_edits {

// The audio section's direction set to direction ("sendonly", "inactive"...).
QString withDirection(const QString &sdp, const QString &direction);
// Only these payload types left in the audio section, with their rtpmap/fmtp/rtcp-fb lines.
QString withOnlyPayloads(const QString &sdp, const QList<int> &payloads);
// Only a codec nobody speaks (payload 99, "FOO/8000").
QString withUnknownCodec(const QString &sdp);
// params appended to the fmtp of payload (a new fmtp line when it has none).
QString withFmtp(const QString &sdp, int payload, const QString &params);
// The first audio section's payload types in order.
QList<int> payloads(const QString &sdp);
// The payload type whose rtpmap names encoding (case-insensitive); -1 when none.
int payloadOf(const QString &sdp, const QString &encoding);

} // namespace sdp_edits
