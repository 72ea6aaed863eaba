// The copy of a remote seat kept by every other client: each card event of the sender, replayed by
// the mirror, leaves the same two team strings on the receiver as on the sender; a bought idiom
// pack is mirrored though its cards are not on offer; a rebuild keeps unchanged rows and refuses a
// pair that breaks the team rules. Two real clients on the in-process server.
#include "OnlineHarness.h"
#include "cardgame/online/OnlineSeatHandlers.h"
#include "cardgame/online/SeatMirror.h"
#include "cardgame/rules/KanjiBoardGameSeat.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

namespace online::test {
namespace {

using Strings = std::vector<std::string>;

// One client's seats: rows and shop per seat, on objects of the test's engine.
struct Seats {
    // Both vectors are indexed by seat number. The rows are owned here, while the shops are
    // components on scene objects and are only pointed to.
    std::vector<std::unique_ptr<KanjiBoardGameSeat>> rows;
    std::vector<KanjiBoardGameShopManager*> shops;
};

// Client 0 is the host and client 1 the guest. The guest plays on its own seat 1, its
// NetworkManager sends the events, and the host's subscriptions replay them on its copy of seat 1
// through mirror_. seats_ is indexed by client first and seat second, so seats_[0].rows[1] is the
// host's copy of the guest.
class SeatMirrorTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        rules_test::LoadFixture();
        KBGM::KanjiList = DataBaseManager::KanjiList;
        KBGM::RarityMap = {};
        // Rarities run 1 to 5 and start over: index 0 gets 1, index 4 gets 5, index 5 gets 1
        // again. Every kanji of the pool gets an entry, which the idiom pack step needs because it
        // dereferences what Find returns.
        for (std::size_t i = 0; i < DataBaseManager::KanjiList.size(); ++i)
            KBGM::RarityMap.Insert(DataBaseManager::KanjiList[i]->Kanji(), 1 + static_cast<int>(i % 5));
        // Two humans on two seats leave no computer players, so seat 0 is the host's and seat 1
        // the guest's.
        Start(2, 2);
        scene_ = engine_.Scenes().CreateScene("mirror");
        // Build reads the player records from the statics, so each client's state has to be
        // swapped in around it.
        for (std::size_t c = 0; c < 2; ++c)
            As(C(c), [&] { Build(C(c), seats_[c]); });
        // The host keeps the guest's seat (1) by its mirror.
        mirror_ = std::make_unique<SeatMirror>(*seats_[0].rows[1], *seats_[0].shops[1],
                                               [this](std::string_view l) { C(0).log.emplace_back(l); });
        NetworkManager& nm = *C(0).nm;
        auto& subs = C(0).subs;
        // Counted after the mirror call in each handler, so a higher handled_ means the replay is
        // finished and not merely that the event arrived.
        auto count = [this] { ++handled_; };
        subs.push_back(nm.OnPlayerInitedShop.Subscribe([this, count](int, std::string s) {
            mirror_->NWGetShoppingList(s);
            count();
        }));
        subs.push_back(
            nm.OnPlayerBoughtACard.Subscribe([this, count](int, std::string k, int p, bool i, bool u) {
                mirror_->NWBuyACard(k, p, i, u);
                count();
            }));
        subs.push_back(nm.OnPlayerAddedCard.Subscribe([this, count](int, std::string k, int p) {
            mirror_->NWAddCardToTeam(k, p);
            count();
        }));
        subs.push_back(nm.OnPlayerSwappedCard.Subscribe([this, count](int, std::string a, std::string b) {
            mirror_->NWSwapCard(a, b);
            count();
        }));
        subs.push_back(nm.OnPlayerMigratedCard.Subscribe([this, count](int, std::string k, int p) {
            mirror_->NWMigrateCard(k, p);
            count();
        }));
        subs.push_back(nm.OnPlayerDrewCard.Subscribe([this, count](int, std::string k, int p) {
            mirror_->NWDrawCard(k, p);
            count();
        }));
        subs.push_back(nm.OnPlayerMovedCard.Subscribe([this, count](int, std::string k, int p) {
            mirror_->NWMoveCard(k, p);
            count();
        }));
        subs.push_back(nm.OnPlayerSoldCard.Subscribe([this, count](int, std::string k) {
            mirror_->NWSoldCard(k);
            count();
        }));
        subs.push_back(nm.OnPlayerUpgradeCard.Subscribe([this, count](int, std::string k, std::string s) {
            mirror_->NWUpgradeCard(k, s);
            count();
        }));
        subs.push_back(nm.OnPlayerAuto.Subscribe([this, count](int, Strings t, std::string s) {
            mirror_->NWAuto(t, s);
            count();
        }));
    }
    // The mirror works on the host's seat, so it goes before the clients and their match state do.
    // The fixture data is reset last, once nothing of the match is left.
    void TearDown() override {
        mirror_.reset();
        OnlineTest::TearDown();
        rules_test::ResetAll();
    }

