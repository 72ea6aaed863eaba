// The tutorial overlay of the first offline match on the match screen: the copied boost answer
// over the real button (also when the layout settles a frame late), the shopping countdown held
// until a card is on the board and then 3 s, and no overlay online.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/match/MatchQuestionPanels.h"
#include "screens/match/MatchTutorialOverlay.h"
#include "tests/match/MatchBoardFixture.h"

namespace match_test {
namespace {

class TutorialOverlay : public MatchBoardTest {
protected:
    void Open() {
        GameManager::IsOpenKBGFirstTime = true;
        OpenScreen({540, 960}, 0);
        overlay = root_->GetComponent<MatchTutorialOverlay>();
        panels = root_->GetComponent<MatchQuestionPanels>();
        ASSERT_TRUE(overlay && panels);
    }
    static bool Near(const engine::CanvasRect& a, const engine::CanvasRect& b) {
        return std::abs(a.min.x - b.min.x) < 0.5f && std::abs(a.min.y - b.min.y) < 0.5f &&
               std::abs(a.max.x - b.max.x) < 0.5f && std::abs(a.max.y - b.max.y) < 0.5f;
    }
    engine::Object* CopyOf(TutorialCopyKind kind) {
        const auto& copies = match_->tutorialController.copies;
        for (std::size_t i = 0; i < copies.size() && i < overlay->Copies().size(); ++i)
            if (copies[i].kind == kind)
                return overlay->Copies()[i];
        return nullptr;
    }
    MatchTutorialOverlay* overlay = nullptr;
    MatchQuestionPanels* panels = nullptr;
};

TEST_F(TutorialOverlay, StageOneByScript) {
    Open();
    ASSERT_TRUE(RunUntil(
        [&] { return Seat(0).boostQuestion.interactable && CopyOf(TutorialCopyKind::RightAnswer); }, 10));
    Step();
    ASSERT_TRUE(overlay->panelTutorial->ActiveInHierarchy());
    engine::Object* copy = CopyOf(TutorialCopyKind::RightAnswer);
    const int right = Seat(0).boostQuestion.rightIndex;
    engine::Object* real = panels->boostButtons[static_cast<std::size_t>(right)].button->GetObject();
    EXPECT_TRUE(Near(copy->WorldRect(), real->WorldRect())) << "the copy lies over the real answer";
    // The real panel moves after the copy was made (a layout that settles late): the copy follows
    // once the layout has placed it.
    panels->panelBoost->rect.anchoredPosition = panels->panelBoost->rect.anchoredPosition + engine::Vec2{0, 40};
    Step(2);
    EXPECT_TRUE(Near(copy->WorldRect(), real->WorldRect())) << "followed a frame later";
    ASSERT_EQ(engine_->Tap(copy), engine::TapResult::Delivered);
    EXPECT_EQ(P(0).BoostBonus(), 1) << "the copy answers right";
    Step();
    EXPECT_FALSE(overlay->panelTutorial->ActiveSelf());

    // Round 2: the shopping countdown is held until a card is on the board, then runs 3 s.
    ASSERT_TRUE(RunUntil([&] { return KB::CurRound == 2 && match_->tutorialController.shown; }, 60));
    Run(5);
    EXPECT_TRUE(overlay->panelTutorial->ActiveSelf());
    EXPECT_TRUE(overlay->textCountDown->GetObject()->ActiveSelf()) << "the held countdown shows";
    EXPECT_EQ(KB::CountDownTimer, -1) << "no countdown runs while held";
    const KanjiCardRef card = Own(0, "日");
    ASSERT_TRUE(Seat(0).rows.AddCardMember(card, -1));
    EXPECT_FALSE(GameManager::IsOpenKBGFirstTime) << "stage 1 is over";
    const double released = Now();
    ASSERT_TRUE(RunUntil([] { return KB::CountDownTimer > 0; }, 2));
    ASSERT_TRUE(RunUntil([] { return KB::CountDownTimer == -1; }, 6));
    EXPECT_NEAR(Now() - released, 3.0, 0.2) << "then 3 s";
    EXPECT_FALSE(overlay->panelTutorial->ActiveSelf());
}

TEST_F(TutorialOverlay, OnlineShowsNone) {
    Open();
    ASSERT_TRUE(RunUntil([&] { return match_->tutorialController.shown; }, 10));
    KB::IsMultiplayMode = true;
    Step();
    EXPECT_FALSE(overlay->panelTutorial->ActiveSelf());
    KB::IsMultiplayMode = false;
}

}  // namespace
}  // namespace match_test
