#pragma once

#include "recorded_request.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

// How the seeded service reads and writes its records: the conversions, the views the service
// hands out with the keys in its order, and its paging.
namespace marvik::sandbox::seed_json {

using Json = nlohmann::ordered_json;

Json loadSeed(const char *name);

std::string s(const QString &v);
QString q(const Json &v);
// The string or integer at key; empty or 0 when absent or of another type.
std::string str(const Json &obj, const char *key);
qint64 num(const Json &obj, const char *key);

// The display names of the service's codes.
Json sectionName(const std::string &v);
Json typeName(const std::string &v);
Json groupTypeName(const std::string &v);
Json mobileTypeName(const std::string &v);

Json nullIfEmpty(const std::string &v);

// Copies the keys in the given order; ints default to 0, flags to false, lists to [], the rest null.
Json ordered(const Json &src, std::initializer_list<const char *> keys,
             std::initializer_list<const char *> ints = {}, std::initializer_list<const char *> flags = {},
             std::initializer_list<const char *> lists = {});
Json callDataView(const Json &row);
Json messageDataView(const Json &row);

// One page (1-based) of a list: the rows, totalPages, totalElements, last, first.
struct Page {
    Json rows = Json::array();
    qint64 totalPages = 0;
    qint64 totalElements = 0;
    bool last = true;
    bool first = true;
};
Page paged(const Json &all, const RecordedRequest &r);

Json parseBody(const RecordedRequest &r);
QString nowText(qint64 addMinutes = 0);
bool validNumber(const QString &n);

} // namespace marvik::sandbox::seed_json
