/*
 * Runs a match from set-up to result. Start resets the shared state in KanjiBoardGameManager,
 * builds the kanji pool, then the seats with their shops and computer players. InitNewRound is the
 * hub: it ends the match or starts one countdown task, for a boost round or a fight round. The
 * seats then report through CheckAllFinishedAndStartNewRound, and offline the last report leads
 * back to InitNewRound. In multiplayer the countdowns and seat reports run here too, but this
 * class does not start the next round itself.
 */
#include "cardgame/match/KanjiBoardGameController.h"

#include <algorithm>
#include <set>
#include <utility>

#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/match/SeatComputerTurn.h"
#include "cardgame/rules/KanjiBoardGameAI.h"
#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/KanjiRarityData.h"
#include "cardgame/rules/OpponentPairing.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/RuleRandom.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Object.h"

using KB = KanjiBoardGameManager;

namespace {

bool AnyTutorialStage() {
    return GameManager::IsOpenKBGFirstTime || GameManager::IsOpenKBGSecondTime ||
           GameManager::IsOpenKBGThirdTime;
}

// Whether the pool can ask every boost round: enough kanji with a kun reading for ten distinct
// groups of three, and enough distinct readings for a question's wrong answers.
bool PoolAsksBoostRounds() {
    int kanji = 0;
    std::set<std::string> readings;
    for (const KanjiRef& k : KB::KanjiList) {
        if (!k)
            continue;
        const std::string kun = k->GetKunYomi();
        if (kun.empty())
            continue;
        // Kanji are counted one by one, readings only once each: two kanji that share a reading
        // add two to the first count and one to the second.
        ++kanji;
        readings.insert(kun);
    }
    return kanji >= KanjiBoardGameController::MIN_KUN_KANJI &&
           static_cast<int>(readings.size()) >= KanjiBoardGameController::MIN_KUN_READINGS;
}

// Empties the lists and the lookup maps built from them together; a map left behind would still
// lead to words of the old pool.
void ClearPool() {
    KB::KanjiList = {};
    KB::RarityMap = {};
    KB::ExtraInfoMap = {};
    KB::TangoList = {};
    KB::YojiList = {};
    KB::TangoDictByKanji = {};
    KB::YojiDictByKanji = {};
    KB::Yoji2WordDictByKanji = {};
    KB::Yoji3WordDictByKanji = {};
    KB::TangoDictByMaxRarity = {};
    KB::YojiDictByMaxRarity = {};
    KB::WordMaxRarity = {};
}

}  // namespace

// With no view attached the calls go to nullView_, so the rest of the class calls View() without a
// null check and a match can run headless.
MatchView& KanjiBoardGameController::View() {
    return view ? *view : nullView_;
}

void KanjiBoardGameController::SaveStatus() {
    if (userData)
        userData->SaveStatus();
}

int KanjiBoardGameController::LivingSeats() {
    return static_cast<int>(std::count_if(KB::AllPlayerInfo.begin(), KB::AllPlayerInfo.end(),
                                          [](const auto& p) { return p && p->HP() > 0; }));
}

// ---- Opening and set-up -------------------------------------------------------------------------

void KanjiBoardGameController::Awake() {
    // Relies on the order of the enum: each mode declared after VSBotsFocus counts as multiplayer,
    // so the place of a new mode matters.
    KB::IsMultiplayMode = KB::GameMode > GameBoardMode::VSBotsFocus;
    // Only the first stage flag is stored: a tutorial match left in its second or third stage is
    // not continued.
    if (!GameManager::IsOpenKBGFirstTime) {
        GameManager::IsOpenKBGSecondTime = false;
        GameManager::IsOpenKBGThirdTime = false;
        SaveStatus();
    }
}

void KanjiBoardGameController::Start() {
    KanjiBoardGameFight::UserRecord = userData;
    // The shared state and the pool are prepared before the seats are created, and the first round
    // is started last, when the tutorial listeners are in place.
    InitVariables();
    InitPlayers();
    tutorialController.StopTutorial();
    Listen(tutorialController.OnFinishedBoostStepTutorial, [this] { HandleFinishBoostStepTutorial(); });
    Listen(tutorialController.OnFinishedShopStepTutorial, [this] { HandleFinishShopStepTutorial(); });
    Listen(tutorialController.OnFinishedTangoStepTutorial, [this] { HandleFinishTangoStepTutorial(); });
    StartGame();
}

