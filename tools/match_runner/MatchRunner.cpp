/*
 * Plays one card match from a script and returns a text transcript of it. Run builds the scene,
 * then steps the engine frame by frame; before each step RunDueActions hands the due script lines
 * to Perform, whose replies gather in actions_. The controller's events call RoundStarted and
 * MatchEnded, and these print the round just finished through WriteRound. Much of the match state
 * is static, so matches must run one after another, and Run clears that state at the end.
 */
#include "MatchRunner.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>

#include "RecordingUserData.h"
#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/rules/KanjiBoardGameAuto.h"
#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/GameManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"

using KB = KanjiBoardGameManager;

namespace {

// An empty list prints the placeholder, so a field in the transcript is not left blank.
std::string Join(const std::vector<std::string>& parts, std::string_view sep, std::string_view none = "-") {
    if (parts.empty())
        return std::string(none);
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += sep;
        out += parts[i];
    }
    return out;
}

std::string OrNone(const std::string& s) {
    return s.empty() ? "-" : s;
}

// Good for one match: the frame counter, round number and script flags are set up at construction
// and not reset by Run.
class Runner {
public:
    explicit Runner(const RunnerSettings& settings)
        : settings_(settings), engine_(engine::EngineSettings{{540, 960}, {}, 30, false, settings.seed}) {
        // The clock starts from a constant rather than the current time, so the moment of the run
        // is not an input to the match.
        engine_.SetClock(std::make_unique<engine::SteppedClock>(engine::MakeTime(2026, 1, 5, 9)));
        // One flag per script line, true until the line has been run or its round has passed.
        pending_.assign(settings.script.size(), true);
    }

    RunnerResult Run() {
        // At most one of the three is true. Any stage outside 1 to 3 clears them all, including
        // values an earlier match left in these statics.
        GameManager::IsOpenKBGFirstTime = settings_.tutorialStage == 1;
        GameManager::IsOpenKBGSecondTime = settings_.tutorialStage == 2;
        GameManager::IsOpenKBGThirdTime = settings_.tutorialStage == 3;
        KB::GameMode = GameBoardMode::VSBotsNormal;
        engine::Object* root = engine_.Scenes().CreateScene("match")->CreateRoot("KanjiBoardGame");
        // The object stays inactive while the record, the pool setting and the listeners are
        // attached, so all of them are in place when it goes live.
        root->SetActive(false);
        match_ = root->AddComponent<KanjiBoardGameController>();
        match_->userData = &record_;
        match_->BuildOfflinePool = settings_.buildPool;
        match_->SkipHint();
        match_->Listen(match_->OnRoundStarted, [this](int round) { RoundStarted(round); });
        match_->Listen(match_->OnMatchEnded, [this] { MatchEnded(); });
        root->SetActive(true);
        // This step is not counted in frames_, so neither maxFrames nor the reported frame count
        // includes it.
        engine_.Step(MatchRunner::FRAME);  // the set-up frame
        out_ << "match seed " << settings_.seed << " pool " << KB::KanjiList.size()
             << (match_->usedFallbackPool ? " fallback" : "") << "\n";
        RunnerResult result;
        // Actions come before the step, so the engine handles them in that same frame. The frame
        // limit ends a match that would never finish.
        while (!match_->MatchEnded() && frames_ < settings_.maxFrames) {
            RunDueActions();
            engine_.Step(MatchRunner::FRAME);
            ++frames_;
        }
        result.finished = match_->MatchEnded();
        result.frames = frames_;
        if (!result.finished) {
            // round_ is 0 when no round has started, and then there is nothing to print.
            if (round_ > 0)
                WriteRound();  // the round it is stuck in, as it stands
            out_ << "stopped after " << frames_ << " frames without an end\n";
        }
        result.transcript = out_.str();
        // The match state is static: leave none of this match (nor a link to its record) behind.
        KanjiBoardGameFight::UserRecord = nullptr;
        KB::ResetMatchState();
        return result;
    }

private:
    // The script plays seat 0; the seats must exist before this is called.
    KanjiBoardGameSimulateController& Local() const { return *match_->seats[0]; }
    KanjiBoardGameShopManager& LocalShop() const { return *match_->shops[0]; }

    // The start of a round also closes the one before: when round 3 starts, the block of round 2
    // is printed with the state at that moment. WriteRound must come first, as it still needs the
    // old round number and the old actions.
    void RoundStarted(int round) {
        if (round_ > 0)
            WriteRound();
        round_ = round;
        roundStartFrame_ = frames_;
        actions_.clear();
        // WriteRound moves this mark too, but it is not called before the first round.
        rankedBefore_ = KB::RankTable.size();
    }

