#pragma once
// The kanji pool of a match: which kanji the shops offer, each one's rarity and partner text, and
// the tango words and idioms the pool can form, built into the match fields of
// KanjiBoardGameManager. Two builders: the computed one from the user's own kanji (offline), and
// the table one from the embedded grade tables (online, and the very first match).
//
// Grade tables — four arrays of six texts, by grade index 0 (all kanji) and 1..5 (N1..N5). Every
// text starts with CR LF and has CR LF after each row; rows follow the kanji table's order (kanji
// rows) or the vocabulary's order (word rows):
//   RarityMap      <kanji><rarity digit 1..5>
//   ExtraInfoMap   <kanji>\t<partner text>
//   TangoWordList  <word id>\t<highest rarity>\t<the word's kanji in the grade, word order>
//                  (index 0 leaves the last column empty)
//   YojiWordList   <word id>\t<highest rarity>
// Partner text: four groups A (merge partners), B (same radical), C (merge partners of another
// radical), D (shared on-reading), separated by tabs; each group five texts separated by "#",
// text p holding the partner kanji of rarity p + 1 run together.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/KanjiTraits.h"
#include "content/DataBaseManager.h"
#include "content/OrderedMap.h"

class KanjiRarityData {
public:
    KanjiRarityData() = delete;

    using GradeTexts = std::array<std::string_view, 6>;
    // The tables the table builder reads: the embedded ones unless a test puts its own.
    static GradeTexts RarityMap;
    static GradeTexts ExtraInfoMap;
    static GradeTexts TangoWordList;
    static GradeTexts YojiWordList;

    // Computed builder: the user's unlocked, unlearnt kanji (cut for the focus mode), rarities by
    // the percentile rule, partner texts, and the words whose kanji are all in the pool.
    static void ParseRarities();
    // Table builder for grade index 0..5; another index builds nothing.
    static void ParseRarities(int grade);
    // Partner texts of the pool into ExtraInfoMap.
    static void ParseExtraInfo();
    // Keeps the candidate words whose kanji are all in `allKanji` and files them into the
    // match's idiom maps (isYoji) or tango maps.
    static void CleanWords(std::string_view allKanji, const WordsByKanji& WordDictByKanji, bool isYoji);
    // Grade indexes whose tango or idiom table lists the weekly bonus word, ascending.
    static std::vector<int> GetWeeklyWordGrades();

    // ---- Rules shared with the table tool ------------------------------------------------------
    // Rarity of position i among n pool kanji: 1 plus the last KANJI_RATIO entry not above
    // (100 i + 100) / n.
    static int PercentileRarity(int i, int n);
    // The partner text of every pool kanji, in pool order.
    static OrderedMap<std::string, std::string> PartnerTexts(const std::vector<KanjiRef>& pool,
                                                             const OrderedMap<std::string, int>& rarity,
                                                             OnReadingRule rule);
};
