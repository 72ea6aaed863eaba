#pragma once
// The engine of one seat of a match, headless: its rows' occupancy, the new round (experience,
// shop, computer turn, quizzes), the fight start (waiting for a running team change), the fight's
// computation, playback on the engine clock and settlement, the boost round and the card and word
// quizzes of a normal round. The seat's rows, merges and what the shop asks of the seat are its
// KanjiBoardGameSeat (`rows`); round displays go to a MatchSeatView; questions are MatchQuestion
// data answered by button index.
//
// Sections: roles and state · events · round flow · fight · boost round · card and word quizzes.
//
// Threading: main thread only. The waits (0.5 s after an answer, the after-boost animation, the
// fight playback, the wait for a team change) are timed tasks of this component.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/match/FightPlaybackView.h"
#include "cardgame/match/MatchQuestion.h"
#include "cardgame/match/MatchViews.h"
#include "cardgame/rules/FightReplayReader.h"
#include "cardgame/rules/FightSettlement.h"
#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameSeat.h"
#include "cardgame/rules/SeatView.h"
#include "engine/Component.h"
#include "engine/Event.h"

class KanjiBoardGameShopManager;
class KanjiBoardGameTutorialController;
class PlayerInfo;
class SeatComputerTurn;

enum class SeatRole { Local, Computer, RemoteHuman };
// How a boost panel closes: at the seat's own end (the finished event follows) or by the match's
// countdown (no finished event from this seat any more).
enum class BoostClose { SeatEnd, CountDown };

class KanjiBoardGameSimulateController : public engine::Component {
public:
    // A team change of the seat runs while one of these lives: the fight start waits for it.
    class ModifyingTeamScope {
    public:
        explicit ModifyingTeamScope(KanjiBoardGameSimulateController& seat) : seat_(seat) {
            seat_.rows.SetModifyingTeam(true);
        }
        ~ModifyingTeamScope() { seat_.rows.SetModifyingTeam(false); }
        ModifyingTeamScope(const ModifyingTeamScope&) = delete;
        ModifyingTeamScope& operator=(const ModifyingTeamScope&) = delete;

    private:
        KanjiBoardGameSimulateController& seat_;
    };

    // A fight start waiting for a team change gives up after this many seconds and fights with the
    // cards as they stand.
    static constexpr double MODIFYING_TEAM_TIMEOUT = 5.0;
    static constexpr double ANSWER_WAIT = 0.5;  // seconds between an answer and the next question
    // Test hook: every fight is settled as a draw without hit points lost (long matches in tests).
    static inline constinit bool ZeroPlayerDamage = false;
    // Benchmark hook: when set, the wall-clock seconds spent computing fights are added here.
    static inline constinit double* FightSeconds = nullptr;

    // ---- Roles and state -----------------------------------------------------------------------
    bool IsMainPlayer = false;
    int MyIndex = -1;
    SeatRole Role = SeatRole::Computer;
    // The rows, occupancy, selection, merges and the seat as the shop and the computer player
    // see it; its view is this controller's (the tutorial steps of the rows go through it).
    KanjiBoardGameSeat rows;
    bool draggingEnabled = false;  // the seat-wide dragging switch as last set
    std::vector<KanjiRef> boostQuestionList;
    std::vector<KanjiCardRef> boostCardsList;
    std::vector<WordRef> boostWordsList;
    int opponentIndex = -1;
    int curBoostQuestionIndex = 0;
    bool isBoostedRound = false;

    KanjiBoardGameShopManager* shop = nullptr;
    KanjiBoardGameTutorialController* tutorialController = nullptr;
    SeatComputerTurn* computerTurn = nullptr;  // computer seats only
    MatchSeatView* view = nullptr;             // none: NullSeatView
    SeatView* rowsView = nullptr;              // the screen's view of the rows; none: headless
    FightPlaybackView* fightView = nullptr;    // the screen's fight animation; none: headless

    // Panels as flags: the board, the boost panel, the quiz panel over the shop, the auto panel.
    struct Panels {
        bool board = true;
        bool boost = false;
        bool boostCards = false;
        bool boostAnimation = false;
        bool autoPanel = false;
        bool waveResult = false;
    } panels;
    // The question on the boost panel and the one on the quiz panel.
    MatchQuestion boostQuestion;
    MatchQuestion quizQuestion;
    WaveResult lastWaveResult;
    std::vector<std::string> replayCommands;  // of this round's fight, empty without one

