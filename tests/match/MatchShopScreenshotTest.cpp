// The match screen while shopping with the shop open, drawn headless by the real renderer in both
// languages on a 9:16 phone window and a 3:4 tablet window, saved under <build>/screenshots/match/.
#include <string>

#include "tests/match/MatchBoardFixture.h"
#include "tests/support/ScreenShot.h"

namespace match_test {
namespace {

class MatchShopScreenshot : public MatchShotTest {};

TEST_P(MatchShopScreenshot, ShoppingWithTheShopOpen) {
    ASSERT_TRUE(OpenOnRenderer());
    ASSERT_TRUE(RunToShopping());
    P(0).SetLevel(4);
    P(0).SetGold(12);
    Own(0, "休", true);
    Own(0, "体", true);
    Own(0, "今", false);
    Own(0, "会", false);
    Seat(0).rows.CalculateTeamAttributes(NeedUpdate::Yes);
    Seat(0).rows.CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
    Shop(0).ReRenderShoppingPanel();
    Step(8);
    ASSERT_TRUE(Find("panelShopping")->ActiveInHierarchy());

    bool saved = false;
    const std::string texts =
        testsupport::SaveShot(*platform, *engine_, "match", "shop-open-" + ShotSuffix(), &saved);
    EXPECT_TRUE(saved);
    for (const auto& label : Shop(0).offerLabels) {
        EXPECT_NE(texts.find(label.card->Kanji()), std::string::npos)
            << label.card->Kanji() << " is on offer";
        EXPECT_NE(texts.find(label.price), std::string::npos) << label.price;
    }
    EXPECT_NE(texts.find("休"), std::string::npos) << "the board is drawn under the shop";
}

INSTANTIATE_TEST_SUITE_P(Shots, MatchShopScreenshot, ShotCases(), ShotCaseName);

}  // namespace
}  // namespace match_test