// Clears the link only while it still points to this match's user data; a link set to other data
// in the meantime stays.
void KanjiBoardGameController::OnDestroy() {
    // The fight computation's link to the user's data ends with the match that installed it.
    if (KanjiBoardGameFight::UserRecord == userData)
        KanjiBoardGameFight::UserRecord = nullptr;
}

// The last step can take the value slightly below zero, so test it against zero with an
// inequality, not for equality.
void KanjiBoardGameController::Update(float dt) {
    if (preventingSwitchDuration > 0)
        preventingSwitchDuration -= dt;
}

void KanjiBoardGameController::InitVariables() {
    KB::ResetMatchState();
    preventingSwitchDuration = 0.5f;
    KB::CurRound = 0;
    // -1 means that no countdown is running; both countdown tasks put it back when they finish.
    KB::CountDownTimer = -1;
    // Must come before the loop below, which picks the boost questions (kanji with a kun reading)
    // out of the pool just built.
    InitDictionary();
    boostQuestionList.clear();
    for (const KanjiRef& k : KB::KanjiList)
        if (k && !k->GetKunYomi().empty())
            boostQuestionList.push_back(k);
}

// Chooses the pool in this order: the multiplayer mode's grade, the fixed grade for the first
// tutorial match, then the user's own pool. Only the last is checked for boost rounds and can be
// replaced by the fallback.
void KanjiBoardGameController::InitDictionary() {
    usedFallbackPool = false;
    if (KB::IsMultiplayMode) {
        const auto& modes = KB::MultiPlayerMode;
        const auto at = std::find(modes.begin(), modes.end(), KB::GameMode);
        // The position of the mode in MultiPlayerMode is the grade number: the first mode passes
        // 0, the second 1.
        KanjiRarityData::ParseRarities(static_cast<int>(at - modes.begin()));
        return;
    }
    if (GameManager::IsOpenKBGFirstTime) {
        KanjiRarityData::ParseRarities(FALLBACK_GRADE);
        return;
    }
    // A hook, if set, builds the offline pool in place of the default parse.
    if (BuildOfflinePool)
        BuildOfflinePool();
    else
        KanjiRarityData::ParseRarities();
    if (PoolAsksBoostRounds())
        return;
    // Logged before ClearPool, which would bring the reported size down to 0.
    engine::Log("card game: the user's pool has " + std::to_string(KB::KanjiList.size()) +
                " kanji, too few kun readings for the boost rounds; the N5 pool is used");
    ClearPool();
    KanjiRarityData::ParseRarities(FALLBACK_GRADE);
    usedFallbackPool = true;
    // The match still goes on; boost groups then come out short or empty.
    if (!PoolAsksBoostRounds())
        engine::LogError("card game: the N5 pool cannot ask the boost rounds either");
}

KanjiBoardGameManager::PlayerList KanjiBoardGameController::GetPlayerInfo() {
    KB::PlayerList list;
    for (int i = 0; i < KB::MAX_PLAYER; ++i) {
        auto p = std::make_shared<PlayerInfo>();
        p->SetGold(KB::INIT_GOLD);
        p->SetHP(KB::MAX_PLAYER_HP);
        p->ID = -1;
        if (i == KB::MainPlayerIndex) {
            p->Avatar = userData ? userData->LocalAvatar() : 1;
            p->Name = userData ? userData->LocalName() : "";
            p->IsMainPlayer = true;
        } else {
            // Drawn from the cosmetic stream, so that choosing a picture does not use up a number
            // of the stream behind the question draw.
            p->Avatar = RuleRandom::Range(1, 55, RandomStream::Cosmetic);
            p->Name = "Bot " + std::to_string(i);
        }
        list.push_back(std::move(p));
    }
    return list;
}

