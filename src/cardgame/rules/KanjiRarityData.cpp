/*
 * Fills the match maps of KanjiBoardGameManager, either by computing them from the user's kanji or
 * by reading them from grade tables. The computed path fixes the order of the pool first, because
 * position decides rarity, and rarity in turn decides where partners and words are filed. The
 * table path reads rarities and partner texts ready made and only resolves word IDs to records. In
 * both, WordMaxRarity acts as the register of words already listed, so an ID enters the lists
 * once. Neither path empties the maps it adds to, so they have to be clear before a build.
 */
#include "cardgame/rules/KanjiRarityData.h"

#include <algorithm>
#include <unordered_set>

#include "cardgame/rules/CardGameTables.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "content/TableText.h"
#include "core/GameManager.h"
#include "core/Helper.h"

using KB = KanjiBoardGameManager;

// These arrays hold views, not copies, so the text behind them, or behind any replacement, must
// stay alive for as long as the table builder and GetWeeklyWordGrades may read it.
KanjiRarityData::GradeTexts KanjiRarityData::RarityMap = CardGameTables::RarityMap();
KanjiRarityData::GradeTexts KanjiRarityData::ExtraInfoMap = CardGameTables::ExtraInfoMap();
KanjiRarityData::GradeTexts KanjiRarityData::TangoWordList = CardGameTables::TangoWordList();
KanjiRarityData::GradeTexts KanjiRarityData::YojiWordList = CardGameTables::YojiWordList();

