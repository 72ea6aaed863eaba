#pragma once
// A headless offline match on the rules fixture's content: the match component on a hidden
// object of a stepped engine, the fixture's 42 kanji as the pool (rarity 1 + index mod 5), a
// recording match view and user data, computer players that end their turn after a set number of
// frames, and helpers to run the frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/match/MatchUserData.h"
#include "cardgame/match/MatchViews.h"
#include "cardgame/match/SeatComputerTurn.h"
#include "cardgame/rules/CardView.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/KanjiRarityData.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

namespace match_test {

using KB = KanjiBoardGameManager;

class RecordingUserData : public MatchUserData {
public:
    std::vector<std::string> calls;
    int UpdatePairLevel(std::string_view kanji, std::string_view id) override {
        calls.push_back("pair " + std::string(kanji) + " " + std::string(id));
        return 0;
    }
    void UpdatePoint(int place) override { calls.push_back("point " + std::to_string(place)); }
    void UpdateDailyStep(int step, const std::string& key) override {
        calls.push_back("daily " + std::to_string(step) + " " + key);
    }
    void SaveStatus() override { calls.push_back("save"); }
    void AddBookmarks(const std::vector<std::string>&) override { calls.push_back("bookmarks"); }
    void SetHideAutoConfirmation(const std::string& v) override { calls.push_back("option12 " + v); }
    std::string LocalName() override { return "Me"; }
    int LocalAvatar() override { return 7; }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

// Records what the round loop shows, stamped with the round.
class RecordingMatchView : public MatchView {
public:
    struct Tick {
        int round;
        int seconds;
        bool warning;
    };
    std::vector<Tick> ticks;
    std::vector<int> warningSounds;  // the second shown when the countdown sound played
    std::vector<bool> skip;
    int results = 0;
    void ShowCountDown(int s, CountDownWarning w) override {
        ticks.push_back({KB::CurRound, s, w == CountDownWarning::Yes});
        last_ = s;
    }
    void PlayCountDown() override { warningSounds.push_back(last_); }
    void SetSkipShown(bool shown) override { skip.push_back(shown); }
    void ShowResult(const MatchResult&) override { ++results; }

private:
    int last_ = 0;
};

// A computer turn that ends after `frames` frames (0: at once, in its first pass), run on the seat.
class TimedTurn : public SeatComputerTurn {
public:
    TimedTurn(KanjiBoardGameSimulateController& seat, int frames) : seat_(seat), frames_(frames) {}
    void StartTurn() override { seat_.StartTask(Turn(seat_.MyIndex, frames_, &finished_, &turns)); }
    engine::Event<int>& FinishCalculating() override { return finished_; }
    int turns = 0;

private:
    static engine::Task Turn(int seat, int frames, engine::Event<int>* finished, int* turns) {
        ++*turns;
        for (int i = 0; i < frames; ++i)
            co_await engine::NextFrame();
        finished->Raise(seat);
    }
    KanjiBoardGameSimulateController& seat_;
    int frames_;
    engine::Event<int> finished_;
};

class MatchTest : public rules_test::RulesTest {
protected:
    static constexpr float DT = 1.0f / 30.0f;

    void SetUp() override {
        RulesTest::SetUp();
        GameManager::IsOpenKBGFirstTime = false;
        GameManager::IsOpenKBGSecondTime = false;
        GameManager::IsOpenKBGThirdTime = false;
        KB::GameMode = GameBoardMode::VSBotsNormal;
        rules_test::UseContentWordMaps();
    }
    void TearDown() override {
        KanjiBoardGameSimulateController::ZeroPlayerDamage = false;
        engine_.reset();
        GameManager::IsOpenKBGFirstTime = true;
        GameManager::IsOpenKBGSecondTime = false;
        GameManager::IsOpenKBGThirdTime = false;
        RulesTest::TearDown();
    }

