// The match's room protocol between real clients on the in-process server: forged calls, the phase
// barrier (stale, early and leaver cases) and the room properties a seat rebuilds from.
#include "OnlineHarness.h"

namespace online::test {
namespace {

using services::rooms::Target;
using services::rooms::Value;

// Exercises the barrier that keeps a match in lock-step: totalRecieved holds the seats still
// awaited, and the phase moves on when it is empty, from 1 to 2 once all are inited, from 3 to 4
// when the fights end and back to 3 when all are ready. Code inside As works on that client's own
// match state, and Pump runs until a condition holds, so whatever must cross the room is checked
// after a Pump. Calls meant to look forged or late are raised on the room client, past the
// sender's NetworkManager. The last tests cover the room properties and the offline mode.
struct Forgery {
    const char* what;
    const char* call;
    std::vector<Value> args;
};

// The guest (actor 2, not the master) sends each of these straight through its room client, as a
// tampered client would; the master must drop every one.
std::vector<Forgery> Forgeries(int master, int guest) {
    using Ints = std::vector<std::int32_t>;
    using Strings = std::vector<std::string>;
    // The master and guest values are actor numbers, 10002 to 10004 are computer seats and 77
    // belongs to nobody. The last entries are wrong in form and not in sender: an array too short,
    // a negative entry, letters in a word ID, a string as ID and absent tags.
    return {
        {"another seat's ready", "GetPlayerReady", {master, 0, 1}},
        {"a computer seat's inited from a non-master", "GetPlayerInited", {10002, 0, 1}},
        {"a computer seat's ready-new-round", "GetPlayerReadyNewRound", {10003, Strings{"", ""}, 0, 1}},
        {"StartGame from a non-master", "StartGame", {}},
        {"StartRound from a non-master", "StartRound", {}},
        {"GetBoostQuestions from a non-master", "GetBoostQuestions", {Strings{"日"}}},
        {"GetPlayerStartRound from a non-master", "GetPlayerStartRound", {guest, Strings{}, master}},
        {"GetAllPlayerEndRound from a non-master", "GetAllPlayerEndRound", {1}},
        {"another seat's end of round", "GetPlayerEndRound", {master, 1, 99, 0, 3}},
        {"its own end of round outside a boost round", "GetPlayerEndRound", {guest, 100, 99, 0, 3}},
        {"another seat's HP", "GetUpdatedHP", {master, 1}},
        {"a computer seat's gold", "GetPlayerUpdatedGold", {10004, 50}},
        {"an ID that is no seat", "GetPlayerUpdatedGold", {77, 50}},
        {"buffers of length 2", "GetUpdatedBuffers", {guest, Ints{1, 2}}},
        {"buffers with -1", "GetUpdatedBuffers", {guest, Ints{0, -1, 0}}},
        {"a computer turn from a non-master", "GetAIFinishedCalculation", {10002}},
        {"a word id that is not decimal", "GetBoostedAWord", {guest, std::string("12a")}},
        {"an ID of the wrong type", "GetPlayerInited", {std::string("1"), 0, 1}},
        {"a missing tag", "GetPlayerReady", {guest}},
    };
}

TEST_F(OnlineTest, ForgedCallsAreDroppedLoggedAndChangeNothing) {
    // Two clients and five seats, so three seats are the computer's and can be named in the
    // forgeries.
    Start(2, 5);
    Client& host = C(0);
    Client& guest = C(1);
    // Starts the wait for phase 1, so there is a filled set that a forged call could shrink.
    As(host, [&] { host.nm->Init(); });
    const auto setBefore = host.nm->totalRecieved;
    for (const auto& f : Forgeries(host.Actor(), guest.Actor())) {
        const std::size_t dropped = host.Dropped();
        guest.seat->client->RaiseEvent(f.call, Target::Others, f.args);
        // Each forgery is sent and awaited alone, so the last log line below belongs to this call.
        ASSERT_TRUE(Pump([&] { return host.Dropped() == dropped + 1; }))
            << f.what << " is dropped and logged";
        EXPECT_NE(host.log.back().find(f.call), std::string::npos) << f.what << ": the log names the call";
        EXPECT_EQ(host.nm->totalRecieved, setBefore) << f.what << " leaves the wait set alone";
        EXPECT_EQ(host.state.curRound, 0) << f.what;
        // The counters start at zero and are never negative, so a sum of 0 means that none of
        // these events was raised.
        EXPECT_EQ(host.inited + host.ready + host.allEndedRound + host.endedRound + host.updatedHP +
                      host.updatedGold + host.updatedBuffers + host.startedRound + host.boostQuestions,
                  0)
            << f.what << " raises no event";
    }
    // The same kinds of call, honestly sent, do arrive: the checks are not simply closed (a gold
    // spent, then a bought buffer level the seat could pay for).
    guest.seat->client->RaiseEvent("GetPlayerUpdatedGold", Target::Others, {guest.Actor(), 1});
    guest.seat->client->RaiseEvent("GetUpdatedBuffers", Target::Others,
                                   {guest.Actor(), std::vector<std::int32_t>{0, 1, 0}});
    EXPECT_TRUE(Pump([&] { return host.updatedGold == 1 && host.updatedBuffers == 1; }));
    // The total still equals the number of forgeries, so neither honest call was logged as
    // dropped.
    EXPECT_EQ(host.Dropped(), Forgeries(host.Actor(), guest.Actor()).size());
}

TEST_F(OnlineTest, EarlyInitedIsKeptAndNotAwaited) {
    Start(2, 2);
    Client& host = C(0);
    Client& guest = C(1);
    // The guest finished loading first; the host's screen is still loading.
    As(guest, [&] {
        // The host has not called Init yet, so it has no wait set to take the guest out of and
        // must keep the message aside.
        guest.nm->Init();
        guest.nm->SendInitedEvent(guest.Actor());
    });
    ASSERT_TRUE(Pump([&] { return host.nm->PreInitedPlayers.size() == 1; }));
    EXPECT_EQ(host.nm->PreInitedPlayers, std::vector<int>{guest.Actor()});
    // Init builds the wait set and takes the early senders out of it; without that the host would
    // go on waiting for a message that has already come.
    As(host, [&] { host.nm->Init(); });
    EXPECT_TRUE(host.nm->PreInitedPlayers.empty()) << "the early message is used up";
    ASSERT_EQ(Awaited(host), 1u) << "only the host itself is awaited";
    As(host, [&] { host.nm->SendInitedEvent(host.Actor()); });
    EXPECT_EQ(host.inited, 1) << "the host's own message completes phase 1 inside the send";
    EXPECT_EQ(Phase(host), 2);
    // The guest learns of the finished phase through the room, so unlike the host it needs a Pump.
    EXPECT_TRUE(Pump([&] { return guest.inited == 1 && Phase(guest) == 2; }));
}

TEST_F(OnlineTest, StaleEndOfRoundDoesNotAdvanceTheRound) {
    Start(2, 5);
    PlayToFights();
    Client& host = C(0);
    Client& guest = C(1);
    // Round 0's fights end: the master sends every seat's end, the guest sees each seat's HP and gold.
    As(host, [&] {
        for (int seat = 0; seat < 5; ++seat)
            host.nm->SendEndRoundEvent(seat);
    });
    // No Pump is needed here: the master's own sends complete the round before they return.
    EXPECT_EQ(host.state.curRound, 1);
    EXPECT_EQ(host.endedRound, 0) << "the master never raises its own seats' ends";
    ASSERT_TRUE(Pump([&] { return guest.allEndedRound == 1 && guest.state.curRound == 1; }));
    // One event for each of the five seats, its own included, since the master settles them all.
    EXPECT_EQ(guest.endedRound, 5);
    EXPECT_EQ(Phase(guest), 4);
    // Everyone ready for round 1.
    As(guest, [&] { guest.nm->SendReadyNewRoundEvent(guest.Actor()); });
    As(host, [&] { SendOwn(host, &NetworkManager::SendReadyNewRoundEvent); });
    ASSERT_TRUE(Pump([&] { return host.allReadyNewRound == 1 && Phase(guest) == 3; }));
    EXPECT_EQ(guest.allReadyNewRound, 0) << "only the master takes the step of phase 4";

    // A late copy of round 0's ends (tag round 0) arrives in round 1's fights.
    const std::size_t guestLog = guest.log.size();
    As(host, [&] {
        // Raised by hand so that the round tag can stay at 0 while the match is in round 1. The 3
        // after it matches the present phase, so only the round gives the message away as late.
        for (const auto& p : KBGM::AllPlayerInfo)
            host.seat->client->RaiseEvent("GetPlayerEndRound", Target::All,
                                          {p->ID, p->HP(), p->Gold(), 0, 3});
    });
    // The guest logs a line for each ignored end, so five new lines show that all of them have
    // arrived.
    ASSERT_TRUE(Pump([&] { return guest.log.size() >= guestLog + 5; }));
    for (Client* c : {&host, &guest}) {
        EXPECT_EQ(c->state.curRound, 1) << "a stale end never completes round 1";
        // All five seats are still awaited, so not one late end was counted for round 1.
        EXPECT_EQ(Awaited(*c), 5u);
        EXPECT_EQ(Phase(*c), 3);
    }
    EXPECT_NE(guest.log.back().find("ignored GetPlayerEndRound"), std::string::npos);
    // The room property holds the round as well, and it must not have moved either.
    EXPECT_EQ(std::get<std::int32_t>(host.seat->client->CustomProperties().at("r")), 1);

    // Round 1's real ends complete it exactly once.
    As(host, [&] {
        for (int seat = 0; seat < 5; ++seat)
            host.nm->SendEndRoundEvent(seat);
    });
    ASSERT_TRUE(Pump([&] { return guest.state.curRound == 2; }));
    EXPECT_EQ(host.state.curRound, 2);
    // The count runs over the whole test: one for round 0 and one for round 1, with nothing added
    // by the late copies.
    EXPECT_EQ(guest.allEndedRound, 2);
}

TEST_F(OnlineTest, LeaverEmptyingTheSetStepsOnce) {
    Start(3, 5);
    PlayToFights();
    Client& host = C(0);
    Client& guest = C(1);
    Client& leaver = C(2);
    // Every seat's end but the leaver's.
    As(host, [&] {
        // Seats are compared by ID, because the leaver's place in the list is not its actor
        // number.
        for (int seat = 0; seat < 5; ++seat)
            if (host.state.all[static_cast<std::size_t>(seat)]->ID != leaver.Actor())
                host.nm->SendEndRoundEvent(seat);
    });
    // Only the leaver is missing now, so its departure alone must empty the set.
    ASSERT_TRUE(Pump([&] { return Awaited(guest) == 1; }));
    EXPECT_EQ(Awaited(host), 1u);
    EXPECT_EQ(host.allEndedRound, 0);
    // Read while the leaver is still in the room, for the checks that follow its departure.
    const int leaverActor = leaver.Actor();
    leaver.seat->client->LeaveRoom(false);
    ASSERT_TRUE(Pump([&] { return host.allEndedRound == 1 && guest.allEndedRound == 1; }));
    for (Client* c : {&host, &guest}) {
        EXPECT_EQ(c->state.curRound, 1) << "the leaver's departure completes the round once";
        EXPECT_EQ(Phase(*c), 4);
        EXPECT_EQ(c->nm->DisconnectedPlayers, std::vector<int>{leaverActor});
        EXPECT_FALSE(c->nm->totalRecieved->contains(leaverActor)) << "the leaver is not awaited any more";
    }
    // The master also published the step, so a seat that rebuilds from the room finds round 1.
    EXPECT_EQ(std::get<std::int32_t>(host.seat->client->CustomProperties().at("r")), 1);
    // A second notice of the same departure changes nothing.
    As(host, [&] { host.nm->HandlePlayerLeft(leaverActor); });
    // The actor is already in DisconnectedPlayers, so the repeat neither adds it again nor takes
    // another step.
    EXPECT_EQ(host.state.curRound, 1);
    EXPECT_EQ(host.allEndedRound, 1);
    EXPECT_EQ(host.nm->DisconnectedPlayers.size(), 1u);
}

TEST_F(OnlineTest, RoomPropertiesRoundTripBetweenClients) {
    Start(2, 2);
    Client& host = C(0);
    Client& guest = C(1);
    const int id = host.Actor();
    std::string statsJson;
    As(host, [&] {
        // Values unlike those of a new record, so a field lost on the way would show in the
        // comparison of the strings.
        PlayerInfo& p = *KBGM::AllPlayerInfo[0];
        p.SetHP(73);
        p.SetGold(12);
        p.SetLevel(4);
        p.SetExp(2);
        p.SetBoostBonus(3);
        p.SetWinningStreak(2);
        p.Buffers = {1, 0, 2};
        p.BoostedWords = {"1203", "88"};
        // SetProperties takes the seat's index, while SetShop and SetTeams take the actor number.
        statsJson = host.nm->SetProperties(0);
        host.nm->SetShop(id, "shop-list");
        const auto teams = host.nm->SetTeams(id);
        EXPECT_EQ(teams[0], "") << "an empty board encodes as the empty string";
        EXPECT_EQ(teams[1], "");
    });
    EXPECT_EQ(statsJson, host.state.all[0]->GetPropertiesString());
    // Waits for the shop and for a key of the teams write, which is the last of the three writes.
    ASSERT_TRUE(Pump([&] {
        return guest.nm->RetrievePlayerShopData(id) == "shop-list" &&
               guest.seat->client->CustomProperties().count(NetworkManager::SeatKey(id, "w")) == 1;
    }));
    const auto read = guest.nm->RetrievePlayerPropertiesData(id);
    EXPECT_EQ(read->GetPropertiesString(), statsJson) << "the teams write left the stats alone";
    EXPECT_EQ(guest.nm->RetrievePlayerTeamOnBoardData(id), "");
    // An absent key also reads as an empty string, so the count is what proves that the empty
    // board was written.
    EXPECT_EQ(guest.seat->client->CustomProperties().count(NetworkManager::SeatKey(id, "b")), 1u);

    // A seat nobody wrote: empty strings and a fresh record.
    const int other = guest.Actor();
    // Reading a seat without data must not fail: the strings come back empty and the record equals
    // a newly made PlayerInfo.
    EXPECT_EQ(guest.nm->RetrievePlayerShopData(other), "");
    EXPECT_EQ(guest.nm->RetrievePlayerPropertiesData(other)->GetPropertiesString(),
              PlayerInfo().GetPropertiesString());

    // Values of the wrong type or shape, written by a tampered peer, read as absent and are logged.
    guest.seat->client->SetCustomProperties(
        {{NetworkManager::SeatKey(other, "h"), std::string("x")},
         {NetworkManager::SeatKey(other, "f"), std::vector<std::int32_t>{5, -1, 0}},
         {NetworkManager::SeatKey(other, "o"), 7}});
    // The three values are set in one call, so seeing one of the keys is enough to go on.
    ASSERT_TRUE(Pump(
        [&] { return host.seat->client->CustomProperties().count(NetworkManager::SeatKey(other, "o")); }));
    const auto bad = host.nm->RetrievePlayerPropertiesData(other);
    // A hit point value of the wrong type leaves the record at its starting maximum.
    EXPECT_EQ(bad->HP(), KBGM::MAX_PLAYER_HP);
    // One negative entry discards the whole array: {5, -1, 0} reads as three zeros and not as {5,
    // 0, 0}.
    EXPECT_EQ(bad->Buffers, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(host.nm->RetrievePlayerShopData(other), "");
    EXPECT_EQ(host.log.size(), 2u) << "one line each for the int and the array";
}

TEST_F(OnlineTest, OfflineSendsNothing) {
    Start(2, 2);
    Client& host = C(0);
    Client& guest = C(1);
    As(host, [&] {
        // Set inside As, so it applies to the host's match state; both sends after it must then do
        // nothing.
        KBGM::IsMultiplayMode = false;
        host.nm->SendInitedShopEvent(host.Actor(), "offline");
        host.nm->SendUpdatedHPEvent(host.Actor(), 1);
    });
    // A marker call sent after them arrives alone.
    host.seat->client->RaiseEvent("GetUpdatedHP", Target::Others, {host.Actor(), 2});
    ASSERT_TRUE(Pump([&] { return guest.updatedHP >= 1; }));
    EXPECT_EQ(guest.updatedHP, 1);
    // The shop send would have left a room property and not only an event, so that is checked as
    // well.
    EXPECT_EQ(guest.nm->RetrievePlayerShopData(host.Actor()), "") << "no property was written offline";
}

}  // namespace
}  // namespace online::test
