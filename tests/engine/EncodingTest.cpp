// Hex and URL encoding: hashes and nonces are compared as lowercase hex, and a query value must
// come back unchanged through the server's decoding whatever bytes it holds.

#include "engine/Encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Encoding, HexIsTwoLowercaseDigitsPerByte) {
    const std::string bytes("\x00\x0f\xa5\xff", 4);
    EXPECT_EQ(engine::HexEncode(bytes), "000fa5ff") << "a zero byte is kept, high bytes are not signed";
    EXPECT_EQ(engine::HexEncode(""), "");
}

TEST(Encoding, UrlKeepsOnlyUnreservedCharacters) {
    struct Case {
        std::string in, out;
        const char* why;
    };
    const Case cases[] = {
        {"Az09-_.~", "Az09-_.~", "unreserved characters stay"},
        {"a b&c=d/e?f#g+h%", "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25", "separators of a query are encoded"},
        {"日", "%E6%97%A5", "UTF-8 bytes one by one, upper-case digits"},
        {std::string("\x00", 1), "%00", "a zero byte"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::UrlEncode(c.in), c.out) << c.why;
}

}  // namespace
