#pragma once

// The one reader and writer of the service's records. Each record lists its fields once
// (JSON key, member, required / optional / defaulted); fromJson and toJson walk that table.

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace marvik::data {

using Json = nlohmann::ordered_json;

// A reply that does not match its record: the whole reply is unreadable.
class ReadError : public std::runtime_error {
public:
    ReadError(const QString &path, const QString &reason);
    // Dotted path of the bad field, e.g. "resultData.content[3].totalPages"; empty for the root.
    const QString &path() const { return m_path; }
    const QString &reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

// A success reply without its data is as unreadable as a broken one.
template <typename Reply> void requireData(const Reply &reply) {
    if (!reply.resultData)
        throw ReadError(QStringLiteral("resultData"), QStringLiteral("missing"));
}

// Where a value sits in the reply; built on the stack while reading, turned into text only on error.
struct JsonPath {
    const JsonPath *parent = nullptr;
    const char *key = nullptr;
    qsizetype index = -1;
    QString text() const;
};

[[noreturn]] void failRead(const JsonPath &path, const QString &reason);

enum class Presence { Required, Optional, Defaulted };
enum class JsonKind { Integer, Bool, Text, Object, Array };

class SchemaInfo;

// What a field expects, readable without knowing the record's C++ type (tests, fuzzing).
struct FieldInfo {
    std::string key;
    Presence presence = Presence::Optional;
    JsonKind kind = JsonKind::Text;
    JsonKind element = JsonKind::Text;  // for arrays
    const SchemaInfo *record = nullptr; // for objects and arrays of objects
    Json defaultValue;                  // written form of the default
    bool written = true;                // toJson writes the key
    bool nullWhenAbsent = true;         // an absent value is written as null (else left out)
};

class SchemaInfo {
public:
    virtual ~SchemaInfo() = default;
    virtual const char *name() const = 0;
    virtual const std::vector<FieldInfo> &fieldInfos() const = 0;
    // fromJson followed by toJson; throws ReadError.
    virtual Json roundTrip(const Json &json) const = 0;
};

template <class T> struct Codec;

template <class R>
concept Record = requires {
    R::schema();
};

template <class T> struct IsOptional : std::false_type { using Value = T; };
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using Value = T; };

template <class R> class Schema final : public SchemaInfo {
public:
    explicit Schema(const char *name) : m_name(name) {}

    // M C::* accepts members of a base of R, so records sharing fields share their tables.
    template <class M, class C> Schema &required(const char *key, M C::*member) {
        return add<M>(key, member, Presence::Required, std::nullopt);
    }
    template <class M, class C> Schema &optional(const char *key, std::optional<M> C::*member) {
        return add<std::optional<M>>(key, member, Presence::Optional, std::nullopt);
    }
    template <class M, class C, class D> Schema &defaulted(const char *key, M C::*member, D &&value) {
        return add<M>(key, member, Presence::Defaulted, std::optional<M>(M(std::forward<D>(value))));
    }
    // Modifiers of the field added last.
    Schema &omitWhenAbsent() {
        m_infos.back().nullWhenAbsent = false;
        m_fields.back().nullWhenAbsent = false;
        return *this;
    }
    Schema &nullWhenAbsent() {
        m_infos.back().nullWhenAbsent = true;
        m_fields.back().nullWhenAbsent = true;
        return *this;
    }
    Schema &notWritten() {
        m_infos.back().written = false;
        m_fields.back().written = false;
        return *this;
    }
    // The fields of a base record, in its order.
    template <class B> Schema &fieldsOf(const Schema<B> &base) {
        static_assert(std::is_base_of_v<B, R>);
        for (qsizetype i = 0; i < qsizetype(base.m_fields.size()); ++i) {
            const auto &f = base.m_fields[i];
            m_infos.push_back(base.m_infos[i]);
            m_fields.push_back(
                {f.key, f.written, f.nullWhenAbsent,
                 [read = f.read](R &r, const Json *v, const JsonPath &p) { read(r, v, p); },
                 [write = f.write](const R &r, Json &out, bool nullAbsent) { write(r, out, nullAbsent); }});
        }
        return *this;
    }

    const char *name() const override { return m_name; }
    const std::vector<FieldInfo> &fieldInfos() const override { return m_infos; }
    Json roundTrip(const Json &json) const override { return write(read(json, JsonPath{})); }

    R read(const Json &json, const JsonPath &path) const {
        if (!json.is_object())
            failRead(path, QStringLiteral("expected an object"));
        R record;
        for (const auto &f : m_fields) {
            const auto it = json.find(f.key);
            const Json *value = (it == json.end() || it->is_null()) ? nullptr : &*it;
            f.read(record, value, JsonPath{&path, f.key.c_str()});
        }
        return record;
    }

    Json write(const R &record) const {
        Json out = Json::object();
        for (const auto &f : m_fields)
            if (f.written)
                f.write(record, out, f.nullWhenAbsent);
        return out;
    }

private:
    template <class> friend class Schema;

    struct Field {
        std::string key;
        bool written = true;
        bool nullWhenAbsent = true;
        std::function<void(R &, const Json *, const JsonPath &)> read;
        std::function<void(const R &, Json &, bool)> write;
    };

    template <class M, class C>
    Schema &add(const char *key, M C::*baseMember, Presence presence, std::optional<M> fallback) {
        static_assert(std::is_base_of_v<C, R> || std::is_same_v<C, R>);
        M R::*member = baseMember;
        using V = typename IsOptional<M>::Value;
        using C2 = Codec<V>;

        FieldInfo info;
        info.key = key;
        info.presence = presence;
        info.kind = C2::kind;
        if constexpr (C2::kind == JsonKind::Array)
            info.element = C2::elementKind;
        info.record = C2::recordSchema();
        // Absent texts and numbers are written as null; absent records and lists are left out.
        info.nullWhenAbsent = C2::kind != JsonKind::Object && C2::kind != JsonKind::Array;
        if (fallback) {
            if constexpr (IsOptional<M>::value)
                info.defaultValue = *fallback ? C2::write(**fallback) : Json();
            else
                info.defaultValue = C2::write(*fallback);
        }
        m_infos.push_back(info);

        Field f;
        f.key = key;
        f.nullWhenAbsent = info.nullWhenAbsent;
        f.read = [member, presence, fallback](R &r, const Json *value, const JsonPath &path) {
            M &slot = r.*member;
            if (value) {
                slot = C2::read(*value, path);
            } else if (presence == Presence::Required) {
                failRead(path, QStringLiteral("required value missing"));
            } else if (presence == Presence::Defaulted) {
                slot = *fallback;
            } else if constexpr (IsOptional<M>::value) {
                slot.reset();
            }
        };
        f.write = [member, key = f.key](const R &r, Json &out, bool nullAbsent) {
            const M &slot = r.*member;
            if constexpr (IsOptional<M>::value) {
                if (!slot) {
                    if (nullAbsent)
                        out[key] = nullptr;
                    return;
                }
                out[key] = C2::write(*slot);
            } else {
                out[key] = C2::write(slot);
            }
        };
        m_fields.push_back(std::move(f));
        return *this;
    }

    const char *m_name;
    std::vector<FieldInfo> m_infos;
    std::vector<Field> m_fields;
};

template <> struct Codec<qint64> {
    static constexpr JsonKind kind = JsonKind::Integer;
    static const SchemaInfo *recordSchema() { return nullptr; }
    static qint64 read(const Json &v, const JsonPath &path) {
        // 1.0 is not an integer; nor is anything beyond 64 signed bits.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
                failRead(path, QStringLiteral("integer out of range"));
            return qint64(u);
        }
        if (!v.is_number_integer())
            failRead(path, QStringLiteral("expected an integer"));
        return v.get<qint64>();
    }
    static Json write(qint64 v) { return v; }
};

