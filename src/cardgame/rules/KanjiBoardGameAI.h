#pragma once
// The computer player of one seat: it plays the shopping phase of every normal round with the
// operations a human has (sell, buy, merge, experience, a buffer, refresh, arrange) and says when
// it is done. Every decision is a fixed heuristic over the seat's record, its offer and the match
// state; it draws no random numbers of its own (the shop's rolls and buffers draw theirs).
//
// A turn is a timed task of this component (put it on the seat's object, so it ends with the seat):
//   frame 0  the first pass, at once when started: nothing when the seat already plays (its fight or
//            quiz began) or, online, on a client that is not the master; else the offer is taken and
//            an idiom pack on offer is bought (then the team is arranged);
//   1..6     SellCards, BuyCards, BuyBuffers, LevelUp, ArrangeTeam, RefreshShop, one per frame;
//   7        the task ends.
// RefreshShop either raises OnFinishCalculating(MyIndex) or pays for a new offer and starts a new
// turn at once (which raises the event itself when it ends); the old turn then ends with no further
// effect, so one turn per seat runs at a time.
//
// Use: the seat controller creates it with the seat, sets MyIndex, shop and seat, subscribes to
// OnFinishCalculating, and calls StartCalculating() (or StartTask(CalCulateTeam())) in its new-round
// step. Main thread only.

#include <functional>
#include <map>
#include <vector>

#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/PairWords.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Task.h"

class KanjiBoardGameSeat;
class KanjiBoardGameShopManager;
class PlayerInfo;

class KanjiBoardGameAI : public engine::Component {
public:
    static constexpr float SCORE_DUPLICATE = 5.0f;
    static constexpr float SCORE_YOJI = 6.0f;
    static constexpr float SCORE_TANGO = 2.0f;
    static constexpr int MAX_YOJI_IN_TEAM = 2;
    // Word lookups remembered for the match (its word maps do not change while it runs); past this
    // many the memo starts again, so a long match does not grow it without end.
    static constexpr std::size_t MAX_REMEMBERED_WORD_LOOKUPS = 50000;

    int MyIndex = -1;                               // the seat in AllPlayerInfo
    engine::Event<int> OnFinishCalculating;         // the seat index; a turn ended without a refresh
    std::vector<KanjiCardRef>* ShopList = nullptr;  // the shop's own offer, taken at every turn start
    std::map<int, bool> BufferMarks;                // rounds in which a buffer purchase was started
    int yojiInTeamCounter = 0;                      // idioms the owned idiom cards complete, last arranged
    KanjiBoardGameShopManager* shop = nullptr;
    KanjiBoardGameSeat* seat = nullptr;
    // Online only the room's master runs computer seats; unset means this client is the master.
    std::function<bool()> IsMasterClient;

    // ---- Turn ----------------------------------------------------------------------------------
    engine::Task CalCulateTeam();
    // Starts a turn on this component; the first pass runs before this returns.
    engine::TaskHandle StartCalculating();
    // A turn (or a turn restarted by a refresh) is running.
    bool IsCalculating() const;

    // ---- Steps ---------------------------------------------------------------------------------
    bool GetYojiPack();
    void SellCards();
    void BuyCards();
    void BuyBuffers();
    void LevelUp();
    void ArrangeTeam();
    void RefreshShop();

    // ---- Decisions -----------------------------------------------------------------------------
    float GetCardScore(const KanjiCard& card) const;
    bool CheckPotential(const KanjiCard& card) const;
    bool DecideToBuyACard(const KanjiCard& card) const;
    bool DecideToSellACard(const KanjiCard& card) const;
    bool DecideToLevelUp() const;
    bool IsAlmostDie() const;
    // The offer in buying order (see BuyCards).
    std::vector<KanjiCardRef> RankShopCards() const;
    // Merges star partners into a freshly bought card while that pays.
    void UpgradeCards(KanjiCardRef card);

private:
    PlayerInfo& Player() const;
    const std::vector<KanjiCardRef>& Offer() const;
    PairWordsMemo& Words();
    void RememberOfferWords();
    engine::TaskHandle turn_;
    PairWordsMemo words_;
};