// Creates one panel per player, holding the seat, its shop and, for a computer seat, its AI. The
// same index i is used for KB::AllPlayerInfo, `seats` and `shops`, and later code depends on this
// match, so all three must grow together.
void KanjiBoardGameController::InitPlayers() {
    const KB::PlayerList records = GetPlayerInfo();
    seats.clear();
    shops.clear();
    computers_.clear();
    for (int i = 0; i < KB::MAX_PLAYER; ++i) {
        // Added before the seat and shop are initialised, so index i is already valid in the
        // shared list when they run.
        KB::AllPlayerInfo.push_back(records[static_cast<std::size_t>(i)]);
        engine::Object* panel = GetObject()->CreateChild("panelPlayer" + std::to_string(i));
        auto* seat = panel->AddComponent<KanjiBoardGameSimulateController>();
        auto* shop = panel->AddComponent<KanjiBoardGameShopManager>();
        const bool local = i == KB::MainPlayerIndex;
        seat->MyIndex = i;
        seat->IsMainPlayer = local;
        seat->Role = local ? SeatRole::Local : SeatRole::Computer;
        seat->shop = shop;
        seat->tutorialController = &tutorialController;
        seat->view = SeatViewOf ? SeatViewOf(i) : nullptr;
        seat->InitSeat();
        Listen(seat->OnFinishedRound, [this](int s, int r) { CheckAllFinishedAndStartNewRound(s, r); });
        Listen(seat->OnUpdateGold, [this](int s) { View().UpdateBadge(s); });
        Listen(seat->OnUpdateLevel, [this](int s) { View().UpdateBadge(s); });
        Listen(seat->OnMainPlayerDead, [this] { View().ShowDeadPanel(); });
        Listen(shop->OnUpdateGold, [this](int s) { View().UpdateBadge(s); });
        Listen(shop->OnUpdateLevel, [this](int s) { View().UpdateBadge(s); });
        shop->MyIndex = i;
        shop->IsMainPlayer = local;
        shop->IsPlayer = false;
        shop->IsAI = !local;
        // Shop, seat and AI work on the same rows object through this pointer; there is no copy to
        // keep in step.
        shop->seat = &seat->rows;
        shop->tutorialController = &tutorialController;
        shop->Init();
        if (!local) {
            std::unique_ptr<SeatComputerTurn> ai;
            // A custom factory may return null; the seat then gets no computer turn and nothing
            // reports its calculation as finished.
            if (MakeComputerPlayer) {
                ai = MakeComputerPlayer(*seat, *shop);
            } else {
                auto* player = panel->AddComponent<KanjiBoardGameAI>();
                player->MyIndex = i;
                player->shop = shop;
                player->seat = &seat->rows;
                ai = std::make_unique<ComputerPlayerTurn>(*player);
            }
            if (ai) {
                Listen(ai->FinishCalculating(), [this](int s) { HandleAIFinishedCalculating(s); });
                // The seat only borrows the pointer; computers_ owns the object and must keep it
                // as long as the seat may use it.
                seat->computerTurn = ai.get();
                computers_.push_back(std::move(ai));
            }
        }
        seats.push_back(seat);
        shops.push_back(shop);
    }
    // Raised once all seats exist, so a listener can reach any of them.
    OnSeatsCreated.Raise();
}

void KanjiBoardGameController::StartGame() {
    StartTask(WaitForLoadingAndStart());
}

engine::Task KanjiBoardGameController::WaitForLoadingAndStart() {
    // Waits at most 100 steps of 1/20 s, that is 5 s, and looks at isSkipHint before each step, so
    // a skip takes effect within about 0.05 s.
    for (int step = 0; step < 100 && !isSkipHint; ++step)
        co_await engine::Seconds(1.0 / 20.0);
    if (KB::IsMultiplayMode)
        co_return;  // the room layer waits for every seat before the first round
    // The questions are dealt for the whole match before the first round, since a boost round only
    // looks its group up.
    InitAllBoostQuestions();
    InitNewRound(false);
}

// ---- Rounds -------------------------------------------------------------------------------------

void KanjiBoardGameController::InitAllBoostQuestions() {
    // Draws without putting back, from a copy, so no entry of the list is asked twice in a match
    // and boostQuestionList stays whole. There is one group per boost round even when the list
    // runs out: with groups of three, 7 kanji give 3, 3 and 1, then empty groups.
    std::vector<KanjiRef> working = boostQuestionList;
    allBoostQuestionList.clear();
    for (std::size_t k = 0; k < KB::BOOST_ROUND.size(); ++k) {
        std::vector<KanjiRef> group;
        for (int n = 0; n < KB::MAX_BOOST_AMOUNT && !working.empty(); ++n) {
            const int at = RuleRandom::Range(0, static_cast<int>(working.size()));
            group.push_back(working[static_cast<std::size_t>(at)]);
            working.erase(working.begin() + at);
        }
        allBoostQuestionList.push_back(std::move(group));
    }
}