    // The last round has no successor to close it, so it is printed here. Setting round_ to 0
    // afterwards also stops RunDueActions from running further lines.
    void MatchEnded() {
        if (round_ > 0)
            WriteRound();
        round_ = 0;
        if (KB::LearntKanjiList.begin() == KB::LearntKanjiList.end())
            out_ << "learnt -\n";
        for (const auto& [kanji, words] : KB::LearntKanjiList)
            out_ << "learnt " << kanji << ": " << Join(words, ",") << "\n";
        const MatchResult& result = *match_->result;
        // Walks from the back, and the printed rank is the distance from the end: with 8 seats,
        // entry 7 is printed first as rank 0 and entry 0 last as rank 7.
        for (std::size_t p = result.rankSeats.size(); p-- > 0;) {
            const int seat = result.rankSeats[p];
            const PlayerInfo& info = *KB::AllPlayerInfo[static_cast<std::size_t>(seat)];
            out_ << "rank " << (result.rankSeats.size() - 1 - p) << " seat " << seat << " " << info.Name
                 << " hp " << info.HP() << " level " << info.Level() << " gold " << info.Gold() << "\n";
        }
        for (const std::string& call : record_.calls)
            out_ << "write " << call << "\n";
    }

    // Prints the open round as it stands now: its actions, then each seat's numbers, shop, rows
    // and fight, then the players knocked out. It changes nothing in the match; only the knock-out
    // mark moves.
    void WriteRound() {
        const bool boost =
            std::find(KB::BOOST_ROUND.begin(), KB::BOOST_ROUND.end(), round_) != KB::BOOST_ROUND.end();
        out_ << "round " << round_ << (boost ? " boost" : " normal") << "\n";
        for (const std::string& a : actions_)
            out_ << "  action " << a << "\n";
        for (int i = 0; i < KB::MAX_PLAYER; ++i) {
            const PlayerInfo& p = *KB::AllPlayerInfo[static_cast<std::size_t>(i)];
            const KanjiBoardGameSimulateController& seat = *match_->seats[static_cast<std::size_t>(i)];
            out_ << "  seat " << i << " hp " << p.HP() << " gold " << p.Gold() << " level " << p.Level()
                 << " exp " << p.Exp() << " win " << p.WinningStreak() << " lose " << p.LosingStreak()
                 << " boost " << p.BoostBonus() << " buffers " << p.Buffers[0] << "," << p.Buffers[1] << ","
                 << p.Buffers[2] << " words " << Join(p.BoostedWords, ",") << "\n";
            out_ << "    shop " << OrNone(match_->shops[static_cast<std::size_t>(i)]->ShoppingListString)
                 << "\n";
            out_ << "    board " << OrNone(p.GetTeamOnBoardString()) << " bench "
                 << OrNone(p.GetTeamOnWaitString()) << "\n";
            // A boost round gets no opponent line.
            if (!boost)
                out_ << "    opponent " << seat.opponentIndex << "\n";
            if (!seat.replayCommands.empty())
                out_ << "    fight " << Join(seat.replayCommands, " | ") << "\n";
        }
        // At the match's end the survivors follow in RankTable; they are not knocked out.
        for (std::size_t r = rankedBefore_; r < KB::RankTable.size(); ++r)
            if (KB::RankTable[r]->HP() <= 0)
                out_ << "  out " << KB::RankTable[r]->SeatIndex() << " " << KB::RankTable[r]->Name << "\n";
        // Moving the mark lists each knock-out once: if the table grew from 1 to 3 entries,
        // entries 1 and 2 were looked at here and the next round begins at 3.
        rankedBefore_ = KB::RankTable.size();
        out_ << "end round " << round_ << "\n";
    }

    // Goes through the whole script in its own order each frame, so several due lines can run in
    // one frame and lines need not be sorted by time.
    void RunDueActions() {
        if (round_ <= 0)
            return;
        // Time is counted in frames at 30 per second and rounded down: 1 frame is 33 ms, 2 are 66,
        // 3 are 100, so a line set for 50 ms runs at the second. A round that starts inside a
        // counted step is already 1 frame old at the next check.
        const long elapsedMs = (frames_ - roundStartFrame_) * 1000 / 30;
        for (std::size_t i = 0; i < settings_.script.size(); ++i) {
            if (!pending_[i])
                continue;
            const ScriptLine& line = settings_.script[i];
            if (line.round < round_) {
                // The note goes under the round now open, not under the one the line was written
                // for.
                pending_[i] = false;
                actions_.push_back(line.text + " -> not run: its round has passed");
            } else if (line.round == round_ && elapsedMs >= line.millis) {
                // Cleared before the action runs, so a refused line is not tried again.
                pending_[i] = false;
                actions_.push_back(line.text + " -> " + Perform(line));
            }
        }
    }