namespace {

template <class T>
bool Has(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

float LearningShare(const KanjiRef& k) {
    return Helper::GetPercentage(k->Level(), k->MaxLevel());
}

// The sort is stable so that kanji with equal shares keep their earlier order; that order later
// sets each kanji's rarity through PercentileRarity.
void SortByShare(std::vector<KanjiRef>& list) {
    std::stable_sort(list.begin(), list.end(), [](const KanjiRef& a, const KanjiRef& b) {
        return LearningShare(a) < LearningShare(b);
    });
}

// The focus pool: least-learnt first (the study plan's kanji ahead of the rest), cut right after
// the kanji with a kun reading that brings their count to one per boost question of the match.
std::vector<KanjiRef> FocusPool(const std::vector<KanjiRef>& pool) {
    std::vector<KanjiRef> order;
    if (!KB::ReferKanjiList.empty()) {
        // The study plan is taken whole, including kanji that the pool does not hold; the pool
        // then adds just what the plan lacks. Each part is sorted on its own, so a well-learnt
        // plan kanji still precedes a barely learnt one from the rest.
        order = KB::ReferKanjiList;
        SortByShare(order);
        std::vector<KanjiRef> rest;
        for (const auto& k : pool)
            if (!Has(KB::ReferKanjiList, k))
                rest.push_back(k);
        SortByShare(rest);
        order.insert(order.end(), rest.begin(), rest.end());
    } else {
        order = pool;
        SortByShare(order);
    }
    const int target = KB::MAX_BOOST_AMOUNT * static_cast<int>(KB::BOOST_ROUND.size());
    std::vector<KanjiRef> kept;
    int withKun = 0;
    for (const auto& k : order) {
        kept.push_back(k);
        // Kanji without a kun reading are kept but not counted. With a target of 2 and the order
        // kun, none, kun, kun, the first three are kept. If the target is never reached, the whole
        // order stays.
        if (!k->GetKunYomi().empty() && ++withKun == target)
            break;
    }
    return kept;
}

// Kanji without a rarity are ignored, and a text with no rated kanji gives 0. Rarities 2, 4 and 1
// give 4.
int MaxRarityOf(std::string_view kanjiText, const OrderedMap<std::string, int>& rarity) {
    int best = 0;
    for (std::size_t pos = 0; pos < kanjiText.size();) {
        if (const int* r = rarity.Find(TableText::NextCodePoint(kanjiText, pos)))
            best = std::max(best, *r);
    }
    return best;
}

void AddUnder(WordsByKanji& map, std::string_view kanji, const WordRef& word) {
    auto& list = map[std::string(kanji)];
    if (!Has(list, word))
        list.push_back(word);
}

// Calls fn(row) for every row of a grade text that is not blank.
template <class Fn>
void Rows(std::string_view text, Fn&& fn) {
    TableText::ForEachRow(text, [&](std::size_t, std::string_view row) { fn(row); });
}

}  // namespace

int KanjiRarityData::PercentileRarity(int i, int n) {
    if (n <= 0)
        return 1;
    // Position 4 of 10 gives (400 + 100) / 10 = 50, and the last position gives exactly 100 for
    // any n. If the ratios were 0, 20, 40, 60, 80, then 50 would pass the first three and yield
    // rarity 3. The loop lets the last passing entry win, so the ratios need to ascend.
    const int pct = (100 * i + 100) / n;
    int rarity = 1;
    for (std::size_t r = 0; r < KB::KANJI_RATIO.size(); ++r)
        if (KB::KANJI_RATIO[r] <= pct)
            rarity = static_cast<int>(r) + 1;
    return rarity;
}

void KanjiRarityData::ParseRarities() {
    KB::KanjiList = DataBaseManager::GetUnlockedUnlearntKanjiList();
    // The cut comes before n is taken, so the percentiles spread over the shortened pool and not
    // over all unlearnt kanji.
    if (KB::GameMode == GameBoardMode::VSBotsFocus)
        KB::KanjiList = FocusPool(KB::KanjiList);
    const int n = static_cast<int>(KB::KanjiList.size());
    std::string allKanji;
    WordsByKanji yojiCandidates, tangoCandidates;
    for (int i = 0; i < n; ++i) {
        const KanjiRef& k = KB::KanjiList[static_cast<std::size_t>(i)];
        KB::RarityMap.Insert(k->Kanji(), PercentileRarity(i, n));
        allKanji += k->Kanji();
        if (const auto* words = DataBaseManager::YojiDictByKanji.Find(k->Kanji()))
            yojiCandidates.Insert(k->Kanji(), *words);
        if (const auto* words = DataBaseManager::TangoDictByKanji.Find(k->Kanji()))
            tangoCandidates.Insert(k->Kanji(), *words);
    }
    // Partner texts and word rarities both read RarityMap, so these steps have to wait until the
    // loop has rated the whole pool.
    ParseExtraInfo();
    // Both passes share WordMaxRarity, so an ID listed by the idiom pass is not listed again by
    // the tango pass.
    CleanWords(allKanji, yojiCandidates, true);
    CleanWords(allKanji, tangoCandidates, false);
}

void KanjiRarityData::ParseExtraInfo() {
    // KatakanaOnly selects the same readings that KanjiCard::CheckARMBonus compares, so group D
    // agrees with the bonus the cards give.
    KB::ExtraInfoMap = PartnerTexts(KB::KanjiList, KB::RarityMap, OnReadingRule::KatakanaOnly);
}

// Compares each pair of the pool once and notes the result on both sides, so the work grows with n
// squared. The traits are fetched up front to keep cache lookups out of the pair loop.
OrderedMap<std::string, std::string> KanjiRarityData::PartnerTexts(const std::vector<KanjiRef>& pool,
                                                                   const OrderedMap<std::string, int>& rarity,
                                                                   OnReadingRule rule) {
    // The enumerators index the groups of Texts, and the output loop writes groups by index, so
    // their order is part of the text format.
    enum Group { A, B, C, D };
    using Texts = std::array<std::array<std::string, 5>, 4>;
    const std::size_t n = pool.size();
    std::vector<const KanjiTraits*> traits(n);
    std::vector<int> rarities(n);
    std::vector<Texts> texts(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The pointers lead into the KanjiTraits cache and stay good while it grows, but not past
        // a ClearCache.
        traits[i] = &KanjiTraits::Of(pool[i]);
        const int* r = rarity.Find(pool[i]->Kanji());
        // An unrated kanji counts as rarity 1, and the clamp keeps the index rarity - 1 used by
        // add within 0 to 4.
        rarities[i] = std::clamp(r ? *r : 1, 1, 5);
    }
    const auto sharesReading = [&](std::size_t b, std::size_t a) {
        const auto& readingsB =
            rule == OnReadingRule::KatakanaOnly ? traits[b]->onReadings : traits[b]->tableOnReadings;
        const auto& readingsA =
            rule == OnReadingRule::KatakanaOnly ? traits[a]->onReadings : traits[a]->tableOnReadings;
        if (pool[a]->Reading().empty() || pool[b]->Reading().empty())
            return false;
        for (const auto& r : readingsB)
            if (Has(readingsA, r))
                return true;
        return false;
    };
    // Each pair is visited once and pool kanji are distinct, so no partner is ever added twice.
    const auto add = [&](std::size_t to, Group g, std::size_t partner) {
        texts[to][g][static_cast<std::size_t>(rarities[partner] - 1)] += pool[partner]->Kanji();
    };
    OrderedMap<std::string, std::string> out;
    out.reserve(n);
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            if (pool[a]->Kanji() == pool[b]->Kanji())
                continue;
            // Radicals match by column text or by dictionary record, so two spellings that lead to
            // one record count as the same. Null records are excluded, as two of them would look
            // equal.
            const bool sameRadical =
                traits[a]->radical == traits[b]->radical ||
                (traits[a]->radicalRecord && traits[a]->radicalRecord == traits[b]->radicalRecord);
            if (sameRadical) {
                add(a, B, b);
                add(b, B, a);
            }
            // One test serves both directions because its links hold whichever kanji comes first.
            // Group C repeats the group A partner when the radicals differ, so C is a subset of A.
            if (!KanjiCard::CheckIfHasBonusStar(pool[a], pool[b]).empty()) {
                add(a, A, b);
                add(b, A, a);
                if (!sameRadical) {
                    add(a, C, b);
                    add(b, C, a);
                }
            }
            if (sharesReading(b, a)) {
                add(a, D, b);
                add(b, D, a);
            }
        }
        // At this point the text of a is complete: pairs with earlier kanji were noted in earlier
        // rounds and pairs with later ones just now. Empty slots keep their separators, so a kanji
        // whose sole partner is X, of the same radical and rarity 1, with no other link, gives
        // "####", tab, "X####", tab, "####", tab, "####".
        std::string text;
        for (std::size_t g = 0; g < 4; ++g) {
            if (g)
                text += '\t';
            for (std::size_t p = 0; p < 5; ++p) {
                if (p)
                    text += '#';
                text += texts[a][g][p];
            }
        }
        out.Insert(pool[a]->Kanji(), std::move(text));
        // Frees the slots of a finished kanji, which no later pair touches, so memory shrinks as
        // the output grows.
        texts[a] = {};
    }
    return out;
}

