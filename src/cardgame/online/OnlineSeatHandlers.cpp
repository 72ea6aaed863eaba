/*
 * Keeps the seats' records and displays in step with the network. The constructor builds one
 * mirror per seat and subscribes a handler to each event. Stat handlers write to the shared
 * PlayerInfo record before refreshing a display, while card and shop handlers go through the
 * mirror at the same index. Computer seats and returns take another path: RebuildFromRoom reads
 * the room's stored data and has the mirror parse it whole. The owner must call Frame regularly,
 * or the delayed rebuilds never run.
 */
#include "cardgame/online/OnlineSeatHandlers.h"

#include <algorithm>
#include <utility>

#include "cardgame/online/NetworkManager.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameSeat.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PlayerInfo.h"

using KB = KanjiBoardGameManager;

OnlineSeatHandlers::OnlineSeatHandlers(NetworkManager& network, std::vector<SeatRefs> seats, int localSeat,
                                       LogFn log)
    : network_(network), seats_(std::move(seats)), localSeat_(localSeat), log_(std::move(log)) {
    // Mirrors are added in seat order, so mirrors_[i] belongs to seats_[i]; the handlers below
    // rely on that shared index.
    for (std::size_t i = 0; i < seats_.size(); ++i) {
        mirrors_.push_back(std::make_unique<SeatMirror>(*seats_[i].rows, *seats_[i].shop, log_));
        if (static_cast<int>(i) == localSeat_)
            mirrors_.back()->OnCardRebuilt = [this](const KanjiCardRef& c) {
                // WireCard is read when a card is rebuilt, not here, so the screen may set it
                // after construction.
                if (WireCard)
                    WireCard(c);
            };
    }
    NetworkManager& n = network_;
    // The record is looked up again for each event, so a handler follows whatever AllPlayerInfo
    // holds at that time.
    auto record = [](int seat) -> PlayerInfo& { return *KB::AllPlayerInfo[static_cast<std::size_t>(seat)]; };
    subs_.push_back(n.OnPlayerInitedShop.Subscribe([this](int s, std::string list) {
        if (Valid(s))
            mirrors_[static_cast<std::size_t>(s)]->NWGetShoppingList(list);
    }));
    // Builds one handler for a stat: set the value in the record, then call the seat's display
    // method if one was given. The inner lambda copies set and show because it outlives this
    // constructor; the event itself is needed only while subscribing.
    auto stat = [&](engine::Event<int, int>& e, void (PlayerInfo::*set)(int),
                    void (KanjiBoardGameSeat::*show)()) {
        subs_.push_back(e.Subscribe([this, record, set, show](int s, int v) {
            if (!Valid(s))
                return;
            (record(s).*set)(v);
            if (show)
                (seats_[static_cast<std::size_t>(s)].rows->*show)();
        }));
    };
    stat(n.OnPlayerUpdatedGold, &PlayerInfo::SetGold, nullptr);
    stat(n.OnPlayerUpdatedHP, &PlayerInfo::SetHP, nullptr);
    stat(n.OnPlayerUpdatedLevel, &PlayerInfo::SetLevel, &KanjiBoardGameSeat::UpdateRatio);
    stat(n.OnPlayerUpdatedExp, &PlayerInfo::SetExp, &KanjiBoardGameSeat::UpdateExp);
    stat(n.OnPlayerUpdatedBoostBonus, &PlayerInfo::SetBoostBonus, nullptr);
    stat(n.OnPlayerUpdatedWinningStreak, &PlayerInfo::SetWinningStreak, nullptr);
    stat(n.OnPlayerUpdatedLosingStreak, &PlayerInfo::SetLosingStreak, nullptr);
    subs_.push_back(n.OnPlayerUpdatedBuffers.Subscribe([this, record](int s, std::vector<std::int32_t> b) {
        if (!Valid(s))
            return;
        std::copy(b.begin(), b.end(), record(s).Buffers.begin());
        seats_[static_cast<std::size_t>(s)].rows->UpdateBuffer();
    }));
    // Each announcement adds its own timer, so two for the same seat lead to two rebuilds. The
    // master check is made when the event arrives, not when the timer ends.
    subs_.push_back(n.OnAIFinishedCalculation.Subscribe([this](int s) {
        if (Valid(s) && !network_.IsMasterClient())
            aiRebuilds_.push_back({s, AI_REBUILD_SECONDS});
    }));
    subs_.push_back(n.OnPlayerBoughtACard.Subscribe([this](int s, std::string k, int p, bool i, bool u) {
        if (Valid(s))
            mirrors_[static_cast<std::size_t>(s)]->NWBuyACard(k, p, i, u);
    }));
    subs_.push_back(n.OnPlayerBoostedACard.Subscribe([this, record](int s, std::string k) {
        if (!Valid(s))
            return;
        // Every card with this kanji is marked, not just the first. The mark is set before the
        // attributes are recalculated, and the card is drawn last so that it shows the new values.
        for (const KanjiCardRef& c : record(s).AllCards)
            if (c && c->Kanji() == k) {
                c->HasBonusBoost = true;
                c->RecalculateAttributes(s);
                c->RenderCard(s);
            }
    }));
    subs_.push_back(n.OnPlayerBoostedAWord.Subscribe([this, record](int s, std::string id) {
        if (!Valid(s))
            return;
        auto& words = record(s).BoostedWords;
        if (std::find(words.begin(), words.end(), id) == words.end())
            words.push_back(id);
    }));
    // Each handler holds its own copy of this helper, since they run long after the constructor
    // returns. It does no range check; the calls below are safe to index because TeamChange tests
    // the seat before running them.
    auto mirror = [this](int s) -> SeatMirror& { return *mirrors_[static_cast<std::size_t>(s)]; };
    subs_.push_back(n.OnPlayerAddedCard.Subscribe([this, mirror](int s, std::string k, int p) {
        TeamChange(s, [&] { mirror(s).NWAddCardToTeam(k, p); });
    }));
    subs_.push_back(n.OnPlayerSwappedCard.Subscribe([this, mirror](int s, std::string a, std::string b) {
        TeamChange(s, [&] { mirror(s).NWSwapCard(a, b); });
    }));
    subs_.push_back(n.OnPlayerMigratedCard.Subscribe([this, mirror](int s, std::string k, int p) {
        TeamChange(s, [&] { mirror(s).NWMigrateCard(k, p); });
    }));
    subs_.push_back(n.OnPlayerDrewCard.Subscribe(
        [this, mirror](int s, std::string k, int p) { TeamChange(s, [&] { mirror(s).NWDrawCard(k, p); }); }));
    subs_.push_back(n.OnPlayerMovedCard.Subscribe(
        [this, mirror](int s, std::string k, int p) { TeamChange(s, [&] { mirror(s).NWMoveCard(k, p); }); }));
    subs_.push_back(n.OnPlayerSoldCard.Subscribe(
        [this, mirror](int s, std::string k) { TeamChange(s, [&] { mirror(s).NWSoldCard(k); }); }));
    subs_.push_back(n.OnPlayerUpgradeCard.Subscribe([this, mirror](int s, std::string k, std::string src) {
        TeamChange(s, [&] { mirror(s).NWUpgradeCard(k, src); });
    }));
    subs_.push_back(
        n.OnPlayerAuto.Subscribe([this, mirror](int s, std::vector<std::string> t, std::string p) {
            TeamChange(s, [&] { mirror(s).NWAuto(t, p); });
        }));
    // The flag is cleared only after the last seat is rebuilt, and before OnRebuilt, so that
    // callback finds the teams in place and the retrieval over. The seats are not passed through
    // Valid here, so AllPlayerInfo must already have a record for each of them.
    subs_.push_back(n.OnClientReconnected.Subscribe([this] {
        for (int s = 0; s < static_cast<int>(seats_.size()); ++s)
            RebuildFromRoom(s, s != localSeat_);
        network_.IsRetrievingAfterRecconnected = false;
        if (OnRebuilt)
            OnRebuilt(KB::CountDownTimer);
    }));
}

