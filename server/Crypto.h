// Hashing, signing and random helpers of the server (OpenSSL libcrypto and libsodium behind plain strings).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "server/Server.h"

namespace mirelo::crypto {

// Initialises libsodium once; false when it cannot run (the server then refuses to start).
bool Init();
std::string RandomBytes(std::size_t n);
std::string RandomHex(std::size_t bytes);
// n characters drawn uniformly from [A-Za-z0-9].
std::string RandomAlnum(std::size_t n);
std::string Sha256Hex(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);
std::string Base64UrlEncode(std::string_view data);
std::optional<std::string> Base64UrlDecode(std::string_view text);
// Argon2id in libsodium's self-describing string form.
std::optional<std::string> HashPassword(std::string_view password, PasswordHashCost cost);
bool VerifyPassword(std::string_view hash, std::string_view password);
// Compares without an early exit, for secrets.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace mirelo::crypto
