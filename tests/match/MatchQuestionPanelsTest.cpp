// The local seat's question panels drawn from a headless match: the boost round's four answers,
// the card and word quizzes' three, the purchase and buffer questions' two, and the status-icon
// info. Taps go through the panels' buttons; the match's data decides what a button still takes.
#include <gtest/gtest.h>

#include <string>

#include "cardgame/rules/FightSettlement.h"
#include "core/ColorManager.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/match/MatchMenusScene.h"
#include "screens/match/MatchQuestionPanels.h"
#include "shell/FormatText.h"
#include "tests/cardgame/MatchFixture.h"

namespace match_test {
namespace {

// Runs a headless match and compares what the question panels show with the question data held by
// the seat and the shop. A test calls OpenWithPanels first, which opens the match, builds the
// menus in the same engine and points the panels component at seat 0 and shop 0. It then runs the
// match until a question is open, steps a frame so that the panels draw it, and taps their
// buttons. The answers are read back from the player, the shop and the marks on the buttons. The
// text hook in KB is static, so it is set at opening and cleared in TearDown.
class QuestionPanels : public MatchTest {
protected:
    using Answer = MatchQuestionPanels::Answer;
    // The hook outlives the test object, so it is cleared here; a later test would otherwise start
    // with this one's text lookup.
    void TearDown() override {
        KB::TextOf = nullptr;
        MatchTest::TearDown();
    }
    // The text hook is set before Open, so that texts made while the match opens already go
    // through it. The panels get plain pointers to the seat and the shop, which hold only as long
    // as the match does.
    void OpenWithPanels() {
        KB::TextOf = [](std::string_view key) { return LanguageManager::GetText(key); };
        Open(0);
        engine::Object* menus = engine_->Scenes().CreateScene("menus")->CreateRoot("Menus");
        BuildMatchMenus(menus);
        panels = menus->GetComponent<MatchQuestionPanels>();
        ASSERT_NE(panels, nullptr);
        panels->seat = &Seat(0);
        panels->shop = &Shop(0);
    }
    // Null counts as not shown, and an inactive parent hides its children, so a button in a closed
    // panel is not shown even if its own flag is on.
    static bool Shown(engine::Object* o) { return o && o->ActiveInHierarchy(); }
    static bool Shown(const Answer& a) { return Shown(a.button->GetObject()); }
    static void Tap(const Answer& a) { a.button->Press(); }
    // Needs OpenWithPanels first. The card is handed over before the 4.2 s run, so the seat
    // already owns it when the quiz opens; the card quiz test then looks for it in the question.
    void ToRoundTwoQuiz() {
        ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }, 60));
        Own(0, "日");
        Run(4.2);
        ASSERT_TRUE(Seat(0).panels.boostCards);
        Step();
    }
    MatchQuestionPanels* panels = nullptr;
};

TEST_F(QuestionPanels, TheBoostPanelTakesOneAnswerPerQuestion) {
    OpenWithPanels();
    ASSERT_TRUE(RunUntil([&] { return Seat(0).boostQuestion.interactable; }, 10));
    Step();
    ASSERT_TRUE(Seat(0).panels.boost);
    ASSERT_TRUE(panels->panelBoost->ActiveSelf());
    ASSERT_TRUE(Shown(panels->panelBoost));
    // A reference into the seat, so after the next question arrives it reads that one and no
    // longer the one answered here.
    const MatchQuestion& q = Seat(0).boostQuestion;
    EXPECT_NE(panels->textBoost->text.find(q.kanji->Kanji()), std::string::npos) << panels->textBoost->text;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Shown(panels->boostButtons[i])) << i;
        EXPECT_EQ(panels->boostButtons[i].caption->text, q.options[i].text) << i;
        EXPECT_TRUE(panels->boostButtons[i].button->interactable) << i;
    }
    // Copied before the taps, because the checks after the run still need the old index and the
    // old bonus.
    const int right = q.rightIndex;
    const int bonus = P(0).BoostBonus();
    Tap(panels->boostButtons[static_cast<std::size_t>(right)]);
    // The neighbour of the right answer is a wrong one, and the modulo wraps it: right 3 gives
    // button 0. No frame passes between the two taps, so the lock must already hold within the
    // same frame.
    Tap(panels->boostButtons[static_cast<std::size_t>((right + 1) % 4)]);
    EXPECT_EQ(P(0).BoostBonus(), bonus + 1) << "the second tap counts nothing";
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(panels->boostButtons[i].button->interactable) << "disabled after the answer: " << i;
    EXPECT_TRUE(Shown(panels->boostButtons[static_cast<std::size_t>(right)].imageCorrect));
    EXPECT_FALSE(Shown(panels->boostButtons[static_cast<std::size_t>((right + 1) % 4)].imageWrong));
    // After 0.6 s the next question has replaced the answered one. Its right answer may be on
    // another button, so only the unlocking and the cleared mark are checked.
    Run(0.6);
    EXPECT_TRUE(panels->boostButtons[0].button->interactable) << "the next question takes an answer";
    EXPECT_FALSE(Shown(panels->boostButtons[static_cast<std::size_t>(right)].imageCorrect))
        << "marks cleared";
}

