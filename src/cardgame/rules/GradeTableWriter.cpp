/*
 * Builds the four text tables of one grade from the loaded kanji and word lists. The grade's kanji
 * are rated first, and the resulting rarity map then serves both as input for the partner texts
 * and as the membership test for words, so it has to be complete before the later sections run.
 * Each text starts with a line break and ends each row with one.
 */
#include "cardgame/rules/GradeTableWriter.h"

#include <algorithm>

#include "cardgame/rules/KanjiRarityData.h"
#include "content/DataBaseManager.h"
#include "content/TableText.h"

namespace {

// The distinct kanji of a word's kanji text, in word order.
std::vector<std::string_view> DistinctKanji(std::string_view text) {
    // The entries are views into the given text, so they are valid just as long as the word that
    // owns it.
    std::vector<std::string_view> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::string_view c = TableText::NextCodePoint(text, pos);
        if (std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    }
    return out;
}

}  // namespace

GradeTable GradeTableWriter::Build(int grade) {
    GradeTable t;
    std::vector<KanjiRef> pool;
    // A grade without a list leaves the pool empty, which yields tables with no rows.
    if (grade == 0)
        pool = DataBaseManager::KanjiList;
    else if (const auto* list = DataBaseManager::KanjiDictByGrade.Find(grade))
        pool = *list;

    OrderedMap<std::string, int> rarity;
    const int n = static_cast<int>(pool.size());
    t.RarityMap = "\r\n";
    for (int i = 0; i < n; ++i) {
        const int r = KanjiRarityData::PercentileRarity(i, n);
        const std::string& kanji = pool[static_cast<std::size_t>(i)]->Kanji();
        rarity.Insert(kanji, r);
        t.RarityMap += kanji + std::to_string(r) + "\r\n";
    }
    t.rows[0] = n;

    t.ExtraInfoMap = "\r\n";
    for (const auto& [kanji, text] :
         KanjiRarityData::PartnerTexts(pool, rarity, OnReadingRule::ParenthesisedToo))
        t.ExtraInfoMap += kanji + "\t" + text + "\r\n";
    t.rows[1] = n;

    t.TangoWordList = "\r\n";
    for (const auto& word : DataBaseManager::TangoList) {
        std::string listed;
        int highest = 0, inGrade = 0;
        for (const std::string_view k : DistinctKanji(word->KanjiPairs))
            if (const int* r = rarity.Find(k)) {
                listed += k;
                highest = std::max(highest, *r);
                ++inGrade;
            }
        // Distinct kanji are counted, so a word that repeats one grade kanji counts 1 and is left
        // out. With three kanji, two of them in the grade at rarities 2 and 4, the row lists those
        // two and the rarity 4.
        if (grade != 0 && inGrade < 2)
            continue;
        t.TangoWordList += word->ID + "\t" + std::to_string(std::max(highest, 1)) + "\t" +
                           (grade == 0 ? std::string() : listed) + "\r\n";
        ++t.rows[2];
    }

    t.YojiWordList = "\r\n";
    for (const auto& word : DataBaseManager::YojiList) {
        int highest = 0;
        bool all = true;
        for (const std::string_view k : DistinctKanji(word->KanjiPairs)) {
            const int* r = rarity.Find(k);
            // One kanji missing from the map clears the flag for good, yet the loop goes on,
            // because grade 0 keeps the word and needs the highest rarity of the others.
            all = all && r;
            if (r)
                highest = std::max(highest, *r);
        }
        if (grade != 0 && !all)
            continue;
        t.YojiWordList += word->ID + "\t" + std::to_string(std::max(highest, 1)) + "\r\n";
        ++t.rows[3];
    }
    return t;
}
