// The hub's rules without a screen: capacity, daily flags, pools and rooms, the suggestion's date
// stamp, links, the 4:3 test and the look-alike suggestion search.

#include <gtest/gtest.h>

#include <map>

#include "content/KanjiInstant.h"
#include "screens/home/HomeRules.h"

namespace {

using home::KanjiRef;

// Builds a kanji with just the parts the rules look at: the text, the look-alikes as the second of
// the three strings, the grade as the last sort value, and the level. The remaining fields are
// filled with blanks and small numbers.
KanjiRef Kanji(const std::string& kanji, int grade, std::string similar = {}, int level = 0) {
    auto k = std::make_shared<KanjiInstant>(kanji, "", "", "", "", 4, std::vector<std::string>{},
                                            std::array<std::string, 3>{"", std::move(similar), ""},
                                            KanjiSortValues{"", 1, grade}, std::vector<std::string>{}, 0, "",
                                            "", "");
    k->SetLevel(level);
    return k;
}

// The rule is slots + gold / price - held with a price of 5 and whole division, so 4 gold adds 0.
// The result is not cut off at zero: 30 + 0 - 35 stays -5, and callers have to expect a negative
// number.
TEST(HomeRules, FreeCapacityCountsSlotsAndWholeKanjiOfGold) {
    struct Case {
        int slots, gold, held, expected;
    } cases[] = {
        {30, 12, 28, 4},  // 30 + 2 - 28
        {30, 0, 29, 1},
        {30, 4, 30, 0},   // 4 gold buys no kanji
        {30, 0, 35, -5},  // more held than slots (bought earlier)
    };
    for (const Case& c : cases)
        EXPECT_EQ(home::GetSlots(c.slots, c.gold, 5, c.held), c.expected)
            << c.slots << "/" << c.gold << "/" << c.held;
}

// Only the five flags after the dash count here. The record's date is not compared with the clock,
// so the expected "3/5" holds on whatever day the test runs.
TEST(HomeRules, DailyTasksReadTheFlagsOfTheDay) {
    const auto shown = home::ReadDailyTasks("20261226-01011");
    EXPECT_TRUE(shown.panelShown);
    EXPECT_EQ(shown.counter, "3/5");
    EXPECT_EQ(shown.done, (std::array<bool, 5>{false, true, false, true, true}));

    EXPECT_FALSE(home::ReadDailyTasks("20261226-11111").panelShown);
    // A flag part that is missing or too short counts as nothing done, and the panel stays shown.
    // "20261226-01" gives "0/5" and not "1/5": it is not read as far as it goes.
    for (const char* odd : {"20261226-01", "", "20261226", "20261226-"}) {
        const auto s = home::ReadDailyTasks(odd);
        EXPECT_TRUE(s.panelShown) << odd;
        EXPECT_EQ(s.counter, "0/5") << odd;
        EXPECT_EQ(s.done, (std::array<bool, 5>{})) << odd;
    }
}

// Level 0 stands for no fixed level and is written "All"; the others get an N in front. The names
// are joined by commas without blanks, and an empty set gives empty text.
TEST(HomeRules, PoolsAndRoomLevelsAreWrittenAsTheLauncherWritesThem) {
    EXPECT_EQ(home::PoolsText({0, 3, 5}), "All,N3,N5");
    EXPECT_EQ(home::PoolsText({0, 5}), "All,N5");
    EXPECT_EQ(home::PoolsText({}), "");
    EXPECT_EQ(home::RoomLevelText(0), "All");
    EXPECT_EQ(home::RoomLevelText(3), "N3");
}

TEST(HomeRules, TheSuggestionIsClosedOnlyForTheStoredDay) {
    // The whole stamp must be equal. "26" is only the end of today's stamp, "x20261226" merely
    // contains it, and "20261126" is the same day of another month.
    struct Case {
        const char* stored;
        bool closed;
    } cases[] = {{"20261226", true}, {"20261126", false}, {"26", false},       {"5", false},
                 {"0", false},       {"", false},         {"x20261226", false}};
    for (const Case& c : cases)
        EXPECT_EQ(home::ClosedToday(c.stored, 20261226), c.closed) << c.stored;
}

TEST(HomeRules, OnlyWebAddressesAreOpened) {
    // A link passes when it begins with http or https and has something after the slashes. Blanks
    // and line breaks are refused, even a single one in front.
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://mirelo.example/news", true},
        {"http://127.0.0.1/x", true},
        {"", false},
        {"https://", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"market://details?q=pname:x", false},
        {"HTTPS://upper.example", true},  // a scheme is case-insensitive
        {"https://a.example/ b", false},
        {"https://a.example/\nb", false},
        {" https://a.example", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(home::IsWebLink(c.url), c.opened) << c.url;
}

// The first two sizes are both 3 to 4, the last two both 9 to 16; width comes first.
TEST(HomeRules, FourByThreeByIntegerDivision) {
    EXPECT_TRUE(home::IsFourByThree(1536, 2048));
    EXPECT_TRUE(home::IsFourByThree(768, 1024));
    EXPECT_FALSE(home::IsFourByThree(1080, 1920));
    EXPECT_FALSE(home::IsFourByThree(540, 960));
}

TEST(HomeRules, LookAlikesDropTheirBracketedParts) {
    auto k = std::make_shared<KanjiInstant>("日", "", "", "", "", 1, std::vector<std::string>{},
                                            std::array<std::string, 3>{"", "[か]香[x]者", "更"},
                                            KanjiSortValues{}, std::vector<std::string>{}, 0, "", "", "");
    // "[か]" and "[x]" go with their brackets, which leaves 香 and 者. The third string, 更, is not
    // part of the result.
    EXPECT_EQ(home::LookAlikeText(*k), "香者");
    EXPECT_EQ(home::LookAlikeText(*Kanji("月", 5)), "");
    // A bracket that is never closed is kept as it stands, so the text after it is not lost.
    EXPECT_EQ(home::LookAlikeText(*Kanji("月", 5, "[open")), "[open");
    // Splits by whole characters and not by bytes, as each of these takes three bytes in UTF-8.
    // The blank between them is dropped.
    EXPECT_EQ(home::CodePoints("香 者"), (std::vector<std::string>{"香", "者"}));
}

// Each case: the held kanji (most learnt first), the table, and the pair expected.
TEST(HomeRules, TheSuggestionRulesPickTheBestStepUp) {
    // A higher grade number means an easier kanji, so a step up goes to a lower number. The order
    // of held matters, because the search starts with the first one.
    struct Case {
        const char* name;
        std::vector<KanjiRef> held;
        std::vector<KanjiRef> others;
        const char* suggested;  // "" none
        const char* related;
    };
    // In case a, X is two grades above A (4 to 2) and Y has A's own grade, so Y wins and B's Z is
    // not taken. In the next, A offers 5 to 3 and B offers 4 to 3, so the smaller step replaces
    // the larger. In c, A offers 3 to 5, which is easier, and B's 4 to 2 replaces it. In e, A's 5
    // to 4 stands against B's 5 to 3.
    const Case cases[] = {
        {"a: a same-grade look-alike ends the search",
         {Kanji("A", 4, "XY", 9), Kanji("B", 4, "Z", 1)},
         {Kanji("X", 2), Kanji("Y", 4), Kanji("Z", 4)},
         "Y",
         "A"},
        {"b then d: one grade up replaces two grades up",
         {Kanji("A", 5, "X", 9), Kanji("B", 4, "Z", 1)},
         {Kanji("X", 3), Kanji("Z", 3)},
         "Z",
         "B"},
        {"c: a harder one replaces one easier than its base",
         {Kanji("A", 3, "X", 9), Kanji("B", 4, "Z", 1)},
         {Kanji("X", 5), Kanji("Z", 2)},
         "Z",
         "B"},
        {"e: the first candidate stands against no better one",
         {Kanji("A", 5, "X", 9), Kanji("B", 5, "Z", 1)},
         {Kanji("X", 4), Kanji("Z", 3)},
         "X",
         "A"},
        {"held, own and unknown characters are skipped",
         {Kanji("A", 5, "AB?Q", 9), Kanji("B", 5, "", 1)},
         {Kanji("Q", 4)},
         "Q",
         "A"},
        {"nothing to suggest", {Kanji("A", 5, "B", 9), Kanji("B", 5, "A", 1)}, {}, "", ""},
    };
    for (const Case& c : cases) {
        // The table holds the held kanji as well, so when one of them is skipped it is the held
        // test that did it and not a failed lookup.
        std::map<std::string, KanjiRef> table;
        for (const auto& k : c.held)
            table[k->Kanji()] = k;
        for (const auto& k : c.others)
            table[k->Kanji()] = k;
        // The search gets its data through two functions: one tells whether a character is held,
        // the other gives its kanji or null when the table has none, as for "?".
        const auto found = home::FindSuggestion(
            c.held,
            [&](const std::string& s) {
                for (const auto& k : c.held)
                    if (k->Kanji() == s)
                        return true;
                return false;
            },
            [&](const std::string& s) { return table.count(s) ? table[s] : KanjiRef(); });
        // No suggestion is a null reference; it is turned into empty text here to match the case
        // with nothing to suggest.
        EXPECT_EQ(found.suggested ? found.suggested->Kanji() : "", c.suggested) << c.name;
        EXPECT_EQ(found.related ? found.related->Kanji() : "", c.related) << c.name;
    }
}

}  // namespace
