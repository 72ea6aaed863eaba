/*
 * Cuts table text into trimmed views and walks it by code point. Forward walks go through
 * NextCodePoint and the trims from the end through PreviousStart; both rest on SequenceLength and
 * fall back to a single byte on malformed input, so a walk keeps moving. DecodeCodePoint turns
 * those bytes into numbers for the white-space and upper-case tests. Functions returning
 * string_view copy nothing, so the caller's text must outlive the results.
 */
#include "content/TableText.h"

#include <limits>

#include "engine/Utf8.h"

namespace TableText {
namespace {

bool IsWhiteCodePoint(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Length of the UTF-8 sequence that starts with `lead`, or 1 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to 1.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

// Start of the code point that ends at `end` (exclusive).
std::size_t PreviousStart(std::string_view text, std::size_t end) {
    // Needs end > 0, which the trim loops check first.
    std::size_t start = end - 1;
    int back = 0;
    while (start > 0 && back < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
        ++back;
    }
    // The lead byte must account for exactly the bytes walked over. E3 80 80 gives start 0, since
    // its length is 3; for 41 80 the walk reaches 41, whose length is 1 and not 2, so only the
    // stray 80 is taken.
    if (SequenceLength(static_cast<unsigned char>(text[start])) != end - start)
        return end - 1;
    return start;
}

char32_t UpperOf(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c < 0xE0)
        return c;
    // 0xF7 is the division sign, which has no upper case.
    if (c <= 0xFE)
        return c == 0xF7 ? c : c - 0x20;
    // The capital of ÿ lies outside Latin-1, so the 0x20 offset does not apply.
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x137)
        return c & ~char32_t{1};
    // Here the capitals are the odd numbers, unlike in the ranges around: ĺ 0x13A becomes 0x139.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177)
        return c & ~char32_t{1};
    if (c == 0x1A1 || c == 0x1B0)
        return c - 1;  // ơ, ư
    // Capitals are even, so ế 0x1EBF becomes 0x1EBE; 0x1E96 to 0x1E9F do not form such pairs and
    // stay unchanged.
    if (c >= 0x1E00 && c <= 0x1EFF && !(c >= 0x1E96 && c <= 0x1E9F))
        return c & ~char32_t{1};
    return c;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    engine::AppendUtf8(out, c);
}

void SplitCells(std::string_view row, std::vector<std::string_view>& cells) {
    cells.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = row.find('\t', start);
        // The text after the last tab is a cell too, even when empty: "a" gives one cell and "a"
        // plus a tab gives two, so callers can count empty trailing cells.
        if (tab == std::string_view::npos) {
            cells.push_back(Trim(row.substr(start)));
            return;
        }
        cells.push_back(Trim(row.substr(start, tab - start)));
        start = tab + 1;
    }
}

std::string_view TrimEnd(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        const std::size_t start = PreviousStart(text, end);
        if (!IsWhiteCodePoint(DecodeCodePoint(text.substr(start, end - start))))
            break;
        end = start;
    }
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        const std::string_view cp = NextCodePoint(text, next);
        if (!IsWhiteCodePoint(DecodeCodePoint(cp)))
            break;
        begin = next;
    }
    std::size_t end = text.size();
    // Stopping at begin keeps the length below from underflowing; an all-white text has begin at
    // its end already and gives an empty view.
    while (end > begin) {
        const std::size_t start = PreviousStart(text, end);
        if (!IsWhiteCodePoint(DecodeCodePoint(text.substr(start, end - start))))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

// Leaves value untouched on failure, and takes a sign only when a digit follows it.
bool ParseDecimal(std::string_view cell, int& value) {
    if (cell.empty())
        return false;
    bool negative = false;
    std::size_t i = 0;
    if (cell[0] == '-' || cell[0] == '+') {
        negative = cell[0] == '-';
        i = 1;
    }
    if (i == cell.size())
        return false;
    long long v = 0;
    for (; i < cell.size(); ++i) {
        if (cell[i] < '0' || cell[i] > '9')
            return false;
        v = v * 10 + (cell[i] - '0');
        // Checked per digit so that v cannot overflow on a long cell. The extra 1 lets the digits
        // of -2147483648 through; without a minus sign the range test below rejects them.
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    value = static_cast<int>(v);
    return true;
}

// Needs pos < text.size(), as the first byte is read unchecked.
std::string_view NextCodePoint(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    std::size_t length = SequenceLength(static_cast<unsigned char>(text[start]));
    // A sequence cut off by the end of the text is malformed, so just its lead byte is taken.
    if (start + length > text.size())
        length = 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[start + i]) & 0xC0) != 0x80) {
            length = 1;
            break;
        }
    }
    pos = start + length;
    return text.substr(start, length);
}

char32_t DecodeCodePoint(std::string_view utf8) {
    if (utf8.empty())
        return 0xFFFD;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = SequenceLength(lead);
    if (length == 1)
        return lead < 0x80 ? lead : 0xFFFD;
    if (utf8.size() < length)
        return 0xFFFD;
    // The mask keeps the payload bits of the lead byte, and each later byte adds six. For 日, E6 97
    // A5: 0x6, then 0x197, then 0x65E5.
    char32_t c = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (b & 0x3F);
    }
    return c;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    // Each malformed byte counts as one.
    for (std::size_t pos = 0; pos < text.size(); ++count)
        NextCodePoint(text, pos);
    return count;
}

std::string_view FirstCodePoint(std::string_view text) {
    if (text.empty())
        return text;
    std::size_t pos = 0;
    return NextCodePoint(text, pos);
}

std::string ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::string_view cp = NextCodePoint(text, pos);
        const char32_t c = DecodeCodePoint(cp);
        // A malformed byte decodes to U+FFFD; keeping upper equal to c makes the branch below copy
        // the original byte instead of a replacement character.
        const char32_t upper = cp.size() == 1 && c == 0xFFFD ? c : UpperOf(c);
        if (upper == c) {
            out.append(cp);
        } else {
            AppendUtf8(out, upper);
        }
    }
    return out;
}

std::vector<std::string> SplitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // With end set to the text's size, start moves one past it, which ends the loop. "a,,b" split
    // at a comma gives "a" and "b".
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace TableText
