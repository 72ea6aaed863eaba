#pragma once
// Every text the app shows, in Vietnamese or English, by text key. The table is built once, at
// its first use from any thread, and only read afterwards; the language is read from
// GameManager::GameLanguage on every call, so a change applies to every text fetched after it.

#include <cstddef>
#include <string>
#include <string_view>

class TextTable;

class LanguageManager {
public:
    LanguageManager() = delete;

    // The text for `key` in the current language. A key holding '+' is a composite key: its parts
    // that hold a '.' are looked up (trimmed, with their surrounding blanks kept), the others stay
    // as written, and the results are joined with nothing between them.
    static std::string GetText(std::string_view key);
    // The text for one key, '+' included; an unknown key is logged and returned unchanged.
    static std::string GetApartText(std::string_view key);

    // The built table, read-only (tests, tools).
    static const TextTable& Table();
    // How many times the table has been built: 1 from the first use on.
    static std::size_t BuildCount();

private:
    static constexpr std::string_view kanjimatchinggame_vi = "Nhóm 5 Kanji";
    static constexpr std::string_view kanjimatchinggame_en = "5 Kanji Group";
    static TextTable Build();
};
