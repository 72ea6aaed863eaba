#pragma once
// One kanji of the extra table: a part of main-table kanji that the main table lacks.

#include <string>

class KanjiExtraInstant {
public:
    KanjiExtraInstant(std::string kanji, std::string meaningEn, std::string meaningVi, std::string radical,
                      std::string kunyomi, std::string onyomi, int stroke);

    std::string Kanji;
    int Stroke = 0;
    std::string Kunyomi;  // joined by "、", "." where the okurigana begin
    std::string Onyomi;   // katakana, joined by "、"
    std::string Radical;  // maybe followed by its variants in brackets

    // Vietnamese or English by GameManager::GameLanguage at the time of the call.
    const std::string& Meaning() const;

private:
    std::string meaningEn;
    std::string meaningVi;
};
