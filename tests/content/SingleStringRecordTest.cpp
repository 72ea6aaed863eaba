/*
 * Pins the byte form of a record that holds one string, and the errors for damaged ones. A record
 * is a 22-byte header, a length prefix, the UTF-8 text and the end byte 0x0B. The tests compare
 * encoder output with literal bytes as well as decoding it again, since a round trip alone would
 * not notice both sides changing together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/SingleStringRecord.h"

using engine::formats::DecodeSingleStringRecord;
using engine::formats::EncodeSingleStringRecord;

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Offset 17 holds 0x06, the mark of a string root, and offset 22 the length 3, followed by the
// three text bytes and 0x0B.
TEST(SingleStringRecord, VersionMarkerHasTheStoredByteForm) {
    const auto expected =
        Bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x03, 0x32, 0x2E, 0x34, 0x0B});
    EXPECT_EQ(EncodeSingleStringRecord("2.4"), expected)
        << "files written by earlier versions must stay readable";
}

// The low seven bits come first, and the high bit says that another byte follows. 300 is 2 * 128 +
// 44, so it gives 44 + 0x80 = 0xAC and then 0x02.
TEST(SingleStringRecord, LengthPrefixIsSevenBitsPerByte) {
    struct Case {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    };
    const Case cases[] = {
        {0, Bytes({0x00})},
        {127, Bytes({0x7F})},
        {128, Bytes({0x80, 0x01})},
        {300, Bytes({0xAC, 0x02})},
        {16384, Bytes({0x80, 0x80, 0x01})},
    };
    for (const auto& c : cases) {
        const std::string text(c.length, 'a');
        const auto record = EncodeSingleStringRecord(text);
        // Must stop the test on a mismatch, since the iterator range below relies on the record
        // being long enough.
        ASSERT_EQ(record.size(), 22 + c.prefix.size() + c.length + 1) << c.length;
        EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + 22,
                                            record.begin() + 22 + static_cast<long>(c.prefix.size())),
                  c.prefix)
            << "prefix of a " << c.length << "-byte text";
        const auto decoded = DecodeSingleStringRecord(record);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.text, text);
    }
}

TEST(SingleStringRecord, RoundTripsUtf8AndIgnoresBytesAfterTheEnd) {
    const std::string text = "日本\tNhật Bản\r\n{\"k\":\"2\"} 𠮟";
    auto record = EncodeSingleStringRecord(text);
    record.insert(record.end(), {0x32, 0x2E, 0x0B, 0xFF});  // tail of a longer earlier record
    const auto decoded = DecodeSingleStringRecord(record);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, text);
}

TEST(SingleStringRecord, DamagedRecordsAreErrors) {
    const auto good = EncodeSingleStringRecord("VocabList text");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n));
    };
    // Changes one byte in a copy, so the good record stays intact for the other cases.
    auto with = [&](std::size_t at, std::uint8_t value) {
        auto b = good;
        b[at] = value;
        return b;
    };
    // Five continuation bytes and a sixth: one byte more than a 32-bit length can need at seven
    // bits each.
    std::vector<std::uint8_t> longPrefix(good.begin(), good.begin() + 22);
    longPrefix.insert(longPrefix.end(), {0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
    // Length 2 and the end byte are right, but 0xC3 opens a two-byte sequence that 0x28 cannot
    // continue, so only the UTF-8 check can reject it.
    std::vector<std::uint8_t> badUtf8(good.begin(), good.begin() + 22);
    badUtf8.insert(badUtf8.end(), {0x02, 0xC3, 0x28, 0x0B});
    const Case cases[] = {
        {"empty file", {}},
        {"cut inside the header", cut(10)},
        {"cut inside the text", cut(good.size() - 5)},
        {"cut before the end marker", cut(good.size() - 1)},
        {"wrong stream header", with(0, 0x01)},
        {"root is not a string", with(17, 0x07)},
        {"wrong end marker", with(good.size() - 1, 0x0C)},
        {"length prefix of six bytes", longPrefix},
        {"text is not UTF-8", badUtf8},
    };
    for (const auto& c : cases) {
        const auto decoded = DecodeSingleStringRecord(c.bytes);
        EXPECT_FALSE(decoded.ok) << c.name << " must not decode";
        EXPECT_FALSE(decoded.error.empty()) << c.name;
    }
}

}  // namespace
