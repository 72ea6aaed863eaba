#pragma once
// Pure rules of the database's tree as both ends see it: path keys, the server's child order, how a
// written value is stored (arrays as "0", "1"... objects; nulls and empty objects as absent), and the
// readers' number rule (a JSON number or its decimal text).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::dbtree {

using Json = nlohmann::ordered_json;

// "a/b/c" → {"a","b","c"}; "" → {}. False (with why) when a key is empty or not a valid key.
bool SplitPath(std::string_view path, std::vector<std::string>* keys, std::string* why);
bool IsValidKey(std::string_view key);
std::string JoinPath(const std::vector<std::string>& keys);
// True when `ancestor` is `path` or lies above it.
bool IsAncestorOrSame(const std::vector<std::string>& ancestor, const std::vector<std::string>& path);

// The stored form of a written value, objects in the server's order: integer keys (no sign, no leading
// zero, at most 18 digits) first in numeric order, then the rest in byte order. Null for absent.
Json Normalize(const Json& value);
bool ServerKeyLess(const std::string& a, const std::string& b);

// The node at keys below root (null when absent).
Json GetAt(const Json& root, const std::vector<std::string>& keys);
// Replaces the node at keys (null removes it, and empty parents go with it).
void SetAt(Json& root, const std::vector<std::string>& keys, const Json& value);
// Replaces every {".sv":"timestamp"} with nowMs.
Json ResolveServerValues(const Json& value, std::int64_t nowMs);

// A JSON number, or a text holding a decimal integer (optional sign): the readers' integer rule.
std::optional<std::int64_t> AsInteger(const Json& value);
// Text as the readers take it: a text as is, a number or bool in its JSON form, absent as nullopt.
std::optional<std::string> AsText(const Json& value);

}  // namespace services::dbtree
