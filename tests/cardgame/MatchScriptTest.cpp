// The match script reader: the actions it takes, and every malformed line refusing the whole file.

#include <gtest/gtest.h>

#include <string>

#include "cardgame/match/MatchScript.h"

namespace {

// Feeds text to MatchScript::Parse and checks the result without running a match. A script holds
// one action a line, made of a round, a time within it, an action and its arguments; comments and
// blank lines are skipped, and a tutorial line may come before the actions. Parse gives back the
// actions with times in whole milliseconds, or an error that names the line and no actions at all.
TEST(MatchScriptTest, ReadsEveryActionWithItsRoundTimeAndArguments) {
    // The text mixes a CR LF ending, a tab and a double space, none of which may change the
    // fields. R50 and +600 are the highest values accepted.
    const ScriptParse p = MatchScript::Parse(
        "# a comment\n"
        "tutorial 2\n"
        "\n"
        "R1 +4.2 answer right\r\n"
        "R2 +5 buy 3\n"
        "R2\t+5.125  board 日 4\n"
        "R50 +600 swap 日 本\n"
        "R3 +0.5 auto\n");
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.tutorialStage, 2);
    // Eight lines of text less the comment, the tutorial line and the blank one.
    ASSERT_EQ(p.lines.size(), 5u);
    EXPECT_EQ(p.lines[0].round, 1);
    EXPECT_EQ(p.lines[0].millis, 4200);
    EXPECT_EQ(p.lines[0].action, ScriptAction::Answer);
    EXPECT_EQ(p.lines[0].text, "R1 +4.2 answer right") << "the carriage return is not part of the line";
    EXPECT_EQ(p.lines[1].args, (std::vector<std::string>{"3"}));
    // Three decimals map exactly onto milliseconds: 5.125 s is 5125.
    EXPECT_EQ(p.lines[2].millis, 5125);
    EXPECT_EQ(p.lines[2].args, (std::vector<std::string>{"日", "4"}));
    // Line numbers start at 1 and count comments and blank lines too, so they match what an editor
    // shows.
    EXPECT_EQ(p.lines[2].line, 6);
    EXPECT_EQ(p.lines[3].round, 50);
    EXPECT_EQ(p.lines[3].millis, 600000);
    // R3 follows R50 here: actions keep the order of the file and need not be sorted by round.
    EXPECT_EQ(p.lines[4].action, ScriptAction::Auto);
}

TEST(MatchScriptTest, RefusesAMalformedScriptWholeWithTheLineAndTheReason) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Many rows sit just past a limit: round 0 and 51, second 601, offer 16, seat 5, slot 12. The
    // first row puts a good line before the bad one to show that earlier actions are dropped as
    // well. The \xff bytes are not valid UTF-8, and the eleven-digit time does not fit in 32 bits.
    // The 300-byte row reports its length and not its surplus argument, so length is checked
    // first.
    const Case cases[] = {
        {"R1 +1 skip\nR0 +1 skip\n", "line 2: a round is 1..50"},
        {"R51 +1 skip\n", "line 1: a round is 1..50"},
        {"R-1 +1 skip\n", "line 1: a round is 1..50"},
        {"X1 +1 skip\n", "line 1: expected R<round>"},
        {"R1 1 skip\n", "line 1: a time is +<seconds> with up to three decimals, at most 600"},
        {"R1 +601 skip\n", "line 1: a time is +<seconds> with up to three decimals, at most 600"},
        {"R1 +1.2345 skip\n", "line 1: a time is +<seconds> with up to three decimals, at most 600"},
        {"R1 +1. skip\n", "line 1: a time is +<seconds> with up to three decimals, at most 600"},
        {"R1 +99999999999 skip\n", "line 1: a time is +<seconds> with up to three decimals, at most 600"},
        {"R1 +1 jump\n", "line 1: unknown action \"jump\""},
        {"R1 +1\n", "line 1: expected R<round> +<seconds> <action>"},
        {"R1 +1 buy\n", "line 1: buy takes 1 arguments"},
        {"R1 +1 skip now\n", "line 1: skip takes 0 arguments"},
        {"R1 +1 buy 16\n", "line 1: an offer position is 0..15"},
        {"R1 +1 buy -1\n", "line 1: an offer position is 0..15"},
        {"R1 +1 answer maybe\n", "line 1: answer takes right or wrong"},
        {"R1 +1 select 5\n", "line 1: a seat is 0..4"},
        {"R1 +1 board ab\n", "line 1: a kanji argument is one character"},
        {"R1 +1 board 日 12\n", "line 1: a slot is 0..11"},
        {"R1 +1 sell 日本\n", "line 1: a kanji argument is one character"},
        {"R1 +1 merge 日 \xff\xff\xff\n", "line 1: a kanji argument is one character"},
        {"R1 +1 skip\ntutorial 1\n", "line 2: tutorial comes once, before the actions"},
        {"tutorial 4\n", "line 1: tutorial takes a stage 1..3"},
        {"R1 +1 skip " + std::string(300, 'x') + "\n", "line 1: longer than 256 bytes"},
    };
    for (const Case& c : cases) {
        const ScriptParse p = MatchScript::Parse(c.text);
        EXPECT_EQ(p.error, c.error) << c.text.substr(0, 40);
        EXPECT_TRUE(p.lines.empty()) << "nothing of a refused script is kept: " << c.text.substr(0, 40);
        EXPECT_EQ(p.tutorialStage, 0);
    }
}

TEST(MatchScriptTest, RefusesScriptsPastTheirSizeLimits) {
    std::string many;
    // Running to <= makes one line more than allowed. The lines are mere comments, so comments
    // count towards the limit.
    for (std::size_t i = 0; i <= MatchScript::MAX_LINES; ++i)
        many += "#\n";
    EXPECT_EQ(MatchScript::Parse(many).error, "line " + std::to_string(MatchScript::MAX_LINES + 1) +
                                                  ": more than " + std::to_string(MatchScript::MAX_LINES) +
                                                  " lines");
    // One byte over the limit; only the refusal is checked, not its wording.
    const std::string huge(MatchScript::MAX_BYTES + 1, '#');
    EXPECT_FALSE(MatchScript::Parse(huge).ok());
}

}  // namespace
