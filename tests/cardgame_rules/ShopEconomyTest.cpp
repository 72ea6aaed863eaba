// Experience purchases and the buffer quiz.

#include "tests/cardgame_rules/fixture/ShopFixture.h"

namespace rules_test {
namespace {

using KB = KanjiBoardGameManager;

// Checks the two other ways to spend gold in the shop: BuyExp, which turns 4 gold into 4
// experience points and carries them over level limits, and the buffer quiz, where five right
// answers in a row buy one buffer for 2 gold. The quiz keeps its streak in curAnsweredBuffer,
// which is -1 when no quiz is under way. ShowBufferQuestion opens the panel, ChoseBufferQuestion
// takes one answer, and the next question comes after a pause that the tests run through with Run.
// A computer seat buys its buffer without any question.
TEST_F(ShopTest, BuyExpTable) {
    struct Case {
        int level, exp, gold;
        int levelAfter, expAfter, goldAfter;
        int levelEvents;
        const char* notice;
    };
    // In the second row 1 + 4 = 5 points pass level 3, which takes 2, and leave 3 at level 4. The
    // fifth row has no gold at all and still gets the maxlevel notice, so the level is tested
    // before the gold.
    const Case cases[] = {
        {1, 0, 4, 4, 0, 0, 3, ""},  // 4 points pass levels 1, 2 (1 each) and 3 (2)
        {3, 1, 10, 4, 3, 6, 1, ""},
        {9, 38, 4, 10, 40, 0, 1, ""},  // level 10 shows 40
        {10, 40, 100, 10, 40, 100, 0, "kanjiboard.notification.maxlevel"},
        {10, 40, 0, 10, 40, 0, 0, "kanjiboard.notification.maxlevel"},
        {5, 0, 3, 5, 0, 3, 0, "kanjiboard.notification.notenoughgold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " exp " + std::to_string(c.exp));
        // The player is shared by all rows, so level, experience and gold are each set again. This
        // comes before the subscriptions so that the counters see BuyExp alone.
        Player().SetLevel(c.level);
        Player().SetExp(c.exp);
        Player().SetGold(c.gold);
        shop->Notices.clear();
        seat.calls.clear();
        int levelEvents = 0, goldEvents = 0;
        auto a = shop->OnUpdateLevel.Subscribe([&](int) { ++levelEvents; });
        auto b = shop->OnUpdateGold.Subscribe([&](int) { ++goldEvents; });
        shop->BuyExp();
        EXPECT_EQ(Player().Level(), c.levelAfter);
        EXPECT_EQ(Player().Exp(), c.expAfter);
        EXPECT_EQ(Player().Gold(), c.goldAfter);
        EXPECT_EQ(levelEvents, c.levelEvents);
        // *c.notice is the first character, which is zero for an empty notice. A purchase
        // therefore has to raise one gold event and a refusal none.
        EXPECT_EQ(goldEvents, *c.notice ? 0 : 1);
        EXPECT_EQ(shop->Notices.empty() ? "" : shop->Notices.back(), std::string(c.notice));
        EXPECT_EQ(std::count(seat.calls.begin(), seat.calls.end(), "ratio"), c.levelEvents);
    }
}

class BufferTest : public ShopTest {
protected:
    // Answers the open question and lets the pause run out.
    std::string Answer(bool right) {
        // A reference to the shop's own question, so it shows whatever question is current and not
        // a copy of the one answered.
        const ShopQuestion& q = shop->bufferQuestion;
        EXPECT_TRUE(q.interactable);
        EXPECT_TRUE(shop->ChoseBufferQuestion(right ? q.rightIndex : 1 - q.rightIndex));
        EXPECT_FALSE(shop->ChoseBufferQuestion(q.rightIndex)) << "a second press on one question counts once";
        // Copied before time runs, so it is the text shown right after the answer.
        const std::string status = shop->textBufferingStatus;
        Run(0.6);
        return status;
    }
};

TEST_F(BufferTest, FiveRightInARowBuyOneBuffer) {
    Player().SetGold(10);
    shop->ShowBufferQuestion();
    ASSERT_TRUE(shop->panels.buffering);
    EXPECT_EQ(shop->bufferQuestion.promptKey, "kanjiboard.intro.buffer");
    ASSERT_EQ(shop->bufferQuestion.options.size(), 2u);
    std::vector<std::string> statuses;
    // The wrong fifth answer throws away a streak of four, so the purchase comes only with the
    // tenth answer, after five more right ones.
    const bool answers[] = {true, true, true, true, false, true, true, true, true, true};
    for (int i = 0; i < 10; ++i) {
        statuses.push_back(Answer(answers[i]));
        if (i < 9) {
            EXPECT_EQ(Player().Gold(), 10) << "no buffer before the 10th answer";
        }
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{"1/5", "2/5", "3/5", "4/5", "0/5", "1/5", "2/5", "3/5",
                                                  "4/5", "0/5"}));
    EXPECT_EQ(Player().Gold(), 8);
    // The kind of buffer is drawn at random, so only the sum over the three kinds is certain.
    EXPECT_EQ(Player().Buffers[0] + Player().Buffers[1] + Player().Buffers[2], 1);
    EXPECT_EQ(shop->curAnsweredBuffer, -1);
    EXPECT_FALSE(shop->panels.buffering);
    EXPECT_EQ(std::count(seat.calls.begin(), seat.calls.end(), "buffer"), 1);
}

TEST_F(BufferTest, ClosingKeepsTheQuestionAndTheCount) {
    Player().SetGold(10);
    shop->ShowBufferQuestion();
    Answer(true);
    Answer(true);
    // Kanji and right index are noted before closing, to prove that reopening brings back the same
    // question and not a new draw.
    const KanjiRef asked = shop->bufferQuestion.kanji;
    const int right = shop->bufferQuestion.rightIndex;
    shop->HideBufferQuestion();
    EXPECT_FALSE(shop->panels.buffering);
    shop->ShowBufferQuestion();
    EXPECT_TRUE(shop->panels.buffering);
    EXPECT_EQ(shop->bufferQuestion.kanji, asked);
    EXPECT_EQ(shop->bufferQuestion.rightIndex, right);
    EXPECT_EQ(shop->curAnsweredBuffer, 2);
    shop->RefreshBufferQuestions();
    EXPECT_EQ(shop->curAnsweredBuffer, 0) << "a new question starts the count again";
}

TEST_F(BufferTest, GoldIsTestedAgainAtTheFifthRightAnswer) {
    Player().SetGold(2);
    shop->ShowBufferQuestion();
    for (int i = 0; i < 4; ++i)
        Answer(true);
    // Opening the quiz with 2 gold does not reserve them. The fifth right answer finds 1 gold,
    // buys nothing and leaves the streak at 4.
    Player().SetGold(1);  // spent meanwhile
    EXPECT_EQ(Answer(true), "4/5");
    EXPECT_EQ(shop->Notices.back(), "kanjiboard.notification.notenoughgoldbuffer");
    EXPECT_EQ(Player().Gold(), 1);
    EXPECT_EQ(shop->curAnsweredBuffer, 4);
    EXPECT_TRUE(shop->bufferQuestion.interactable) << "the quiz goes on";

    shop->HideBufferQuestion();
    // Ends the quiz by hand, so the next call counts as a fresh start, where the gold is tested
    // before the panel opens.
    shop->curAnsweredBuffer = -1;
    shop->ShowBufferQuestion();
    EXPECT_FALSE(shop->panels.buffering) << "with 1 gold the panel does not open";
}

TEST_F(BufferTest, ComputerSeatBuysAtOnceAndKindsFollowTheRatio) {
    shop->IsAI = true;
    Player().SetGold(2);
    EXPECT_TRUE(shop->StartBuyingBuffer());
    EXPECT_EQ(Player().Gold(), 0);
    EXPECT_FALSE(shop->bufferQuestion.Asked());
    EXPECT_FALSE(shop->StartBuyingBuffer());
    // Clears the buffer bought above so that the three shares are taken over exactly n purchases.
    Player().Buffers = {0, 0, 0};
    const int n = 10000;
    Player().SetGold(2 * n);
    for (int i = 0; i < n; ++i)
        shop->BuyBuffer();
    // For a share of 0.6 over 10000 draws the standard deviation is about 0.005, so a tolerance of
    // 0.02 is some four deviations wide and a chance failure is rare.
    EXPECT_NEAR(Player().Buffers[0] / double(n), 0.6, 0.02);
    EXPECT_NEAR(Player().Buffers[1] / double(n), 0.3, 0.02);
    EXPECT_NEAR(Player().Buffers[2] / double(n), 0.1, 0.02);
    EXPECT_EQ(Player().Gold(), 0);
}

}  // namespace
}  // namespace rules_test
