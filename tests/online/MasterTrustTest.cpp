// What the master takes of a remote human seat's own messages: claims that follow from announced
// actions pass, forged ones are dropped and logged and leave the master's copy unchanged. Real
// clients on the in-process server; the guest sends straight through its room client.
#include "OnlineHarness.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

namespace online::test {
namespace {

using services::rooms::Target;
using services::rooms::Value;
using Ints = std::vector<std::int32_t>;
using Strings = std::vector<std::string>;

// Feeds the master claims from a remote seat one at a time and checks whether each is taken or
// dropped, then what the master's copy of the seat holds. Every case starts from a new PlayerInfo
// and a new MasterTrust on the host, and its claims go out in order, because a later claim may
// rest on what an earlier one announced. A claim counts as answered once either the host's drop
// count or its count of raised events has grown. The second test does the same for whole team
// strings, compared with the cards the master knows the seat to own.
struct Claim {
    const char* call;
    std::vector<Value> args;  // after the guest's ID
    bool taken;
};

// One scenario on the host's copy of the guest's seat. The order of the claims is part of the
// case, and both setUp and check may be null.
struct TrustCase {
    const char* what;
    int round;  // the host's CurRound (1 is a boost round)
    std::function<void(PlayerInfo& guestSeat)> setUp;
    std::vector<Claim> claims;
    std::function<void(const PlayerInfo& guestSeat)> check;
};

class MasterTrustTest : public OnlineTest {
protected:
    void SetUp() override {
        // The base comes first, then the card data, since the rarity table is built from the list
        // loaded here. Rarities cycle from 1 to 5 by position: index 0 gets 1, index 4 gets 5 and
        // index 5 gets 1 again.
        OnlineTest::SetUp();
        rules_test::LoadFixture();
        KBGM::KanjiList = DataBaseManager::KanjiList;
        KBGM::RarityMap = {};
        for (std::size_t i = 0; i < DataBaseManager::KanjiList.size(); ++i)
            KBGM::RarityMap.Insert(DataBaseManager::KanjiList[i]->Kanji(), 1 + static_cast<int>(i % 5));
    }
    void TearDown() override {
        // The clients are torn down while the card data is still loaded; the reset comes after.
        OnlineTest::TearDown();
        rules_test::ResetAll();
    }
    // Gives the player a card in AllCards and in one of the two rows. The index is read before the
    // card is added, so the first card of a row gets 0 and the second gets 1. The returned
    // reference is to that same card, so a case can go on to change it.
    static KanjiCardRef Owned(PlayerInfo& p, std::string_view kanji, int price, bool onBoard = false) {
        KanjiCardRef c = rules_test::Card(kanji);
        c->Price = price;
        c->LocationIndex = static_cast<int>(onBoard ? p.CardsOnBoard.size() : p.CardsOnWait.size());
        p.AllCards.push_back(c);
        (onBoard ? p.CardsOnBoard : p.CardsOnWait).push_back(c);
        return c;
    }
    // Players hold this object's address as their ShopManager, so it belongs to the fixture and
    // not to a single test body.
    rules_test::FixtureCardFactory factory_;
};

TEST_F(MasterTrustTest, ClaimsFollowAnnouncedActionsOnly) {
    Start(2, 2);
    Client& host = C(0);
    Client& guest = C(1);
    // Counts the sale, purchase and boost events, and is added to the harness's seatEvents
    // wherever a claim is awaited.
    std::size_t taken = 0;
    for (auto* e : {&host.nm->OnPlayerSoldCard, &host.nm->OnPlayerBoostedACard})
        host.subs.push_back(e->Subscribe([&](int, std::string) { ++taken; }));
    host.subs.push_back(host.nm->OnPlayerBoostedAWord.Subscribe([&](int, std::string) { ++taken; }));
    host.subs.push_back(
        host.nm->OnPlayerBoughtACard.Subscribe([&](int, std::string, int, bool, bool) { ++taken; }));

    auto gold = [](int g) { return [g](PlayerInfo& p) { p.SetGold(g); }; };
    const std::vector<TrustCase> cases = {
        {"+50 gold with no action",
         2,
         gold(10),
         {{"GetPlayerUpdatedGold", {60}, false}},
         [](const PlayerInfo& p) { EXPECT_EQ(p.Gold(), 10); }},
        {"spending is always taken",
         2,
         gold(10),
         {{"GetPlayerUpdatedGold", {7}, true}},
         [](const PlayerInfo& p) { EXPECT_EQ(p.Gold(), 7); }},
        {"a sale announced before its proceeds",
         2,
         [](PlayerInfo& p) {
             // 10 gold plus the card's price of 3 allows exactly 13, and only because the sale was
             // announced first.
             p.SetGold(10);
             Owned(p, "会", 3);
         },
         {{"GetSoldCard", {std::string("会")}, true}, {"GetPlayerUpdatedGold", {13}, true}},
         [](const PlayerInfo& p) { EXPECT_EQ(p.Gold(), 13); }},
        {"gold above the sale's price",
         2,
         [](PlayerInfo& p) {
             // The same sale supports 13, so a claim of 14 is dropped whole and not cut down: the
             // copy stays at 10.
             p.SetGold(10);
             Owned(p, "会", 3);
         },
         {{"GetSoldCard", {std::string("会")}, true}, {"GetPlayerUpdatedGold", {14}, false}},
         [](const PlayerInfo& p) { EXPECT_EQ(p.Gold(), 10); }},
        {"gold kept after a purchase",
         2,
         gold(10),
         {{"GetBoughtACard", {std::string("会"), 0, true, false}, true},
          {"GetPlayerUpdatedGold", {10}, false}},
         nullptr},
        {"an experience purchase with its two level-ups",
         2,
         [](PlayerInfo& p) {
             // The purchase adds 4 experience for 4 gold. Reaching level 3 uses up 1 point (4 to
             // 3) and reaching level 4 uses 2 (3 to 1). The closing claim of 6 gold is 10 less
             // those 4, and the master does not charge them a second time.
             p.SetGold(10);
             p.SetLevel(2);
         },
         {{"GetUpdatedExp", {4}, true},
          {"GetUpdatedExp", {3}, true},
          {"GetUpdatedLevel", {3}, true},
          {"GetUpdatedExp", {1}, true},
          {"GetUpdatedLevel", {4}, true},
          {"GetPlayerUpdatedGold", {6}, true}},
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.Level(), 4);
             EXPECT_EQ(p.Exp(), 1);
             EXPECT_EQ(p.Gold(), 6);
         }},
        {"a silent seat is charged for its purchase all the same",
         2,
         [](PlayerInfo& p) {
             // No gold message follows the purchase, yet the master's copy falls from 10 to 6, so
             // staying silent about the cost gains nothing.
             p.SetGold(10);
             p.SetLevel(5);
         },
         {{"GetUpdatedExp", {4}, true}},
         [](const PlayerInfo& p) { EXPECT_EQ(p.Gold(), 6); }},
        {"an experience purchase without the gold",
         2,
         gold(3),
         {{"GetUpdatedExp", {4}, false}},
         [](const PlayerInfo& p) { EXPECT_EQ(p.Exp(), 0); }},
        {"a level nobody paid for",
         2,
         [](PlayerInfo& p) { p.SetLevel(2); },
         {{"GetUpdatedLevel", {5}, false}},
         [](const PlayerInfo& p) { EXPECT_EQ(p.Level(), 2); }},
        {"the round's free point once",
         2,
         [](PlayerInfo& p) { p.SetLevel(2); },
         {{"GetUpdatedExp", {1}, true},
          {"GetUpdatedLevel", {3}, true},
          {"GetUpdatedExp", {0}, true},
          {"GetUpdatedExp", {1}, false}},
         [](const PlayerInfo& p) {
             // The free point lifts level 2 to 3 and is used up by it. The second claim of 1 in
             // the same round has nothing behind it, so experience stays at 0.
             EXPECT_EQ(p.Level(), 3);
             EXPECT_EQ(p.Exp(), 0);
         }},
        {"a bought buffer level",
         2,
         gold(10),
         {{"GetPlayerUpdatedGold", {8}, true}, {"GetUpdatedBuffers", {Ints{0, 1, 0}}, true}},
         [](const PlayerInfo& p) {
             // The spending from 10 to 8 is announced before the buffer level, and both are taken.
             EXPECT_EQ(p.Buffers, (std::array<int, 3>{0, 1, 0}));
         }},
        {"a buffer level without the gold",
         2,
         gold(1),
         {{"GetUpdatedBuffers", {Ints{1, 0, 0}}, false}},
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.Buffers, (std::array<int, 3>{0, 0, 0}));
         }},
        {"two buffer levels at once", 2, gold(10), {{"GetUpdatedBuffers", {Ints{1, 1, 0}}, false}}, nullptr},
        {"three right boost answers, then a fourth",
         1,
         nullptr,
         {{"GetUpdatedBoostBonus", {1}, true},
          {"GetUpdatedBoostBonus", {2}, true},
          {"GetUpdatedBoostBonus", {3}, true},
          {"GetUpdatedBoostBonus", {4}, false}},
         [](const PlayerInfo& p) { EXPECT_EQ(p.BoostBonus(), 3); }},
        {"+4 boost bonus in one boost round",
         1,
         nullptr,
         {{"GetUpdatedBoostBonus", {4}, false}},
         [](const PlayerInfo& p) { EXPECT_EQ(p.BoostBonus(), 0); }},
        {"a boost bonus outside a boost round", 2, nullptr, {{"GetUpdatedBoostBonus", {1}, false}}, nullptr},
        {"hit points and streaks only as the master settled them",
         2,
         nullptr,
         {{"GetUpdatedHP", {100}, true},
          {"GetUpdatedHP", {150}, false},
          {"GetUpdatedWinningStreak", {3}, false},
          {"GetUpdatedLosingStreak", {0}, true}},
         [](const PlayerInfo& p) {
             // Repeating the value the master already holds passes, as with 100 hit points and a
             // losing streak of 0. Any other value here is dropped and the copy keeps its own.
             EXPECT_EQ(p.HP(), 100);
             EXPECT_EQ(p.WinningStreak(), 0);
         }},
        {"one meaning mark per owned card",
         2,
         [](PlayerInfo& p) {
             // The first card is owned and unmarked, so its mark is taken. The second already
             // carries one, and the third claim names a card the seat does not own.
             Owned(p, "会", 1);
             Owned(p, "体", 1)->HasBonusBoost = true;
         },
         {{"GetBoostedACard", {std::string("会")}, true},
          {"GetBoostedACard", {std::string("体")}, false},
          {"GetBoostedACard", {std::string("同")}, false}},
         nullptr},
        {"a boosted word must be active on the board",
         2,
         [](PlayerInfo& p) {
             // The card stands on the board and lists one bonus word. That word's ID is taken,
             // while an ID missing from the list is dropped.
             KanjiCardRef c = Owned(p, "休", 1, true);
             c->BonusSpell4List = std::make_shared<KanjiCard::WordList>();
             c->BonusSpell4List->push_back(rules_test::W(rules_test::WEEKLY_WORD));
         },
         {{"GetBoostedAWord", {std::string(rules_test::WEEKLY_WORD)}, true},
          {"GetBoostedAWord", {std::string("99999")}, false}},
         nullptr},
    };
    const int guestSeat = 1;
    for (const TrustCase& c : cases) {
        SCOPED_TRACE(c.what);
        As(host, [&] {
            KBGM::AllPlayerInfo[guestSeat] = std::make_shared<PlayerInfo>();
            // Claims name their seat by ID, so the new record needs the guest's actor number
            // before any claim arrives.
            KBGM::AllPlayerInfo[guestSeat]->ID = guest.Actor();
            KBGM::AllPlayerInfo[guestSeat]->ShopManager = &factory_;
            KBGM::CurRound = c.round;
            if (c.setUp)
                c.setUp(*KBGM::AllPlayerInfo[guestSeat]);
        });
        // A new ledger, so a sale, purchase or free point from the case before cannot cover a
        // claim in this one.
        host.nm->trust = MasterTrust{};
        for (const Claim& claim : c.claims) {
            std::vector<Value> args{guest.Actor()};
            args.insert(args.end(), claim.args.begin(), claim.args.end());
            // Both counts are read before the send, so the wait below can tell this claim's
            // outcome from earlier ones.
            const std::size_t dropped = host.Dropped(), before = host.seatEvents + taken;
            // Sent through the room client and not through the guest's NetworkManager, so only the
            // master's side decides.
            guest.seat->client->RaiseEvent(claim.call, Target::Others, args);
            ASSERT_TRUE(Pump([&] { return host.Dropped() > dropped || host.seatEvents + taken > before; }))
                << claim.call;
            EXPECT_EQ(host.Dropped() == dropped, claim.taken)
                << claim.call << (claim.taken ? " is taken" : " is dropped and logged");
        }
        if (c.check)
            c.check(*host.state.all[guestSeat]);
    }
}