    // The whole fixture as the pool, in table order.
    static void FixturePool() {
        KB::KanjiList = DataBaseManager::KanjiList;
        std::string all;
        for (std::size_t i = 0; i < DataBaseManager::KanjiList.size(); ++i) {
            KB::RarityMap.Insert(DataBaseManager::KanjiList[i]->Kanji(), 1 + static_cast<int>(i % 5));
            all += DataBaseManager::KanjiList[i]->Kanji();
        }
        KanjiRarityData::ParseExtraInfo();
        KanjiRarityData::CleanWords(all, DataBaseManager::YojiDictByKanji, true);
        KanjiRarityData::CleanWords(all, DataBaseManager::TangoDictByKanji, false);
    }
    // A card the seat owns, on the bench (slot taken) or the board, as the rows leave it.
    KanjiCardRef Own(int seat, std::string_view kanji, bool onBoard = false) {
        const int* rarity = KB::RarityMap.Find(kanji);
        KanjiCardRef card =
            KanjiBoardGameShopManager::GenerateACard(rarity ? *rarity : 1, rules_test::K(kanji));
        card->CardObject = std::make_shared<NullCardView>();
        auto& slots =
            onBoard ? Seat(seat).rows.myLeftLocationsOnBoard : Seat(seat).rows.MyLeftLocationsOnWait;
        const auto free = std::find(slots.begin(), slots.end(), 0);
        card->LocationIndex = static_cast<int>(free - slots.begin());
        *free = 1;
        P(seat).AllCards.push_back(card);
        (onBoard ? P(seat).CardsOnBoard : P(seat).CardsOnWait).push_back(card);
        P(seat).AllKanji += card->Kanji();
        return card;
    }

    // Builds the match (not yet shown); `turnFrames` < 0: the real computer players.
    KanjiBoardGameController& Build(int turnFrames = 3, std::uint32_t seed = 42) {
        engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{{540, 960}, {}, 30, false, seed});
        root_ = engine_->Scenes().CreateScene("match")->CreateRoot("KanjiBoardGame");
        root_->SetActive(false);
        match_ = root_->AddComponent<KanjiBoardGameController>();
        match_->view = &view;
        match_->userData = &user;
        match_->BuildOfflinePool = [] { FixturePool(); };
        if (turnFrames >= 0)
            match_->MakeComputerPlayer = [this, turnFrames](KanjiBoardGameSimulateController& seat,
                                                            KanjiBoardGameShopManager&) {
                auto turn = std::make_unique<TimedTurn>(seat, turnFrames);
                turns.push_back(turn.get());
                return std::unique_ptr<SeatComputerTurn>(std::move(turn));
            };
        return *match_;
    }
    // Shows the match object (opening, then set-up in the next frame) with the loading skipped.
    KanjiBoardGameController& Open(int turnFrames = 3) {
        Build(turnFrames);
        match_->SkipHint();
        root_->SetActive(true);
        Step();
        return *match_;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine_->Step(DT);
    }
    void Run(double seconds) { Step(static_cast<int>(seconds * 30 + 0.5)); }
    // Steps until the predicate holds; false after `seconds` of frames.
    template <class P>
    bool RunUntil(P pred, double seconds = 120) {
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            if (pred())
                return true;
            Step();
        }
        return pred();
    }
    double Now() const { return engine_->GetTime().time; }
    PlayerInfo& P(int seat) { return *KB::AllPlayerInfo[static_cast<std::size_t>(seat)]; }
    KanjiBoardGameSimulateController& Seat(int i) { return *match_->seats[static_cast<std::size_t>(i)]; }
    KanjiBoardGameShopManager& Shop(int i) { return *match_->shops[static_cast<std::size_t>(i)]; }

    RecordingMatchView view;
    RecordingUserData user;
    std::vector<TimedTurn*> turns;
    std::unique_ptr<engine::Engine> engine_;
    engine::Object* root_ = nullptr;
    KanjiBoardGameController* match_ = nullptr;
};

}  // namespace match_test
