// The card and word quizzes of a normal round, and the boost question's answers.

#include <set>

#include "core/ColorManager.h"
#include "tests/cardgame/MatchFixture.h"

namespace match_test {
namespace {

// Drives seat 0 through the quiz that opens a normal round, and through the boost question, and
// checks what is asked, which options are offered and which marks an answer leaves. The QuizTest
// cases run to round 2, hand out cards with Own and only then run on, because the seat builds its
// questions from the cards it holds at that moment. Q() refers to the live question, so after an
// answer it shows the next one. WordText rebuilds a word's option text, which lets a test trace an
// option back to the word list it came from.
std::string WordText(const WordInstant& w) {
    return "<color=" + ColorManager::Hex_Primary + ">[" + w.Pronounce + "]</color>\n" + w.Meaning();
}

class QuizTest : public MatchTest {
protected:
    // Opens the match and runs to round 2 just before the seats are set up.
    void ToRoundTwo() {
        Open(0);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }, 60));
    }
    // Runs to the seats' new round (4 s after the round started).
    void ToQuiz() { Run(4.2); }
    MatchQuestion& Q() { return Seat(0).quizQuestion; }
    void AnswerRight() {
        ASSERT_TRUE(Seat(0).AnswerQuizQuestion(Q().rightIndex));
        // The half second lets the seat move on to the next question or close the quiz, so Q() is
        // current again when this returns.
        Run(0.5);
    }
};

TEST_F(QuizTest, EveryOwnedCardIsAskedOnceAndACardBoughtMeanwhileIsNot) {
    ToRoundTwo();
    Own(0, "日");
    Own(0, "木");
    ToQuiz();
    ASSERT_TRUE(Seat(0).panels.boostCards);
    std::vector<std::string> asked;
    asked.push_back(Q().card->Kanji());
    // A purchase during the quiz.
    KanjiCardRef bought = Own(0, "水");
    AnswerRight();
    ASSERT_TRUE(Q().interactable);
    asked.push_back(Q().card->Kanji());
    AnswerRight();
    // Questions follow the order in which the cards were gained, and 水 is absent because it came
    // after the quiz was built.
    EXPECT_EQ(asked, (std::vector<std::string>{"日", "木"}));
    EXPECT_FALSE(Seat(0).panels.boostCards) << "no words on the board: the quiz closes";
    EXPECT_FALSE(bought->HasBonusBoost);
    for (const KanjiCardRef& c : P(0).AllCards) {
        if (c != bought) {
            EXPECT_TRUE(c->HasBonusBoost) << c->Kanji();
        }
    }
}

TEST_F(QuizTest, CardQuestionsNeverOfferTheRightMeaningTwiceAndTakeOneAnswer) {
    ToRoundTwo();
    Own(0, "日");
    ToQuiz();
    // A copy, so the options stay as first shown; the mark set by an answer has to be read through
    // Q().
    const MatchQuestion q = Q();
    ASSERT_EQ(q.options.size(), 3u);
    const std::string right = q.options[static_cast<std::size_t>(q.rightIndex)].text;
    EXPECT_EQ(right, "day");
    for (std::size_t i = 0; i < q.options.size(); ++i) {
        if (static_cast<int>(i) != q.rightIndex) {
            EXPECT_NE(q.options[i].text, right) << "button " << i;
        }
    }
    // The next index, wrapping round: a right index of 2 gives 0, so this never hits the right
    // button.
    const int wrong = (q.rightIndex + 1) % 3;
    EXPECT_TRUE(Seat(0).AnswerQuizQuestion(wrong));
    EXPECT_FALSE(Seat(0).AnswerQuizQuestion(q.rightIndex)) << "a second tap does nothing";
    EXPECT_EQ(Q().options[static_cast<std::size_t>(wrong)].mark, AnswerMark::Wrong);
    Run(0.5);
    EXPECT_FALSE(P(0).AllCards[0]->HasBonusBoost) << "a wrong answer gives nothing";
}

