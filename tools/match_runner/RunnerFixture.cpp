/*
 * Turns constant tables of radicals, kanji and words into entries of the global DataBaseManager,
 * then derives the match pool from them. Load has to run before BuildPool, which walks the kanji
 * list that loading fills. Loading appends to that list, so a second call would enter each kanji
 * twice.
 */
#include "RunnerFixture.h"

#include "FixtureRows.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiRarityData.h"
#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "content/RadicalInstant.h"
#include "content/TableText.h"
#include "content/VocabularyData.h"

using KB = KanjiBoardGameManager;

using namespace fixture_rows;

void RunnerFixture::Load() {
    for (const auto& r : RADICALS) {
        auto rec = std::make_shared<RadicalInstant>();
        rec->Radical = r.radical;
        rec->Variant = r.variant;
        DataBaseManager::RadicalDict.Insert(r.radical, rec);
        // Each code point of the variant text becomes a further key to the same shared record; an
        // empty variant adds none.
        std::size_t pos = 0;
        const std::string_view variant = r.variant;
        while (pos < variant.size())
            DataBaseManager::RadicalDict.Insert(std::string(TableText::NextCodePoint(variant, pos)), rec);
    }
    for (const auto& r : KANJI) {
        KanjiSortValues sv;
        sv.Radical = r.radical;
        sv.Stroke = 1;
        sv.Grade = r.grade;
        auto kanji = std::make_shared<KanjiInstant>(
            r.kanji, r.meaning, std::string("nghĩa ") + r.meaning, r.reading, "", 3,
            TableText::SplitNonEmpty(r.components, ' '), std::array<std::string, 3>{}, sv,
            std::vector<std::string>{}, 4, "", "", "");
        // Table order is kept here, and BuildPool takes each rarity from the position in this
        // list.
        DataBaseManager::KanjiList.push_back(kanji);
        DataBaseManager::KanjiDict.Insert(r.kanji, kanji);
        DataBaseManager::KanjiDictByGrade[r.grade].push_back(kanji);
    }
    // Words pass through the parser as tab-separated rows; the empty seventh column keeps the type
    // in the eighth.
    std::string table = "\r\n";
    for (const auto& w : WORDS)
        table += std::string(w.id) + "\t" + w.word + "\t" + w.kanji + "\tかな\tkana\tmeaning of " + w.word +
                 "\t\t" + w.type + "\t7\t\r\n";
    VocabularyData::ParseRaw(table);
}

void RunnerFixture::BuildPool() {
    KB::KanjiList = DataBaseManager::KanjiList;
    std::string all;
    for (std::size_t i = 0; i < DataBaseManager::KanjiList.size(); ++i) {
        // Rarities cycle through 1 to 5: index 4 gets 5, index 5 gets 1 again.
        KB::RarityMap.Insert(DataBaseManager::KanjiList[i]->Kanji(), 1 + static_cast<int>(i % 5));
        all += DataBaseManager::KanjiList[i]->Kanji();
    }
    KanjiRarityData::ParseExtraInfo();
    KanjiRarityData::CleanWords(all, DataBaseManager::YojiDictByKanji, true);
    KanjiRarityData::CleanWords(all, DataBaseManager::TangoDictByKanji, false);
}
