// The auto-arrange button with its confirmation and the dead and result panels, on a headless
// match with the match screen's menus attached to its local seat.
#include <gtest/gtest.h>

#include <string>

#include "cardgame/rules/KanjiBoardGameFight.h"
#include "core/ColorManager.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/match/MatchAutoPanel.h"
#include "screens/match/MatchMenusScene.h"
#include "screens/match/MatchResultPanels.h"
#include "tests/cardgame/MatchFixture.h"
#include "userdata/FireBaseManager.h"

namespace match_test {
namespace {

// The tests run a real match, attach the menus to it from a scene of their own, and then press the
// buttons or call the result panel directly. An arrange press either opens the confirmation or
// runs at once, depending on a stored user option, and a run hides the button for a while. The
// options, the user record, the ranking and the multiplayer flag are static, so the tests set them
// up and the fixture or the test puts back what it changed. OpenWithMenus has to come before any
// use of menus.
class MatchMenusTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        FireBaseManager::ResetUserOptions();
    }
    void TearDown() override {
        // Options are reset on both sides of a test: before it so that it starts unset, and after
        // it so that a stored "1" does not silence the confirmation elsewhere.
        FireBaseManager::ResetUserOptions();
        // The online test points this static at its own user, so it must not be left set after the
        // test.
        KanjiBoardGameFight::UserRecord = nullptr;
        MatchTest::TearDown();
    }
    void OpenWithMenus() {
        Open(0);
        engine::Object* root = engine_->Scenes().CreateScene("menus")->CreateRoot("Menus");
        BuildMatchMenus(root);
        // The objects must be built first, since attaching works on the tree under the same root.
        // Opening again replaces the pointers held in menus.
        menus = AttachMatchMenus(root, *match_, 1080, 1920);
        ASSERT_TRUE(menus.autoPanel && menus.results && menus.questions && menus.topPanel);
    }
    // A null object counts as hidden, and an active object under an inactive parent does too.
    static bool Shown(engine::Object* o) { return o && o->ActiveInHierarchy(); }
    static std::string Option12() {
        const std::string* v =
            FireBaseManager::UserOptions().Find(Options::HideAutomaticConfirmationKanjiBoard);
        // An unset option gives an empty string, which differs from a stored "0".
        return v ? *v : std::string();
    }
    // Round 2's shopping with two cards on the bench and room for both on the board.
    void ToShopping() {
        ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }, 60));
        ASSERT_TRUE(RunUntil([&] { return Seat(0).panels.autoPanel; }, 10));
        Seat(0).panels.boostCards = false;
        Own(0, "日");
        Own(0, "木");
        P(0).SetLevel(3);
        Step();
    }
    void Press() { menus.autoPanel->panelAuto->GetComponent<engine::Button>()->Press(); }
    void Confirm(bool dontAskAgain) {
        // The toggle is set before the press, because the press is what stores the choice.
        menus.autoPanel->toggleHideAutoConfirmation->SetIsOn(dontAskAgain);
        menus.autoPanel->panelAutoConfirmation->Find("Card/Buttons/ButtonConfirm")
            ->GetComponent<engine::Button>()
            ->Press();
    }
    MatchMenus menus;
};

TEST_F(MatchMenusTest, AutoAsksUntilTheUserChoosesNotToBeAskedAgain) {
    struct Case {
        bool dontAskAgain;
        const char* optionAfter;
        bool askedNextTime;
    } cases[] = {{false, "0", true}, {true, "1", false}};
    // With the toggle off, "0" is stored and the second press asks again. With it on, "1" is
    // stored and the second press arranges at once. The reset at the top keeps the first case's
    // "0" out of the second.
    for (const Case& c : cases) {
        FireBaseManager::ResetUserOptions();
        OpenWithMenus();
        ToShopping();
        ASSERT_TRUE(Shown(menus.autoPanel->panelAuto));
        Press();
        ASSERT_TRUE(Shown(menus.autoPanel->panelAutoConfirmation)) << "option 12 unset: asked first";
        EXPECT_TRUE(P(0).CardsOnBoard.empty()) << "nothing runs before the answer";
        Confirm(c.dontAskAgain);
        EXPECT_FALSE(P(0).CardsOnBoard.empty()) << "confirmed: the cards were arranged";
        EXPECT_FALSE(Shown(menus.autoPanel->panelAutoConfirmation));
        EXPECT_FALSE(Shown(menus.autoPanel->panelAuto)) << "hidden after a run";
        EXPECT_EQ(Option12(), c.optionAfter) << "toggle " << c.dontAskAgain;
        // The two runs bracket the return: 2.8 s in, the button is still hidden; 3.1 s in, it is
        // back.
        Run(MatchAutoPanel::SHOW_AGAIN_SECONDS - 0.2);
        EXPECT_FALSE(Shown(menus.autoPanel->panelAuto)) << "not before 3 s";
        Run(0.3);
        ASSERT_TRUE(Shown(menus.autoPanel->panelAuto)) << "back after 3 s";
        Press();
        EXPECT_EQ(Shown(menus.autoPanel->panelAutoConfirmation), c.askedNextTime);
        // While the question is open nothing has run, so the button stays. Without a question the
        // cards are arranged at once and the button hides again.
        EXPECT_EQ(Shown(menus.autoPanel->panelAuto), c.askedNextTime) << "ran at once when not asked";
    }
}