    // Sets up both seats as client c sees them. Must run inside As(c), since the records come from
    // the statics.
    void Build(Client& c, Seats& out) {
        for (int i = 0; i < 2; ++i) {
            PlayerInfo& p = *KBGM::AllPlayerInfo[static_cast<std::size_t>(i)];
            const bool main = p.ID == c.Actor();
            p.IsMainPlayer = main;
            auto rows = std::make_unique<KanjiBoardGameSeat>();
            // The actor number and the seat index keep the names apart in the one scene both
            // clients share: actor 2's seat 0 is "seat20".
            engine::Object* object =
                scene_->CreateRoot("seat" + std::to_string(c.Actor()) + std::to_string(i));
            auto* shop = object->AddComponent<KanjiBoardGameShopManager>();
            shop->MyIndex = i;
            shop->IsMainPlayer = main;
            shop->IsPlayer = !main;
            shop->IsAI = false;
            shop->seat = rows.get();
            // Only the client's own seat gets a broadcaster. A copy has none, so replaying an
            // event on it has nothing to send the event out again with.
            shop->network = main ? c.nm.get() : nullptr;
            shop->Init();
            rows->MyIndex = i;
            rows->IsMainPlayer = main;
            rows->ShopManager = shop;
            rows->network = main ? c.nm.get() : nullptr;
            // Both clients start each seat from the same level and gold. Level 5 leaves room for
            // the few board cards used here; six are too many, as the rebuild test checks.
            p.SetLevel(5);
            p.SetGold(60);
            out.rows.push_back(std::move(rows));
            out.shops.push_back(shop);
        }
    }

    // Runs `act` on the guest's own seat, waits until the host handled `events` more events, and
    // compares the guest's rows with the host's copy of them.
    void Expect(const char* what, int events,
                const std::function<void(KanjiBoardGameSeat&, KanjiBoardGameShopManager&)>& act) {
        // SCOPED_TRACE names the step in failures raised inside act. An ASSERT in act leaves only
        // that lambda, so the wait and the comparisons below still run.
        SCOPED_TRACE(what);
        // Taken before act runs, so events of earlier steps don't count. With 3 handled so far and
        // events = 1, the wait ends at 4.
        const int before = handled_;
        As(C(1), [&] { act(*seats_[1].rows[1], *seats_[1].shops[1]); });
        ASSERT_TRUE(Pump([&] { return handled_ >= before + events; })) << what << " reached the host";
        // The records are held by shared pointer in each client's state, so they can be read here
        // without swapping the statics.
        const PlayerInfo& sender = *C(1).state.all[1];
        const PlayerInfo& copy = *C(0).state.all[1];
        EXPECT_EQ(copy.GetTeamOnBoardString(), sender.GetTeamOnBoardString()) << what << ": board";
        EXPECT_EQ(copy.GetTeamOnWaitString(), sender.GetTeamOnWaitString()) << what << ": bench";
        EXPECT_EQ(copy.AllCards.size(), sender.AllCards.size()) << what;
    }

