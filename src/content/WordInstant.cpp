/*
 * Works out a word's display meaning and highlight count on each call, storing neither.
 */
#include "content/WordInstant.h"

#include "core/ColorManager.h"
#include "core/GameManager.h"

const std::string& WordInstant::Meaning() const {
    return GameManager::GameLanguage == Languages::Vietnamese ? MeaningVi : MeaningEn;
}

// Counts exact, case-sensitive matches of "#FFAE00" in Word; untagged text gives 0.
int WordInstant::HighlightedKanjiNumber() const {
    const std::string& primary = ColorManager::Hex_Primary;
    int count = 0;
    for (std::size_t at = Word.find(primary); at != std::string::npos;
         at = Word.find(primary, at + primary.size()))
        ++count;
    return count;
}