TEST_F(QuizTest, WordQuestionsDrawWrongAnswersOfTheirOwnKind) {
    ToRoundTwo();
    // On the board: 休日 (a tango word) and 一心同体 (an idiom); the cards are already marked.
    for (const char* k : {"休", "日", "一", "心", "同", "体"})
        Own(0, k, true)->HasBonusBoost = true;
    P(0).SetLevel(6);
    ToQuiz();
    std::set<std::string> tango, yoji;
    for (const WordRef& w : DataBaseManager::TangoList)
        tango.insert(WordText(*w));
    for (const WordRef& w : DataBaseManager::YojiList)
        yoji.insert(WordText(*w));
    int tangoAsked = 0, yojiAsked = 0;
    std::vector<std::string> asked;
    // The bound of ten keeps a quiz that never closes from looping for ever.
    for (int n = 0; n < 10 && Seat(0).panels.boostCards && Q().interactable; ++n) {
        ASSERT_EQ(Q().kind, QuestionKind::Word);
        const WordInstant& w = *Q().word;
        asked.push_back(w.ID);
        // The size is in bytes, and these kanji take three each in UTF-8: 休日 gives 6, 一心同体 gives
        // 12.
        const bool isTango = w.KanjiPairs.size() <= 6;  // two kanji
        const std::string right = Q().options[static_cast<std::size_t>(Q().rightIndex)].text;
        int strictWrong = 0;
        for (std::size_t i = 0; i < Q().options.size(); ++i) {
            if (static_cast<int>(i) == Q().rightIndex)
                continue;
            EXPECT_NE(Q().options[i].text, right) << w.ID;
            // Counts the wrong options whose text belongs to a word of the same kind as the one
            // asked, at most two per question.
            strictWrong += (isTango ? tango : yoji).count(Q().options[i].text) ? 1 : 0;
        }
        ASSERT_EQ(Q().options.size(), 3u) << w.ID;
        if (isTango) {
            ++tangoAsked;
            EXPECT_EQ(strictWrong, 2) << w.ID << ": tango words only";
        } else {
            ++yojiAsked;
            // The fixture has only two or three other idioms of another meaning: idioms are drawn
            // first and another word only fills the third draw.
            EXPECT_GE(strictWrong, 1) << w.ID;
        }
        // Answered last, because w and the options read above belong to the question now showing.
        AnswerRight();
    }
    EXPECT_GE(tangoAsked, 1);
    EXPECT_GE(yojiAsked, 1);
    for (const std::string& id : asked)
        EXPECT_NE(std::find(P(0).BoostedWords.begin(), P(0).BoostedWords.end(), id), P(0).BoostedWords.end())
            << id;
    // The loop can also stop at its bound or at a locked question, so this confirms that the quiz
    // really ended.
    EXPECT_FALSE(Seat(0).panels.boostCards);
}

TEST_F(QuizTest, TutorialStagesAndDeadSeatsGetNoQuiz) {
    struct Case {
        const char* what;
        int stage;
        bool dead;
    };
    const Case cases[] = {{"stage 2", 2, false}, {"stage 3", 3, false}, {"a dead local seat", 0, true}};
    for (const Case& c : cases) {
        ToRoundTwo();
        Own(0, "日");
        // Set after the match is open, since opening clears a stage 2 or 3 flag that is already
        // on.
        GameManager::IsOpenKBGSecondTime = c.stage == 2;
        GameManager::IsOpenKBGThirdTime = c.stage == 3;
        if (c.dead)
            P(0).SetHP(0);
        ToQuiz();
        EXPECT_FALSE(Seat(0).panels.boostCards) << c.what;
        EXPECT_FALSE(Q().Asked()) << c.what;
        // The flags are static and outlive the engine, so they are put back before the next case
        // builds its match.
        GameManager::IsOpenKBGSecondTime = false;
        GameManager::IsOpenKBGThirdTime = false;
        engine_.reset();
    }
}

TEST_F(QuizTest, ComputerSeatsGetEveryMarkAtOnce) {
    ToRoundTwo();
    for (const char* k : {"休", "日"})
        Own(1, k, true);
    ToQuiz();
    for (const KanjiCardRef& c : P(1).AllCards)
        EXPECT_TRUE(c->HasBonusBoost) << c->Kanji();
    // Nobody answers for seat 1. 休 and 日 together make one word, so a single word ID is expected.
    EXPECT_EQ(P(1).BoostedWords, (std::vector<std::string>{"18618"}));
}

TEST_F(MatchTest, TheBoostQuestionAsksTheKunReadingAmongFourDistinctOthers) {
    Open(0);
    // The question is set up before it can be answered; waiting for interactable makes sure its
    // options are filled in.
    ASSERT_TRUE(RunUntil([&] { return Seat(0).boostQuestion.interactable; }, 10));
    const MatchQuestion& q = Seat(0).boostQuestion;
    // Four counts the right reading too, so three wrong ones stand beside it.
    ASSERT_EQ(q.options.size(), 4u);
    EXPECT_EQ(q.options[static_cast<std::size_t>(q.rightIndex)].text, q.kanji->GetKunYomi());
    for (std::size_t i = 0; i < 4; ++i) {
        if (static_cast<int>(i) != q.rightIndex) {
            EXPECT_NE(q.options[i].text, q.kanji->GetKunYomi());
        }
    }
    EXPECT_EQ(q.promptArgs, (std::vector<std::string>{"Kunyomi", q.kanji->Kanji()}));
}

}  // namespace
}  // namespace match_test