TEST_F(QuestionPanels, TheCardQuizShowsThreeMeaningsAndClosesByItsControl) {
    OpenWithPanels();
    ToRoundTwoQuiz();
    ASSERT_TRUE(Shown(panels->panelBoostCards));
    // The card quiz and the word quiz share one panel and differ in the button group that is
    // active, so both groups are checked.
    EXPECT_TRUE(Shown(panels->panelBoostCardsButtons));
    EXPECT_FALSE(Shown(panels->panelBoostWordsButtons));
    EXPECT_NE(panels->textBoostCards->text.find("日"), std::string::npos);
    const MatchQuestion& q = Seat(0).quizQuestion;
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(panels->cardButtons[i].caption->text, q.options[i].text);
    // Picks a wrong answer among three: right 2 gives 0, right 0 gives 1.
    const auto wrong = static_cast<std::size_t>((q.rightIndex + 1) % 3);
    Tap(panels->cardButtons[wrong]);
    EXPECT_TRUE(Shown(panels->cardButtons[wrong].imageWrong));
    // One tap locks the whole row, so the right button is off too, although the wrong one was
    // tapped.
    EXPECT_FALSE(panels->cardButtons[static_cast<std::size_t>(q.rightIndex)].button->interactable);
    Tap(panels->cardButtons[static_cast<std::size_t>(q.rightIndex)]);
    EXPECT_FALSE(P(0).AllCards[0]->HasBonusBoost) << "one answer per question";
    engine::Object* close = panels->panelBoostCards->Find("Head/ButtonClose");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(Shown(panels->panelBoostCards));
}

TEST_F(QuestionPanels, TheWordQuizShowsTheReadingInColourOverTheMeaning) {
    OpenWithPanels();
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }, 60));
    // Both cards already hold the bonus that the card quiz is about, and the quiz that opens is
    // then expected to ask for a word. This has to be in place before the run that leads to the
    // quiz.
    for (const char* k : {"休", "日"})
        Own(0, k, true)->HasBonusBoost = true;
    P(0).SetLevel(6);
    Run(4.2);
    Step();
    ASSERT_TRUE(Shown(panels->panelBoostCards));
    EXPECT_FALSE(Shown(panels->panelBoostCardsButtons));
    EXPECT_TRUE(Shown(panels->panelBoostWordsButtons));
    const MatchQuestion& q = Seat(0).quizQuestion;
    // The word pointer is dereferenced next, so a question of another kind must stop the test
    // here.
    ASSERT_EQ(q.kind, QuestionKind::Word);
    const WordInstant& w = *q.word;
    // The caption is compared character for character: a reading ab with the meaning cd gives [ab]
    // inside the primary colour tag, a line break, then cd.
    const std::string expected =
        "<color=" + ColorManager::Hex_Primary + ">[" + w.Pronounce + "]</color>\n" + w.Meaning();
    EXPECT_EQ(panels->wordButtons[static_cast<std::size_t>(q.rightIndex)].caption->text, expected);
    Tap(panels->wordButtons[static_cast<std::size_t>(q.rightIndex)]);
    EXPECT_TRUE(Shown(panels->wordButtons[static_cast<std::size_t>(q.rightIndex)].imageCorrect));
    for (const Answer& a : panels->wordButtons)
        EXPECT_FALSE(a.button->interactable);
}

