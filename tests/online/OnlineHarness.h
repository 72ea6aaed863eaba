// Two or three room clients on the real server, each with its own NetworkManager and its own copy
// of the static match state: every client of a real match is a process of its own, so the harness
// swaps each client's state in while that client runs (its frame, its sends) and out afterwards.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../rooms/RoomsHarness.h"
#include "cardgame/online/NetworkManager.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"

namespace online::test {

using KBGM = KanjiBoardGameManager;

// The static state one client sees.
struct MatchState {
    KBGM::PlayerList all;
    KBGM::PlayerList ai;
    OrderedMap<int, int> ids;
    int curRound = 0;
    int countDown = -1;
    int mainID = 0;
    int mainIndex = 0;
};

struct Client {
    rooms::test::Seat* seat = nullptr;
    MatchState state;
    std::unique_ptr<NetworkManager> nm;
    std::vector<std::string> log;
    // How often each event was raised here.
    int inited = 0, ready = 0, endedRound = 0, allEndedRound = 0, readyNewRound = 0, allReadyNewRound = 0;
    int updatedHP = 0, updatedGold = 0, updatedBuffers = 0, startedRound = 0, boostQuestions = 0;
    int reconnected = 0, playerReconnected = 0, disconnected = 0;
    std::size_t seatEvents = 0;  // stat, shop and card events raised here
    std::vector<engine::Subscription> subs;
    std::function<void()> onFrame;  // runs inside each of this client's frames

    int Actor() const { return seat->client->LocalActor(); }
    std::size_t Dropped() const {
        std::size_t n = 0;
        for (const auto& l : log)
            n += l.rfind("online: dropped", 0) == 0;
        return n;
    }
};

class OnlineTest : public rooms::test::RoomsTest {
protected:
    static constexpr double FRAME_SECONDS = 1.0 / 30.0;

    void TearDown() override {
        clients_.clear();
        KBGM::networkManager = nullptr;
        KBGM::ResetMatchState();
        KBGM::IsMultiplayMode = false;
        RoomsTest::TearDown();
    }

    // Runs fn with that client's state in the statics.
    template <typename Fn>
    void As(Client& c, Fn fn) {
        Client* outer = current_;
        current_ = &c;
        KBGM::AllPlayerInfo = c.state.all;
        KBGM::AIPlayersInfo = c.state.ai;
        KBGM::PlayerIDIndexMap = c.state.ids;
        KBGM::CurRound = c.state.curRound;
        KBGM::CountDownTimer = c.state.countDown;
        KBGM::MainPlayerID = c.state.mainID;
        KBGM::MainPlayerIndex = c.state.mainIndex;
        KBGM::networkManager = c.nm.get();
        KBGM::IsMultiplayMode = true;
        fn();
        c.state.all = KBGM::AllPlayerInfo;
        c.state.ai = KBGM::AIPlayersInfo;
        c.state.ids = KBGM::PlayerIDIndexMap;
        c.state.curRound = KBGM::CurRound;
        c.state.countDown = KBGM::CountDownTimer;
        KBGM::networkManager = nullptr;
        current_ = outer;
        if (outer) {
            // Back to the client whose frame this ran in.
            KBGM::AllPlayerInfo = outer->state.all;
            KBGM::AIPlayersInfo = outer->state.ai;
            KBGM::PlayerIDIndexMap = outer->state.ids;
            KBGM::CurRound = outer->state.curRound;
            KBGM::CountDownTimer = outer->state.countDown;
            KBGM::MainPlayerID = outer->state.mainID;
            KBGM::MainPlayerIndex = outer->state.mainIndex;
            KBGM::networkManager = outer->nm.get();
        }
    }

    // Frames of every client until pred holds (bounded in real time: answers come over sockets).
    bool Pump(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (auto& c : clients_) {
                As(*c, [&] {
                    c->seat->client->Service();
                    if (c->seat->dropped) {
                        c->seat->dropped.reset();
                        c->nm->HandleDisconnected();
                    }
                    c->nm->Frame(FRAME_SECONDS);
                    if (c->onFrame)
                        c->onFrame();
                });
            }
            if (pred())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::yield();
        }
    }

