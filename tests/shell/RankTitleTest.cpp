// The rank label and badge of the bars for the rank texts the server writes and for odd ones.

#include <gtest/gtest.h>

#include "shell/RankTitle.h"

namespace {

constexpr const char* TITLES =
    "[Legend Of Kanji] [Master Of Kanji] [Guardian Of Kanji] [Knight Of Kanji] [Warrior Of Kanji] "
    "[Apprentice Of "
    "Kanji]";

TEST(RankTitle, TitlesAndBadgesByRankText) {
    struct Case {
        const char* rank;
        const char* title;
        const char* badge;
    } cases[] = {
        {"-1", "Newbie", ""},
        {"12", "      Master Of Kanji", "Badges/Badge12"},
        {"01", "     Legend Of Kanji", "Badges/Badge01"},
        {"53", "      Apprentice Of Kanji", "Badges/Badge53"},
        {"5", "      Apprentice Of Kanji", ""},  // a title, but no such badge
        {"19", "      Master Of Kanji", ""},
        {"6", "Newbie", ""},
        {"9", "Newbie", ""},
        {"", "Newbie", ""},
        {"x1", "Newbie", ""},
        {"1a", "Newbie", ""},
        {"1/../../x", "Newbie", ""},
    };
    for (const Case& c : cases) {
        const RankShown shown = ShowRank(c.rank, TITLES, "Newbie");
        EXPECT_EQ(shown.title, c.title) << c.rank;
        EXPECT_EQ(shown.badge, c.badge) << c.rank;
    }
}

TEST(RankTitle, AShortTitleListShowsNoRank) {
    EXPECT_EQ(ShowRank("3", "[A] [B]", "Newbie").title, "Newbie");
    EXPECT_EQ(ShowRank("1", "[A] [B]", "Newbie").title, "      B");
}

}  // namespace
