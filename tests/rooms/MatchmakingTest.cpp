// Join random by mode, creating when none fits, filling a room, the lobby's deltas, versions, and the
// sealed start with its roster.
#include "tests/rooms/RoomsHarness.h"

namespace rooms::test {
namespace {

const RoomListEntry* LastEntry(const Seat& s) {
    if (s.lobby.empty() || s.lobby.back().empty())
        return nullptr;
    return &s.lobby.back().back();
}

TEST_F(RoomsTest, JoinRandomFillsAMatchingRoomThenTheStartSealsTheRoster) {
    Seat& watcher = Connect("Watcher");
    watcher.client->JoinLobby();
    ASSERT_TRUE(Until([&] { return watcher.Saw("lobby") && !watcher.lobby.empty(); }));
    EXPECT_TRUE(watcher.lobby.front().empty()) << "no room yet";

    Seat& host = Host("Lan", 3);
    EXPECT_EQ(host.client->LocalActor(), 1);
    EXPECT_TRUE(host.client->IsMasterClient());
    ASSERT_TRUE(
        Until([&] { return LastEntry(watcher) && LastEntry(watcher)->name == host.client->RoomName(); }));
    EXPECT_FALSE(LastEntry(watcher)->removed);
    EXPECT_EQ(std::get<std::int32_t>(LastEntry(watcher)->props.at("mode")), 3);
    EXPECT_FALSE(LastEntry(watcher)->props.count("ai")) << "listed but never given a value";

    // Another mode does not match; another game version never meets this room.
    Seat& other = Connect("Other");
    other.client->JoinRandom({{"mode", 2}}, 5);
    ASSERT_TRUE(Until([&] { return other.Saw("randomFailed no-match-found"); }));
    Seat& future = Connect("Future", "2");
    future.client->JoinRandom({{"mode", 3}}, 5);
    ASSERT_TRUE(Until([&] { return future.Saw("randomFailed no-match-found"); }));

    std::vector<Seat*> room{&host};
    for (const char* name : {"Binh", "Chi#Hash", "Dung", "Em"}) {
        room.push_back(&Joiner(name, 3));
        EXPECT_EQ(room.back()->client->LocalActor(), static_cast<int>(room.size()));
    }
    ASSERT_TRUE(Until([&] { return host.client->Players().size() == 5; }));
    EXPECT_TRUE(Until([&] { return LastEntry(watcher)->players == 5; }));
    // The fifth join filled it: a sixth player of the mode creates a room of its own.
    Seat& late = Connect("Late");
    late.client->JoinRandom({{"mode", 3}}, 5);
    ASSERT_TRUE(Until([&] { return late.Saw("randomFailed no-match-found"); }));

    // Every client has the same player order; the name holding '#' arrives whole.
    for (Seat* s : room) {
        ASSERT_TRUE(Until([&] { return s->client->Players().size() == 5; }));
        std::vector<int> actors;
        for (const auto& p : s->client->Players())
            actors.push_back(p.actor);
        EXPECT_EQ(actors, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(s->client->FindPlayer(3)->name, "Chi#Hash");
        EXPECT_EQ(s->client->MasterActor(), 1);
    }

    // Only the master closes the room; closed and invisible, it leaves the lobby.
    room[1]->client->SetRoomFlags(false, false);
    ASSERT_TRUE(Until([&] { return !room[1]->errors.empty(); }));
    EXPECT_EQ(room[1]->errors.back().code, "permission-denied");
    for (Seat* s : room)
        s->Record("StartKanjiBoardGame");
    host.client->RaiseEvent("StartKanjiBoardGame", Target::Others, {}, true);
    ASSERT_TRUE(Until([&] { return !host.errors.empty(); }));
    EXPECT_EQ(host.errors.back().code, "wrong-state") << "a start needs the room closed first";
    host.client->SetRoomFlags(false, false);
    ASSERT_TRUE(Until([&] { return LastEntry(watcher)->removed; }));
    EXPECT_EQ(LastEntry(watcher)->name, host.client->RoomName());
    host.client->RaiseEvent("StartKanjiBoardGame", Target::Others, {}, true);
    ASSERT_TRUE(Until([&] {
        return host.Saw("roster") &&
               std::all_of(room.begin() + 1, room.end(), [](Seat* s) { return s->calls.size() == 1; });
    }));
    EXPECT_EQ(*host.client->Roster(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(host.calls.empty());
    for (Seat* s : room) {
        EXPECT_EQ(*s->client->Roster(), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_FALSE(s->client->RoomOpen());
    }
    // Closed: no one joins any more.
    Seat& after = Connect("After");
    after.client->JoinRandom({{"mode", 3}}, 5);
    ASSERT_TRUE(Until([&] { return after.Saw("randomFailed no-match-found"); }));
}

TEST_F(RoomsTest, TheLobbyTakesTheLastEntryOfADeltaAndForgetsRoomsThatGo) {
    Seat& watcher = Connect("Watcher");
    watcher.client->JoinLobby();
    ASSERT_TRUE(Until([&] { return !watcher.lobby.empty(); }));
    Seat& a = Host("A", 1);
    ASSERT_TRUE(Until([&] { return LastEntry(watcher) && !LastEntry(watcher)->removed; }));
    // A leave for good of the last member removes the room.
    a.client->LeaveRoom(false);
    ASSERT_TRUE(Until([&] { return a.Saw("leftRoom"); }));
    ASSERT_TRUE(Until([&] { return LastEntry(watcher)->removed; }));
    Seat& b = Connect("B");
    b.client->JoinRandom({{"mode", 1}}, 5);
    ASSERT_TRUE(Until([&] { return b.Saw("randomFailed no-match-found"); }));
}

}  // namespace
}  // namespace rooms::test
