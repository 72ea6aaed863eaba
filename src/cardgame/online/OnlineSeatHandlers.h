#pragma once
// What the match screen does with the seat events of NetworkManager: each remote seat's stats, shop
// lists and card events applied to that seat's record and copy (SeatMirror), the computer seats
// rebuilt from the room a while after the master announced their turn, and every seat rebuilt from
// the room after this client's return. The round flow (countdowns, fights) is the match screen's.
//
//   event                                 applied as
//   OnPlayerInitedShop                    the seat's shop shows the list (NWGetShoppingList)
//   OnPlayerUpdatedGold/HP/Level/Exp/     the record's setter; level: the seat's shop odds, exp: the
//     BoostBonus/WinningStreak/           seat's experience display
//     LosingStreak
//   OnPlayerUpdatedBuffers                the record's buffers, the seat's buffer display
//   OnAIFinishedCalculation               AI_REBUILD_SECONDS later, not on the master: teams, stats and
//                                         shop of that computer seat from the room
//   OnPlayerBoughtACard                   NWBuyACard, at once
//   OnPlayerBoostedACard                  the card's meaning mark
//   OnPlayerBoostedAWord                  the word id joins the seat's boosted words (once)
//   OnPlayerAddedCard ... OnPlayerAuto    the mirror, counted in isModifyingPlayerTeam while a fight
//                                         start is not waiting (isGetStartRound clear)
//   OnClientReconnected                   every seat from the room (teams and stats; the shop of
//                                         every seat but the local one), then OnRebuilt(timer)
// A seat index outside the seats is logged and ignored. Main thread only; Frame() runs the timers.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "cardgame/online/SeatMirror.h"
#include "engine/Event.h"

class KanjiBoardGameSeat;
class KanjiBoardGameShopManager;
class NetworkManager;

class OnlineSeatHandlers {
public:
    static constexpr double AI_REBUILD_SECONDS = 5.0;

    struct SeatRefs {
        KanjiBoardGameSeat* rows = nullptr;
        KanjiBoardGameShopManager* shop = nullptr;
    };
    using LogFn = std::function<void(std::string_view)>;
    // Subscribes to the seat events; the subscriptions end with this object.
    OnlineSeatHandlers(NetworkManager& network, std::vector<SeatRefs> seats, int localSeat, LogFn log = {});

    void Frame(double dt);

    int isModifyingPlayerTeam = 0;
    bool isGetStartRound = false;
    // A card the rebuild made on the local seat: the screen wires it for dragging again.
    std::function<void(const KanjiCardRef&)> WireCard;
    // After the rebuild of a return, with the master's timer (-2, -1..2 or a countdown to resume).
    std::function<void(int timer)> OnRebuilt;

private:
    bool Valid(int seat) const;
    template <typename Fn>
    void TeamChange(int seat, Fn fn);
    void RebuildFromRoom(int seat, bool withShop);

    NetworkManager& network_;
    std::vector<SeatRefs> seats_;
    std::vector<std::unique_ptr<SeatMirror>> mirrors_;
    int localSeat_;
    LogFn log_;
    std::vector<engine::Subscription> subs_;
    struct Timer {
        int seat;
        double left;
    };
    std::vector<Timer> aiRebuilds_;
};