void KanjiBoardGameController::InitNewRound(bool fromReconnect) {
    if (MatchEnded())
        return;
    // Tested before the counter goes up, so CurRound is still the round just played. One living
    // seat, or none, also ends the match.
    if (RoundLimitReached(KB::CurRound) || LivingSeats() <= 1) {
        EndAllGame();
        return;
    }
    // In multiplayer the counter is left as it is.
    if (!KB::IsMultiplayMode)
        KB::CurRound += 1;
    View().ShowRound(KB::CurRound);
    skipShown = false;
    View().SetSkipShown(false);
    for (std::size_t i = 0; i < KB::AllPlayerInfo.size(); ++i) {
        if (KB::CurRound == 0)
            seats[i]->UpdateRatio();
        KB::AllPlayerInfo[i]->IsPlaying = false;
        const int seat = static_cast<int>(i);
        // Each seat has its own timer name, so the timers stay separate. The index is captured by
        // value because the call runs long after the loop; -1 takes the mark away.
        Invoke("marks" + std::to_string(i), KB::PLAY_BASE_SPEED * 3.0,
               [this, seat] { View().SetResultMark(seat, -1); });
    }
    // Only one countdown may run; an older one still waiting would go on changing the timer and
    // could start fights in the wrong round.
    StopTask(countDownTask_);
    countDownTask_ = StartTask(KB::IsBoostRound() ? StartCountDownBoostRound(fromReconnect)
                                                  : StartCountDownNewRound(fromReconnect));
    OnRoundStarted.Raise(KB::CurRound);
}

engine::Task KanjiBoardGameController::StartCountDownNewRound(bool fromReconnect) {
    // Counts all seats, dead ones included, because StartPlayerNewRound is called for each of them
    // and each report takes one off.
    KB::PlayingPlayers = KB::MAX_PLAYER;
    PlayerInfo& local = *KB::AllPlayerInfo[static_cast<std::size_t>(KB::MainPlayerIndex)];
    // A dead local player is not switched back to the own board and keeps watching the seat on
    // screen.
    if (local.HP() >= 1) {
        showingIndex = KB::MainPlayerIndex;
        View().SwitchPlayer(KB::MainPlayerIndex);
    }
    preventingSwitchDuration = 0.5f;
    co_await engine::Seconds(2.0);
    for (KanjiBoardGameSimulateController* s : seats)
        s->HideWaveResult();
    View().SetWordListShown(true);
    if (!fromReconnect) {
        View().PlayNewRound();
        View().ShowAnnounce("kanjiboard.round", KB::CurRound);
        co_await engine::Seconds(2.0);
    }
    View().HideAnnounce();
    seats[static_cast<std::size_t>(KB::MainPlayerIndex)]->SetDraggingEnabled(true);
    // The number of computer seats still calculating. It is set before the loop because a seat may
    // finish inside its InitNewRound call; dead computer seats are taken off in the loop, so with
    // two dead it ends two lower.
    handlingAI = KB::MAX_PLAYER - 1;
    const std::vector<int> opponents = OpponentPairing::GetRandomOpponents();
    for (std::size_t i = 0; i < seats.size(); ++i) {
        if (KB::AllPlayerInfo[i]->HP() >= 1)
            seats[i]->InitNewRound(opponents[i], fromReconnect);
        else if (static_cast<int>(i) != KB::MainPlayerIndex)
            handlingAI -= 1;
    }
    // Every living computer seat may have finished already (or none lives).
    if (!KB::IsMultiplayMode && handlingAI <= 0) {
        skipShown = true;
        View().SetSkipShown(true);
    }
    // Drops a skip left over from before, which would otherwise end this countdown at its first
    // step.
    isSkipCountDown = false;
    // After a reconnect the countdown resumes from the stored second instead of the full time.
    int timer = fromReconnect ? KB::CountDownTimer : KB::SHOPPING_TIME;
    if (!KB::IsMultiplayMode && AnyTutorialStage()) {
        isWaitingShopStepTutorial = true;
        tutorialController.Show();
        tutorialController.countDownCopy = KB::SHOPPING_TIME;
        // In the first two tutorial stages the shopping is done during the tutorial, so only 3
        // seconds follow it; the third stage keeps the full time.
        if (GameManager::IsOpenKBGFirstTime || GameManager::IsOpenKBGSecondTime)
            timer = 3;
        co_await engine::Until([this] { return !isWaitingShopStepTutorial; });
    }
    for (int i = timer; i >= 1; --i) {
        // Looked at once per second, so a skip can take up to a second to show.
        if (isSkipCountDown) {
            isSkipCountDown = false;
            break;
        }
        // The last third of the time is the warning phase: were the full time 30, it would begin
        // at 10.
        const bool warn = i <= KB::SHOPPING_TIME / 3;
        View().ShowCountDown(i, warn ? CountDownWarning::Yes : CountDownWarning::No);
        if (warn)
            View().PlayCountDown();
        KB::CountDownTimer = i;
        co_await engine::Seconds(1.0);
    }
    KB::CountDownTimer = -1;
    // Dragging stays off while the cards are put back in place; StartPlayerNewRound turns it on
    // again once the fights start.
    seats[static_cast<std::size_t>(KB::MainPlayerIndex)]->SetDraggingEnabled(false);
    View().HideCountDown();
    skipShown = false;
    View().SetSkipShown(false);
    KanjiBoardGameSimulateController& localSeat = *seats[static_cast<std::size_t>(KB::MainPlayerIndex)];
    localSeat.rows.ReLocateAllCards(false);
    localSeat.panels.autoPanel = false;
    // Cleared before the fights start: a fight that ends at once must still end the round.
    isHandledInitRound = false;
    if (KB::IsMultiplayMode)
        co_return;  // the room layer reports the seats ready
    for (int i = 0; i < KB::MAX_PLAYER; ++i)
        StartPlayerNewRound(i);
}