template <> struct Codec<bool> {
    static constexpr JsonKind kind = JsonKind::Bool;
    static const SchemaInfo *recordSchema() { return nullptr; }
    static bool read(const Json &v, const JsonPath &path) {
        if (!v.is_boolean())
            failRead(path, QStringLiteral("expected a boolean"));
        return v.get<bool>();
    }
    static Json write(bool v) { return v; }
};

template <> struct Codec<QString> {
    static constexpr JsonKind kind = JsonKind::Text;
    static const SchemaInfo *recordSchema() { return nullptr; }
    static QString read(const Json &v, const JsonPath &path) {
        if (!v.is_string())
            failRead(path, QStringLiteral("expected a text"));
        return QString::fromStdString(v.get_ref<const std::string &>());
    }
    static Json write(const QString &v) { return v.toStdString(); }
};

template <Record R> struct Codec<R> {
    static constexpr JsonKind kind = JsonKind::Object;
    static const SchemaInfo *recordSchema() { return &R::schema(); }
    static R read(const Json &v, const JsonPath &path) { return R::schema().read(v, path); }
    static Json write(const R &v) { return R::schema().write(v); }
};

template <class T> struct Codec<QList<T>> {
    static constexpr JsonKind kind = JsonKind::Array;
    static constexpr JsonKind elementKind = Codec<T>::kind;
    static const SchemaInfo *recordSchema() { return Codec<T>::recordSchema(); }
    static QList<T> read(const Json &v, const JsonPath &path) {
        if (!v.is_array())
            failRead(path, QStringLiteral("expected a list"));
        QList<T> list;
        list.reserve(qsizetype(v.size()));
        qsizetype i = 0;
        for (const auto &element : v) {
            const JsonPath at{&path, nullptr, i++};
            if (element.is_null())
                failRead(at, QStringLiteral("null element in a list"));
            list.append(Codec<T>::read(element, at));
        }
        return list;
    }
    static Json write(const QList<T> &list) {
        Json out = Json::array();
        for (const auto &element : list)
            out.push_back(Codec<T>::write(element));
        return out;
    }
};

// Reads a record, or gives the reason it is unreadable.
template <Record R> std::optional<R> tryFromJson(const Json &json, ReadError *error = nullptr) {
    try {
        return R::fromJson(json);
    } catch (const ReadError &e) {
        if (error)
            *error = e;
        return std::nullopt;
    }
}

} // namespace marvik::data

// In a record's class: declares its table and its JSON reader and writer.
#define MARVIK_RECORD(Name)                                                                                  \
    static Name fromJson(const ::marvik::data::Json &json);                                                  \
    ::marvik::data::Json toJson() const;                                                                     \
    static const ::marvik::data::Schema<Name> &schema();

// In the record's source file, followed by the body that builds and returns its table.
#define MARVIK_RECORD_SCHEMA(Name)                                                                           \
    Name Name::fromJson(const ::marvik::data::Json &json) {                                                  \
        return schema().read(json, {});                                                                      \
    }                                                                                                        \
    ::marvik::data::Json Name::toJson() const {                                                              \
        return schema().write(*this);                                                                        \
    }                                                                                                        \
    const ::marvik::data::Schema<Name> &Name::schema()
