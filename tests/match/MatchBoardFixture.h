#pragma once
// The match screen opened on the card-game fixture: the scene of BuildKanjiBoardGame with its
// controller, the match on the fixture's pool with quick computer turns, frames stepped with a
// fixed dt, and a pointer driven frame by frame (drags are judged by contacts tested each frame).

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Object.h"
#include "engine/PointerEvent.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/match/CardObjectView.h"
#include "screens/match/KanjiBoardGameScreen.h"
#include "screens/match/MatchScenes.h"
#include "screens/match/ShopPanelView.h"
#include "screens/match/UICardDragger.h"
#include "shell/UIDraggableObject.h"
#include "tests/cardgame/MatchFixture.h"

namespace match_test {

class MatchBoardTest : public MatchTest {
protected:
    void TearDown() override {
        UICardDragger::ResetShared();
        MatchTest::TearDown();
    }

    // Opens the screen on a window of `window` pixels; the loading is skipped.
    KanjiBoardGameScreen& OpenScreen(engine::Vec2 window = {540, 960}, int turnFrames = 3) {
        engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{window, {}, 30, false, 42});
        engine::Scene* scene = engine_->Scenes().CreateScene("KanjiBoardGame");
        BuildKanjiBoardGame(*scene);
        root_ = scene->GetRoot(0);
        root_->SetActive(false);
        screen = root_->AddComponent<KanjiBoardGameScreen>();
        root_->SetActive(true);
        match_ = &screen->Match();
        match_->userData = &user;
        match_->BuildOfflinePool = [] { FixturePool(); };
        match_->MakeComputerPlayer = [this, turnFrames](KanjiBoardGameSimulateController& seat,
                                                        KanjiBoardGameShopManager&) {
            auto turn = std::make_unique<TimedTurn>(seat, turnFrames);
            turns.push_back(turn.get());
            return std::unique_ptr<SeatComputerTurn>(std::move(turn));
        };
        screen->AddView(view);
        match_->SkipHint();
        Step(2);  // the screen opens the match, which sets itself up
        return *screen;
    }
    // Runs to the shopping countdown of the first normal round (round 2).
    bool RunToShopping() {
        return RunUntil([] { return KB::CurRound == 2 && KB::CountDownTimer > 0; }, 90);
    }

    engine::Object* Panel(int seat = 0) { return screen->SeatPanel(seat); }
    engine::Object* Find(const std::string& path, int seat = 0) { return Panel(seat)->Find(path); }
    static engine::Object* ObjectOf(const KanjiCard& card) {
        auto* view = dynamic_cast<CardObjectView*>(card.CardObject.get());
        return view ? view->Object() : nullptr;
    }
    static UICardDragger* DraggerOf(const KanjiCard& card) {
        engine::Object* o = ObjectOf(card);
        return o ? o->GetComponent<UICardDragger>() : nullptr;
    }
    // The pixel of a local position of the card container (the seat panel's units).
    engine::Vec2 PixelOf(engine::Vec3 local) {
        engine::Object* cards = screen->Board(0).CardContainer();
        const engine::CanvasRect r = cards->WorldRect();
        const engine::Vec2 centre{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
        return engine_->CanvasToScreen({centre.x + local.x, centre.y + local.y});
    }
    engine::Vec2 PixelOfObject(engine::Object* object) {
        return engine_->CanvasToScreen(UIDraggableObject::WorldPosition(*object));
    }
    void Pointer(engine::InputEvent::Kind kind, engine::Vec2 px) {
        engine::InputEvent e;
        e.kind = kind;
        e.x = px.x;
        e.y = px.y;
        engine_->HandleInput(e);
    }
    // Presses on the card, moves through the given local positions (a frame at each) and, unless
    // `release` is No, lets go there.
    enum class Release { Yes, No };
    void DragThrough(const KanjiCard& card, const std::vector<engine::Vec3>& path,
                     Release release = Release::Yes) {
        engine::Object* object = ObjectOf(card);
        ASSERT_NE(object, nullptr);
        const engine::Vec2 start = PixelOfObject(object);
        Pointer(engine::InputEvent::Kind::PointerDown, start);
        Step();
        for (const engine::Vec3& at : path) {
            Pointer(engine::InputEvent::Kind::PointerMove, PixelOf(at));
            Step();
        }
        if (release == Release::Yes) {
            Pointer(engine::InputEvent::Kind::PointerUp, path.empty() ? start : PixelOf(path.back()));
            Step();
        }
    }
    void LetGo(engine::Vec3 at) {
        Pointer(engine::InputEvent::Kind::PointerUp, PixelOf(at));
        Step();
    }
    void TapCard(const KanjiCard& card) {
        const engine::Vec2 at = PixelOfObject(ObjectOf(card));
        Pointer(engine::InputEvent::Kind::PointerDown, at);
        Pointer(engine::InputEvent::Kind::PointerUp, at);
    }
    // A card of the local seat on a row slot, as the rows leave it, drawn by the screen.
    KanjiCardRef Place(std::string_view kanji, bool onBoard) {
        KanjiCardRef card = Own(0, kanji, onBoard);
        Step(6);  // drawn, then slid from the shop's strip onto its slot
        return card;
    }
    const engine::Vec3& BenchSlot(int i) {
        return screen->Board(0).MyLocationsOnWait[static_cast<std::size_t>(i)];
    }
    const engine::Vec3& BoardSlot(int i) {
        return screen->Board(0).myLocationsOnBoard[static_cast<std::size_t>(i)];
    }

    KanjiBoardGameScreen* screen = nullptr;
};

// The screenshots' windows: a 9:16 phone and a 3:4 tablet, each in both languages.
struct ShotWindow {
    const char* name;
    int width, height;
};
using ShotCase = std::tuple<Languages, ShotWindow>;

inline auto ShotCases() {
    return ::testing::Combine(
        ::testing::Values(Languages::Vietnamese, Languages::English),
        ::testing::Values(ShotWindow{"540x960", 540, 960}, ShotWindow{"768x1024", 768, 1024}));
}

inline std::string ShotCaseName(const ::testing::TestParamInfo<ShotCase>& info) {
    const Languages language = std::get<0>(info.param);
    return std::string(language == Languages::English ? "English" : "Vietnamese") + "_" +
           (std::get<1>(info.param).width == 540 ? "Phone" : "Tablet");
}

// The match screen opened in the case's language and window, drawn by the real renderer off-screen.
class MatchShotTest : public MatchBoardTest, public ::testing::WithParamInterface<ShotCase> {
protected:
    // False when no renderer could be made.
    bool OpenOnRenderer() {
        const auto [language, window] = GetParam();
        engine::Files::SetShareDir(MIRELO_SHARE_DIR);
        platform.emplace(
            engine::PlatformOptions{window.width, window.height, engine::DisplayMode::Headless, "shot", {}});
        if (!platform->Ok())
            return false;
        GameManager::GameLanguage = language;
        OpenScreen({static_cast<float>(window.width), static_cast<float>(window.height)});
        engine_->SetMeasurePainter(&platform->GetPainter());
        return true;
    }
    // "vi-540x960": the part of a picture's name after its subject.
    std::string ShotSuffix() const {
        const auto [language, window] = GetParam();
        return std::string(language == Languages::English ? "en" : "vi") + "-" + window.name;
    }

    std::optional<engine::SdlPlatform> platform;
};

}  // namespace match_test