    // Buys the card at the given offer and returns it, answering the question correctly when the
    // shop asks one. It returns a value, so it has to use EXPECT: gtest's ASSERT macros only work
    // in void functions.
    static KanjiCardRef Buy(KanjiBoardGameShopManager& shop, std::size_t offer) {
        // The reference is taken before the purchase, because the offer at this index may be
        // another card afterwards: the test below buys offer 0 three times and gets a, b and c.
        KanjiCardRef card = shop.shoppingList.at(offer);
        EXPECT_TRUE(shop.ChooseACardToBuy(card));
        if (shop.initQuestion.interactable) {
            EXPECT_TRUE(shop.AnswerInitQuestion(shop.initQuestion.rightIndex));
        }
        return card;
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the seats
    // whose shops live on its objects.
    engine::Engine engine_{engine::EngineSettings{}};
    engine::Scene* scene_ = nullptr;
    Seats seats_[2];
    std::unique_ptr<SeatMirror> mirror_;
    int handled_ = 0;
};

// The steps form one chain: each works on the rows the previous one left, and a, b and c are the
// same three cards throughout. Reordering or dropping a step changes what the later ones find.
TEST_F(SeatMirrorTest, EveryQueuedCardEventLeavesEqualTeamStrings) {
    KanjiCardRef a, b, c;
    Expect("a new shop list", 1, [](KanjiBoardGameSeat&, KanjiBoardGameShopManager& shop) {
        shop.ShowNewShoppingPanel("");
        ASSERT_GE(shop.shoppingList.size(), 3u);
    });
    EXPECT_EQ(seats_[0].shops[1]->ShoppingListString, seats_[1].shops[1]->ShoppingListString);
    Expect("GetBoughtACard", 1,
           [&](KanjiBoardGameSeat&, KanjiBoardGameShopManager& shop) { a = Buy(shop, 0); });
    Expect("a second purchase", 1,
           [&](KanjiBoardGameSeat&, KanjiBoardGameShopManager& shop) { b = Buy(shop, 0); });
    Expect("a third purchase", 1,
           [&](KanjiBoardGameSeat&, KanjiBoardGameShopManager& shop) { c = Buy(shop, 0); });
    Expect("GetAddedCardToTeam", 1, [&](KanjiBoardGameSeat& rows, KanjiBoardGameShopManager&) {
        ASSERT_TRUE(rows.AddCardMember(a, 3));
    });
    Expect("GetMigratedCard", 1, [&](KanjiBoardGameSeat& rows, KanjiBoardGameShopManager&) {
        ASSERT_TRUE(rows.MigrateCardPosition(rows.myLeftLocationsOnBoard, SeatRow::Board, *a, 3));
    });
    Expect("GetSwappedCard", 1,
           [&](KanjiBoardGameSeat& rows, KanjiBoardGameShopManager&) { rows.SwapCardMember(b, a); });
    Expect("GetDrewCard", 1, [&](KanjiBoardGameSeat& rows, KanjiBoardGameShopManager&) {
        ASSERT_TRUE(rows.DrawCardMember(b, 7));
    });
    Expect("GetMovedCard", 1, [&](KanjiBoardGameSeat& rows, KanjiBoardGameShopManager&) {
        // The dragger moves a card within its row, then announces it.
        rows.MyLeftLocationsOnWait[static_cast<std::size_t>(c->LocationIndex)] = 0;
        // The old place had to be freed first, since the card's index is the only record of it
        // used here. If the card stood at 2, entry 2 is now 0 and entry 9 becomes 1.
        c->LocationIndex = 9;
        rows.MyLeftLocationsOnWait[9] = 1;
        C(1).nm->SendMovedCardEvent(C(1).Actor(), c->Kanji(), 9);
    });
    Expect("GetUpgradeCard", 1, [&](KanjiBoardGameSeat& rows, KanjiBoardGameShopManager&) {
        // The selected card is the one that stays; c is merged into it and must be gone from both
        // sides.
        rows.selectedCard = a.get();
        rows.UpgradeCard(c);
    });
    EXPECT_EQ(C(0).state.all[1]->GetTeamOnWaitString().find(c->Kanji()), std::string::npos)
        << "the merged card left the copy";
    Expect("GetSoldCard", 1,
           [&](KanjiBoardGameSeat&, KanjiBoardGameShopManager& shop) { shop.SellCard(b, NeedUpdate::Yes); });
    Expect("GetAuto", 1, [&](KanjiBoardGameSeat& rows, KanjiBoardGameShopManager&) {
        // The planner's result (the bench card on the board) goes out as one auto-arrange.
        SeatBroadcaster* network = rows.network;
        // With no broadcaster the add below is not announced by itself, so the host learns of the
        // new arrangement from the auto event alone. The pointer is put back afterwards so the
        // seat can send again.
        rows.network = nullptr;
        ASSERT_TRUE(rows.AddCardMember(a, 0));
        rows.network = network;
        C(1).nm->SendAutoEvent(1);
    });
    // Four events are awaited, one for each card of the pack.
    Expect("an idiom pack", 4, [&](KanjiBoardGameSeat&, KanjiBoardGameShopManager& shop) {
        std::vector<KanjiCardRef> pack;
        for (const char* k : {"一", "心", "同", "体"})
            pack.push_back(
                KanjiBoardGameShopManager::GenerateACard(*KBGM::RarityMap.Find(k), rules_test::K(k)));
        ASSERT_TRUE(shop.BuyAYojiPack(pack, 0));
    });
    for (const char* k : {"一", "心", "同", "体"})
        EXPECT_NE(C(0).state.all[1]->AllKanji.find(k), std::string::npos)
            << k << " of the pack is on the copy";
}

// A team string lists cards as kanji, four digits, a dash, the place and "#". The third digit is
// the star: "同0021-4#" is 同 with star 2 at place 4, and "会0091-0#" is the star 9 case. The calls
// run in the host's state because the mirror's seat lives there.
TEST_F(SeatMirrorTest, RebuildKeepsUnchangedRowsAndRefusesBrokenPairs) {
    As(C(0), [&] {
        PlayerInfo& p = *KBGM::AllPlayerInfo[1];
        ASSERT_TRUE(mirror_->NWParsePlayerInfo("会0011-0#", "同0021-4#", nullptr));
        // Kept to compare identity: a row built anew would give the same string but a different
        // card object.
        const KanjiCard* board = p.CardsOnBoard.at(0).get();
        PlayerInfo stats;
        // Differs from the 60 given in Build, so the later check on 9 proves that the stats were
        // taken over.
        stats.SetGold(9);
        stats.SetLevel(5);
        ASSERT_TRUE(mirror_->NWParsePlayerInfo("会0011-0#", "休0011-1#", &stats));
        EXPECT_EQ(p.CardsOnBoard.at(0).get(), board) << "an unchanged row keeps its cards";
        EXPECT_EQ(p.GetTeamOnWaitString(), "休0011-1#");
        EXPECT_EQ(p.Gold(), 9);
        // 会 on the board and 休 on the bench. The replaced 同 must have left this list as well as
        // the row.
        EXPECT_EQ(p.AllCards.size(), 2u);
        struct Broken {
            const char* what;
            const char* board;
            const char* bench;
        };
        // Each pair must be refused as a whole. In the second case the board half equals the
        // current row, so only checking the two rows against each other can reject it.
        const Broken broken[] = {
            {"star 9", "会0091-0#", ""},
            {"a kanji in both rows", "会0011-0#", "会0011-1#"},
            {"six board cards at level 5", "会0011-0#同0011-1#休0011-2#体0011-3#今0011-4#木0011-5#", ""},
            {"a kanji outside the pool", "犬0011-0#", ""},
        };
        for (const Broken& b : broken) {
            EXPECT_FALSE(mirror_->NWParsePlayerInfo(b.board, b.bench, nullptr)) << b.what;
            EXPECT_EQ(p.GetTeamOnBoardString(), "会0011-0#") << b.what << " leaves the seat as it was";
            EXPECT_EQ(p.GetTeamOnWaitString(), "休0011-1#") << b.what;
        }
    });
}

// The guest loses its cards and its connection, then gets both seats back from what the room
// holds. The handlers run on the guest with seat 1 as the local seat.
TEST_F(SeatMirrorTest, AReturnRebuildsEverySeatFromTheRoomAndWiresTheLocalCards) {
    Client& host = C(0);
    Client& guest = C(1);
    std::vector<OnlineSeatHandlers::SeatRefs> refs;
    for (int i = 0; i < 2; ++i)
        refs.push_back({seats_[1].rows[static_cast<std::size_t>(i)].get(),
                        seats_[1].shops[static_cast<std::size_t>(i)]});
    OnlineSeatHandlers handlers(*guest.nm, refs, 1, [&](std::string_view l) { guest.log.emplace_back(l); });
    std::vector<std::string> wired;
    // A value no answer here uses, so a rebuild that never happens can't pass for one.
    int rebuiltWith = -99;
    handlers.WireCard = [&](const KanjiCardRef& c) { wired.push_back(c->Kanji()); };
    handlers.OnRebuilt = [&](int timer) { rebuiltWith = timer; };
    for (auto& c : clients_)
        As(*c, [&] { c->nm->Init(); });
    // Both seats shop; the guest's copy of the host's seat follows by events.
    As(host, [&] {
        // The host buys one card and the guest two; the different counts matter for the wiring
        // check at the end.
        seats_[0].shops[0]->ShowNewShoppingPanel("");
        Buy(*seats_[0].shops[0], 0);
    });
    As(guest, [&] {
        seats_[1].shops[1]->ShowNewShoppingPanel("");
        Buy(*seats_[1].shops[1], 0);
        Buy(*seats_[1].shops[1], 0);
    });
    // The bench must also be non-empty, as two empty benches would compare equal before any
    // purchase arrived.
    ASSERT_TRUE(Pump([&] {
        return guest.state.all[0]->GetTeamOnWaitString() == host.state.all[0]->GetTeamOnWaitString() &&
               !guest.state.all[0]->CardsOnWait.empty();
    }));
    // Saved before the cards are cleared below, because afterwards nothing on the guest still
    // holds it.
    const std::string ownBench = guest.state.all[1]->GetTeamOnWaitString();
    // The guest's copies are lost (a rebuild must bring them back), its connection drops.
    As(guest, [&] {
        // Without this the comparisons after the return could pass on the old cards, even if the
        // rebuild did nothing.
        for (PlayerInfo* p : {KBGM::AllPlayerInfo[0].get(), KBGM::AllPlayerInfo[1].get()}) {
            p->CardsOnWait.clear();
            p->AllCards.clear();
        }
        // This copy has no broadcaster, so the new list stays on the guest and the two shops
        // differ until the rebuild.
        seats_[1].shops[0]->ShowNewShoppingPanel("");  // a shop the host's seat never had
    });
    // Written into the saved state, which As loads into the statics at the host's next frame. The
    // master answers with this timer, and 12 is what OnRebuilt receives.
    host.state.countDown = 12;
    guest.seat->client->Disconnect();
    ASSERT_TRUE(Pump([&] { return guest.reconnected == 1; }));
    EXPECT_EQ(rebuiltWith, 12);
    EXPECT_EQ(guest.state.all[0]->GetTeamOnWaitString(), host.state.all[0]->GetTeamOnWaitString())
        << "the other seat as the room holds it";
    EXPECT_EQ(seats_[1].shops[0]->ShoppingListString, seats_[0].shops[0]->ShoppingListString)
        << "the other seat's shop from the room";
    EXPECT_EQ(guest.state.all[1]->GetTeamOnWaitString(), ownBench) << "the local seat from the room";
    // Two, for the guest's own purchases. The host's card is rebuilt too but must not be wired, or
    // the count would be 3.
    EXPECT_EQ(wired.size(), 2u) << "each rebuilt local card is wired for dragging";
    EXPECT_EQ(guest.state.all[1]->Gold(), host.state.all[1]->Gold());
}

}  // namespace
}  // namespace online::test
