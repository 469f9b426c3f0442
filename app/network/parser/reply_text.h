#pragma once

#include "network/parser/record_schema.h"

#include <QString>

#include <optional>
#include <string_view>

namespace marvik::data {

// Limits every reply is read under; a reply beyond them is unreadable, never trusted. Together
// they bound what one reply costs: its text, and the values read from it (a page of 100 rows
// holds a few thousand), so a small text of tiny records cannot grow into gigabytes.
struct ReplyLimits {
    static constexpr int maxDepth = 256;
    static constexpr qsizetype defaultMaxBytes = 32 * 1024 * 1024;
    static constexpr qsizetype defaultMaxValues = 250000;
    qsizetype maxBytes = defaultMaxBytes;
    qsizetype maxValues = defaultMaxValues;
};

// The JSON value of a reply text, or why there is none ("not JSON", too large, too deep).
struct ParsedReply {
    std::optional<Json> json;
    QString reason;
    bool beyondLimits = false; // too large, too deep or too many values: the text is not kept either
};

// Parses in one pass, in time linear in the text, without recursion: the nesting is counted while
// reading and the parse stops at the first level beyond ReplyLimits::maxDepth, or at the first
// value beyond maxValues, so no reply can exhaust the stack, the memory or the UI thread's time.
ParsedReply parseReplyText(std::string_view text, const ReplyLimits &limits = {});

// At most maxChars of text for a log line, with the full length when it was cut.
QString logExcerpt(const QString &text, qsizetype maxChars = 300);

} // namespace marvik::data
