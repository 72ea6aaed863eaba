#pragma once
// One word or idiom of the vocabulary file, shared by every list of the database; the card game
// writes colour tags into Word and its rarity values into the record in place.

#include <string>

class WordInstant {
public:
    std::string ID;  // decimal digits; key of DataBaseManager::VocabDict
    std::string Word;
    std::string Pronounce;
    std::string MeaningEn;
    std::string MeaningVi;   // the word's Han-Viet reading first
    std::string KanjiPairs;  // the word's kanji, one code point each, in order
    std::string Romaji;
    int PopularRank = 0;
    std::string VideoSub;  // "clip:second" items joined by ";"
    float AvarageRarity = 0;
    int MaxRarity = 0;

    // Vietnamese or English by GameManager::GameLanguage at the time of the call.
    const std::string& Meaning() const;
    // How many kanji of Word the card game has wrapped in the primary colour's tag.
    int HighlightedKanjiNumber() const;
};
