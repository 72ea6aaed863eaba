#pragma once
// The tag of a label whose text holds a text key instead of a text, and the trimming applied to
// such a key before it is looked up.

#include <string_view>

inline constexpr std::string_view LOCALE_TEXT_TAG = "LocaleText";

// The text without the ASCII white space (blanks, tabs, line breaks) at its ends.
inline std::string_view TrimKey(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}
