#pragma once
// UTF-8 the one way every part of the program reads and writes it.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Decodes the code point starting at byte i and moves i past it. Malformed bytes (a bad lead or
// continuation byte, a cut sequence, an overlong form, a surrogate, past U+10FFFF) decode to U+FFFD
// one byte at a time, so a broken string still terminates and still draws something.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

// Appends the UTF-8 bytes of `cp`.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine
