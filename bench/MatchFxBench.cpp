// The match screen during a fight of two full boards (ten cards each, from the fixture content):
// every frame's update and layout with the playback's trails and floating texts running, and the
// whole frame drawn off-screen at 540x960 by the software renderer. Each benchmark iteration is one
// frame of the fight (restarted when it ends); the counters give the frames' p50 and p99 in ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "RunnerFixture.h"
#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/rules/CardView.h"
#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/match/CardObjectView.h"
#include "screens/match/FightPlayback.h"
#include "screens/match/MatchEffects.h"
#include "screens/match/MatchScenes.h"
#include "screens/match/SeatBoardView.h"

namespace {

using KB = KanjiBoardGameManager;
// Every Step and RunFrame advances the match by this fixed amount, so the fight plays the same
// length of match time however long a frame takes to compute.
constexpr float DT = 1.0f / 30.0f;

// Stands in for the sound player with empty calls, so no audio work enters the frame times.
class Silent : public MatchSounds {
public:
    void PlayStartGame() override {}
    void PlayAttack() override {}
    void PlayNewTurn() override {}
    void PlayWin() override {}
    void PlayLose() override {}
    void PlayYoji(const std::string&) override {}
};

// The match screen as the effects see it, on a headless match of the fixture content.
class Screen : public MatchEffectsHost {
public:
    // Builds the match in an order the later steps rely on: globals and scene, the wired
    // controller, the seat panels, the effects, and last the two full boards.
    Screen() {
        // The static makes the fixture load once per process, though each benchmark builds its own
        // Screen.
        static const bool loaded = [] {
            RunnerFixture::Load();
            return true;
        }();
        (void)loaded;
        GameManager::IsOpenKBGFirstTime = false;
        KB::GameMode = GameBoardMode::VSBotsNormal;
        engine = std::make_unique<engine::Engine>(engine::EngineSettings{{540, 960}, {}, 30, false, 42});
        engine::Scene* scene = engine->Scenes().CreateScene("KanjiBoardGame");
        BuildKanjiBoardGame(*scene);
        root = scene->GetRoot(0);
        engine::Object* holder = engine->Scenes().CreateScene("match")->CreateRoot("Match");
        // The holder stays inactive while the view, the pool and the seat callbacks are assigned,
        // so the controller is not activated before it has them.
        holder->SetActive(false);
        match = holder->AddComponent<KanjiBoardGameController>();
        match->view = &views;
        match->BuildOfflinePool = [] { RunnerFixture::BuildPool(); };
        // Hands out pointers into this object's own array through a captured this, so a Screen
        // must stay where it was built.
        match->SeatViewOf = [this](int s) { return &seatViews[static_cast<std::size_t>(s)]; };
        // The empty pointer means no seat gets a computer player to shop or move cards; the boards
        // hold what FullBoard puts there.
        match->MakeComputerPlayer = [](KanjiBoardGameSimulateController&, KanjiBoardGameShopManager&) {
            return std::unique_ptr<SeatComputerTurn>();
        };
        match->SkipHint();
        holder->SetActive(true);
        engine->Step(DT);
        // Clones one panel per seat, so panels and boards are indexed by seat number. This has to
        // come before AttachMatchEffects, which receives this object as its host and can ask for
        // SeatPanel and Board.
        for (int seat = 0; seat < 5; ++seat) {
            engine::Object* panel =
                engine::Instantiate(*root->Find("panelPlayers/panelPlayer1"), root->Find("panelPlayers"));
            panels.push_back(panel);
            boards.push_back(std::make_unique<SeatBoardView>(panel));
            boards.back()->InitLocations();
        }
        AttachMatchEffects(*this, &silent);
        // Into the shopping, where nothing else moves.
        for (int i = 0; i < 150; ++i)
            engine->Step(DT);
        // Seats 0 and 1 are the pair that StartFight computes the round for.
        for (int seat : {0, 1})
            FullBoard(seat);
    }
    // Gives a seat its own run of ten kanji: seat 0 starts at KanjiList[0] and seat 1 at
    // KanjiList[10], so k = 3 on seat 1 takes entry 13. The cards go straight into the player's
    // lists, without a purchase in the shop.
    void FullBoard(int seat) {
        PlayerInfo& p = *KB::AllPlayerInfo[static_cast<std::size_t>(seat)];
        p.SetLevel(KB::MAX_LEVEL);
        for (std::size_t k = 0; k < 10 && k < KB::KanjiList.size(); ++k) {
            const KanjiRef& kanji = KB::KanjiList[k + 10 * static_cast<std::size_t>(seat)];
            // Find gives a null pointer for a kanji that has no rarity entry; its card is then
            // generated with rarity 1.
            const int* rarity = KB::RarityMap.Find(kanji->Kanji());
            KanjiCardRef card = KanjiBoardGameShopManager::GenerateACard(rarity ? *rarity : 1, kanji);
            card->LocationIndex = static_cast<int>(k);
            engine::Object* object =
                engine::Instantiate(*root->Find("Templates/cardObjectDisplayTemplate"),
                                    boards[static_cast<std::size_t>(seat)]->CardContainer());
            // The view is attached before PlaceCard and RenderCard, the two calls that put the
            // card on screen.
            card->CardObject = std::make_shared<CardObjectView>(object);
            // The same card goes into both lists and its kanji into AllKanji; the three have to
            // agree about what the player owns.
            p.AllCards.push_back(card);
            p.CardsOnBoard.push_back(card);
            p.AllKanji += card->Kanji();
            boards[static_cast<std::size_t>(seat)]->PlaceCard(*card, SeatRow::Board, static_cast<int>(k),
                                                              CardMotion::Place);
            card->RenderCard(seat);
        }
    }
    // Computes the whole round up front and hands its commands to seat 0 for playback, so the
    // frames that follow replay a result instead of deciding it. RunFight calls this again
    // whenever the playback has ended.
    void StartFight() {
        for (const KanjiCardRef& c : KB::AllPlayerInfo[0]->CardsOnBoard)
            c->RecalculateAttributes(0);
        match->seats[0]->PlayNewRound(KanjiBoardGameFight::PreCalculateRound(0, 1, LocalSeat::No).commands,
                                      1);
    }

    KanjiBoardGameController& Match() override { return *match; }
    engine::Object* Root() override { return root; }
    engine::Object* SeatPanel(int seat) override { return panels[static_cast<std::size_t>(seat)]; }
    SeatBoardView& Board(int seat) override { return *boards[static_cast<std::size_t>(seat)]; }
    // The controller was given the address of the fan-out before it was activated, so views added
    // later are reached through it without rewiring the match.
    void AddView(MatchView& v) override { views.Add(v); }
    void AddSeatView(int seat, MatchSeatView& v) override {
        seatViews[static_cast<std::size_t>(seat)].Add(v);
    }

    // Declared first and so destroyed last, after the boards built over its objects. root, match
    // and panels are plain pointers to objects living in its scenes.
    std::unique_ptr<engine::Engine> engine;
    engine::Object* root = nullptr;
    KanjiBoardGameController* match = nullptr;
    MatchViewFanout views;
    std::array<SeatViewFanout, 5> seatViews;
    std::vector<engine::Object*> panels;
    // Held by pointer so that a reference returned by Board stays valid when the vector grows.
    std::vector<std::unique_ptr<SeatBoardView>> boards;
    Silent silent;
};

// Takes the samples by value because it sorts them. With 900 samples p50 is entry 450 and p99 is
// entry 891, which leaves eight slower frames above it. An empty list returns early, since size()
// - 1 would wrap around.
void Percentiles(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Runs the given frame once per iteration and keeps its own list of times, because the percentiles
// need each single frame and the library reports only totals.
template <typename Frame>
void RunFight(benchmark::State& state, Screen& screen, Frame frame) {
    std::vector<double> ms;
    double trails = 0;
    screen.StartFight();
    for (auto _ : state) {
        // A restart happens before the clock is read, so computing a new fight does not count in
        // p50 and p99, though it does in the library's own iteration time.
        if (!screen.match->seats[0]->IsFightRunning())
            screen.StartFight();
        const auto start = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Counted after the frame's time is taken, and for seat 0 alone, the seat that plays the
        // fight.
        trails += static_cast<double>(dynamic_cast<MatchEffects*>(screen.root->GetComponent<MatchEffects>())
                                          ->Playback(0)
                                          .ActiveTrails()
                                          .size());
    }
    Percentiles(state, ms);
    // The lower bound of 1 avoids dividing by zero when no frame ran.
    state.counters["trails_per_frame"] = trails / static_cast<double>(std::max<std::size_t>(1, ms.size()));
}

// Steps and lays out without a painter, so the gap to the whole-frame benchmark shows roughly what
// drawing costs.
void BM_FightUpdateAndLayout(benchmark::State& state) {
    Screen screen;
    RunFight(state, screen, [&] {
        screen.engine->Step(DT);
        screen.engine->Layout();
    });
}
// 900 frames are 30 seconds of match time; the fixed count also keeps the percentiles comparable
// between runs.
BENCHMARK(BM_FightUpdateAndLayout)->Unit(benchmark::kMillisecond)->Iterations(900);

void BM_FightWholeFrameOffscreen540x960(benchmark::State& state) {
    engine::Files::SetShareDir(MIRELO_SHARE_DIR);
    // Created before the Screen and so destroyed after it, because the engine keeps a pointer to
    // this platform's painter.
    engine::SdlPlatform platform(
        engine::PlatformOptions{540, 960, engine::DisplayMode::Headless, "bench", {}});
    if (!platform.Ok()) {
        state.SkipWithError("no off-screen target");
        return;
    }
    Screen screen;
    // Layout then measures text with the same painter that draws it.
    screen.engine->SetMeasurePainter(&platform.GetPainter());
    RunFight(state, screen, [&] { screen.engine->RunFrame(platform, DT); });
}
BENCHMARK(BM_FightWholeFrameOffscreen540x960)->Unit(benchmark::kMillisecond)->Iterations(900);

}  // namespace