TEST_F(MatchMenusTest, AutoDoesNotComeBackDuringAFight) {
    // Stored beforehand so that the press arranges at once and starts the waiting time without a
    // confirmation.
    FireBaseManager::UpdateOption(Options::HideAutomaticConfirmationKanjiBoard, "1", false);
    OpenWithMenus();
    ToShopping();
    Press();
    ASSERT_FALSE(Shown(menus.autoPanel->panelAuto));
    P(0).IsPlaying = true;
    // Runs past the moment at which the button would otherwise return.
    Run(MatchAutoPanel::SHOW_AGAIN_SECONDS + 0.2);
    EXPECT_FALSE(Shown(menus.autoPanel->panelAuto)) << "a fight under way keeps it hidden";
    P(0).IsPlaying = false;
}

TEST_F(MatchMenusTest, ResultRowsShowTheWinnerFirstAndPointsOnlyOnline) {
    OpenWithMenus();
    MatchResultPanels& r = *menus.results;
    MatchResult result;
    // Rows go in ranking order, first out first, so P4 is the winner. The panel shows them
    // reversed: row 0 is P4 and row 4 is P0.
    for (int p = 0; p < 5; ++p)
        result.rows.push_back({"P" + std::to_string(p), "<color=#FFAE00>日</color>", "木"});
    // The same panel is filled twice, so the second pass also shows that labels hidden offline
    // come back online.
    for (bool online : {false, true}) {
        result.showPoints = online;
        r.ShowResult(result);
        ASSERT_TRUE(Shown(r.panelResult));
        EXPECT_EQ(r.textResultRank[0]->text, "P4") << "the last RankTable position is the winner";
        EXPECT_EQ(r.textResultRank[4]->text, "P0");
        EXPECT_EQ(r.textResultTeam[0]->text, "<color=#FFAE00>日</color>") << "rarity colours kept";
        EXPECT_EQ(r.textResultBoard[0]->text, "木");
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(Shown(r.panelPoints[static_cast<std::size_t>(row)]), online) << "row " << row;
        // Checked in both passes: the point texts are filled in offline too, and only their labels
        // are hidden.
        EXPECT_EQ(r.textPoints[0]->text, "+3");
        EXPECT_EQ(r.textPoints[2]->text, "+1");
        EXPECT_EQ(r.textResultLearntKanji->text, LanguageManager::GetText("kanjilist.detail.empty"));
    }
    // Each kanji is written in the primary colour, followed by a colon, its words joined by
    // commas, and four spaces. The spaces also follow the last entry, so the expected text ends
    // with them.
    result.learntEmpty = false;
    result.learntSegments = {{"日", {"休日", "毎日"}}, {"木", {"大木"}}};
    r.ShowResult(result);
    EXPECT_EQ(r.textResultLearntKanji->text,
              "<color=" + ColorManager::Hex_Primary +
                  ">日</color>: 休日, 毎日    <color=" + ColorManager::Hex_Primary + ">木</color>: 大木    ");
}

TEST_F(MatchMenusTest, LeavingEarlyShowsTheRankingSoFarAndUnknownRows) {
    OpenWithMenus();
    MatchResultPanels& r = *menus.results;
    r.ShowDeadPanel();
    ASSERT_TRUE(Shown(r.panelDead));
    EXPECT_FALSE(Shown(r.buttonQuitGame));
    // Added after the dead panel has opened, so the name can only appear if the ranking is read
    // later, when the result is shown.
    KB::RankTable.push_back(KB::AllPlayerInfo[3]);
    r.panelDead->Find("Card/Buttons/ButtonKeepWatching")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(Shown(r.panelDead));
    EXPECT_TRUE(Shown(r.buttonQuitGame)) << "closing the dead panel shows the quit button";
    r.buttonQuitGame->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(Shown(r.panelResult));
    EXPECT_EQ(r.textResultRank[4]->text, P(3).Name) << "the seat out first is in the last row";
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(r.textResultRank[static_cast<std::size_t>(row)]->text, "???") << "row " << row;
}

TEST_F(MatchMenusTest, OnlineTheDeadPanelCreditsThePlaceOnce) {
    OpenWithMenus();
    KanjiBoardGameFight::UserRecord = &user;
    KB::IsMultiplayMode = true;
    // The local seat went out third from last: place 2, one point.
    for (int seat : {1, 2, 0})
        KB::RankTable.push_back(KB::AllPlayerInfo[static_cast<std::size_t>(seat)]);
    // Seat 0 is the third of five entries, so two players outlast it and its place, counted from 0
    // for the winner, is 2. Closing twice and then ending the game gives several chances to credit
    // that place, and the count must stay at one.
    menus.results->ShowDeadPanel();
    menus.results->CloseDeadPanel();
    menus.results->ShowDeadPanel();
    menus.results->CloseDeadPanel();
    menus.results->EndHalfGame();
    // Lowered only after the result is shown, because the point labels follow this flag, and
    // before the checks, so that it does not stay set for later tests.
    KB::IsMultiplayMode = false;
    EXPECT_EQ(user.Count("point 2"), 1) << "credited once, however often the panels close";
    EXPECT_TRUE(Shown(menus.results->panelPoints[0])) << "point labels online";
}

}  // namespace
}  // namespace match_test