// InitNewRound cleared IsPlaying for every seat, so a true value after StartNewRound means this
// seat is now fighting; only then does it get an icon. The last argument tells the view whether
// the opponent is the local player.
void KanjiBoardGameController::StartPlayerNewRound(int playerIndex) {
    KanjiBoardGameSimulateController& seat = *seats[static_cast<std::size_t>(playerIndex)];
    seat.StartNewRound();
    const PlayerInfo& p = *KB::AllPlayerInfo[static_cast<std::size_t>(playerIndex)];
    if (p.IsPlaying)
        View().SetAttackIcon(playerIndex, true, seat.opponentIndex == KB::MainPlayerIndex);
    seats[static_cast<std::size_t>(KB::MainPlayerIndex)]->SetDraggingEnabled(true);
}

// Gives all seats the same questions and has no opponents. The round ends when the last seat has
// reported or when the time is up, whichever comes first, and isHandledInitRound makes sure only
// one of the two starts the next round.
engine::Task KanjiBoardGameController::StartCountDownBoostRound(bool fromReconnect) {
    KB::PlayingPlayers = KB::MAX_PLAYER;
    PlayerInfo& local = *KB::AllPlayerInfo[static_cast<std::size_t>(KB::MainPlayerIndex)];
    if (local.HP() >= 1) {
        showingIndex = KB::MainPlayerIndex;
        View().SwitchPlayer(KB::MainPlayerIndex);
    }
    preventingSwitchDuration = 0.5f;
    if (!fromReconnect)
        co_await engine::Seconds(2.0);
    for (KanjiBoardGameSimulateController* s : seats)
        s->HideWaveResult();
    View().SetWordListShown(false);
    if (!fromReconnect) {
        View().PlayNewRound();
        View().ShowAnnounce("kanjiboard.boostround", 0);
        co_await engine::Seconds(2.0);
    }
    View().HideAnnounce();
    // Cleared before the seats start: a seat may report during StartBoostRound, and the last
    // report needs the flag to be false.
    isHandledInitRound = false;
    // The position of the round in BOOST_ROUND selects the group, so the third boost round uses
    // group 2. A round not in the list gives the end position, which fails the size test and
    // yields no questions.
    const auto at = std::find(KB::BOOST_ROUND.begin(), KB::BOOST_ROUND.end(), KB::CurRound);
    const std::size_t group = static_cast<std::size_t>(at - KB::BOOST_ROUND.begin());
    const std::vector<KanjiRef> questions =
        group < allBoostQuestionList.size() ? allBoostQuestionList[group] : std::vector<KanjiRef>{};
    // Remembered because the last report may raise CurRound inside the loop below; this task must
    // then leave the new round's timer alone.
    const int round = KB::CurRound;
    for (KanjiBoardGameSimulateController* s : seats)
        s->StartBoostRound(questions);
    if (KB::CurRound != round || MatchEnded())
        co_return;  // every seat reported at once: the next round has started
    if (!KB::IsMultiplayMode && GameManager::IsOpenKBGFirstTime) {
        tutorialController.Show();
        tutorialController.countDownCopy = KB::ROUND_BOOST_TIME;
        co_await engine::Until([this] { return !isWaitingBoostStepTutorial; });
    }
    const int timer = fromReconnect ? KB::CountDownTimer : KB::ROUND_BOOST_TIME;
    // Also stops when the flag is set, that is when all seats have reported before the time is up.
    for (int i = timer; i >= 1 && !isHandledInitRound; --i) {
        const bool warn = i <= KB::ROUND_BOOST_TIME / 3;
        View().ShowCountDown(i, warn ? CountDownWarning::Yes : CountDownWarning::No);
        if (warn)
            View().PlayCountDown();
        KB::CountDownTimer = i;
        co_await engine::Seconds(1.0);
    }
    KB::CountDownTimer = -1;
    for (KanjiBoardGameSimulateController* s : seats)
        s->HideBoostPanel(BoostClose::CountDown);
    View().HideCountDown();
    // Checked after the panels are closed: if the last report came in by then, the next round has
    // already started and must not start twice.
    if (!isHandledInitRound) {
        isHandledInitRound = true;
        // Kept as the last step, because InitNewRound stops the countdown task, which can be this
        // very one.
        if (!KB::IsMultiplayMode)
            InitNewRound(false);
    }
}