TEST_F(MasterTrustTest, ReceivedTeamStringsMeetTheTeamRules) {
    Start(2, 2);
    Client& host = C(0);
    Client& guest = C(1);
    int autos = 0;
    // An accepted pair of rows is seen through this event. The guest sends "{}" as its stats, but
    // the handler must receive an empty string.
    host.subs.push_back(host.nm->OnPlayerAuto.Subscribe([&](int, Strings, std::string stats) {
        ++autos;
        EXPECT_EQ(stats, "") << "the master takes no stats from an auto-arrange";
    }));
    As(host, [&] {
        // The master's copy that the cases below are judged against: level 3, one card on the
        // board and one on the bench.
        PlayerInfo& p = *KBGM::AllPlayerInfo[1];
        p.ShopManager = &factory_;
        p.SetLevel(3);
        Owned(p, "会", 1, true);
        Owned(p, "同", 1);
    });
    struct TeamCase {
        const char* what;
        const char* board;
        const char* bench;
        bool taken;
    };
    // The taken case only swaps the two owned cards between the rows. Each of the others breaks
    // the rule it is named after, in the board string, the bench string or the two together.
    const TeamCase cases[] = {
        {"the master's own copy, rearranged", "同0011-2#", "会0011-0#", true},
        {"star 9", "会0091-0#", "同0011-0#", false},
        {"11 board cards at level 3",
         "会0011-0#同0011-1#休0011-2#体0011-3#今0011-4#木0011-5#本0011-6#林0011-7#森0011-8#日0011-9#明0011-"
         "10#",
         "", false},
        {"4 board cards at level 3", "会0011-0#同0011-1#休0011-2#体0011-3#", "", false},
        {"a kanji twice in a row", "会0011-0#会0011-1#", "", false},
        {"a kanji in both rows", "会0011-0#", "会0011-0#", false},
        {"a kanji outside the pool", "会0011-0#", "犬0011-0#", false},
        {"a star the master never saw bought", "会0021-0#", "同0011-0#", false},
        {"a card the master never saw bought", "会0011-0#", "同0011-0#休0011-1#", false},
    };
    for (const TeamCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t dropped = host.Dropped();
        const int before = autos;
        guest.seat->client->RaiseEvent("GetAuto", Target::Others,
                                       {guest.Actor(), Strings{c.board, c.bench}, std::string("{}")});
        ASSERT_TRUE(Pump([&] { return host.Dropped() > dropped || autos > before; }));
        // Exactly one of the two must happen: a taken pair raises the event and logs nothing, a
        // refused pair is logged and raises nothing.
        EXPECT_EQ(autos > before, c.taken);
        EXPECT_EQ(host.Dropped() > dropped, !c.taken) << "a refused pair is logged";
    }
}

}  // namespace
}  // namespace online::test
