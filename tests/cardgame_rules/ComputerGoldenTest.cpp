// Ten shopping rounds of five computer seats on the fixture pool with a fixed seed: each round one
// experience point, a new offer and one whole turn per seat (seat by seat, as a new round starts
// them), then 5 gold each, no fights. The offers, rows, gold and levels must match the golden file
// byte for byte, and a second run must match the first: the computer player draws nothing of its
// own, so any change of its decisions or of the order of the shop's draws shows here.
//
// MIRELO_UPDATE_GOLDEN=1 rewrites the file instead of comparing.

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/cardgame_rules/fixture/SeatFixture.h"

namespace rules_test {
namespace {

using KB = KanjiBoardGameManager;

constexpr int ROUNDS = 10;
constexpr std::uint32_t SEED = 34;
const char* const GOLDEN = MIRELO_SOURCE_DIR "/tests/cardgame_rules/golden/ComputerRounds.txt";

std::string PlayRounds() {
    LoadFixture();
    GameManager::IsOpenKBGFirstTime = false;
    SeatPlayers(KB::MAX_PLAYER);
    UseContentWordMaps();
    KB::KanjiList = DataBaseManager::KanjiList;
    for (std::size_t i = 0; i < DataBaseManager::KanjiList.size(); ++i)
        KB::RarityMap.Insert(DataBaseManager::KanjiList[i]->Kanji(), 1 + static_cast<int>(i % 5));

    engine::EngineSettings settings;
    settings.seed = SEED;
    engine::Engine engine{settings};
    engine::Scene* scene = engine.Scenes().CreateScene("match");
    std::array<KanjiBoardGameSeat, KB::MAX_PLAYER> seats;
    std::array<KanjiBoardGameShopManager*, KB::MAX_PLAYER> shops{};
    std::array<KanjiBoardGameAI*, KB::MAX_PLAYER> players{};
    int finished = 0;
    for (int i = 0; i < KB::MAX_PLAYER; ++i) {
        engine::Object* object = scene->CreateRoot("seat" + std::to_string(i));
        KanjiBoardGameShopManager* shop = shops[static_cast<std::size_t>(i)] =
            object->AddComponent<KanjiBoardGameShopManager>();
        KanjiBoardGameSeat& seat = seats[static_cast<std::size_t>(i)];
        shop->MyIndex = i;
        shop->seat = &seat;
        shop->Init();
        seat.MyIndex = i;
        seat.ShopManager = shop;
        KanjiBoardGameAI* ai = players[static_cast<std::size_t>(i)] =
            object->AddComponent<KanjiBoardGameAI>();
        ai->MyIndex = i;
        ai->shop = shop;
        ai->seat = &seat;
        ai->Listen(ai->OnFinishCalculating, [&finished](int) { ++finished; });
    }

    std::ostringstream out;
    for (int round = 1; round <= ROUNDS; ++round) {
        KB::CurRound = round;
        finished = 0;
        std::array<std::string, KB::MAX_PLAYER> offers;
        for (int i = 0; i < KB::MAX_PLAYER; ++i) {
            PlayerInfo& player = *KB::AllPlayerInfo[static_cast<std::size_t>(i)];
            player.IsPlaying = false;
            if (player.Level() < KB::MAX_LEVEL)
                player.SetExp(player.Exp() + 1);
            if (player.Exp() == KB::LEVEL_EXP[static_cast<std::size_t>(player.Level())]) {
                player.SetLevel(std::min(KB::MAX_LEVEL, player.Level() + 1));
                player.SetExp(0);
            }
            shops[static_cast<std::size_t>(i)]->ShowNewShoppingPanel("");
            offers[static_cast<std::size_t>(i)] = shops[static_cast<std::size_t>(i)]->ShoppingListString;
            players[static_cast<std::size_t>(i)]->StartCalculating();
        }
        for (int frame = 0; frame < 300 && finished < KB::MAX_PLAYER; ++frame)
            engine.Step(1.0f / 30.0f);
        out << "round " << round << (finished == KB::MAX_PLAYER ? "" : " (unfinished turns)") << "\n";
        for (int i = 0; i < KB::MAX_PLAYER; ++i) {
            PlayerInfo& player = *KB::AllPlayerInfo[static_cast<std::size_t>(i)];
            out << "  seat " << i << " offer " << offers[static_cast<std::size_t>(i)] << " last "
                << shops[static_cast<std::size_t>(i)]->ShoppingListString << " | board "
                << player.GetTeamOnBoardString() << " | bench " << player.GetTeamOnWaitString() << " | gold "
                << player.Gold() << " level " << player.Level() << " exp " << player.Exp() << " buffers "
                << player.Buffers[0] << player.Buffers[1] << player.Buffers[2] << "\n";
            player.SetGold(player.Gold() + 5);
        }
    }
    return out.str();
}

TEST_F(RulesTest, TenComputerRoundsMatchTheGoldenFile) {
    const std::string first = PlayRounds();
    const std::string second = PlayRounds();
    EXPECT_EQ(first, second) << "the same seed plays the same rounds";
    if (const char* update = std::getenv("MIRELO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(GOLDEN, std::ios::binary) << first;
        GTEST_SKIP() << "golden file written";
    }
    std::ifstream in(GOLDEN, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << GOLDEN;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(first, golden.str());
}

}  // namespace
}  // namespace rules_test
