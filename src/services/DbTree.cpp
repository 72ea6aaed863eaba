#include "services/DbTree.h"

#include <algorithm>
#include <charconv>

#include "server/KeyRule.h"

namespace services::dbtree {

bool IsValidKey(std::string_view key) {
    return mirelo::keyrule::IsValidKey(key);
}

bool SplitPath(std::string_view path, std::vector<std::string>* keys, std::string* why) {
    keys->clear();
    if (path.empty())
        return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        std::string_view key =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (!IsValidKey(key)) {
            if (why)
                *why = "\"" + std::string(key) + "\" is not a valid key";
            return false;
        }
        keys->emplace_back(key);
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

std::string JoinPath(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) {
        if (!out.empty())
            out += '/';
        out += k;
    }
    return out;
}

bool IsAncestorOrSame(const std::vector<std::string>& ancestor, const std::vector<std::string>& path) {
    return ancestor.size() <= path.size() && std::equal(ancestor.begin(), ancestor.end(), path.begin());
}

bool ServerKeyLess(const std::string& a, const std::string& b) {
    return mirelo::keyrule::KeyLess(a, b);
}

Json Normalize(const Json& value) {
    if (value.is_array()) {
        Json obj = Json::object();
        for (std::size_t i = 0; i < value.size(); ++i)
            obj[std::to_string(i)] = value[i];
        return Normalize(obj);
    }
    if (!value.is_object())
        return value.is_discarded() ? Json() : value;
    std::vector<std::pair<std::string, Json>> children;
    for (auto it = value.begin(); it != value.end(); ++it) {
        Json child = Normalize(it.value());
        if (!child.is_null())
            children.emplace_back(it.key(), std::move(child));
    }
    if (children.empty())
        return Json();
    std::sort(children.begin(), children.end(),
              [](const auto& x, const auto& y) { return ServerKeyLess(x.first, y.first); });
    Json out = Json::object();
    for (auto& [k, v] : children)
        out[k] = std::move(v);
    return out;
}

Json GetAt(const Json& root, const std::vector<std::string>& keys) {
    const Json* node = &root;
    for (const auto& k : keys) {
        if (!node->is_object())
            return Json();
        auto it = node->find(k);
        if (it == node->end())
            return Json();
        node = &*it;
    }
    return *node;
}

namespace {

void SetIn(Json& node, const std::vector<std::string>& keys, std::size_t at, const Json& value) {
    if (at == keys.size()) {
        node = value;
        return;
    }
    if (!node.is_object()) {
        if (value.is_null())
            return;
        node = Json::object();
    }
    auto it = node.find(keys[at]);
    if (it == node.end()) {
        if (value.is_null())
            return;
        Json child;
        SetIn(child, keys, at + 1, value);
        node[keys[at]] = std::move(child);
        node = Normalize(node);  // keep the server's order for the new key
        return;
    }
    SetIn(*it, keys, at + 1, value);
    if (it->is_null() || (it->is_object() && it->empty()))
        node.erase(keys[at]);
}

}  // namespace

void SetAt(Json& root, const std::vector<std::string>& keys, const Json& value) {
    SetIn(root, keys, 0, Normalize(value));
    if (root.is_object() && root.empty())
        root = Json();
}

Json ResolveServerValues(const Json& value, std::int64_t nowMs) {
    if (value.is_object()) {
        if (value.size() == 1 && value.contains(".sv") && value[".sv"] == "timestamp")
            return Json(nowMs);
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = ResolveServerValues(it.value(), nowMs);
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& v : value)
            out.push_back(ResolveServerValues(v, nowMs));
        return out;
    }
    return value;
}

std::optional<std::int64_t> AsInteger(const Json& value) {
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (d >= -9.2e18 && d <= 9.2e18 && static_cast<double>(static_cast<std::int64_t>(d)) == d)
            return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    if (!value.is_string())
        return std::nullopt;
    const std::string& s = value.get_ref<const std::string&>();
    const char* begin = s.data();
    if (!s.empty() && s[0] == '+')
        ++begin;
    std::int64_t out = 0;
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), out);
    if (ec != std::errc() || end != s.data() + s.size() || begin == s.data() + s.size())
        return std::nullopt;
    return out;
}

std::optional<std::string> AsText(const Json& value) {
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return value.get<std::string>();
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace services::dbtree