    // ---- Events --------------------------------------------------------------------------------
    engine::Event<int, int> OnFinishedRound;  // seat, result (0 win, 1 draw, 2 loss, -1 no fight)
    engine::Event<int> OnUpdateGold;
    engine::Event<int> OnUpdateLevel;
    engine::Event<> OnMainPlayerDead;

    // Links the evaluation and settlement to this seat; after MyIndex and the role are set.
    void InitSeat();

    // ---- Round flow ----------------------------------------------------------------------------
    void InitNewRound(int _opponentIndex, bool fromReconnect);
    void StartNewRound();
    engine::Task WaitForModifyingTeamFinished();
    void UpdateRatio() { rows.UpdateRatio(); }
    void SetDraggingEnabled(bool enabled) { rows.SetDraggingEnabled(enabled); }
    // Recomputes every own card (hit points lowered by a playback come back) and redraws them.
    void UnSettleAllCards();
    void HideWaveResult();

    // ---- Fight ---------------------------------------------------------------------------------
    void PlayNewRound(std::vector<std::string> commands, int opponent);
    bool IsFightRunning() const { return IsTaskRunning(playback_); }

    // ---- Boost round ---------------------------------------------------------------------------
    void StartBoostRound(const std::vector<KanjiRef>& list);
    void ShowABoostQuestion(const KanjiRef& kanji);
    // False when the buttons take no answer (already answered, none shown, index outside).
    bool AnswerBoostQuestion(int button);
    void EndBoostRound();
    void HideBoostPanel(BoostClose close = BoostClose::CountDown);
    // The tutorial's copy of the right answer.
    void FinishBoostStepTutorial();

    // ---- Card and word quizzes -----------------------------------------------------------------
    void StartBoostCards();
    void StartBoostWords();
    void ShowABoostCardQuestion(const KanjiCardRef& card);
    void ShowABoostWordQuestion(const WordRef& word);
    bool AnswerBoostCardQuestion(int button);
    bool AnswerBoostWordQuestion(int button);
    // Answers the open quiz question (card or word), whichever is on the panel.
    bool AnswerQuizQuestion(int button);

    PlayerInfo& Player() const;

private:
    // The rows' view: the tutorial steps of the first stage here, everything else to the screen's.
    class RowsView : public SeatView {
    public:
        explicit RowsView(KanjiBoardGameSimulateController& seat) : seat_(seat) {}
        void PlaceCard(KanjiCard& c, SeatRow r, int s, CardMotion m) override;
        void ReturnCard(KanjiCard& c, SeatRow r) override;
        void SetCardDragging(KanjiCard& c, bool e) override;
        void SetDraggingEnabled(bool e) override;
        void DisableCollision() override;
        void ShowNotification(std::string_view key) override;
        void ShowPanelSell() override;
        void HidePanelSell() override;
        void SetSellHighlight(SellHighlight colour) override;
        void ShowUpgradeButtonList(KanjiCard& card, const std::vector<KanjiCard*>& candidates) override;
        void HideUpgradeButtonList() override;
        void SelectCard(KanjiCard& card, bool manual, bool showUpgrade) override;
        void EmptySelectedCardInfo() override;
        void UpdateRatio() override;
        void UpdateExp() override;
        void UpdateBuffer() override;
        void FinishFirstTutorialStage() override;
        void TutorialDragToBoardStep() override;
        void TutorialUpgradeStep() override;

    private:
        SeatView* Screen() const { return seat_.rowsView; }
        KanjiBoardGameSimulateController& seat_;
    };

    MatchSeatView& View();
    bool InTutorial() const;
    bool RunsHere() const { return Role != SeatRole::RemoteHuman; }
    engine::Task BoostAnswerWait();
    engine::Task AnimateAttributeAfterBoost();
    engine::Task CardAnswerWait();
    engine::Task WordAnswerWait();
    void CollectBoardWords(std::vector<WordRef>& words, std::vector<KanjiCard*>* contributors) const;

    FightSettlement settlement_;
    std::optional<RoundResult> settledCode_;
    PreCalculatedFight fight_;
    std::unique_ptr<FightReplayReader> reader_;
    engine::TaskHandle playback_;
    engine::TaskHandle modifyingWait_;
    engine::TaskHandle boostWait_;
    engine::TaskHandle afterBoost_;
    engine::TaskHandle quizWait_;
    bool afterBoostRaised_ = false;
    NullSeatView nullView_;
    RowsView rowsView_{*this};
};
