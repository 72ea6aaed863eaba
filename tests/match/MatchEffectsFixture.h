#pragma once
// The match screen's effects on a headless match: the headless match of the card-game fixture,
// the match scene built beside it, one seat panel copy and board view per seat, and the effects
// attached through a host made of those (the screen controller's part in the app), with recorded
// sounds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cardgame/match/MatchViews.h"
#include "engine/Scene.h"
#include "screens/match/CardObjectView.h"
#include "screens/match/FightPlayback.h"
#include "screens/match/MatchEffects.h"
#include "screens/match/MatchScenes.h"
#include "screens/match/SeatBoardView.h"
#include "tests/cardgame/MatchFixture.h"

namespace match_test {

class RecordingSounds : public MatchSounds {
public:
    std::vector<std::string> played;
    void PlayStartGame() override { played.push_back("start"); }
    void PlayAttack() override { played.push_back("attack"); }
    void PlayNewTurn() override { played.push_back("turn"); }
    void PlayWin() override { played.push_back("win"); }
    void PlayLose() override { played.push_back("lose"); }
    void PlayYoji(const std::string& kana) override { played.push_back("yoji " + kana); }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(played.begin(), played.end(), what));
    }
};

class EffectsTest : public MatchTest, public MatchEffectsHost {
protected:
    enum class Loading { Skip, Wait };

    // The match opened (set-up done) with the effects attached before the first round when the
    // loading waits, or right after it started when it is skipped.
    void OpenScreen(Loading loading = Loading::Skip, int turnFrames = 3) {
        Build(turnFrames);
        engine::Scene* scene = engine_->Scenes().CreateScene("screen");
        BuildKanjiBoardGame(*scene);
        screen = scene->GetRoot(0);
        views.Add(view);
        match_->view = &views;
        match_->SeatViewOf = [this](int seat) { return &seatViews[static_cast<std::size_t>(seat)]; };
        if (loading == Loading::Skip)
            match_->SkipHint();
        root_->SetActive(true);
        Step();
        engine::Object* players = screen->Find("panelPlayers");
        engine::Object* templ = screen->Find("panelPlayers/panelPlayer1");
        for (int seat = 0; seat < 5; ++seat) {
            engine::Object* panel = engine::Instantiate(*templ, players);
            panel->SetName("Seat" + std::to_string(seat));
            panels.push_back(panel);
            boards.push_back(std::make_unique<SeatBoardView>(panel));
            boards.back()->InitLocations();
            match_->seats[static_cast<std::size_t>(seat)]->rowsView = boards.back().get();
        }
        if (beforeAttach)
            beforeAttach();
        effects = &AttachMatchEffects(*this, &sounds);
    }

    // A card of the seat on its board, drawn on a copy of the display card template.
    KanjiCardRef Shown(int seat, std::string_view kanji) {
        KanjiCardRef card = Own(seat, kanji, true);
        engine::Object* object = engine::Instantiate(*screen->Find("Templates/cardObjectDisplayTemplate"),
                                                     boards[static_cast<std::size_t>(seat)]->CardContainer());
        card->CardObject = std::make_shared<CardObjectView>(object);
        boards[static_cast<std::size_t>(seat)]->PlaceCard(*card, SeatRow::Board, card->LocationIndex,
                                                          CardMotion::Place);
        card->RenderCard(seat);
        return card;
    }
    static engine::Object* ObjectOf(const KanjiCard& card) {
        auto* view = dynamic_cast<CardObjectView*>(card.CardObject.get());
        return view ? view->Object() : nullptr;
    }
    static std::string Label(engine::Object* object) {
        auto* text = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->text : "(none)";
    }
    std::string SeatLabel(int seat, const char* path) {
        engine::Object* o = panels[static_cast<std::size_t>(seat)]->Find(path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(none)";
    }

    // ---- MatchEffectsHost ----------------------------------------------------------------------
    KanjiBoardGameController& Match() override { return *match_; }
    engine::Object* Root() override { return screen; }
    engine::Object* SeatPanel(int seat) override { return panels[static_cast<std::size_t>(seat)]; }
    SeatBoardView& Board(int seat) override { return *boards[static_cast<std::size_t>(seat)]; }
    void AddView(MatchView& v) override { views.Add(v); }
    void AddSeatView(int seat, MatchSeatView& v) override {
        seatViews[static_cast<std::size_t>(seat)].Add(v);
    }

    std::function<void()> beforeAttach;  // runs once the seats exist, before the effects attach
    engine::Object* screen = nullptr;
    MatchViewFanout views;
    std::array<SeatViewFanout, 5> seatViews;
    std::vector<engine::Object*> panels;
    std::vector<std::unique_ptr<SeatBoardView>> boards;
    RecordingSounds sounds;
    MatchEffects* effects = nullptr;
};

}  // namespace match_test
