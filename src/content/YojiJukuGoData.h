#pragma once
// Parses the four-character idiom table: rows of idiom, reading pieces ("ごう;がん;ふ;そん;") and
// English meaning. Not part of loading: the idioms in use are the type "2" words of the vocabulary.

#include <memory>
#include <string_view>
#include <vector>

class WordInstant;

class YojiJukuGoData {
public:
    YojiJukuGoData() = delete;

    // The built-in table's idioms in row order; the meaning fills both languages, ID stays empty.
    static std::vector<std::shared_ptr<WordInstant>> GetYojiJukuGo();
    // A table text of the same form; throws ContentTableError at a row without 3 cells.
    static std::vector<std::shared_ptr<WordInstant>> GetYojiJukuGo(std::string_view raw);
};
