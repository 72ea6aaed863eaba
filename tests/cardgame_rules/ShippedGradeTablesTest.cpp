// The shipped grade tables against the rules that produce them, on the shipped content.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "cardgame/rules/CardGameTables.h"
#include "cardgame/rules/GradeTableWriter.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiRarityData.h"
#include "cardgame/rules/PairWords.h"
#include "content/DataBaseManager.h"
#include "content/EmbeddedTables.h"
#include "content/TableText.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

using KB = KanjiBoardGameManager;

namespace {

namespace fs = std::filesystem;

// Checks the grade tables built into the program against the rules and the vocabulary they come
// from. The suite loads the content once into a folder of its own and runs GradeTableWriter::Build
// for grades 0 to 5, and the cases then read that static result next to the global lists of
// DataBaseManager and KB. Index 0 stands for the whole kanji list, while 1 to 5 are looked up in
// KanjiDictByGrade. Cases that parse rarities fill global match state, so SetUp resets it before
// each case body runs.
class ShippedGradeTables : public ::testing::Test {
protected:
    // Returning early leaves loaded false, which SetUp turns into a skip of each case instead of a
    // failure.
    static void SetUpTestSuite() {
        rules_test::ResetAll();
        if (EmbeddedTables::KanjiData().empty() || CardGameTables::RarityMap()[0].empty())
            return;
        // One folder a process: ctest runs the cases of this suite as processes side by side.
        data = fs::temp_directory_path() / ("mirelo-cardgame-shipped-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left behind by a killed run could carry the same
        // name; clearing it first keeps the load from finding old files.
        fs::remove_all(data);
        loaded = DataBaseManager::LoadDataBase({{"en", "0", "0"}, data, MIRELO_SHARE_DIR}).ok;
        for (int g = 0; g < 6; ++g)
            built[static_cast<std::size_t>(g)] = GradeTableWriter::Build(g);
    }
    static void TearDownTestSuite() {
        rules_test::ResetAll();
        fs::remove_all(data);
    }
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so no case touches the
    // lists after a failed load.
    void SetUp() override {
        if (!loaded)
            GTEST_SKIP() << "the content or the grade tables are not generated yet";
        KB::ResetMatchState();
    }
    // gtest makes a new fixture object for each case, so what the suite shares has to be static.
    static inline fs::path data;
    static inline bool loaded = false;
    static inline std::array<GradeTable, 6> built;
};

// The returned views point into the given text, which must outlive them.
std::vector<std::string_view> RowsOf(std::string_view text) {
    std::vector<std::string_view> rows;
    TableText::ForEachRow(text, [&](std::size_t, std::string_view row) { rows.push_back(row); });
    return rows;
}

// The counts of each grade add up to its kanji total, for example 96 + 84 + 55 + 28 + 14 = 277 for
// grade 2. In grade 0 they are about 35, 30, 20, 10 and 5 percent of 2136.
TEST_F(ShippedGradeTables, RarityRowsAreTheGradesKanjiByThePercentileRule) {
    const int kanji[6] = {2136, 1054, 277, 516, 186, 103};
    const std::vector<int> rarities[6] = {{747, 641, 427, 214, 107}, {368, 317, 210, 106, 53},
                                          {96, 84, 55, 28, 14},      {180, 155, 103, 52, 26},
                                          {65, 55, 38, 18, 10},      {36, 30, 21, 10, 6}};
    for (std::size_t g = 0; g < 6; ++g) {
        const auto rows = RowsOf(CardGameTables::RarityMap()[g]);
        ASSERT_EQ(static_cast<int>(rows.size()), kanji[g]) << "grade " << g;
        const auto& grade =
            g == 0 ? DataBaseManager::KanjiList : *DataBaseManager::KanjiDictByGrade.Find(int(g));
        std::vector<int> counts(5, 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::size_t pos = 0;
            // NextCodePoint moves pos past the kanji, so rows[i][pos] below is the rarity digit. A
            // '3' there raises counts[2].
            EXPECT_EQ(TableText::NextCodePoint(rows[i], pos), grade[i]->Kanji())
                << "table order, grade " << g;
            ++counts[static_cast<std::size_t>(rows[i][pos] - '1')];
        }
        EXPECT_EQ(counts, rarities[g]) << "grade " << g;
        EXPECT_EQ(RowsOf(CardGameTables::ExtraInfoMap()[g]).size(), rows.size()) << "grade " << g;
    }
}

// The texts are compared inside EXPECT_TRUE, so a mismatch prints the table name and the grade
// instead of two whole tables.
TEST_F(ShippedGradeTables, RunningTheRulesAgainGivesTheSameBytes) {
    for (std::size_t g = 0; g < 6; ++g) {
        EXPECT_TRUE(built[g].RarityMap == CardGameTables::RarityMap()[g]) << "RarityMap " << g;
        EXPECT_TRUE(built[g].ExtraInfoMap == CardGameTables::ExtraInfoMap()[g]) << "ExtraInfoMap " << g;
        EXPECT_TRUE(built[g].TangoWordList == CardGameTables::TangoWordList()[g]) << "TangoWordList " << g;
        EXPECT_TRUE(built[g].YojiWordList == CardGameTables::YojiWordList()[g]) << "YojiWordList " << g;
        EXPECT_EQ(CardGameTables::RarityMap()[g].substr(0, 2), "\r\n") << "every text starts with CR LF";
    }
}

TEST_F(ShippedGradeTables, ManifestCountsEqualARecountFromTheVocabulary) {
    std::ifstream in(fs::path(MIRELO_SOURCE_DIR) / "content" / "manifest.json");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, a missing or malformed manifest parses to a discarded value.
    // That value contains no key, so the next line fails the test cleanly instead of throwing.
    const auto manifest = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(manifest.contains("cardgame"));
    const auto& counts = manifest["cardgame"];
    for (std::size_t g = 0; g < 6; ++g) {
        std::unordered_set<std::string> grade;
        if (g == 0)
            for (const auto& k : DataBaseManager::KanjiList)
                grade.insert(k->Kanji());
        else
            for (const auto& k : *DataBaseManager::KanjiDictByGrade.Find(int(g)))
                grade.insert(k->Kanji());
        // Returns how many distinct kanji of the word belong to the grade, then how many distinct
        // kanji it has. A repeated kanji counts once: three characters with one repeated, all in
        // the grade, give {2, 2}.
        const auto inGrade = [&](const WordRef& w) {
            std::unordered_set<std::string> distinct;
            int n = 0;
            for (std::size_t pos = 0; pos < w->KanjiPairs.size();) {
                const std::string c(TableText::NextCodePoint(w->KanjiPairs, pos));
                if (distinct.insert(c).second && grade.contains(c))
                    ++n;
            }
            return std::pair{n, static_cast<int>(distinct.size())};
        };
        int tangos = 0, idioms = 0;
        // A tango counts for a grade once two different kanji of it are in that grade; grade 0
        // takes each tango without looking.
        for (const auto& w : DataBaseManager::TangoList)
            tangos += g == 0 || inGrade(w).first >= 2;
        // An idiom needs all its kanji in the grade: with three of four distinct kanji there, n is
        // 3, all is 4 and nothing is added.
        for (const auto& w : DataBaseManager::YojiList) {
            const auto [n, all] = inGrade(w);
            idioms += g == 0 || n == all;
        }
        EXPECT_EQ(counts["TangoWordList"][g].get<int>(), tangos) << "grade " << g;
        EXPECT_EQ(counts["YojiWordList"][g].get<int>(), idioms) << "grade " << g;
        EXPECT_EQ(counts["RarityMap"][g].get<int>(), static_cast<int>(grade.size())) << "grade " << g;
        EXPECT_EQ(counts["ExtraInfoMap"][g].get<int>(), static_cast<int>(grade.size())) << "grade " << g;
    }
}

TEST_F(ShippedGradeTables, GradeWordsAreInTheAllKanjiTablesAndPartnersHaveTheirRarity) {
    // The word is the part of a row before the first tab, so rows match even if their later
    // columns differ between grades.
    std::unordered_set<std::string_view> all[2];
    for (std::size_t a = 0; a < 2; ++a)
        for (const auto row :
             RowsOf(a == 0 ? CardGameTables::TangoWordList()[0] : CardGameTables::YojiWordList()[0]))
            all[a].insert(row.substr(0, row.find('\t')));
    for (std::size_t g = 1; g < 6; ++g) {
        for (const auto row : RowsOf(CardGameTables::TangoWordList()[g]))
            EXPECT_TRUE(all[0].contains(row.substr(0, row.find('\t')))) << "tango " << row;
        for (const auto row : RowsOf(CardGameTables::YojiWordList()[g]))
            EXPECT_TRUE(all[1].contains(row.substr(0, row.find('\t')))) << "idiom " << row;
    }
    for (int g = 0; g < 6; ++g) {
        // Without this reset, entries parsed for the previous grade could mix into the maps
        // checked here.
        KB::ResetMatchState();
        KanjiRarityData::ParseRarities(g);
        int wrong = 0;
        for (const auto& [kanji, text] : KB::ExtraInfoMap) {
            std::size_t position = 0;
            // A tab starts a new group at position 0 and each # moves on by one rarity. In a group
            // "A#B", A must have rarity 1 and B rarity 2; a kanji missing from RarityMap counts as
            // wrong too.
            for (std::size_t pos = 0; pos < text.size();) {
                const std::string_view c = TableText::NextCodePoint(text, pos);
                if (c == "\t")
                    position = 0;
                else if (c == "#")
                    ++position;
                else if (const int* r = KB::RarityMap.Find(c); !r || *r != static_cast<int>(position) + 1)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "grade " << g;
        for (const auto& [rarity, words] : KB::TangoDictByMaxRarity)
            EXPECT_TRUE(rarity >= 1 && rarity <= 5) << "grade " << g;
    }
}

TEST_F(ShippedGradeTables, PairWordLookupAgreesWithTheContentQueryOnTheAllKanjiPool) {
    KanjiRarityData::ParseRarities(0);
    const auto& kanji = DataBaseManager::KanjiList;
    // Checks 40 first kanji with 14 second ones (0, 3, up to 39), 560 pairs in all, among them
    // pairs of a kanji with itself.
    for (std::size_t i = 0; i < 40; ++i)
        for (std::size_t j = 0; j < 40; j += 3) {
            const std::string pair = kanji[i]->Kanji() + kanji[j]->Kanji();
            EXPECT_EQ(PairWords(KB::TangoDictByKanji, pair),
                      DataBaseManager::GetPairWords(KB::TangoDictByKanji, pair))
                << pair;
            EXPECT_EQ(PairWords(KB::YojiDictByKanji, pair),
                      DataBaseManager::GetPairWords(KB::YojiDictByKanji, pair))
                << pair;
        }
}

}  // namespace
