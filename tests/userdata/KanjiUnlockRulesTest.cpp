// The bulk-unlock preview code and the filter texts of the kanji list.

#include <gtest/gtest.h>

#include "UserDataTestSupport.h"
#include "userdata/KanjiUnlockRules.h"

namespace {

// Checks the plain rules behind the bulk unlock without a server or a signed-in user. PreviewCode
// gets free slots, candidates, gold and a price of 5, and the tables pair each input with the code
// it must give. The second test covers the filter texts, both as a match against a kanji and as a
// day number.
TEST(KanjiUnlockRulesTest, PreviewCodeByRoomAndGold) {
    struct Case {
        int freeSlots, candidates, gold, code;
        const char* why;
    };
    // A negative code is the number of kanji gold would buy: 12 / 5 gives two, so -2. 100 gold
    // would pay for twenty, but one candidate caps it at -1. Free slots below zero give the same
    // codes here as no room.
    const Case cases[] = {
        {3, 0, 12, kanjiunlock::ALL_UNLOCKED, "nothing left to unlock"},
        {3, 10, 12, -2, "12 gold buys two beyond the three free"},
        {3, 10, 3, 3, "gold that buys none still unlocks the free part"},
        {3, 10, 0, 10, "no gold: unlock the free part at once"},
        {3, 3, 0, 3, "free slots cover exactly"},
        {3, 1, 0, 2, "free slots cover with room to spare"},
        {0, 5, 0, 0, "no room, no gold"},
        {0, 5, 4, 0, "no room, gold buys none"},
        {0, 5, 12, -2, "no room, gold buys two"},
        {0, 1, 100, -1, "never more than the candidates"},
        {-2, 4, 0, 0, "fewer slots than kanji held and no gold"},
        {-2, 4, 12, -2, "fewer slots than kanji held: the gold still buys two"},
        {-2, 4, 3, 0, "fewer slots than kanji held: gold that buys none unlocks nothing"},
        {-2, 1, 100, -1, "fewer slots than kanji held: never more than the candidates"},
        {-5, 2, 0, 0, "far fewer slots than kanji held, no gold"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kanjiunlock::PreviewCode(c.freeSlots, c.candidates, c.gold, 5), c.code) << c.why;
}

TEST(KanjiUnlockRulesTest, FiltersMatchWholeBracketedValues) {
    // MakeKanji gives both records the radical 一 and 3 strokes; only the grade differs. The second
    // argument of MatchesFilter picks the value compared: 0 radical, 1 stroke count, 2 grade.
    const auto grade1 = userdata_test::MakeKanji(0, 1);
    const auto grade2 = userdata_test::MakeKanji(1, 2);
    EXPECT_TRUE(kanjiunlock::MatchesFilter(*grade1, 2, "[1][2]"));
    EXPECT_TRUE(kanjiunlock::MatchesFilter(*grade2, 2, "[1][2]"));
    EXPECT_FALSE(kanjiunlock::MatchesFilter(*grade1, 2, "[12]")) << "a value is matched with its brackets";
    EXPECT_TRUE(kanjiunlock::MatchesFilter(*grade1, 1, "[3]")) << "stroke count 3";
    EXPECT_TRUE(kanjiunlock::MatchesFilter(*grade1, 0, "[一]")) << "radical";

    struct DayCase {
        const char* filter;
        int day;
    };
    // Text without digits gives 0, and the digits of several brackets are joined, so "[1][2]"
    // reads as 12.
    const DayCase days[] = {{"[12]", 12}, {"[3]", 3}, {"", 0}, {"[x]", 0}, {"[1][2]", 12}};
    for (const auto& d : days)
        EXPECT_EQ(kanjiunlock::FilterDay(d.filter), d.day) << d.filter;
}

}  // namespace