    // Looks a card up by its character among all cards of the local player, board and bench alike.
    // With several copies the first in the list is taken; null means not owned.
    KanjiCardRef Owned(const std::string& kanji) const {
        for (const KanjiCardRef& c : Local().Player().AllCards)
            if (c->Kanji() == kanji)
                return c;
        return nullptr;
    }

    static std::string Done(bool ok) { return ok ? "ok" : "refused"; }

    // Answers the first question found open, in a fixed order: tutorial copy, shop's opening
    // question, buffer question, boost question, quiz. A question counts as open only when it is
    // interactable and its panel is showing.
    std::string Answer(bool right) {
        // A wrong answer is the lowest index that is not the right one: 1 when the right one is 0,
        // otherwise 0. It is -1 when there is no other option.
        const auto pick = [right](int rightIndex, std::size_t count) {
            if (right)
                return rightIndex;
            for (int i = 0; i < static_cast<int>(count); ++i)
                if (i != rightIndex)
                    return i;
            return -1;
        };
        KanjiBoardGameTutorialController& overlay = match_->tutorialController;
        // Tap acts as well as tests, so it stays last in the condition. If it returns false, the
        // answer goes on to the questions below.
        if (right && overlay.shown && overlay.Tap(TutorialCopyKind::RightAnswer))
            return "ok (tutorial copy)";
        KanjiBoardGameShopManager& shop = LocalShop();
        if (shop.initQuestion.interactable && shop.panels.initQuestion)
            return Done(shop.AnswerInitQuestion(
                pick(shop.initQuestion.rightIndex, shop.initQuestion.options.size())));
        if (shop.bufferQuestion.interactable && shop.panels.buffering)
            return Done(shop.ChoseBufferQuestion(
                pick(shop.bufferQuestion.rightIndex, shop.bufferQuestion.options.size())));
        KanjiBoardGameSimulateController& seat = Local();
        if (seat.boostQuestion.interactable && seat.panels.boost)
            return Done(seat.AnswerBoostQuestion(
                pick(seat.boostQuestion.rightIndex, seat.boostQuestion.options.size())));
        if (seat.quizQuestion.interactable && seat.panels.boostCards)
            return Done(seat.AnswerQuizQuestion(
                pick(seat.quizQuestion.rightIndex, seat.quizQuestion.options.size())));
        return "refused: no open question";
    }

    // Carries out one line and returns the text printed after its arrow. Arguments are read
    // without a check here, so the line must already carry those its action needs, with numbers
    // where std::stoi reads them.
    std::string Perform(const ScriptLine& line) {
        KanjiBoardGameShopManager& shop = LocalShop();
        switch (line.action) {
            case ScriptAction::Buy: {
                // A negative position becomes a huge unsigned value, so the range check below
                // refuses it as well.
                const std::size_t at = static_cast<std::size_t>(std::stoi(line.args[0]));
                if (at >= shop.shoppingList.size() || !shop.shoppingList[at])
                    return "refused: no card at that offer position";
                // The card is kept in a local because its name is printed after the purchase, and
                // the offer slot need not still hold it by then.
                const KanjiCardRef card = shop.shoppingList[at];
                return Done(shop.ChooseACardToBuy(card)) + " " + card->Kanji();
            }
            case ScriptAction::Answer:
                return Answer(line.args[0] == "right");
            case ScriptAction::Sell: {
                const KanjiCardRef card = Owned(line.args[0]);
                if (!card)
                    return "refused: not owned";
                shop.SellCard(card, NeedUpdate::Yes);
                return Done(!Owned(line.args[0]));
            }
            case ScriptAction::Lock:
                shop.LockShop();
                // The reply gives the state after the call.
                return shop.isLockingShop ? "ok locked" : "ok unlocked";
            case ScriptAction::Refresh:
                // The reply says only that the call was made; whether it changed anything has to
                // be read from the seat's gold and shop lines.
                shop.RefreshShopManually();
                return "ok";
            case ScriptAction::Exp:
                shop.BuyExp();
                return "ok";
            case ScriptAction::Buffer:
                return Done(shop.StartBuyingBuffer());
            case ScriptAction::Select: {
                const int shown = std::stoi(line.args[0]);
                // The controller's index and the flag of each seat have to agree, so both are set
                // here. An index that matches no seat leaves none showing.
                match_->showingIndex = shown;
                for (KanjiBoardGameSimulateController* s : match_->seats)
                    s->rows.isShowing = s->MyIndex == shown;
                return "ok";
            }
            case ScriptAction::Skip:
                if (!match_->skipShown)
                    return "refused: skip not shown";
                match_->SkipCountDown();
                return "ok";
            case ScriptAction::Board:
            case ScriptAction::Bench:
            case ScriptAction::Swap:
            case ScriptAction::Tap:
            case ScriptAction::Merge:
            case ScriptAction::Auto:
                // These actions move cards between rows and share the team-change scope opened
                // there.
                return PerformRowAction(line);
        }
        return "refused";
    }

