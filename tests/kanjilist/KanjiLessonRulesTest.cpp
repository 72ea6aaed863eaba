// The formation lesson's short matching game: which kanji of the grade it draws, on hand-made
// kanji with a seeded stream.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "engine/Random.h"
#include "screens/kanjilist/KanjiLessonRules.h"
#include "screens/kanjilist/KanjiListRules.h"

namespace {

using kanjilesson::KanjiRef;

// Only the kanji's text, its grade and the two reading texts vary. Radical "r" and stroke count 1
// are the same for each kanji made here, so neither can tell two of them apart.
KanjiRef Make(const std::string& kanji, int grade, std::string reading = "", std::string furigana = "") {
    return std::make_shared<KanjiInstant>(kanji, "m", "m", std::move(reading), std::move(furigana), 0,
                                          std::vector<std::string>{}, std::array<std::string, 3>{},
                                          KanjiSortValues{"r", 1, grade}, std::vector<std::string>{}, 0, "",
                                          "", "");
}

// The unlocked kanji sit in a static map that outlives a test, so it is emptied both before and
// after each one.
class LessonGame : public ::testing::Test {
protected:
    void SetUp() override { DataBaseManager::UserData_KanjiList = {}; }
    void TearDown() override { DataBaseManager::UserData_KanjiList = {}; }
    // operator[] inserts a default entry under the kanji's text. The presence of the key is what
    // counts as unlocked, not its value.
    static void Hold(const KanjiRef& k) { DataBaseManager::UserData_KanjiList[k->Kanji()]; }
};

TEST_F(LessonGame, FewUnlockedKanjiAreFilledWithLockedOnesOfTheGrade) {
    struct Case {
        int unlocked, locked;
        std::size_t size;
        bool allUnlocked;
        const char* why;
    } cases[] = {
        {1, 4, 3, false, "one other unlocked: it and one random locked kanji"},
        {0, 4, 3, false, "none unlocked: two locked ones"},
        {5, 4, 3, true, "five unlocked: two of them, no locked one"},
        {2, 0, 3, true, "exactly two unlocked: both"},
        {0, 1, 2, false, "a grade too small: what exists, no repeats"},
        {0, 0, 1, false, "the kanji alone"},
    };
    for (const Case& c : cases) {
        // The map is keyed by text, and the names T, U0, U1 come back in later cases, so entries
        // of the previous case must go first.
        SetUp();
        const KanjiRef taught = Make("T", 5);
        std::vector<KanjiRef> all{taught, Make("O", 4), Make("P", 4)};  // another grade never comes
        // O is unlocked and P stays locked, so a draw that ignores the grade can go wrong in
        // either pool.
        Hold(all[1]);
        std::vector<KanjiRef> unlocked, locked;
        for (int i = 0; i < c.unlocked; ++i) {
            unlocked.push_back(Make("U" + std::to_string(i), 5));
            Hold(unlocked.back());
            all.push_back(unlocked.back());
        }
        for (int i = 0; i < c.locked; ++i) {
            locked.push_back(Make("L" + std::to_string(i), 5));
            all.push_back(locked.back());
        }
        // The taught kanji is unlocked too, which makes it a candidate of its own draw; the check
        // for distinct kanji fails if it comes twice.
        Hold(taught);
        // The draw is random, so the rules have to hold for several streams and not for one lucky
        // order.
        for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
            engine::Random random(seed);
            // The 3 includes the taught kanji, so at most two others are drawn.
            const auto game = kanjilesson::LessonGameKanji(taught, all, 3, random);
            ASSERT_EQ(game.size(), c.size) << c.why;
            EXPECT_EQ(game[0], taught) << c.why;
            // The set compares pointers, which is enough because each kanji is made once per case.
            std::set<KanjiRef> distinct(game.begin(), game.end());
            EXPECT_EQ(distinct.size(), game.size()) << c.why << ": drawn without repetition";
            for (std::size_t i = 1; i < game.size(); ++i) {
                EXPECT_EQ(game[i]->SValues().Grade, 5) << c.why;
                // Unlocked kanji come before the locked fill. With one unlocked, game[1] must be
                // unlocked and game[2] locked; with none, i <= 0 never holds and both must be
                // locked.
                EXPECT_EQ(game[i]->GetUnlock() == 1, c.allUnlocked || i <= unlocked.size()) << c.why;
            }
        }
    }
}

TEST(KanjiSearchKey, TheKeyIsLowerCasedAndTrimmed) {
    EXPECT_EQ(kanjilist::SearchKey("  NICHI \t"), "nichi");
    EXPECT_EQ(kanjilist::SearchKey("ひとつ "), "ひとつ");
    // The ideographic space takes three bytes in UTF-8, so trimming single-byte white space alone
    // would leave it in place.
    EXPECT_EQ(kanjilist::SearchKey("　Hi　"), "hi") << "the ideographic space is white space too";
    EXPECT_EQ(kanjilist::SearchKey("   "), "");
}

// In these rows Make's reading argument carries the kana and its furigana argument the romaji. A
// match may lie anywhere in the text: "hi" finds 一 through "ichi, hitotsu".
TEST(KanjiSearchReadings, KanaKeysSearchTheKanaReadingsAndOthersTheRomaji) {
    // This test has no fixture, so it empties the shared map itself, here and again at its end.
    DataBaseManager::UserData_KanjiList = {};
    const std::vector<KanjiRef> base{Make("一", 5, "イチ、ひと-つ", "ichi, hito-tsu"),
                                     Make("日", 5, "ニチ、ひ", "nichi, hi"),
                                     Make("火", 5, "カ、ひ", "ka, hi")};
    // 火 is last in the table, so its place at the front of the result for "hi" can only come from
    // being unlocked.
    DataBaseManager::UserData_KanjiList["火"];
    // Joins the texts into one string, so a single comparison checks both the members and their
    // order.
    const auto kanji = [](const std::vector<KanjiRef>& list) {
        std::string out;
        for (const auto& k : list)
            out += k->Kanji();
        return out;
    };
    struct Case {
        const char* key;
        const char* found;
        const char* why;
    } cases[] = {
        {"hitotsu", "一", "the \"-\" goes before the test"},
        {"ひとつ", "一", "in kana as well"},
        {"hi", "火一日", "the unlocked first, then table order"},
        {"ひa", "", "mixed text is romaji: nothing"},
        {"日", "", "a kanji is looked for in the kana readings only"},
        {"Hi", "", "the test is case-sensitive"},
        {"", "", "an empty key finds nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kanji(kanjilist::SearchReadings(base, c.key)), c.found) << c.why;
    DataBaseManager::UserData_KanjiList = {};
}

}  // namespace
