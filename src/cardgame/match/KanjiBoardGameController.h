#pragma once
// The match screen's logic, headless: the opening, the set-up of the five seats, the loading
// wait, the boost question set, the round loop with its shopping and boost countdowns, the end of
// each round, the computer seats' shopping turns as the round loop counts them, the tutorial gates
// and the end of the match. Displays go to a MatchView, the user's data to a MatchUserData; the
// online branches are left to the room layer (every send here is a no-op offline).
//
// Sections: configuration · state · opening and set-up · rounds · round ends · tutorial · end.
//
// Usage: add to a hidden object, set the configuration, show the object. The opening runs in
// Awake, the set-up in Start (the first frame); the match then runs on the engine's frames.
// Threading: main thread only; the countdowns are timed tasks of this component, one at a time.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cardgame/match/KanjiBoardGameTutorialController.h"
#include "cardgame/match/MatchUserData.h"
#include "cardgame/match/MatchViews.h"
#include "cardgame/match/SeatComputerTurn.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/MatchSettlement.h"
#include "engine/Component.h"
#include "engine/Event.h"

class KanjiBoardGameShopManager;
class KanjiBoardGameSimulateController;
class PlayerInfo;

class KanjiBoardGameController : public engine::Component {
public:
    // A pool with fewer kun-reading kanji than ten boost rounds of three, or fewer distinct kun
    // readings than a question's answers, cannot ask the boost quiz: set-up falls back to N5.
    static constexpr int MIN_KUN_KANJI = 30;
    static constexpr int MIN_KUN_READINGS = 5;
    static constexpr int FALLBACK_GRADE = 5;  // the N5 table pool

    // ---- Configuration -------------------------------------------------------------------------
    MatchView* view = nullptr;          // none: NullMatchView
    MatchUserData* userData = nullptr;  // none: nothing is written
    // Makes the computer player of a computer seat; none: the rules' KanjiBoardGameAI on the seat's
    // object.
    std::function<std::unique_ptr<SeatComputerTurn>(KanjiBoardGameSimulateController& seat,
                                                    KanjiBoardGameShopManager& shop)>
        MakeComputerPlayer;
    // Builds the offline pool in place of the user's own kanji (KanjiRarityData::ParseRarities());
    // the boost check and its fallback apply to it all the same. Tests and fixtures set it.
    std::function<void()> BuildOfflinePool;
    // Views of the seats by index; none: NullSeatView.
    std::function<MatchSeatView*(int seat)> SeatViewOf;

    // ---- State ---------------------------------------------------------------------------------
    bool isWaitingBoostStepTutorial = true;
    bool isWaitingShopStepTutorial = true;
    int showingIndex = -1;
    float preventingSwitchDuration = 0;
    std::vector<KanjiRef> boostQuestionList;
    std::vector<std::vector<KanjiRef>> allBoostQuestionList;
    bool isHandledInitRound = false;
    bool isSkipCountDown = false;
    bool isSkipHint = false;
    int handlingAI = 0;
    bool skipShown = false;  // buttonSkipCountDown
    bool usedFallbackPool = false;
    KanjiBoardGameTutorialController tutorialController;
    MatchSettlement settlement;
    std::optional<MatchResult> result;  // set by EndAllGame
    std::vector<KanjiBoardGameSimulateController*> seats;
    std::vector<KanjiBoardGameShopManager*> shops;

    engine::Event<int> OnRoundStarted;  // CurRound, when a round has been set up
    // The five seats and their shops exist (end of InitPlayers), before the loading wait: a screen
    // attaches its views of the seats here.
    engine::Event<> OnSeatsCreated;
    engine::Event<> OnMatchEnded;

    // ---- Opening and set-up --------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void InitVariables();
    void InitDictionary();
    KanjiBoardGameManager::PlayerList GetPlayerInfo();
    void InitPlayers();
    void StartGame();
    engine::Task WaitForLoadingAndStart();
    void SkipHint() { isSkipHint = true; }

    // ---- Rounds --------------------------------------------------------------------------------
    // The one round-limit rule of both modes: after `round` no further round is played (a match
    // plays rounds 1 to MAX_ROUND).
    static bool RoundLimitReached(int round) { return round >= KanjiBoardGameManager::MAX_ROUND; }
    void InitAllBoostQuestions();
    void InitNewRound(bool fromReconnect);
    engine::Task StartCountDownNewRound(bool fromReconnect);
    engine::Task StartCountDownBoostRound(bool fromReconnect);
    void StartPlayerNewRound(int playerIndex);

    // ---- Round ends ----------------------------------------------------------------------------
    void CheckAllFinishedAndStartNewRound(int playerIndex, int result);
    void HandleAIFinishedCalculating(int AIIndex);
    void SkipCountDown();

    // ---- Tutorial ------------------------------------------------------------------------------
    void HandleFinishBoostStepTutorial() { isWaitingBoostStepTutorial = false; }
    void HandleFinishShopStepTutorial() { isWaitingShopStepTutorial = false; }
    void HandleFinishTangoStepTutorial();
    void FinishTutorial();

    // ---- End -----------------------------------------------------------------------------------
    void EndAllGame();
    bool MatchEnded() const { return result.has_value(); }

private:
    MatchView& View();
    void SaveStatus();
    static int LivingSeats();

    engine::TaskHandle countDownTask_;
    std::vector<std::unique_ptr<SeatComputerTurn>> computers_;
    NullMatchView nullView_;
};
