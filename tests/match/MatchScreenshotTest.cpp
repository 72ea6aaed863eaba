// The seat panel with cards on its board and bench, drawn headless by the real renderer in both
// languages and saved under <build>/screenshots/match/ for a look; the checks read the texts drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/match/CardObjectView.h"
#include "screens/match/MatchScenes.h"
#include "screens/match/SeatBoardView.h"
#include "tests/cardgame_rules/fixture/SeatFixture.h"
#include "tests/support/ScreenShot.h"

namespace {

// Draws one seat panel with cards through the real renderer, once per language, and saves the
// picture. The test builds the scene and the panel, gives the seat its cards with a view each,
// then draws them, moves them to their slots and steps one frame before the shot. The texts
// returned with the shot are searched for the kanji and the stars.
class MatchScreenshot : public rules_test::SeatTest, public ::testing::WithParamInterface<Languages> {};

TEST_P(MatchScreenshot, SeatPanelWithCardsOnBoardAndBench) {
    engine::Files::SetShareDir(MIRELO_SHARE_DIR);
    engine::SdlPlatform platform(
        engine::PlatformOptions{540, 960, engine::DisplayMode::Headless, "shot", {}});
    ASSERT_TRUE(platform.Ok());
    // Texts are measured by the painter that draws them, so it is set before the scene is built.
    engine.SetMeasurePainter(&platform.GetPainter());
    // Set before the scene is built, so that texts made during the build are already in this
    // language.
    GameManager::GameLanguage = GetParam();

    engine::Scene* scene = engine.Scenes().CreateScene("KanjiBoardGame");
    BuildKanjiBoardGame(*scene);
    engine::Object* root = scene->GetRoot(0);
    engine::Object* panel =
        engine::Instantiate(*root->Find("panelPlayers/panelPlayer1"), root->Find("panelPlayers"));
    panel->SetActive(true);
    SeatBoardView board(panel);
    board.InitLocations();
    seat.view = &board;
    Player().SetLevel(5);

    struct Placed {
        const char* kanji;
        SeatRow row;
        int slot, star;
        bool init;
        float hp;
    };
    // The mix covers several looks in one picture: a card with 0 hit points, one with 7.5, one
    // with five stars, and a bench with a gap between slots 1 and 5.
    const Placed placed[] = {
        {"休", SeatRow::Board, 0, 3, true, 12},  {"体", SeatRow::Board, 1, 1, false, 10},
        {"今", SeatRow::Board, 2, 2, true, 0},   {"会", SeatRow::Board, 3, 1, true, 7.5f},
        {"海", SeatRow::Bench, 0, 1, false, 10}, {"木", SeatRow::Bench, 1, 5, true, 30},
        {"森", SeatRow::Bench, 5, 1, true, 10}};
    std::vector<KanjiCardRef> cards;
    for (const Placed& p : placed) {
        KanjiCardRef card = Own(p.kanji, p.row, p.slot, p.star, p.init);
        card->CardObject = std::make_shared<CardObjectView>(
            engine::Instantiate(*root->Find("Templates/cardObjectTemplate"), board.CardContainer()));
        cards.push_back(card);
    }
    Evaluate();
    // The hit points are written after Evaluate, so the chosen values are the ones drawn. The two
    // lists run in parallel, as each placed entry added one card.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i]->HP = placed[i].hp;
        cards[i]->RenderCard(0);
    }
    seat.ReLocateAllCards(false);
    engine.Step(1.0f / 30.0f);

    bool saved = false;
    // The language is part of the name, so the second run does not overwrite the first one's
    // picture.
    const std::string texts = testsupport::SaveShot(
        platform, engine, "match", std::string("seat-") + (GetParam() == Languages::English ? "en" : "vi"),
        &saved);
    EXPECT_TRUE(saved);
    for (const Placed& p : placed)
        EXPECT_NE(texts.find(p.kanji), std::string::npos) << p.kanji << " is drawn";
    EXPECT_NE(texts.find("★★★"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, MatchScreenshot,
                         ::testing::Values(Languages::Vietnamese, Languages::English), [](const auto& info) {
                             // Names the runs by word, as gtest would otherwise number them.
                             return info.param == Languages::English ? "English" : "Vietnamese";
                         });

}  // namespace