void KanjiRarityData::CleanWords(std::string_view allKanji, const WordsByKanji& WordDictByKanji,
                                 bool isYoji) {
    // The set holds views, so the text behind allKanji must outlive this call's use of it.
    std::unordered_set<std::string_view> pool;
    for (std::size_t pos = 0; pos < allKanji.size();)
        pool.insert(TableText::NextCodePoint(allKanji, pos));
    auto& byKanji = isYoji ? KB::YojiDictByKanji : KB::TangoDictByKanji;
    auto& list = isYoji ? KB::YojiList : KB::TangoList;
    auto& byRarity = isYoji ? KB::YojiDictByMaxRarity : KB::TangoDictByMaxRarity;
    for (const auto& [kanji, candidates] : WordDictByKanji) {
        std::vector<WordRef> words;
        // A word survives only if each of its kanji is in the pool: with a pool of X, Y and Z, the
        // word XY stays and XW goes. The scan stops at the first kanji that is missing.
        for (const WordRef& w : candidates) {
            bool inPool = true;
            for (std::size_t pos = 0; pos < w->KanjiPairs.size() && inPool;)
                inPool = pool.contains(TableText::NextCodePoint(w->KanjiPairs, pos));
            if (inPool)
                words.push_back(w);
        }
        for (const WordRef& w : words) {
            // The first sight of a word files it in the list and under its rarity.
            const int rarity = MaxRarityOf(w->KanjiPairs, KB::RarityMap);
            // A word of two kanji normally comes by twice, once under each; the second Insert
            // fails and leaves the lists alone, while the per-kanji map below still gets the word
            // under both.
            if (KB::WordMaxRarity.Insert(w->ID, rarity)) {
                byRarity[rarity].push_back(w);
                list.push_back(w);
            }
        }
        if (words.empty())
            continue;
        // Idioms of two or three kanji also go into their own maps, which GetSpell4Bonus reads for
        // pairs and triples. Other lengths are found through YojiDictByKanji alone.
        if (isYoji)
            for (const WordRef& w : words) {
                const std::size_t length = TableText::CodePointCount(w->KanjiPairs);
                if (length == 3)
                    AddUnder(KB::Yoji3WordDictByKanji, kanji, w);
                else if (length == 2)
                    AddUnder(KB::Yoji2WordDictByKanji, kanji, w);
            }
        // Moving comes last because the loops above still read words.
        byKanji.Insert(kanji, std::move(words));
    }
}