TEST_F(QuestionPanels, ThePurchaseAndBufferQuestionsFollowTheShop) {
    OpenWithPanels();
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }, 60));
    Run(4.2);
    P(0).SetGold(20);
    // The first offer is indexed on the next line, so an empty list must end the test.
    ASSERT_FALSE(Shop(0).shoppingList.empty());
    ASSERT_TRUE(Shop(0).ChooseACardToBuy(Shop(0).shoppingList[0]));
    Step();
    ASSERT_TRUE(Shown(panels->panelInitQuestion));
    const ShopQuestion& q = Shop(0).initQuestion;
    // Text 0 is the prompt and the options follow, so option i is in text i + 1: two options fill
    // texts 1 and 2.
    EXPECT_EQ(panels->initTexts[0]->text, q.Prompt());
    for (std::size_t i = 0; i < q.options.size(); ++i) {
        EXPECT_TRUE(Shown(panels->initButtons[i]));
        EXPECT_EQ(panels->initTexts[i + 1]->text, q.options[i].text);
    }
    // Button 0 is tapped whether it is right or wrong; either answer must lock both buttons and
    // close the panel.
    Tap(panels->initButtons[0]);
    for (const Answer& a : panels->initButtons)
        EXPECT_FALSE(a.button->interactable) << "disabled after the answer";
    Run(0.6);
    EXPECT_FALSE(Shown(panels->panelInitQuestion)) << "the offer comes back";

    Shop(0).ShowBufferQuestion();
    Step();
    ASSERT_TRUE(Shown(panels->panelBuffering));
    EXPECT_EQ(panels->textBufferingInfo->text, Shop(0).bufferQuestion.Prompt());
    // Progress as the quiz counts it: right answers in a row, back to 0 after a wrong one.
    const char* progress[] = {"1/5", "2/5", "0/5"};
    const bool right[] = {true, true, false};
    for (int n = 0; n < 3; ++n) {
        // Read anew in each pass, because the question changes during the 0.6 s run. With two
        // options 1 - r is the other one: r 0 gives 1 and r 1 gives 0.
        const int r = Shop(0).bufferQuestion.rightIndex;
        Tap(panels->buttonBufferingQuestions[static_cast<std::size_t>(right[n] ? r : 1 - r)]);
        EXPECT_EQ(panels->textBufferingStatus->text, progress[n]) << "answer " << n;
        Run(0.6);
    }
    panels->panelBuffering->Find("Head/ButtonClose")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(Shown(panels->panelBuffering));
}

TEST_F(QuestionPanels, TheStatusIconsExplainThemselves) {
    OpenWithPanels();
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }, 60));
    P(0).SetGold(25);
    P(0).SetWinningStreak(3);
    struct Case {
        int type;
        // A pointer to member, so the table names a field and the check below reads it from the
        // live component.
        engine::Object* MatchQuestionPanels::*icon;
        const char* key;
    } cases[] = {{0, &MatchQuestionPanels::imageTopInfoBoost, "kanjiboard.intro.boosticon"},
                 {1, &MatchQuestionPanels::imageTopInfoWinStreak, "kanjiboard.intro.winicon"},
                 {2, &MatchQuestionPanels::imageTopInfoLoseStreak, "kanjiboard.intro.loseicon"},
                 {3, &MatchQuestionPanels::imageTopInfoGold, "kanjiboard.intro.goldicon"}};
    engine::Object* icons[] = {panels->imageTopInfoBoost, panels->imageTopInfoWinStreak,
                               panels->imageTopInfoLoseStreak, panels->imageTopInfoGold};
    for (const Case& c : cases) {
        panels->ShowBoostIconInfo(c.type);
        EXPECT_TRUE(Shown(panels->panelTopIconInfo));
        // The icons are all compared for each type, so exactly one may be active: type 2 needs the
        // lose-streak icon on and the other three off.
        for (engine::Object* icon : icons)
            EXPECT_EQ(icon->ActiveSelf(), icon == panels->*c.icon) << "type " << c.type;
        // The gold text has numbers filled in, so it differs from the plain language entry and is
        // checked separately below.
        if (c.type < 3) {
            EXPECT_EQ(panels->textTopInfo->text, LanguageManager::GetText(c.key));
        }
    }
    FightSettlement forecast;
    // The expected text takes entries 1 and 2 from the forecast of a win and entry 3 from that of
    // a loss, in this order.
    const auto win = forecast.CalculateGoldEarn(P(0), 1, GoldForecast::Yes);
    const auto loss = forecast.CalculateGoldEarn(P(0), -1, GoldForecast::Yes);
    panels->ShowBoostIconInfo(3);
    EXPECT_EQ(panels->textTopInfo->text,
              shelltext::Format(LanguageManager::GetText("kanjiboard.intro.goldicon"),
                                {std::to_string(win[1]), std::to_string(win[2]), std::to_string(loss[3])}));
    EXPECT_EQ(P(0).Gold(), 25) << "a forecast changes nothing";
    const std::string before = panels->textTopInfo->text;
    panels->HideBoostIconInfo();
    // Type 7 matches no icon, so the text and the gold icon left by type 3 must survive the hide
    // and the new show.
    panels->ShowBoostIconInfo(7);
    EXPECT_TRUE(Shown(panels->panelTopIconInfo)) << "another type only restarts the panel";
    EXPECT_EQ(panels->textTopInfo->text, before);
    EXPECT_TRUE(panels->imageTopInfoGold->ActiveSelf());
}

}  // namespace
}  // namespace match_test
