#pragma once
// Word suggestions for the card shown in the info panel: the tango words or idioms of the match
// that hold its kanji, those with more of the seat's own kanji first (the ones closest to being
// completed). The match's word lists are shared by every reader (pairing, spells, fights), so the
// suggestion is a sorted copy and the shared list keeps its order; the highlighted text lives in
// the copy too, never in the shared word record.

#include <string>
#include <string_view>
#include <vector>

#include "content/DataBaseManager.h"

struct SuggestedWord {
    WordRef word;
    std::string Word;                // the display text with the seat's owned kanji highlighted
    int HighlightedKanjiNumber = 0;  // how many kanji of the word the seat owns
};

// The words of `dictByKanji` under `selectedKanji`, ordered by owned kanji from most to fewest;
// words with the same count keep the list's order. Empty when the kanji has no words.
std::vector<SuggestedWord> GetSuggestWords(const WordsByKanji& dictByKanji, std::string_view selectedKanji,
                                           int seat);
