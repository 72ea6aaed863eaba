#pragma once
// The built-in values of the text table: each ${NAME} of the data file and the text it stands
// for in Vietnamese and in English, read from the palette, the app settings and the card game's
// rule constants when the table is built.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class TextValues {
public:
    // Every value of the running program except the game names, which LanguageManager owns.
    static TextValues FromConstants();

    // Sets a value; one text for both languages, or one per language.
    void Set(std::string name, std::string both);
    void Set(std::string name, std::string vietnamese, std::string english);
    // {vietnamese, english}, or nullptr for a name that is not a value.
    const std::array<std::string, 2>* Find(std::string_view name) const;

    // Integers in decimal digits without grouping.
    static std::string FormatInt(long long value);
    // Fractions in the general format with up to 7 significant digits, no trailing zeros and
    // always a point, whatever the locale ("0.1", "1.5", "2").
    static std::string FormatFraction(float value);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::array<std::string, 2>, Hash, std::equal_to<>> values_;
};
