// The statistics screen's rules: ranks, the rank table, top-player entries and today's kanji.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "screens/statistics/StatisticsRules.h"

namespace {

// Titles in brackets, highest first. The blank between two brackets ends up at the end of the
// title before it.
const std::string EN_TITLES =
    "[Legend Of Kanji] [Master Of Kanji] [Guardian Of Kanji] [Knight Of Kanji] "
    "[Warrior Of Kanji] [Apprentice Of Kanji]";

// The table has two labels for each title: the title with its badges, then the line with its
// points. Titles run backwards, so label 4 belongs to titles[3], the Knight. Its two blanks before
// "1" are the title's own and the one put in front of the numbers; the Apprentice, last in the
// list, has only the second.
TEST(StatisticsRanks, TitlesKeepTheirBlankAndTheTableRunsFromTheLowestTitle) {
    const auto titles = statistics::RankTitles(EN_TITLES);
    // An ASSERT, because the indexes below would read past a shorter list.
    ASSERT_EQ(titles.size(), 6u);
    EXPECT_EQ(titles[0], "Legend Of Kanji ") << "the blank after \"]\" stays";
    EXPECT_EQ(titles[5], "Apprentice Of Kanji");
    const auto labels = statistics::RankTableLabels(titles, "Versus other online players", "Points");
    EXPECT_EQ(labels[5], "Versus other online players - N3 9 - 120 - 300 Points");
    EXPECT_EQ(labels[4], "Knight Of Kanji  1 - 2 - 3");
    EXPECT_EQ(labels[0], "Apprentice Of Kanji 1 - 2 - 3") << "the first label holds the lowest title";
    EXPECT_EQ(labels[1], "Versus other online players - N5 9 - 120 - 300 Points");
    EXPECT_EQ(labels[11], "Versus other online players - All 9 - 120 - 300 Points");
}

// For "23" the digit 2 picks titles[2], the Guardian, and the whole text picks Badge23. A first
// digit beyond the six titles, as in "7", or no digit at all leaves the user unranked.
TEST(StatisticsRanks, TheUserRankNamesItsTitleByTheFirstDigitAndItsBadgeByTheWholeText) {
    const auto titles = statistics::RankTitles(EN_TITLES);
    const struct {
        const char* rank;
        bool ranked;
        std::string title, badge;
    } cases[] = {
        {"-1", false, "", ""},
        {"23", true, "        Guardian Of Kanji ", "Badges/Badge23"},
        {"5", true, "        Apprentice Of Kanji", "Badges/Badge5"},
        {"59", true, "        Apprentice Of Kanji", ""},  // no such badge: the title alone
        {"7", false, "", ""},
        {"x1", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        const auto shown = statistics::ShowUserRank(c.rank, titles);
        EXPECT_EQ(shown.ranked, c.ranked) << c.rank;
        EXPECT_EQ(shown.title, c.title) << c.rank;
        EXPECT_EQ(shown.badge, c.badge) << c.rank;
    }
}

// Splitting at the first dash lets a name contain dashes: "12-Le-Lan" is badge 12 and "Le-Lan".
// Text before the dash that is no known badge is dropped and the name still shown. Without a dash,
// the text counts as a badge if it is a known one and as a name otherwise.
TEST(StatisticsTopPlayers, AnEntryIsSplitAtItsFirstDashAndOnlyAKnownBadgeShows) {
    const struct {
        const char* entry;
        bool filled;
        std::string badge, name;
    } cases[] = {
        {"4-Lan", true, "Badges/Badge4", "Lan"},
        {"12-Le-Lan", true, "Badges/Badge12", "Le-Lan"},
        {"", false, "", ""},
        {"-Lan", false, "", ""},
        {"Lan", true, "", "Lan"},
        {"4", true, "Badges/Badge4", ""},
        {"../x-Lan", true, "", "Lan"},
        {"9-<b>Lan</b>", true, "", "<b>Lan</b>"},
    };
    for (const auto& c : cases) {
        const auto shown = statistics::ShowTopPlayer(c.entry);
        EXPECT_EQ(shown.filled, c.filled) << c.entry;
        EXPECT_EQ(shown.badge, c.badge) << c.entry;
        EXPECT_EQ(shown.name, c.name) << c.entry;
    }
}

// Only the kanji, its level, its highest level and its grade matter to these tests; the other
// arguments are filler.
std::shared_ptr<KanjiInstant> Kanji(const std::string& k, int level, int maxLevel, int grade = 5) {
    auto kanji = std::make_shared<KanjiInstant>(
        k, "m", "m", "よみ", "yomi", maxLevel, std::vector<std::string>{}, std::array<std::string, 3>{},
        KanjiSortValues{"一", 3, grade}, std::vector<std::string>{}, 0, "", "", "");
    kanji->SetLevel(level);
    return kanji;
}

// Word stamps are year, month, day and hour in one number, so 2026122908 falls on day 20261229.
// The later of two words decides, which brings 日 in and leaves 月 out. 火 counts although its word
// is at level 0, and 水 has no word to take a stamp from.
TEST(StatisticsToday, AKanjiCountsByItsLastWordChangeAndTheMostCompleteComesFirst) {
    // The list is static, so it is emptied here and again at the end to keep this test apart from
    // others.
    DataBaseManager::UserData_KanjiList = {};
    auto& user = DataBaseManager::UserData_KanjiList;
    user["日"]["1"] = {{"l", 1}, {"m", 2026122823}};  // yesterday 23:00
    user["日"]["2"] = {{"l", 1}, {"m", 2026122908}};  // today 08:00
    user["月"]["3"] = {{"l", 1}, {"m", 2026122823}};  // yesterday only
    user["火"]["4"] = {{"l", 0}, {"m", 2026122910}};
    user["水"];  // unlocked today, no word changed
    // 火 stands before 日 here, so the expected order can only come from sorting: 3 of 4 is 0.75 and
    // 1 of 10 is 0.1.
    const std::vector<std::shared_ptr<KanjiInstant>> table = {Kanji("月", 1, 4), Kanji("火", 1, 10),
                                                              Kanji("日", 3, 4), Kanji("水", 0, 3)};
    std::vector<std::string> today;
    for (const auto& k : statistics::TodayKanji(table, 20261229))
        today.push_back(k->Kanji());
    EXPECT_EQ(today, (std::vector<std::string>{"日", "火"})) << "3 of 4 before 1 of 10";
    // Counts the whole grade, including kanji still at level 0.
    EXPECT_EQ(statistics::CountGrade(table, 5).total, 4);
    DataBaseManager::UserData_KanjiList = {};
}

}  // namespace
