#include "network/parser/reply_text.h"

namespace marvik::data {

namespace {

struct TooDeep {};

} // namespace

ParsedReply parseReplyText(std::string_view text, const ReplyLimits &limits) {
    ParsedReply result;
    if (qsizetype(text.size()) > limits.maxBytes) {
        result.reason = QStringLiteral("reply of %1 bytes is over the limit of %2 bytes")
                            .arg(qsizetype(text.size()))
                            .arg(limits.maxBytes);
        result.beyondLimits = true;
        return result;
    }
    // The library's parser keeps its own stack of open values; the callback sees each one's depth.
    const Json::parser_callback_t depthGuard = [](int depth, Json::parse_event_t event, Json &) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= ReplyLimits::maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        Json parsed = Json::parse(text.begin(), text.end(), depthGuard, false);
        if (parsed.is_discarded())
            result.reason = QStringLiteral("not JSON");
        else
            result.json = std::move(parsed);
    } catch (const TooDeep &) {
        result.reason = QStringLiteral("reply nests deeper than %1 levels").arg(ReplyLimits::maxDepth);
        result.beyondLimits = true;
    }
    return result;
}

QString logExcerpt(const QString &text, qsizetype maxChars) {
    if (text.size() <= maxChars)
        return text;
    return text.left(maxChars) + QStringLiteral("… (%1 characters)").arg(text.size());
}

} // namespace marvik::data
