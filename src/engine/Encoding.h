#pragma once
// The two text encodings the clients put into names, hashes and addresses: lowercase hex of raw
// bytes, and percent-encoding of a URL query value (RFC 3986 unreserved characters kept, every
// other byte as %XX in upper case).

#include <string>
#include <string_view>

namespace engine {

// Two lowercase hex digits per byte of `bytes`.
std::string HexEncode(std::string_view bytes);

// A query value percent-encoded: A-Z a-z 0-9 - _ . ~ as they are, any other byte as %XX.
std::string UrlEncode(std::string_view text);

}  // namespace engine
