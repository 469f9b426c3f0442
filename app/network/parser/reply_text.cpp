#include "network/parser/reply_text.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace marvik::data {

namespace {

// Builds the value from the parser's events in one pass. The library's own builders either
// check every new member against all earlier ones (quadratic in a wide object) or, with a
// callback, scan the parent at every closing bracket (quadratic in a long list); this one keeps
// each step constant, counts the open containers and the values, and stops beyond either cap.
class ReplyBuilder {
public:
    explicit ReplyBuilder(qsizetype maxValues) : m_valuesLeft(maxValues) {}

    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool value) { return put(value) != nullptr; }
    bool number_integer(number_integer_t value) { return put(value) != nullptr; }
    bool number_unsigned(number_unsigned_t value) { return put(value) != nullptr; }
    bool number_float(number_float_t value, const string_t &) { return put(value) != nullptr; }
    bool string(string_t &value) { return put(std::move(value)) != nullptr; }
    bool binary(binary_t &value) { return put(Json::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool key(string_t &name) {
        m_key = std::move(name);
        return true;
    }
    bool end_object() {
        m_open.pop_back();
        return true;
    }
    bool end_array() { return end_object(); }
    bool parse_error(std::size_t, const std::string &, const Json::exception &) { return false; }

    bool tooDeep() const { return m_tooDeep; }
    bool tooMany() const { return m_tooMany; }
    Json take() { return std::move(m_root); }

private:
    // Objects up to this size find a repeated key by looking through their members; larger ones
    // keep an index of them.
    static constexpr std::size_t scanLimit = 16;

    struct Open {
        Json *value;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> keys;
    };

    bool open(Json container) {
        if (m_open.size() >= std::size_t(ReplyLimits::maxDepth)) {
            m_tooDeep = true;
            return false;
        }
        Json *placed = put(std::move(container));
        if (!placed)
            return false;
        m_open.push_back({placed, nullptr});
        return true;
    }

    // Null once the reply holds more values than it may: the parse stops there.
    Json *put(Json value) {
        if (--m_valuesLeft < 0) {
            m_tooMany = true;
            return nullptr;
        }
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Open &parent = m_open.back();
        if (parent.value->is_array()) {
            auto &items = *parent.value->get_ptr<Json::array_t *>();
            items.push_back(std::move(value));
            return &items.back();
        }
        return member(parent, std::move(value));
    }

    // A repeated key keeps its first place and takes the last value, as the library's parser does.
    Json *member(Open &parent, Json value) {
        auto &members = static_cast<Json::object_t::Container &>(*parent.value->get_ptr<Json::object_t *>());
        if (parent.keys) {
            if (const auto it = parent.keys->find(m_key); it != parent.keys->end())
                return &(members[it->second].second = std::move(value));
        } else {
            for (auto &[name, existing] : members)
                if (name == m_key)
                    return &(existing = std::move(value));
        }
        if (!parent.keys && members.size() >= scanLimit) {
            parent.keys = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            for (std::size_t i = 0; i < members.size(); ++i)
                parent.keys->emplace(members[i].first, i);
        }
        if (parent.keys)
            parent.keys->emplace(m_key, members.size());
        members.emplace_back(std::move(m_key), std::move(value));
        return &members.back().second;
    }

    Json m_root;
    std::vector<Open> m_open;
    string_t m_key;
    qsizetype m_valuesLeft;
    bool m_tooDeep = false;
    bool m_tooMany = false;
};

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
    ReplyBuilder builder(limits.maxValues);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) {
        result.json = builder.take();
    } else if (builder.tooDeep()) {
        result.reason = QStringLiteral("reply nests deeper than %1 levels").arg(ReplyLimits::maxDepth);
        result.beyondLimits = true;
    } else if (builder.tooMany()) {
        result.reason = QStringLiteral("reply holds more than %1 values").arg(limits.maxValues);
        result.beyondLimits = true;
    } else {
        result.reason = QStringLiteral("not JSON");
    }
    return result;
}

QString logExcerpt(const QString &text, qsizetype maxChars) {
    if (text.size() <= maxChars)
        return text;
    return text.left(maxChars) + QStringLiteral("… (%1 characters)").arg(text.size());
}

} // namespace marvik::data
