// The JSON tree of the user database as pure functions: path and key checks, the normalisation of written
// values (server time, arrays, empty nodes), applying a write, and the key order clients see.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo::tree {

using Json = nlohmann::json;
using Path = std::vector<std::string>;

struct Error {
    std::string code;  // a code of Protocol.h
    std::string message;
};

// Splits a '/'-separated path; empty segments (leading, trailing or doubled '/') are skipped. False with
// *error when a segment is not a valid key or the path is deeper than the limit.
bool ParsePath(std::string_view text, Path* out, Error* error);
bool IsValidKey(std::string_view key, std::string* why);
std::string JoinPath(const Path& path);

// Turns a client value into its stored form: {".sv":"timestamp"} becomes nowMs, arrays become objects keyed
// by index, null members and empty objects vanish (the result is null when nothing is left). Checks every key
// and the depth (baseDepth = keys of the path it is written at).
bool Normalize(const Json& in, int baseDepth, std::int64_t nowMs, Json* out, Error* error);

// The node at path, or null when absent.
const Json* Find(const Json& root, const Path& path);
// Replaces the node at path (null deletes it); parents are created as needed and pruned when left empty.
void SetAt(Json& root, const Path& path, Json value);

// Integer keys first in numeric order, then the rest in byte order.
bool IsIntegerKey(std::string_view key);
bool KeyLess(std::string_view a, std::string_view b);
// JSON text with object keys in KeyLess order; invalid UTF-8 is replaced.
std::string Dump(const Json& value);

// Calls f(path text, leaf) for every leaf under value, path text being prefix plus the keys.
void ForEachLeaf(const Json& value, const std::string& prefix,
                 const std::function<void(const std::string&, const Json&)>& f);

// True when a and b are equal or one lies under the other.
bool Related(const Path& a, const Path& b);

}  // namespace mirelo::tree