    // A room of `humans` players (the first is the master) and computer seats up to `seats`; every
    // client seats the humans in actor order, then the computers (ID AI_ID_BUFF + seat).
    void Start(int humans, int seats) {
        std::vector<rooms::test::Seat*> joined{&Host("host", 1)};
        for (int i = 1; i < humans; ++i)
            joined.push_back(&Joiner("guest" + std::to_string(i), 1));
        ASSERT_TRUE(
            Until([&] { return joined[0]->client->Players().size() == static_cast<std::size_t>(humans); }));
        for (auto* s : joined) {
            auto c = std::make_unique<Client>();
            c->seat = s;
            c->state.mainID = s->client->LocalActor();
            for (int seat = 0; seat < seats; ++seat) {
                auto p = std::make_shared<PlayerInfo>();
                p->ID = seat < humans ? joined[static_cast<std::size_t>(seat)]->client->LocalActor()
                                      : KBGM::AI_ID_BUFF + seat;
                c->state.all.push_back(p);
                if (seat >= humans)
                    c->state.ai.push_back(p);
                c->state.ids.Insert(p->ID, seat);
                if (p->ID == c->state.mainID)
                    c->state.mainIndex = seat;
            }
            Client* raw = c.get();
            // The app's room listener hands departures, joins, refusals and master switches to the
            // component as they happen, inside Service().
            s->onEvent = [this, raw](const std::string& e) {
                auto hand = [&] {
                    if (e.rfind("left ", 0) == 0)
                        raw->nm->HandlePlayerLeft(std::stoi(e.substr(5)));
                    else if (e.rfind("joined ", 0) == 0)
                        raw->nm->HandleJoinedRoom();
                    else if (e.rfind("rejoinFailed", 0) == 0)
                        raw->nm->HandleRejoinFailed();
                    else if (e.rfind("master ", 0) == 0)
                        raw->nm->HandleMasterSwitched();
                };
                // Outside this client's frame (a plain Until of the rooms harness) its state is
                // swapped in first.
                if (current_ == raw)
                    hand();
                else
                    As(*raw, hand);
            };
            c->nm = std::make_unique<NetworkManager>(
                *s->client, [raw](std::string_view line) { raw->log.emplace_back(line); });
            NetworkManager& nm = *c->nm;
            c->subs.push_back(nm.OnAllPlayersInited.Subscribe([raw] { ++raw->inited; }));
            c->subs.push_back(nm.OnAllPlayersReady.Subscribe([raw] { ++raw->ready; }));
            c->subs.push_back(nm.OnPlayerEndedRound.Subscribe([raw](int, int, int) { ++raw->endedRound; }));
            c->subs.push_back(nm.OnAllPlayersEndedRound.Subscribe([raw] { ++raw->allEndedRound; }));
            c->subs.push_back(nm.OnPlayersReadyNewRound.Subscribe(
                [raw](int, std::vector<std::string>) { ++raw->readyNewRound; }));
            c->subs.push_back(nm.OnAllPlayersReadyNewRound.Subscribe([raw] { ++raw->allReadyNewRound; }));
            c->subs.push_back(nm.OnPlayerUpdatedHP.Subscribe([raw](int, int) { ++raw->updatedHP; }));
            c->subs.push_back(nm.OnPlayerUpdatedGold.Subscribe([raw](int, int) { ++raw->updatedGold; }));
            c->subs.push_back(nm.OnPlayerUpdatedBuffers.Subscribe(
                [raw](int, std::vector<std::int32_t>) { ++raw->updatedBuffers; }));
            c->subs.push_back(nm.OnPlayerStartedRound.Subscribe(
                [raw](int, std::vector<std::string>, int) { ++raw->startedRound; }));
            c->subs.push_back(
                nm.OnGetBoostQuestions.Subscribe([raw](std::vector<std::string>) { ++raw->boostQuestions; }));
            // The match screen stores every stat it is handed in the seat's record.
            auto store = [raw](engine::Event<int, int>& e, void (PlayerInfo::*set)(int)) {
                raw->subs.push_back(e.Subscribe([raw, set](int seat, int v) {
                    ++raw->seatEvents;
                    (KBGM::AllPlayerInfo[static_cast<std::size_t>(seat)].get()->*set)(v);
                }));
            };
            store(nm.OnPlayerUpdatedGold, &PlayerInfo::SetGold);
            store(nm.OnPlayerUpdatedHP, &PlayerInfo::SetHP);
            store(nm.OnPlayerUpdatedLevel, &PlayerInfo::SetLevel);
            store(nm.OnPlayerUpdatedExp, &PlayerInfo::SetExp);
            store(nm.OnPlayerUpdatedBoostBonus, &PlayerInfo::SetBoostBonus);
            store(nm.OnPlayerUpdatedWinningStreak, &PlayerInfo::SetWinningStreak);
            store(nm.OnPlayerUpdatedLosingStreak, &PlayerInfo::SetLosingStreak);
            c->subs.push_back(
                nm.OnPlayerUpdatedBuffers.Subscribe([raw](int seat, std::vector<std::int32_t> b) {
                    ++raw->seatEvents;
                    std::copy(b.begin(), b.end(),
                              KBGM::AllPlayerInfo[static_cast<std::size_t>(seat)]->Buffers.begin());
                }));
            c->subs.push_back(nm.OnClientReconnected.Subscribe([raw] { ++raw->reconnected; }));
            c->subs.push_back(nm.OnPlayerReconnected.Subscribe([raw](int) { ++raw->playerReconnected; }));
            c->subs.push_back(nm.OnClientDisconnected.Subscribe([raw] { ++raw->disconnected; }));
            clients_.push_back(std::move(c));
        }
    }

    Client& C(std::size_t i) { return *clients_[i]; }
    std::size_t Awaited(Client& c) { return c.nm->totalRecieved ? c.nm->totalRecieved->size() : 0; }
    int Phase(Client& c) { return c.nm->OnRecievedAllInfoCallBackType; }

    // Every client inits and sends its own "GetPlayerInited"; the master also for the computers.
    // Then, as the match screen does on OnAllPlayersInited, each sends its ready messages.
    void PlayToFights() {
        for (auto& c : clients_)
            As(*c, [&] { c->nm->Init(); });
        for (auto& c : clients_) {
            Client* raw = c.get();
            c->subs.push_back(c->nm->OnAllPlayersInited.Subscribe(
                [this, raw] { SendOwn(*raw, &NetworkManager::SendReadyEvent); }));
        }
        for (auto& c : clients_)
            As(*c, [&] { SendOwn(*c, &NetworkManager::SendInitedEvent); });
        ASSERT_TRUE(Pump([&] {
            for (auto& c : clients_)
                if (c->ready != 1 || Phase(*c) != 3)
                    return false;
            return true;
        })) << "every client reached the fights";
    }

    // Sends for the client's own seat and, on the master, for every computer seat (state swapped in).
    void SendOwn(Client& c, void (NetworkManager::*send)(int)) {
        (c.nm.get()->*send)(c.Actor());
        if (c.seat->client->IsMasterClient())
            for (const auto& ai : KBGM::AIPlayersInfo)
                (c.nm.get()->*send)(ai->ID);
    }

    std::vector<std::unique_ptr<Client>> clients_;
    Client* current_ = nullptr;  // whose state is in the statics (As)
};

}  // namespace online::test
