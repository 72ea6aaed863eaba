#pragma once
// One UTF-8 text stored as a single-string record of the MS-NRBF binary serialization: the byte
// form of the vocabulary file and of the per-user cache files, which outlive app versions.
//
// Byte form (integers little-endian):
//   offset 0   u8   0            record type SerializedStreamHeader
//   offset 1   i32  1            root object id
//   offset 5   i32  -1           header id (no headers)
//   offset 9   i32  1            major version
//   offset 13  i32  0            minor version
//   offset 17  u8   6            record type BinaryObjectString
//   offset 18  i32  1            object id
//   offset 22  1..5 bytes        length n of the text in UTF-8 bytes, 7 bits a byte, least
//                                significant group first, high bit set on all but the last byte
//   then       n bytes           the text, UTF-8
//   then       u8   11           record type MessageEnd
// A reader stops at MessageEnd: bytes after it are never looked at (a file rewritten in place may
// keep the tail of a longer earlier record there).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::formats {

// The result of a decode: the text, or why the bytes are not a single-string record.
struct DecodedText {
    bool ok = false;
    std::string text;   // valid UTF-8 when ok
    std::string error;  // set when !ok; says what was wrong and at which offset
};

// The record holding `utf8` (taken as bytes; the caller supplies UTF-8).
std::vector<std::uint8_t> EncodeSingleStringRecord(std::string_view utf8);

// The text of a record. Fails on a wrong header, a length prefix longer than 5 bytes or beyond
// 2^31-1, a text running past the end (a cut-short file), a missing MessageEnd, or text that is
// not valid UTF-8.
DecodedText DecodeSingleStringRecord(std::span<const std::uint8_t> bytes);
DecodedText DecodeSingleStringRecord(std::string_view bytes);

// Whether `text` is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace engine::formats
