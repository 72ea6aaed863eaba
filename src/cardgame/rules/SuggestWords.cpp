/*
 * Turns the word list of one kanji into ranked display entries for a seat, working on a copy of
 * each word record.
 */
#include "cardgame/rules/SuggestWords.h"

#include <algorithm>

#include "cardgame/rules/KanjiBoardGameManager.h"

std::vector<SuggestedWord> GetSuggestWords(const WordsByKanji& dictByKanji, std::string_view selectedKanji,
                                           int seat) {
    std::vector<SuggestedWord> out;
    const auto* words = dictByKanji.Find(selectedKanji);
    if (!words || words->empty())
        return out;
    out.reserve(words->size());
    for (const WordRef& word : *words) {
        if (!word)
            continue;
        // Earlier markup is stripped before this seat's highlighting is added, so the text is
        // built for this seat alone.
        WordInstant plain = *word;
        plain.Word = KanjiBoardGameManager::ReplaceHighlight(word->Word);
        SuggestedWord s;
        s.word = word;
        s.Word = KanjiBoardGameManager::HighlightKanjiInWord(plain, seat, HighlightOwned::Yes);
        // The count is read from the highlighted text, so this must come after the highlighting.
        s.HighlightedKanjiNumber = KanjiBoardGameManager::HighlightedKanjiNumber(s.Word);
        out.push_back(std::move(s));
    }
    std::stable_sort(out.begin(), out.end(), [](const SuggestedWord& a, const SuggestedWord& b) {
        return a.HighlightedKanjiNumber > b.HighlightedKanjiNumber;
    });
    return out;
}
