/*
 * Reads tab-separated rows into a map from key to two finished texts. Parse cuts the input into
 * lines, checks the cell count and the key, then passes each language's cell through Expand. A row
 * is stored only when both texts succeed, so Find never returns a half-filled pair. Escapes and
 * values are resolved here once, and later lookups just return the result.
 */
#include "localization/TextTable.h"

#include <optional>

namespace {

// Undoes the cell escapes and puts in the ${NAME} values of one language; nullopt with a reason
// for a broken cell.
std::optional<std::string> Expand(std::string_view cell, const TextValues& values, int language,
                                  std::string& error) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        if (c == '\\') {
            if (i + 1 >= cell.size()) {
                error = "a backslash ends the text";
                return std::nullopt;
            }
            // Moves past the escaped character, so an escaped backslash followed by "n" gives a
            // backslash and an "n", not a line break.
            const char next = cell[++i];
            if (next == 'n') {
                out += '\n';
            } else if (next == 't') {
                out += '\t';
            } else if (next == '\\') {
                out += '\\';
            } else {
                error = std::string("unknown escape \\") + next;
                return std::nullopt;
            }
        } else if (c == '$' && i + 1 < cell.size() && cell[i + 1] == '{') {
            // In "x${MAX_ROUND}y" the '$' is at 1 and the '}' at 12, so the name is the 9
            // characters from 3. Setting i to 12 lets the loop go on at "y". The name runs to the
            // first '}' and may hold brackets or dots.
            const std::size_t close = cell.find('}', i + 2);
            if (close == std::string_view::npos) {
                error = "an unclosed ${";
                return std::nullopt;
            }
            const std::string_view name = cell.substr(i + 2, close - i - 2);
            const auto* value = values.Find(name);
            if (!value) {
                error = "unknown value ${" + std::string(name) + "}";
                return std::nullopt;
            }
            // The value goes in as it is: escapes or ${ inside it are not expanded again.
            out += (*value)[static_cast<std::size_t>(language)];
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

bool TextTable::IsValidKey(std::string_view key) {
    // The length is counted in bytes, which equals characters for the ASCII set allowed below.
    if (key.empty() || key.size() > 46)
        return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

TextTable TextTable::Parse(std::string_view tsv, const TextValues& values) {
    TextTable table;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < tsv.size()) {
        std::size_t end = tsv.find('\n', pos);
        // The last line needs no line break at its end.
        if (end == std::string_view::npos)
            end = tsv.size();
        std::string_view line = tsv.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines count too, so the numbers in errors match the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        const auto fail = [&](const std::string& why) {
            table.errors_.push_back("line " + std::to_string(lineNumber) + ": " + why);
        };
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        // Exactly two tabs: with fewer tab2 is npos, and a third is caught by the second search.
        if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
            fail("an entry needs exactly three cells");
            continue;
        }
        const std::string_view key = line.substr(0, tab1);
        if (!IsValidKey(key)) {
            fail("bad key \"" + std::string(key) + "\"");
            continue;
        }
        // The first good row of a key wins. A row rejected for its texts was not stored, so a
        // later row may still supply that key.
        if (table.entries_.find(key) != table.entries_.end()) {
            fail("repeated key " + std::string(key));
            continue;
        }
        const std::string_view cells[2] = {line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)};
        Pair pair;
        bool ok = true;
        // Stops at the first bad text, so a row reports at most one error.
        for (int language = 0; language < 2 && ok; ++language) {
            std::string error;
            auto text = Expand(cells[language], values, language, error);
            if (!text) {
                fail(std::string(key) + ": " + error);
                ok = false;
            } else if (text->empty()) {
                fail(std::string(key) + ": empty text");
                ok = false;
            } else {
                pair[static_cast<std::size_t>(language)] = std::move(*text);
            }
        }
        if (!ok)
            continue;
        // Added together with the entry, so Size() and the map agree.
        table.keys_.emplace_back(key);
        table.entries_.emplace(std::string(key), std::move(pair));
    }
    return table;
}

// The pointer leads into the table and must not outlive it.
const TextTable::Pair* TextTable::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}
