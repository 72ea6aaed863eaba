// Room properties, remote calls, drops and rejoins of a match room.
#include <algorithm>
#include <map>
#include <string>

#include "tests/rooms/RoomsHarness.h"

namespace rooms::test {
namespace {

TEST_F(RoomsTest, APartialWriteMergesAndARejoinerGetsTheWholeTable) {
    Seat& a = Host("A", 0);
    Seat& b = Joiner("B", 0);
    a.client->SetCustomProperties({{"1h", 10},
                                   {"1g", 3},
                                   {"1u", false},
                                   {"1o", std::string("一二三")},
                                   {"1f", std::vector<std::int32_t>{1, 0, 2}},
                                   {"1d", std::vector<std::string>{"w1", "w2"}}});
    a.client->SetCustomProperties({{"1h", 7}});
    b.Record("Sync");
    a.client->RaiseEvent("Sync", Target::Others, {});
    ASSERT_TRUE(Until([&] { return b.calls.size() == 1; }));
    const Table& t = b.client->CustomProperties();
    EXPECT_EQ(std::get<std::int32_t>(t.at("1h")), 7);
    EXPECT_EQ(std::get<std::int32_t>(t.at("1g")), 3) << "a write keeps the keys it does not name";
    EXPECT_EQ(std::get<bool>(t.at("1u")), false);
    EXPECT_EQ(std::get<std::string>(t.at("1o")), "一二三");
    EXPECT_EQ(std::get<std::vector<std::int32_t>>(t.at("1f")), (std::vector<std::int32_t>{1, 0, 2}));
    EXPECT_EQ(std::get<std::vector<std::string>>(t.at("1d")), (std::vector<std::string>{"w1", "w2"}));
    EXPECT_EQ(std::get<std::int32_t>(t.at("mode")), 0);

    b.client->LeaveRoom(true);
    ASSERT_TRUE(Until([&] { return b.Saw("leftRoom") && a.Saw("left 2 inactive"); }));
    a.client->SetCustomProperties({{"r", 4}});
    b.client->ReconnectAndRejoin();
    // a's write and b's rejoin travel on two connections: the write may reach the rejoiner in its
    // joining table or as an update right after, so wait for it before comparing the tables.
    ASSERT_TRUE(Until([&] {
        return b.client->InRoom() && a.Saw("entered 2") && b.client->CustomProperties().contains("r");
    }));
    EXPECT_EQ(b.client->LocalActor(), 2);
    EXPECT_EQ(b.client->CustomProperties(), a.client->CustomProperties());
    EXPECT_EQ(std::get<std::int32_t>(b.client->CustomProperties().at("r")), 4);
}

TEST_F(RoomsTest, CallsAreStampedOrderedAndSeeTheWritesBeforeThem) {
    Seat& a = Host("A", 0);
    Seat& b = Joiner("B", 0);
    Seat& c = Joiner("C", 0);
    for (Seat* s : {&a, &b, &c}) {
        s->Record("All");
        s->Record("Step");
        s->Record("Reply");
    }
    // A call to All runs the sender's handler inside the send.
    Step(1234);
    a.client->RaiseEvent("All", Target::All, {std::string("x"), true});
    ASSERT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(a.calls[0].info.sender, 1);

    for (int i = 0; i < 50; ++i) {
        a.client->SetCustomProperties({{"1h", i}});
        a.client->RaiseEvent("Step", Target::Others, {i, std::vector<std::string>{"k" + std::to_string(i)}});
    }
    ASSERT_TRUE(Until([&] { return b.calls.size() == 51 && c.calls.size() == 51; }));
    for (Seat* s : {&b, &c}) {
        EXPECT_EQ(s->calls[0].name, "All");
        EXPECT_EQ(s->calls[0].info.sender, 1);
        EXPECT_EQ(s->calls[0].info.timeMs, kStartMs + 1234) << "the server's clock";
        for (int i = 0; i < 50; ++i) {
            const auto& got = s->calls[1 + i];
            ASSERT_EQ(got.name, "Step");
            EXPECT_EQ(std::get<std::int32_t>(got.args[0]), i) << "send order";
            EXPECT_EQ(std::get<std::int32_t>(got.propsWhenHandled.at("1h")), i)
                << "the write before the call";
            EXPECT_EQ(got.info.sender, 1);
        }
    }
    // The All call is not echoed back: b's reply comes after everything a sent was relayed.
    b.client->RaiseEvent("Reply", Target::Others, {});
    ASSERT_TRUE(Until([&] { return a.calls.size() == 2 && c.calls.size() == 52; }));
    EXPECT_EQ(a.calls[1].name, "Reply");
    EXPECT_EQ(a.calls[1].info.sender, 2);
    EXPECT_TRUE(
        std::none_of(a.calls.begin() + 1, a.calls.end(), [](const auto& g) { return g.name == "All"; }));
}

// Five members send at once, so their frames are handled on several server threads and each receiver's
// frames are queued from several of them and written in batches: every sender's calls still arrive in
// its order, whole, each after that sender's write before it.
TEST_F(RoomsTest, MembersSendingAtOnceKeepEachSendersOrder) {
    constexpr int kRounds = 200;
    std::vector<Seat*> seats = {&Host("A", 0)};
    for (const char* name : {"B", "C", "D", "E"})
        seats.push_back(&Joiner(name, 0));
    for (Seat* s : seats) {
        s->Record("Step");
        s->Record("Big");
    }
    // Props events, calls of a few hundred bytes and a last call past 64 kB: a batch holds frames of
    // all three length forms.
    const std::string filler(300, 'x');
    for (int i = 0; i < kRounds; ++i)
        for (Seat* s : seats) {
            const int actor = s->client->LocalActor();
            s->client->SetCustomProperties({{std::to_string(actor) + "h", i}});
            s->client->RaiseEvent("Step", Target::Others, {actor, i, filler});
        }
    const std::string big(65500, 'y');
    seats[0]->client->RaiseEvent("Big", Target::Others, {big});
    const std::size_t expected = static_cast<std::size_t>(kRounds) * (seats.size() - 1);
    ASSERT_TRUE(Until([&] {
        return std::all_of(seats.begin(), seats.end(),
                           [&](Seat* s) { return s->calls.size() == expected + (s == seats[0] ? 0 : 1); });
    }));
    for (Seat* receiver : seats) {
        std::map<int, int> next;  // sender -> the round it must send next
        for (const auto& got : receiver->calls) {
            if (got.name == "Big") {
                EXPECT_EQ(std::get<std::string>(got.args[0]), big) << "the long frame arrived whole";
                EXPECT_EQ(next[1], kRounds) << "after everything its sender sent before it";
                continue;
            }
            const int sender = std::get<std::int32_t>(got.args[0]);
            const int round = std::get<std::int32_t>(got.args[1]);
            ASSERT_EQ(got.info.sender, sender) << "the server's stamp";
            ASSERT_NE(sender, receiver->client->LocalActor()) << "not echoed";
            ASSERT_EQ(round, next[sender]++) << "actor " << sender << "'s send order";
            ASSERT_EQ(std::get<std::string>(got.args[2]), filler) << "the frame arrived whole";
            ASSERT_EQ(std::get<std::int32_t>(got.propsWhenHandled.at(std::to_string(sender) + "h")), round)
                << "the sender's write before the call";
        }
    }
}

TEST_F(RoomsTest, ASilentClientTurnsInactiveTheMasterSwitchesAndItRejoinsTheClosedRoom) {
    Seat& a = Host("A", 4);
    Seat& b = Joiner("B", 4);
    Seat& c = Joiner("C", 4);
    a.client->SetRoomFlags(false, false);
    ASSERT_TRUE(Until([&] { return !b.client->RoomVisible() && !c.client->RoomOpen(); }));

    // a's network goes away: it neither sends nor hears. The others keep their heartbeat.
    a.client->FreezeLinkForTests();
    Step(6000);
    const int bBeats = b.client->HeartbeatsAnswered();
    const int cBeats = c.client->HeartbeatsAnswered();
    ASSERT_TRUE(Until(
        [&] { return b.client->HeartbeatsAnswered() > bBeats && c.client->HeartbeatsAnswered() > cBeats; }));
    EXPECT_FALSE(a.dropped);
    EXPECT_FALSE(b.Saw("left 1 inactive"));
    Step(6000);
    // The master's switch is its own event, right after "left".
    ASSERT_TRUE(Until([&] {
        return a.dropped && b.Saw("left 1 inactive") && c.Saw("left 1 inactive") &&
               c.client->MasterActor() == 2 && b.Saw("master 2");
    }));
    EXPECT_EQ(*a.dropped, LinkDrop::ServerTimeout) << "the library noticed the silence itself";
    EXPECT_FALSE(a.client->InRoom());
    EXPECT_TRUE(b.Saw("master 2"));
    EXPECT_TRUE(b.client->IsMasterClient());
    EXPECT_EQ(c.client->MasterActor(), 2);
    EXPECT_TRUE(b.client->FindPlayer(1)->inactive);

    // While a is away the match goes on; its rejoin brings the current table and its own actor back.
    b.client->SetCustomProperties({{"r", 2}, {"1h", 5}});
    b.Record("Ping");
    c.client->RaiseEvent("Ping", Target::Others, {});
    ASSERT_TRUE(Until([&] { return b.calls.size() == 1; }));
    ASSERT_TRUE(a.client->ReconnectAndRejoin());
    ASSERT_TRUE(Until([&] { return a.client->InRoom() && b.Saw("entered 1") && c.Saw("entered 1"); }));
    EXPECT_EQ(a.client->LocalActor(), 1);
    EXPECT_EQ(std::get<std::int32_t>(a.client->CustomProperties().at("r")), 2);
    EXPECT_EQ(std::get<std::int32_t>(a.client->CustomProperties().at("1h")), 5);
    EXPECT_FALSE(a.client->RoomOpen());
    EXPECT_EQ(a.client->MasterActor(), 2) << "a returning member joins as an ordinary one";
    EXPECT_FALSE(b.Saw("master 1"));

    // A leave for good cannot come back.
    c.client->LeaveRoom(false);
    ASSERT_TRUE(Until([&] { return c.Saw("leftRoom") && a.Saw("left 3"); }));
    EXPECT_FALSE(a.client->FindPlayer(3));
    EXPECT_FALSE(c.client->ReconnectAndRejoin());
    RawPeer raw(Port());
    ASSERT_EQ(ErrorCode(raw.Hello(c.token)), "ok");
    EXPECT_EQ(ErrorCode(raw.Call(Json{{"op", "rejoin"}, {"room", a.client->RoomName()}}, 1)), "not-found");

    // With no active member left the room is kept five minutes, then removed.
    const std::string name = a.client->RoomName();
    a.client->Disconnect();
    b.client->Disconnect();
    ASSERT_TRUE(
        Until([&] { return a.dropped == LinkDrop::ClientRequest && b.dropped == LinkDrop::ClientRequest; }));
    // rawA, silent from before the step, is closed by the same check that removes idle rooms.
    RawPeer rawA(Port());
    ASSERT_EQ(ErrorCode(rawA.Hello(a.token)), "ok");
    Step(5 * 60 * 1000);
    ASSERT_TRUE(rawA.ClosedByServer());
    RawPeer rawB(Port());
    ASSERT_EQ(ErrorCode(rawB.Hello(b.token)), "ok");
    EXPECT_EQ(ErrorCode(rawB.Call(Json{{"op", "rejoin"}, {"room", name}}, 2)), "not-found");
}

TEST_F(RoomsTest, ARejoinOnANewConnectionTakesTheSeatFromTheOldOne) {
    Seat& a = Host("A", 3);
    Seat& b = Joiner("B", 3);
    // a comes back on a new connection before the server has found the old one dead.
    RawPeer again(Port());
    ASSERT_EQ(ErrorCode(again.Hello(a.token)), "ok");
    Json joined = again.Call(Json{{"op", "rejoin"}, {"room", a.client->RoomName()}}, 1);
    ASSERT_EQ(ErrorCode(joined), "ok");
    EXPECT_EQ(joined.value("actor", 0), 1);
    ASSERT_TRUE(Until([&] { return a.dropped && b.Saw("left 1 inactive") && b.Saw("entered 1"); }));
    EXPECT_EQ(*a.dropped, LinkDrop::ConnectionLost) << "the old connection is closed by the server";
    EXPECT_FALSE(b.client->FindPlayer(1)->inactive);
    EXPECT_EQ(b.client->Players().size(), 2u);
}

}  // namespace
}  // namespace rooms::test
