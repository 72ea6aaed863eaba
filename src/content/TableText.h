#pragma once
// Reading the text tables: rows cut at line breaks ("\r\n" or a lone "\n"), blank rows skipped,
// cells cut at tabs and trimmed, decimal cells, and the code-point walks that the records need
// (every kanji of our tables is one code point; texts are UTF-8 throughout).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace TableText {

// Calls fn(lineNumber, row) for every row that is not blank after trimming, in order. Line
// numbers count from 1 over every line of the text, blank ones included, so errors point at the
// line an editor shows. The row keeps its own white space; cells are trimmed by SplitCells.
template <class Fn>
void ForEachRow(std::string_view raw, Fn&& fn);

// Cuts `row` at every tab into `cells` (cleared first), each trimmed of white space.
void SplitCells(std::string_view row, std::vector<std::string_view>& cells);

// Trims the characters that count as white space in text (ASCII blanks and controls \t..\r, NBSP,
// the ideographic space and the other Unicode space separators). Control characters such as U+0008
// are not white space and stay.
std::string_view Trim(std::string_view text);
std::string_view TrimEnd(std::string_view text);
bool IsBlank(std::string_view text);

// A decimal integer with an optional sign; false for anything else (empty, other characters,
// overflow of int).
bool ParseDecimal(std::string_view cell, int& value);

// The next code point of `text` at `pos` (advanced past it) as its UTF-8 bytes; malformed bytes
// come back one byte at a time so a walk always ends.
std::string_view NextCodePoint(std::string_view text, std::size_t& pos);
// The code point at the start of `text` as a number; U+FFFD for malformed bytes.
char32_t DecodeCodePoint(std::string_view utf8);
std::size_t CodePointCount(std::string_view text);
// Appends code point `c` to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
// The first code point of `text`, as its bytes ("" for the empty text).
std::string_view FirstCodePoint(std::string_view text);

// Upper case of Latin letters, Vietnamese ones included (ASCII, Latin-1, Latin Extended-A, ơ/ư,
// Latin Extended Additional); every other character unchanged.
std::string ToUpper(std::string_view text);

// Pieces of `text` between the separators, empty pieces dropped.
std::vector<std::string> SplitNonEmpty(std::string_view text, char separator);

// ---- implementation of the template ---------------------------------------------------------

template <class Fn>
void ForEachRow(std::string_view raw, Fn&& fn) {
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start <= raw.size()) {
        std::size_t end = raw.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = raw.size();
        std::string_view line = raw.substr(start, end - start);
        if (!last && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++lineNumber;
        if (!IsBlank(line))
            fn(lineNumber, line);
        if (last)
            break;
        start = end + 1;
    }
}

}  // namespace TableText
