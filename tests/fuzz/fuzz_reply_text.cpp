#include "network/parser/reply_text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace marvik::data;

namespace {

// The deepest nesting of brackets outside strings, up to a NUL (where the JSON library's reader
// sees the end of the input); meaningful for valid JSON only.
int nesting(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '\0') {
            break;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

// The reply reader agrees with the library's own parser on every text within the depth cap,
// refuses every deeper one as too deep, and gives a reason for whatever it does not read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const ParsedReply parsed = parseReplyText(text);
    const Json reference = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!parsed.json && parsed.reason.isEmpty())
        std::abort();
    if (reference.is_discarded()) {
        if (parsed.json)
            std::abort();
        return 0;
    }
    // Every value takes a byte at least, so a text shorter than the value cap never reaches it.
    if (qsizetype(size) >= ReplyLimits::defaultMaxValues)
        return 0;
    const bool tooDeep = nesting(text) > ReplyLimits::maxDepth;
    if (tooDeep != parsed.beyondLimits || tooDeep == bool(parsed.json))
        std::abort();
    if (parsed.json && *parsed.json != reference)
        std::abort();
    return 0;
}