// A seat must fit both the seat list and AllPlayerInfo, and have rows. With four seats and four
// records, 3 passes while -1 and 4 are refused.
bool OnlineSeatHandlers::Valid(int seat) const {
    const bool ok = seat >= 0 && seat < static_cast<int>(seats_.size()) &&
                    seat < static_cast<int>(KB::AllPlayerInfo.size()) &&
                    seats_[static_cast<std::size_t>(seat)].rows;
    if (!ok && log_)
        log_("online: an event for seat " + std::to_string(seat) + ", which is not a seat; ignored");
    return ok;
}

template <typename Fn>
void OnlineSeatHandlers::TeamChange(int seat, Fn fn) {
    if (!Valid(seat))
        return;
    // A fight start that waits already holds the count; a change arriving then just applies.
    const bool guard = !isGetStartRound;
    if (guard)
        ++isModifyingPlayerTeam;
    fn();
    if (guard)
        --isModifyingPlayerTeam;
}

void OnlineSeatHandlers::RebuildFromRoom(int seat, bool withShop) {
    // Room data is looked up by the player's ID, while the mirrors are indexed by seat; the two
    // must not be mixed.
    const int id = KB::AllPlayerInfo[static_cast<std::size_t>(seat)]->ID;
    // When the room has no properties for this player, the mirror gets a null stats pointer along
    // with the teams.
    const auto stats = network_.HasPlayerProperties(id) ? network_.RetrievePlayerPropertiesData(id) : nullptr;
    mirrors_[static_cast<std::size_t>(seat)]->NWParsePlayerInfo(
        network_.RetrievePlayerTeamOnBoardData(id), network_.RetrievePlayerTeamOnWaitData(id), stats.get());
    if (withShop) {
        const std::string shop = network_.RetrievePlayerShopData(id);
        // An empty shop string leaves the shown shop as it is.
        if (!shop.empty())
            mirrors_[static_cast<std::size_t>(seat)]->NWGetShoppingList(shop);
    }
}

void OnlineSeatHandlers::Frame(double dt) {
    // Expired seats are collected and their timers erased before any rebuild starts, so nothing a
    // rebuild sets off can disturb the walk over aiRebuilds_. With dt of 2 seconds, a timer goes
    // 5, 3, 1, -1 and fires on the third frame.
    std::vector<int> due;
    for (Timer& t : aiRebuilds_) {
        t.left -= dt;
        if (t.left <= 0)
            due.push_back(t.seat);
    }
    std::erase_if(aiRebuilds_, [](const Timer& t) { return t.left <= 0; });
    for (int s : due)
        RebuildFromRoom(s, true);
}