void KanjiRarityData::ParseRarities(int grade) {
    if (grade < 0 || grade > 5)
        return;
    const std::size_t g = static_cast<std::size_t>(grade);
    // Index 0 copies the complete tango map since its word rows carry no kanji column; grades 1 to
    // 5 build the map row by row further down.
    if (grade == 0) {
        KB::KanjiList = DataBaseManager::KanjiList;
        // The match's own copy: sorting or highlighting it never reaches other screens.
        KB::TangoDictByKanji = DataBaseManager::TangoDictByKanji;
    } else if (const auto* list = DataBaseManager::KanjiDictByGrade.Find(grade)) {
        KB::KanjiList = *list;
    }
    // Built-in tables are checked by the tests; a row that does not fit is skipped, never trusted.
    Rows(ExtraInfoMap[g], [](std::string_view row) {
        std::size_t pos = 0;
        const std::string_view kanji = TableText::NextCodePoint(row, pos);
        // After NextCodePoint, pos stands just behind the kanji. Everything after the tab is
        // stored unparsed, including the tabs between the groups.
        if (pos < row.size() && row[pos] == '\t')
            KB::ExtraInfoMap.Insert(std::string(kanji), std::string(row.substr(pos + 1)));
    });
    Rows(RarityMap[g], [](std::string_view row) {
        std::size_t pos = 0;
        const std::string_view kanji = TableText::NextCodePoint(row, pos);
        if (pos < row.size() && row[pos] >= '1' && row[pos] <= '5')
            KB::RarityMap.Insert(std::string(kanji), row[pos] - '0');
    });
    std::vector<std::string_view> cells;
    Rows(TangoWordList[g], [&](std::string_view row) {
        TableText::SplitCells(row, cells);
        int rarity = 0;
        const WordRef* word = cells.size() >= 2 ? DataBaseManager::TangoDict.Find(cells[0]) : nullptr;
        // The order of the tests matters. A row with too few cells leaves word null, so cells[1]
        // is not touched, and Insert runs last so that an ID is registered only when its rarity
        // could be read.
        if (!word || !TableText::ParseDecimal(cells[1], rarity) ||
            !KB::WordMaxRarity.Insert((*word)->ID, rarity))
            return;
        KB::TangoList.push_back(*word);
        KB::TangoDictByMaxRarity[rarity].push_back(*word);
        if (grade != 0 && cells.size() >= 3)
            for (std::size_t pos = 0; pos < cells[2].size();)
                KB::TangoDictByKanji[std::string(TableText::NextCodePoint(cells[2], pos))].push_back(*word);
    });
    Rows(YojiWordList[g], [&](std::string_view row) {
        TableText::SplitCells(row, cells);
        int rarity = 0;
        const WordRef* word = cells.size() >= 2 ? DataBaseManager::YojiDict.Find(cells[0]) : nullptr;
        if (!word || !TableText::ParseDecimal(cells[1], rarity) ||
            !KB::WordMaxRarity.Insert((*word)->ID, rarity))
            return;
        KB::YojiList.push_back(*word);
        KB::YojiDictByMaxRarity[rarity].push_back(*word);
        const std::string& pairs = (*word)->KanjiPairs;
        const std::size_t length = TableText::CodePointCount(pairs);
        // Idiom rows have no kanji column, so the kanji come from the word record itself. The
        // split by length follows the same rule as CleanWords.
        for (std::size_t pos = 0; pos < pairs.size();) {
            const std::string kanji(TableText::NextCodePoint(pairs, pos));
            KB::YojiDictByKanji[kanji].push_back(*word);
            if (length == 3)
                KB::Yoji3WordDictByKanji[kanji].push_back(*word);
            else if (length == 2)
                KB::Yoji2WordDictByKanji[kanji].push_back(*word);
        }
    });
}

std::vector<int> KanjiRarityData::GetWeeklyWordGrades() {
    // The line feed and tab pin the search to a whole ID: looking for 12 matches neither 112 nor
    // 123. The first row is found too, because each text opens with a line break.
    const std::string row = "\n" + GameManager::WeeklyBonusWord + "\t";
    std::vector<int> grades;
    for (int g = 0; g < 6; ++g)
        if (TangoWordList[static_cast<std::size_t>(g)].find(row) != std::string_view::npos ||
            YojiWordList[static_cast<std::size_t>(g)].find(row) != std::string_view::npos)
            grades.push_back(g);
    return grades;
}
