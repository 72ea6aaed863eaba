#pragma once
// The parsed text table: text key → {Vietnamese, English}, with the built-in values put in.
// Parsing never throws: a bad line is left out and described in Errors().

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localization/TextValues.h"

class TextTable {
public:
    using Pair = std::array<std::string, 2>;  // 0 Vietnamese, 1 English

    // Reads the data file format documented at the top of texts.tsv.
    static TextTable Parse(std::string_view tsv, const TextValues& values);

    // The pair of a key (ordinal comparison), or nullptr.
    const Pair* Find(std::string_view key) const;
    // The keys in file order.
    const std::vector<std::string>& Keys() const { return keys_; }
    std::size_t Size() const { return keys_.size(); }
    // One line per malformed entry ("line 12: ..."); empty for a sound file.
    const std::vector<std::string>& Errors() const { return errors_; }

    // A text key: [a-z0-9.-], 1 to 46 characters.
    static bool IsValidKey(std::string_view key);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Pair, Hash, std::equal_to<>> entries_;
    std::vector<std::string> keys_;
    std::vector<std::string> errors_;
};
