#include "network/parser/record_registry.h"
#include "network/parser/reply_text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace marvik::data;

// Whatever the bytes, a reply is read or refused with a reason, never with a crash: every record
// either reads the value or names the bad field, and what it reads writes out and reads again
// to the same JSON.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ReplyLimits limits;
    limits.maxBytes = 1 << 20;
    const ParsedReply parsed =
        parseReplyText(std::string_view(reinterpret_cast<const char *>(data), size), limits);
    if (!parsed.json) {
        if (parsed.reason.isEmpty())
            std::abort();
        return 0;
    }
    // The reply itself, and its resultData as the envelope hands it on.
    const Json *values[] = {&*parsed.json, nullptr};
    if (parsed.json->is_object())
        if (const auto it = parsed.json->find("resultData"); it != parsed.json->end())
            values[1] = &*it;
    for (const Json *value : values) {
        if (!value)
            continue;
        for (const SchemaInfo *schema : allRecordSchemas()) {
            Json written;
            try {
                written = schema->roundTrip(*value);
            } catch (const ReadError &error) {
                if (error.reason().isEmpty())
                    std::abort();
                continue;
            }
            try {
                if (schema->roundTrip(written) != written)
                    std::abort();
            } catch (const ReadError &) {
                std::abort();
            }
        }
    }
    return 0;
}
