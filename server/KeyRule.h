// The key rule of the database tree, header-only so that the server (server/Tree) and the app's client
// (src/services/DbTree) check keys and order children with one implementation: a key is 1..kMaxKeyBytes
// bytes without '.', '$', '#', '[', ']', '/' or control characters; integer keys (no sign, no leading zero,
// at most 18 digits) come first in numeric order, then the others in byte order.
#pragma once

#include <string_view>

#include "server/Protocol.h"

namespace mirelo::keyrule {

enum class KeyFault { None, Empty, TooLong, BadCharacter };

constexpr KeyFault CheckKey(std::string_view key) {
    if (key.empty())
        return KeyFault::Empty;
    if (key.size() > protocol::kMaxKeyBytes)
        return KeyFault::TooLong;
    for (char ch : key) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '.' || c == '$' || c == '#' || c == '[' || c == ']' || c == '/')
            return KeyFault::BadCharacter;
    }
    return KeyFault::None;
}

constexpr bool IsValidKey(std::string_view key) {
    return CheckKey(key) == KeyFault::None;
}

constexpr bool IsIntegerKey(std::string_view key) {
    if (key.empty() || key.size() > 18 || (key.size() > 1 && key[0] == '0'))
        return false;
    for (char c : key)
        if (c < '0' || c > '9')
            return false;
    return true;
}

constexpr bool KeyLess(std::string_view a, std::string_view b) {
    bool ia = IsIntegerKey(a), ib = IsIntegerKey(b);
    if (ia != ib)
        return ia;
    if (ia && a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

}  // namespace mirelo::keyrule
