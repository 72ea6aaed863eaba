/*
 * Parses slash-separated paths into key lists, rewrites client values into the form the tree
 * stores, and reads, changes and prints a JSON tree held by the caller. There is no shared state:
 * failures come back as false with an Error filled in. SetAt checks neither keys nor depth, so
 * input has to pass ParsePath and Normalize first. Normalize turns empty values into null, which
 * SetAt takes as a deletion and Find reports as absent.
 */
#include "server/Tree.h"

#include <algorithm>
#include <cmath>

#include "server/KeyRule.h"
#include "server/Protocol.h"

namespace mirelo::tree {

namespace p = mirelo::protocol;

bool IsValidKey(std::string_view key, std::string* why) {
    switch (keyrule::CheckKey(key)) {
        case keyrule::KeyFault::None:
            return true;
        case keyrule::KeyFault::Empty:
            *why = "empty key";
            return false;
        case keyrule::KeyFault::TooLong:
            *why = "key longer than 768 bytes";
            return false;
        case keyrule::KeyFault::BadCharacter:
            *why = "key contains one of . $ # [ ] / or a control character";
            return false;
    }
    return false;
}

// "/a//b/" gives {a, b}; "" and "/" give the empty path, which stands for the root. After a
// failure *out still holds the segments accepted so far, so use it only on true.
bool ParsePath(std::string_view text, Path* out, Error* error) {
    out->clear();
    std::size_t start = 0;
    // start may equal the size: the last segment is then empty and skipped, and end + 1 ends the
    // loop.
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view seg = text.substr(start, end - start);
        if (!seg.empty()) {
            std::string why;
            if (!IsValidKey(seg, &why)) {
                *error = {std::string(p::kErrInvalidPath), "invalid path segment: " + why};
                return false;
            }
            out->emplace_back(seg);
            // Tested after the key is added, so a path of exactly kMaxDepth keys passes.
            if (static_cast<int>(out->size()) > p::kMaxDepth) {
                *error = {std::string(p::kErrLimitExceeded), "path deeper than 32 keys"};
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

std::string JoinPath(const Path& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i)
            out += '/';
        out += path[i];
    }
    return out;
}

namespace {

bool IsServerTimestamp(const Json& v) {
    // The marker must be the only member. With a second member the object is treated as ordinary
    // data, and ".sv" has to pass the key check.
    if (!v.is_object() || v.size() != 1)
        return false;
    auto it = v.find(".sv");
    return it != v.end() && it->is_string() && it->get_ref<const std::string&>() == "timestamp";
}

// depth counts the keys above this value. *out is written only on success, so a refused value
// leaves it as it was.
bool NormalizeAt(const Json& in, int depth, std::int64_t nowMs, Json* out, Error* error) {
    // Has to come before the object branch, which would run ".sv" through the key check.
    if (IsServerTimestamp(in)) {
        if (depth > p::kMaxDepth) {
            *error = {std::string(p::kErrLimitExceeded), "value nested deeper than 32 keys"};
            return false;
        }
        *out = nowMs;
        return true;
    }
    if (in.is_object() || in.is_array()) {
        Json obj = Json::object();
        auto put = [&](const std::string& key, const Json& child) {
            std::string why;
            if (!IsValidKey(key, &why)) {
                *error = {std::string(p::kErrInvalidPath),
                          "invalid key \"" + key.substr(0, 64) + "\": " + why};
                return false;
            }
            // Checked before descending, which also bounds the recursion. Even a null member is
            // refused at this depth, although it would store nothing.
            if (depth + 1 > p::kMaxDepth) {
                *error = {std::string(p::kErrLimitExceeded), "value nested deeper than 32 keys"};
                return false;
            }
            Json norm;
            if (!NormalizeAt(child, depth + 1, nowMs, &norm, error))
                return false;
            // Dropping nulls can empty the parent, which then becomes null itself:
            // {"a":{"b":null}} ends as null.
            if (!norm.is_null())
                obj[key] = std::move(norm);
            return true;
        };
        if (in.is_object()) {
            for (auto it = in.begin(); it != in.end(); ++it)
                if (!put(it.key(), it.value()))
                    return false;
        } else {
            // Indexes survive gaps: [10,null,30] becomes {"0":10,"2":30}.
            for (std::size_t i = 0; i < in.size(); ++i)
                if (!put(std::to_string(i), in[i]))
                    return false;
        }
        *out = obj.empty() ? Json() : std::move(obj);
        return true;
    }
    // JSON text has no form for NaN or infinity; the library would write them as null.
    if (in.is_number_float() && !std::isfinite(in.get<double>())) {
        *error = {std::string(p::kErrInvalidArgument), "numbers must be finite"};
        return false;
    }
    // Matters for a plain value whose baseDepth is already past the limit, since put checks the
    // nested ones. Null passes because deleting adds no depth.
    if (!in.is_null() && depth > p::kMaxDepth) {
        *error = {std::string(p::kErrLimitExceeded), "value nested deeper than 32 keys"};
        return false;
    }
    *out = in;
    return true;
}

}  // namespace

bool Normalize(const Json& in, int baseDepth, std::int64_t nowMs, Json* out, Error* error) {
    return NormalizeAt(in, baseDepth, nowMs, out, error);
}

// The result points into root, so it is valid only until that node is changed or removed. An empty
// path returns root itself.
const Json* Find(const Json& root, const Path& path) {
    const Json* node = &root;
    for (const auto& key : path) {
        if (!node->is_object())
            return nullptr;
        auto it = node->find(key);
        if (it == node->end())
            return nullptr;
        node = &*it;
    }
    if (node->is_null())
        return nullptr;
    return node;
}

namespace {

// Returns true when node is left empty (and should be removed by its parent).
bool SetIn(Json& node, const Path& path, std::size_t index, Json& value) {
    if (index == path.size()) {
        node = std::move(value);
        return node.is_null();
    }
    if (!node.is_object()) {
        // Deleting below a plain value changes nothing: with a=5, removing a/b keeps 5. Writing
        // a/b=1 instead replaces the 5 with {"b":1}.
        if (value.is_null())
            return node.is_null();
        node = Json::object();
    }
    const std::string& key = path[index];
    auto it = node.find(key);
    if (it == node.end()) {
        // Deleting an absent key must not create its parents.
        if (value.is_null())
            return node.empty();
        it = node.emplace(key, Json()).first;
    }
    // Pruning climbs as the recursion returns: deleting a/b from {"a":{"b":1}} erases b, then the
    // emptied a.
    if (SetIn(*it, path, index + 1, value))
        node.erase(it);
    return node.empty();
}

}  // namespace

void SetAt(Json& root, const Path& path, Json value) {
    if (path.empty()) {
        // The root stays an object whatever is written, so null or a plain value here empties the
        // tree.
        root = value.is_object() ? std::move(value) : Json::object();
        return;
    }
    if (!root.is_object())
        root = Json::object();
    SetIn(root, path, 0, value);
}

bool IsIntegerKey(std::string_view key) {
    return keyrule::IsIntegerKey(key);
}

bool KeyLess(std::string_view a, std::string_view b) {
    return keyrule::KeyLess(a, b);
}

namespace {

void DumpTo(const Json& v, std::string& out) {
    if (v.is_object()) {
        std::vector<const std::string*> keys;
        keys.reserve(v.size());
        for (auto it = v.begin(); it != v.end(); ++it)
            keys.push_back(&it.key());
        // The library iterates in byte order, "10" before "2"; KeyLess puts 2 first. Sorting
        // pointers avoids copying the keys.
        std::sort(keys.begin(), keys.end(),
                  [](const std::string* a, const std::string* b) { return KeyLess(*a, *b); });
        out += '{';
        bool first = true;
        for (const std::string* k : keys) {
            if (!first)
                out += ',';
            first = false;
            // Dumping the key as a JSON string gives it quotes and escapes; the default error
            // handler would throw on invalid UTF-8.
            out += Json(*k).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ':';
            DumpTo(v.at(*k), out);
        }
        out += '}';
    } else {
        out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace

std::string Dump(const Json& value) {
    std::string out;
    DumpTo(value, out);
    return out;
}

// With prefix "a", {"b":{"c":1}} calls f("a/b/c", 1). Nulls and empty objects produce no call, and
// an array counts as one leaf.
void ForEachLeaf(const Json& value, const std::string& prefix,
                 const std::function<void(const std::string&, const Json&)>& f) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            ForEachLeaf(it.value(), prefix.empty() ? it.key() : prefix + "/" + it.key(), f);
    } else if (!value.is_null()) {
        f(prefix, value);
    }
}

bool Related(const Path& a, const Path& b) {
    // Only the shared length is compared: a/b relates to a/b/c but not to a/c, and the empty path
    // relates to everything.
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

}  // namespace mirelo::tree