    // The row moves of the local seat, as the dragger and the buttons make them; each is a team
    // change, so a fight start in the same frame waits for it.
    std::string PerformRowAction(const ScriptLine& line) {
        KanjiBoardGameSimulateController& seat = Local();
        KanjiBoardGameSeat& rows = seat.rows;
        // Lasts until the function returns, on the refusals too.
        KanjiBoardGameSimulateController::ModifyingTeamScope changing(seat);
        // Stays null for Auto without arguments, which is why the ownership check below exempts
        // it.
        const KanjiCardRef first = line.args.empty() ? nullptr : Owned(line.args[0]);
        if (line.action != ScriptAction::Auto && !first)
            return "refused: not owned";
        // -1 means no slot was given. Swap and Merge are left out because their second argument is
        // a kanji, on which std::stoi would throw.
        const int slot =
            line.args.size() > 1 && line.action != ScriptAction::Swap && line.action != ScriptAction::Merge
                ? std::stoi(line.args[1])
                : -1;
        switch (line.action) {
            case ScriptAction::Board:
                if (!rows.IsOnBench(*first))
                    return "refused: not on the bench";
                // With a slot the card is dragged to that place; without one it is added with -1.
                // A negative slot in the script counts as none.
                return Done(slot >= 0 ? rows.DragCardMember(first, slot) : rows.AddCardMember(first, -1));
            case ScriptAction::Bench:
                if (!rows.IsOnBoard(*first))
                    return "refused: not on the board";
                return Done(slot >= 0 ? rows.SwipeCardMember(first, slot) : rows.DrawCardMember(first, -1));
            case ScriptAction::Swap: {
                const KanjiCardRef second = Owned(line.args[1]);
                if (!second || !rows.IsOnBench(*first) || !rows.IsOnBoard(*second))
                    return "refused: the first must be on the bench, the second on the board";
                rows.SwapCardMember(first, second);
                // Both rows have exchanged a member, so the totals of board and bench are both
                // worked out again.
                rows.CalculateTeamAttributes(NeedUpdate::Yes);
                rows.CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
                return "ok";
            }
            case ScriptAction::Tap: {
                const bool wasOnBoard = rows.IsOnBoard(*first);
                // These two are static and can still hold a position from an earlier move, so they
                // are cleared before the tap.
                KanjiBoardGameSeat::WaitToBeSentPosition = -1;
                KanjiBoardGameSeat::WaitToBeDrawPosition = -1;
                rows.HandleCardSent(first);
                // The tap can go either way, so success means that the card is on the other side
                // of the board's edge than before.
                return Done(rows.IsOnBoard(*first) != wasOnBoard);
            }
            case ScriptAction::Merge: {
                const KanjiCardRef source = Owned(line.args[1]);
                if (!source)
                    return "refused: not owned";
                // Candidates are compared by pointer, so it must be this very card and not another
                // with the same character.
                const std::vector<KanjiCard*> candidates = rows.UpgradeCandidates(*first);
                if (std::find(candidates.begin(), candidates.end(), source.get()) == candidates.end())
                    return "refused: not a merge candidate";
                // UpgradeCard is given only the source; the card to be upgraded is passed through
                // selectedCard, which must be set first.
                rows.selectedCard = first.get();
                rows.UpgradeCard(source);
                return Done(!Owned(line.args[1]));
            }
            case ScriptAction::Auto: {
                KanjiBoardGameAuto planner;
                // The planner needs its shop before Auto is called. Its changes are then followed
                // by a new layout of the cards and fresh totals for both rows.
                planner.shop = &LocalShop();
                planner.Auto(seat.MyIndex);
                rows.ReLocateAllCards(true);
                rows.CalculateTeamAttributes(NeedUpdate::Yes);
                rows.CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
                return "ok";
            }
            default:
                return "refused";
        }
    }

    // A reference, so the caller's settings must outlive the Runner.
    const RunnerSettings& settings_;
    engine::Engine engine_;
    KanjiBoardGameController* match_ = nullptr;
    // The match holds a pointer to this record, and the calls gathered in it are printed when the
    // match ends.
    RecordingUserData record_;
    std::ostringstream out_;
    std::vector<bool> pending_;
    // Replies of the open round only; RoundStarted empties the list.
    std::vector<std::string> actions_;
    long frames_ = 0;
    long roundStartFrame_ = 0;
    // 0 while no round is open, which is so before the first round and after the match has ended.
    int round_ = 0;
    // How many entries of RankTable earlier rounds have already dealt with.
    std::size_t rankedBefore_ = 0;
};

}  // namespace

// Each call builds its own Runner and engine, but the static match state is shared, so calls must
// not overlap.
RunnerResult MatchRunner::Run(const RunnerSettings& settings) {
    Runner runner(settings);
    return runner.Run();
}
