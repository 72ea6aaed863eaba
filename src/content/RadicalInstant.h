#pragma once
// One of the 214 radicals; its variant characters point at the same record in RadicalDict.

#include <string>

class RadicalInstant {
public:
    std::string Radical;
    std::string Variant;  // variant forms, one code point each, no separator
    int Stroke = 0;
    std::string MeaningEn;
    std::string MeaningVi;  // the Han-Viet name in square brackets first
    std::string Pronounce;  // the Japanese name in kana, maybe ", " and its kanji spelling

    // Vietnamese or English by GameManager::GameLanguage at the time of the call.
    const std::string& Meaning() const;
};
