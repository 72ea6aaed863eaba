/*
 * Writes and reads one text as a binary record with a fixed header, a variable-length size prefix
 * and an end marker. The encoder appends the parts in order. The decoder checks them in the same
 * order, testing the remaining size before each read, and reports the first mismatch with its
 * offset through Fail. Only text that passes IsValidUtf8 is returned.
 */
#include "engine/formats/SingleStringRecord.h"

#include <array>
#include <cstring>

namespace engine::formats {
namespace {

constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kBinaryObjectString = 6;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::size_t kHeaderSize = 17;  // record type + four int32
constexpr std::size_t kStringHead = 5;   // record type + object id

// Shifting an unsigned copy gives little-endian bytes on every host and is well defined for
// negatives: -1 becomes four bytes of 0xFF.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(u >> shift));
}

// Does no bounds check: the caller must ensure that at + 4 bytes exist.
std::int32_t GetInt32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | bytes[at + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(u);
}

DecodedText Fail(std::string why, std::size_t offset) {
    return {false, {}, why + " at offset " + std::to_string(offset)};
}

}  // namespace

std::vector<std::uint8_t> EncodeSingleStringRecord(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    // Room for the longest prefix, 5 bytes, and the end marker.
    out.reserve(kHeaderSize + kStringHead + 5 + utf8.size() + 1);
    out.push_back(kSerializedStreamHeader);
    PutInt32(out, 1);
    PutInt32(out, -1);
    PutInt32(out, 1);
    PutInt32(out, 0);
    out.push_back(kBinaryObjectString);
    PutInt32(out, 1);
    auto length = static_cast<std::uint32_t>(utf8.size());
    // Writes 7 bits per byte, lowest first, with the high bit meaning that more follow. A length
    // of 300 becomes 0xAC 0x02; an empty text gets the single byte 0.
    while (length >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), utf8.begin(), utf8.end());
    out.push_back(kMessageEnd);
    return out;
}

DecodedText DecodeSingleStringRecord(std::span<const std::uint8_t> bytes) {
    // These 22 bytes cover the reads at fixed offsets below.
    if (bytes.size() < kHeaderSize + kStringHead)
        return Fail("record shorter than its header", bytes.size());
    if (bytes[0] != kSerializedStreamHeader)
        return Fail("not a stream header", 0);
    // Only the two version fields are compared; the id fields may hold any value.
    if (GetInt32(bytes, 9) != 1 || GetInt32(bytes, 13) != 0)
        return Fail("unknown format version", 9);
    if (bytes[kHeaderSize] != kBinaryObjectString)
        return Fail("root record is not a string", kHeaderSize);

    std::size_t at = kHeaderSize + kStringHead;
    std::uint64_t length = 0;
    // Undoes the encoder's prefix: 0xAC gives 44, then 0x02 adds 2 << 7 = 256, making 300. Five
    // groups can carry 35 bits, so the sum is kept in 64.
    for (int group = 0;; ++group) {
        if (group == 5)
            return Fail("length prefix longer than 5 bytes", at);
        if (at >= bytes.size())
            return Fail("record ends inside the length prefix", at);
        const std::uint8_t b = bytes[at++];
        length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * group);
        if ((b & 0x80) == 0)
            break;
    }
    if (length > 0x7FFFFFFF)
        return Fail("text length out of range", at);
    // at never passes bytes.size(), so the subtraction cannot wrap. A text that ends exactly at
    // the last byte gets through here and fails the next check, which needs room for the marker.
    if (length > bytes.size() - at)
        return Fail("record ends inside the text", bytes.size());
    const std::size_t end = at + static_cast<std::size_t>(length);
    if (end >= bytes.size())
        return Fail("record has no end marker", end);
    if (bytes[end] != kMessageEnd)
        return Fail("text is not followed by the end marker", end);

    DecodedText result;
    result.text.assign(reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::size_t>(length));
    if (!IsValidUtf8(result.text))
        return Fail("text is not valid UTF-8", at);
    result.ok = true;
    return result;
}

DecodedText DecodeSingleStringRecord(std::string_view bytes) {
    return DecodeSingleStringRecord(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        // 0xC0 and 0xC1 could only start overlong forms, 0x80 to 0xBF are continuation bytes, and
        // lead bytes above 0xF4 would pass U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // end - p includes the lead byte, so extra + 1 bytes are needed.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Lead bytes alone do not settle the range: E0 80 80 yields 0, an overlong form, and F4 90
        // 80 80 yields 0x110000. Two-byte forms need no test, as 0xC2 already starts at 0x80.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        if (cp >= 0xD800 && cp <= 0xDFFF)
            return false;
        p += extra + 1;
    }
    return true;
}

}  // namespace engine::formats
