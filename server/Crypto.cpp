/*
 * Wraps libsodium and OpenSSL so that the rest of the server can pass plain strings. Init has to
 * succeed before the random and password functions are used, since they rest on libsodium. Random,
 * digest and signature bytes are raw until RandomHex, Sha256Hex or Base64UrlEncode turns them into
 * text.
 */
#include "server/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>
#include <sodium.h>

#include <array>

namespace mirelo::crypto {

bool Init() {
    // sodium_init gives 0 the first time, 1 when already initialised and -1 on failure, so a
    // repeated call also succeeds.
    return sodium_init() >= 0;
}

std::string RandomBytes(std::size_t n) {
    std::string out(n, '\0');
    randombytes_buf(out.data(), n);
    return out;
}

std::string RandomHex(std::size_t bytes) {
    static const char* digits = "0123456789abcdef";
    std::string raw = RandomBytes(bytes);
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char c : raw) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string RandomAlnum(std::size_t n) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    out.reserve(n);
    // 62 is the length of alphabet and must change with it. randombytes_uniform avoids the bias a
    // plain remainder would bring.
    for (std::size_t i = 0; i < n; ++i)
        out += alphabet[randombytes_uniform(62)];
    return out;
}

std::string Sha256Hex(std::string_view data) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data());
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : digest) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &len);
    // The result is 32 raw bytes that may include zeros, so it is built with its length and needs
    // encoding before it goes into text.
    return std::string(reinterpret_cast<const char*>(out), len);
}

std::string Base64UrlEncode(std::string_view data) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        // The casts matter where char is signed: a byte of 0x80 or more would otherwise spread
        // ones over its neighbours.
        unsigned v =
            (unsigned char)data[i] << 16 | (unsigned char)data[i + 1] << 8 | (unsigned char)data[i + 2];
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes left over give two or three characters, without "=" padding. "Ma" is
    // 0x4D6100 here, and its groups 19, 22 and 4 give "TWE".
    if (i + 1 == data.size()) {
        unsigned v = (unsigned char)data[i] << 16;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
    } else if (i + 2 == data.size()) {
        unsigned v = (unsigned char)data[i] << 16 | (unsigned char)data[i + 1] << 8;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
    }
    return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '-')
            return 62;
        if (c == '_')
            return 63;
        return -1;
    };
    // One leftover character carries 6 bits, too few for a byte, and the encoder produces no such
    // length.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string out;
    unsigned acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0)
            return std::nullopt;
        // Old bits may run off the top of acc, as only the low ones are still needed. For "TWE",
        // 19 and 22 make 1238, and 1238 >> 4 is 77, "M".
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

std::optional<std::string> HashPassword(std::string_view password, PasswordHashCost cost) {
    char out[crypto_pwhash_STRBYTES];
    unsigned long long ops = cost == PasswordHashCost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                                                   : crypto_pwhash_OPSLIMIT_MIN;
    std::size_t mem = cost == PasswordHashCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                                            : crypto_pwhash_MEMLIMIT_MIN;
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(out);
}

bool VerifyPassword(std::string_view hash, std::string_view password) {
    // The copy supplies the terminating zero that a string_view may lack. Salt and cost are read
    // from the hash itself, so hashes of either PasswordHashCost verify.
    std::string h(hash);
    return crypto_pwhash_str_verify(h.c_str(), password.data(), password.size()) == 0;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // sodium_memcmp reads a.size() bytes from both sides, so the lengths have to match first.
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace mirelo::crypto
