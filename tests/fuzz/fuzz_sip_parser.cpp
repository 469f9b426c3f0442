#include "sip/message/digest.h"
#include "sip/message/sip_message.h"

#include <cstdint>
#include <cstdlib>

using namespace marvik::sip;

// Whatever the bytes, parsing returns a message or a reason; what parses must
// write out and parse again to the same text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto m = SipMessage::parse(input, &error);
    if (!m) {
        if (error.isEmpty())
            std::abort();
    } else {
        const QByteArray out = m->serialize();
        const auto again = SipMessage::parse(out, &error);
        if (!again || again->serialize() != out)
            std::abort();
        (void)m->vias();
        (void)m->nameAddrs(QStringLiteral("Contact"));
        (void)m->nameAddrs(QStringLiteral("Record-Route"));
        (void)m->cseq();
        (void)m->missingHeader();
        (void)DigestChallenge::parse(m->header(QStringLiteral("WWW-Authenticate")), &error);
    }
    return 0;
}