// ---- Round ends ---------------------------------------------------------------------------------

void KanjiBoardGameController::CheckAllFinishedAndStartNewRound(int playerIndex, int result) {
    // Each seat must report once per round: with two seats still out, the first report leaves 1
    // and the second 0, which starts the next round offline. A negative result means there is no
    // mark to show.
    KB::PlayingPlayers -= 1;
    View().UpdateBadge(playerIndex);
    View().SetAttackIcon(playerIndex, false, false);
    if (result >= 0)
        View().SetResultMark(playerIndex, result);
    if (!KB::IsMultiplayMode && KB::PlayingPlayers <= 0 && !isHandledInitRound) {
        isHandledInitRound = true;
        InitNewRound(false);
    }
}

void KanjiBoardGameController::HandleAIFinishedCalculating(int) {
    handlingAI -= 1;
    if (KB::IsMultiplayMode)
        return;
    // The skip button appears only when no computer seat is still calculating, so a skip cannot
    // cut its turn short.
    if (handlingAI <= 0) {
        skipShown = true;
        View().SetSkipShown(true);
    }
}

void KanjiBoardGameController::SkipCountDown() {
    if (KB::IsMultiplayMode)
        return;
    // Only sets a flag; the shopping countdown reads it at its next step and goes on to the
    // fights.
    isSkipCountDown = true;
    skipShown = false;
    View().SetSkipShown(false);
}

// ---- Tutorial -----------------------------------------------------------------------------------

void KanjiBoardGameController::HandleFinishTangoStepTutorial() {
    tutorialController.Show();
    // The old step is cleared first; the fields set after it describe the new one, a drag cursor
    // over the word area.
    tutorialController.ClearStep();
    tutorialController.textKey = "kanjiboard.intro.teamuptango";
    tutorialController.textArgs.clear();
    tutorialController.cursorShown = false;
    tutorialController.cursorDragShown = true;
    tutorialController.panelBackdrop = false;
    tutorialController.panelWrapperTango = true;
}

// Ends all stages at once and saves, so the tutorial does not come back in the next match.
void KanjiBoardGameController::FinishTutorial() {
    GameManager::IsOpenKBGFirstTime = false;
    GameManager::IsOpenKBGSecondTime = false;
    GameManager::IsOpenKBGThirdTime = false;
    SaveStatus();
    // Releases the shopping countdown, which waits on this flag before it starts to count.
    isWaitingShopStepTutorial = false;
    tutorialController.StopTutorial();
    tutorialController.panelWrapperComplete = false;
    shops[static_cast<std::size_t>(KB::MainPlayerIndex)]->ShowShop();
}

// ---- End ----------------------------------------------------------------------------------------

void KanjiBoardGameController::EndAllGame() {
    // Makes a second call harmless, so a match is settled and announced once.
    if (MatchEnded())
        return;
    // Stopped first, so that no waiting countdown can start fights after the match is over.
    StopTask(countDownTask_);
    View().PlayVictory();
    // Stored before the view and the OnMatchEnded listeners run, so they find the result in place.
    result = settlement.EndAllGame();
    View().ShowResult(*result);
    OnMatchEnded.Raise();
}
