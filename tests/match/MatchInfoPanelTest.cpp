// The local seat's card info panel and upgrade list on the match screen: what a tap, a repeated tap,
// a refresh after a recomputation, the shop's open panel and a running fight each change.
#include <gtest/gtest.h>

#include <string>

#include "screens/match/MatchInfoPanel.h"
#include "tests/match/MatchBoardFixture.h"

namespace match_test {
namespace {

// The tests open a match at shopping, give seat 0 a card, recompute its attributes and send a tap
// through the shop, then read the panel's texts and which parts are active. UpgradesShown and the
// text checks go through info, which stays null until OpenAtShopping has run. The dragging flag is
// static and shared with other tests, so opening turns it on and TearDown turns it on again for
// whatever runs next.
class InfoPanel : public MatchBoardTest {
protected:
    void TearDown() override {
        UICardDragger::IsDraggingEnabled = true;
        MatchBoardTest::TearDown();
    }
    void OpenAtShopping() {
        OpenScreen({540, 960}, 0);
        info = root_->GetComponent<MatchInfoPanel>();
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(RunToShopping());
        Seat(0).panels.boostCards = false;
        UICardDragger::IsDraggingEnabled = true;
    }
    // A tap on an owned card, as the card's view reports it.
    void Tap(KanjiCard& card) { Shop(0).SelectCard(card); }
    bool SellShown() { return Find("panelSell")->ActiveSelf(); }
    bool UpgradesShown() { return info->panelUpgradeButtons->ActiveSelf(); }
    // Covers both the team and the waiting cards, so a card counts wherever Own placed it. Called
    // after the cards are given and before the tap.
    void Evaluate() {
        Seat(0).rows.CalculateTeamAttributes(NeedUpdate::No);
        Seat(0).rows.CalculateOnWaitTeamAttributes(NeedUpdate::No);
    }
    MatchInfoPanel* info = nullptr;
};

TEST_F(InfoPanel, ATapFillsThePanelAndTheSameCardAgainOnlyRefreshesTheSellArea) {
    OpenAtShopping();
    KanjiCardRef card = Own(0, "日");
    Evaluate();
    Tap(*card);
    EXPECT_EQ(info->textSelectedKanji->text, "日");
    EXPECT_TRUE(info->panelSelectedInfo->ActiveSelf());
    EXPECT_FALSE(info->floatedText.empty()) << "a tap floats a reading";
    EXPECT_TRUE(SellShown());
    // A marker that a rebuild would overwrite. The sell area is hidden next, so finding it shown
    // afterwards can only be the second tap's work.
    info->textSelectedInfo->text = "unchanged";
    Seat(0).rows.HidePanelSell();
    Tap(*card);
    EXPECT_EQ(info->textSelectedInfo->text, "unchanged") << "the same card again changes no text";
    EXPECT_TRUE(SellShown()) << "the sell area is refreshed";
}

TEST_F(InfoPanel, ARefreshRebuildsTheTextsAndKeepsTheSlidingWords) {
    OpenAtShopping();
    KanjiCardRef card = Own(0, "日");
    Evaluate();
    Tap(*card);
    info->textSelectedInfo->text = "old";
    info->textWordSlides[0]->text = "sliding";
    // Goes straight to the panel instead of through the shop. The card is already selected, so a
    // plain repeat would change no text; Forced gets past that, and Tap::No marks the call as a
    // refresh.
    info->SelectCard(*card, MatchInfoPanel::Update::Forced, MatchInfoPanel::Tap::No);
    EXPECT_NE(info->textSelectedInfo->text, "old") << "a forced update rebuilds the texts";
    EXPECT_EQ(info->textWordSlides[0]->text, "sliding") << "the sliding words stay";
}

TEST_F(InfoPanel, WithDraggingOffATapOnlyFloatsAReading) {
    OpenAtShopping();
    KanjiCardRef card = Own(0, "日");
    Evaluate();
    // Has to follow OpenAtShopping, which turns dragging on.
    UICardDragger::IsDraggingEnabled = false;
    Tap(*card);
    EXPECT_FALSE(info->floatedText.empty());
    EXPECT_TRUE(info->textSelectedKanji->text.empty()) << "the panel is not filled";
    EXPECT_FALSE(SellShown());
}

TEST_F(InfoPanel, DuringAFightABoardCardFillsThePanelOnly) {
    OpenAtShopping();
    KanjiCardRef card = Own(0, "日", true);
    Evaluate();
    // The flag alone stands for the fight; no fight is run. It is up only while the tap is
    // handled.
    P(0).IsPlaying = true;
    Tap(*card);
    P(0).IsPlaying = false;
    EXPECT_EQ(info->textSelectedKanji->text, "日");
    EXPECT_FALSE(SellShown());
    EXPECT_FALSE(UpgradesShown());
}

TEST_F(InfoPanel, TheUpgradeListPreviewsOneStarMoreAndAFullCardHasNone) {
    struct Case {
        int star;
        bool list;
        std::string after;
    } cases[] = {{4, true, "★★★★★"}, {5, false, ""}};
    // At 4 stars the list opens, the preview starts with five stars and the press brings the root
    // to 5. At 5 stars no list opens and the case ends there.
    for (const Case& c : cases) {
        OpenAtShopping();
        KanjiCardRef root = Own(0, "林");
        KanjiCardRef partner = Own(0, "木");
        root->Star = c.star;
        root->HasBonusInit = partner->HasBonusInit = true;
        Evaluate();
        Tap(*root);
        EXPECT_EQ(UpgradesShown(), c.list) << c.star << "★";
        if (!c.list)
            continue;
        EXPECT_EQ(info->panelUpgradeButtonsWrapper->ChildCount(), 1);
        // Compares only the start of the preview, so text after the stars does not matter. The
        // size is in bytes: five stars of three UTF-8 bytes each make 15.
        EXPECT_EQ(info->textUpgradePreviewAfter->text.substr(0, c.after.size()), c.after);
        EXPECT_EQ(root->Star, 4) << "the preview is a copy";
        info->panelUpgradeButtonsWrapper->GetChild(0)->GetComponent<engine::Button>()->Press();
        EXPECT_EQ(root->Star, 5) << "the press merges the partner";
        EXPECT_EQ(P(0).AllCards.size(), 1u);
    }
}

}  // namespace
}  // namespace match_test
