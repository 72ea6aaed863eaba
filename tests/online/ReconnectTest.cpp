// A seat that drops out of a running match rejoins by itself, announces its return and follows the
// master's answer; seat calls of the rebuild wait and come in order; a quit ends the rejoining.
// Real clients on the in-process server; the room listener's notices reach the component as the
// app's listener hands them on.
#include "OnlineHarness.h"
#include "core/GameManager.h"

namespace online::test {
namespace {

using services::rooms::Target;

class ReconnectTest : public OnlineTest {
protected:
    // Round 0's fights end on the master: every client is then in phase 4 of round 1.
    void EndFirstRound() {
        As(C(0), [&] {
            for (int seat = 0; seat < static_cast<int>(KBGM::AllPlayerInfo.size()); ++seat)
                C(0).nm->SendEndRoundEvent(seat);
        });
        ASSERT_TRUE(Pump([&] {
            for (auto& c : clients_)
                if (c->state.curRound != 1 || Phase(*c) != 4)
                    return false;
            return true;
        }));
    }
    // The guest's connection drops; the host sees it leave, the guest rejoins by itself and is
    // answered.
    void DropAndReturn(Client& guest) {
        const int answered = guest.reconnected;
        guest.seat->client->Disconnect();
        ASSERT_TRUE(Pump([&] { return guest.reconnected > answered; })) << "the return is answered";
    }
};

TEST_F(ReconnectTest, TheAnswerFollowsTheMastersPhase) {
    Start(2, 5);
    PlayToFights();
    EndFirstRound();
    Client& host = C(0);
    Client& guest = C(1);
    struct Case {
        const char* what;
        int masterTimer;
        int answer;
        bool awaited;
    };
    const Case cases[] = {
        {"between rounds (fights over, no countdown yet)", -1, -2, true},
        {"shopping with 12 s left", 12, 12, true},
        {"shopping with 2 s left", 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.state.countDown = c.masterTimer;
        const int seen = host.playerReconnected;
        DropAndReturn(guest);
        EXPECT_EQ(host.playerReconnected, seen + 1);
        EXPECT_EQ(guest.state.countDown, c.answer) << "the guest takes the master's answer";
        EXPECT_EQ(guest.state.curRound, 1);
        EXPECT_EQ(host.nm->totalRecieved->contains(guest.Actor()), c.awaited);
        EXPECT_TRUE(host.nm->DisconnectedPlayers.empty()) << "the return clears the departure";
        EXPECT_FALSE(guest.nm->IsHandlingReconnection);
        EXPECT_TRUE(guest.nm->IsRetrievingAfterRecconnected);
    }
    EXPECT_EQ(guest.disconnected, 3);
}

TEST_F(ReconnectTest, ADropBeforeTheFirstRoundEndsIsAnnounced) {
    Start(2, 2);
    Client& host = C(0);
    Client& guest = C(1);
    As(host, [&] { host.nm->Init(); });
    As(guest, [&] { guest.nm->Init(); });
    ASSERT_TRUE(Pump([&] { return guest.seat->client->CustomProperties().contains("r"); }))
        << "the round key exists from the start";
    DropAndReturn(guest);
    EXPECT_EQ(host.playerReconnected, 1);
    EXPECT_EQ(guest.state.curRound, 0);
}

TEST_F(ReconnectTest, SeatCallsOfTheRebuildComeAfterItInArrivalOrder) {
    Start(2, 2);
    PlayToFights();
    Client& host = C(0);
    Client& guest = C(1);
    std::vector<std::string> got;
    int reconnectedAt = -1;
    guest.subs.push_back(
        guest.nm->OnClientReconnected.Subscribe([&] { reconnectedAt = static_cast<int>(got.size()); }));
    guest.subs.push_back(guest.nm->OnPlayerMovedCard.Subscribe(
        [&](int, std::string k, int p) { got.push_back("move " + k + " " + std::to_string(p)); }));
    guest.subs.push_back(guest.nm->OnPlayerUpdatedGold.Subscribe(
        [&](int, int g) { got.push_back("gold " + std::to_string(g)); }));
    // The master's own seat changes while the guest is rebuilding: its calls go out before the
    // answer to the return, so they reach the guest during its rebuild.
    host.subs.push_back(host.nm->OnPlayerReconnected.Subscribe([&](int) {
        host.nm->SendMovedCardEvent(host.Actor(), "会", 1);
        host.nm->SendUpdatedGoldEvent(host.Actor(), 5);
        host.nm->SendMovedCardEvent(host.Actor(), "同", 2);
    }));
    DropAndReturn(guest);
    EXPECT_EQ(reconnectedAt, 0) << "nothing was raised before the rebuild";
    EXPECT_TRUE(got.empty()) << "card events wait at least a frame after the rebuild";
    ASSERT_TRUE(Pump([&] { return got.size() == 3; }));
    EXPECT_EQ(got, (std::vector<std::string>{"move 会 1", "gold 5", "move 同 2"})) << "in arrival order";

    // After a return every card event waits a frame, even alone.
    got.clear();
    As(host, [&] { host.nm->SendMovedCardEvent(host.Actor(), "会", 4); });
    int frame = 0, queuedAt = -1, raisedAt = -1;
    guest.onFrame = [&] {
        ++frame;
        if (queuedAt < 0 && guest.nm->RetrieveStack == 1)
            queuedAt = frame;
        if (raisedAt < 0 && !got.empty())
            raisedAt = frame;
    };
    ASSERT_TRUE(Pump([&] { return got.size() == 1; }));
    EXPECT_GE(queuedAt, 1) << "the event waited in the queue";
    EXPECT_GT(raisedAt, queuedAt) << "raised a frame after it arrived, never at once";
    EXPECT_EQ(got[0], "move 会 4");
}

TEST_F(ReconnectTest, ARefusedRejoinIsAskedAgainUntilAccepted) {
    Start(2, 2);
    PlayToFights();
    Client& host = C(0);
    Client& guest = C(1);
    const int actor = guest.Actor();
    guest.seat->client->Disconnect();
    ASSERT_TRUE(Until([&] { return host.seat->Saw("left " + std::to_string(actor) + " inactive"); }));
    // Four newcomers fill the room's five active places: the rejoin is refused.
    std::vector<rooms::test::Seat*> fill;
    for (int i = 0; i < 4; ++i)
        fill.push_back(&Joiner("filler" + std::to_string(i), 1));
    auto refusals = [&] {
        return std::count_if(guest.seat->log.begin(), guest.seat->log.end(),
                             [](const std::string& e) { return e.rfind("rejoinFailed", 0) == 0; });
    };
    ASSERT_TRUE(Pump([&] { return refusals() >= 3; })) << "each refusal is asked again";
    EXPECT_FALSE(guest.seat->client->InRoom());
    // Two minutes away: the player is offered to quit, once.
    int offers = 0;
    guest.subs.push_back(guest.nm->OnQuitOffered.Subscribe([&] { ++offers; }));
    As(guest, [&] {
        guest.nm->Frame(NetworkManager::QUIT_OFFER_SECONDS);
        guest.nm->Frame(1.0);
    });
    EXPECT_EQ(offers, 1);
    fill[0]->client->LeaveRoom(false);
    ASSERT_TRUE(Pump([&] { return guest.reconnected == 1; })) << "the place that came free is taken";
    EXPECT_EQ(host.playerReconnected, 1);
}

TEST_F(ReconnectTest, QuittingStopsTheRejoinAndOnlyItsOwnQuestionQuits) {
    Start(2, 2);
    PlayToFights();
    Client& guest = C(1);
    int quits = 0;
    guest.subs.push_back(guest.nm->OnQuitGame.Subscribe([&] { ++quits; }));
    // A "yes" to another question leaves the match alone.
    GameManager::FinishConfirmation(1);
    EXPECT_FALSE(guest.nm->isForceQuit);
    EXPECT_TRUE(guest.seat->client->InRoom());
    // The quit question answered "no", then "yes".
    guest.nm->AskQuitGame("quit?");
    GameManager::FinishConfirmation(0);
    EXPECT_FALSE(guest.nm->isForceQuit);
    guest.nm->AskQuitGame("quit?");
    GameManager::FinishConfirmation(1);
    EXPECT_TRUE(guest.nm->isForceQuit);
    EXPECT_EQ(quits, 1);
    guest.nm->QuitGame();
    EXPECT_EQ(quits, 1) << "a second quit only disconnects again";
    EXPECT_FALSE(Pump([&] { return guest.seat->client->InRoom(); }, std::chrono::milliseconds(500)))
        << "no rejoin after a quit";
    EXPECT_EQ(C(0).playerReconnected, 0);
}

TEST_F(ReconnectTest, TheLocalEndOfABoostRoundGoesOutOnce) {
    Start(2, 2);
    PlayToFights();
    Client& guest = C(1);
    As(guest, [&] {
        KBGM::CurRound = 1;  // a boost round
        guest.nm->SendEndRoundEvent(guest.state.mainIndex);
        guest.nm->SendEndRoundEvent(guest.state.mainIndex);
        KBGM::CurRound = 0;
    });
    EXPECT_EQ(std::count_if(guest.log.begin(), guest.log.end(),
                            [](const std::string& l) { return l.find("sent already") != std::string::npos; }),
              1);
}

}  // namespace
}  // namespace online::test
