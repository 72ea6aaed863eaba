// The master leaving in the middle of a match: the next master takes the step its departure
// completed, the match goes on in lock-step on the remaining clients, and the old master comes back
// as an ordinary seat that is answered by the new one.
#include "OnlineHarness.h"

namespace online::test {
namespace {

TEST_F(OnlineTest, TheNextMasterFinishesTheStepAndTheOldOneReturnsAsASeat) {
    Start(3, 5);
    PlayToFights();
    Client& old = C(0);
    Client& next = C(1);
    Client& other = C(2);
    int becameMaster = 0;
    next.subs.push_back(next.nm->OnBecameMaster.Subscribe([&] { ++becameMaster; }));
    // The master settled every seat but its own, then its connection dropped.
    As(old, [&] {
        for (int seat = 1; seat < 5; ++seat)
            old.nm->SendEndRoundEvent(seat);
        old.nm->isForceQuit = true;  // it stays away until the hand-over is checked
    });
    ASSERT_TRUE(Pump([&] { return Awaited(next) == 1 && Awaited(other) == 1; }));
    const int oldActor = old.Actor();
    old.seat->client->Disconnect();
    ASSERT_TRUE(Pump([&] { return next.allEndedRound == 1 && other.allEndedRound == 1; }))
        << "the next master took the end-of-round step the departure completed";
    EXPECT_TRUE(next.seat->client->IsMasterClient());
    EXPECT_EQ(becameMaster, 1);
    for (Client* c : {&next, &other}) {
        EXPECT_EQ(c->state.curRound, 1) << "one round step, taken once";
        EXPECT_EQ(Phase(*c), 4);
        EXPECT_FALSE(c->nm->totalRecieved->contains(oldActor));
    }
    EXPECT_EQ(std::get<std::int32_t>(next.seat->client->CustomProperties().at("r")), 1);

    // The match goes on without it: round 1's ready messages step phase 4 on the new master.
    As(other, [&] { other.nm->SendReadyNewRoundEvent(other.Actor()); });
    As(next, [&] { SendOwn(next, &NetworkManager::SendReadyNewRoundEvent); });
    ASSERT_TRUE(Pump([&] { return next.allReadyNewRound == 1 && Phase(other) == 3; }));

    // The old master returns: an ordinary seat, answered by the new master.
    old.nm->isForceQuit = false;
    ASSERT_TRUE(Pump([&] { return old.reconnected == 1; }));
    EXPECT_FALSE(old.seat->client->IsMasterClient());
    EXPECT_EQ(old.state.curRound, 1);
    EXPECT_EQ(next.playerReconnected, 1);
    EXPECT_TRUE(next.seat->client->IsMasterClient()) << "the master stays where it went";
}

}  // namespace
}  // namespace online::test
