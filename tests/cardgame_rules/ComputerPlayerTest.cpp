// The computer player: its ranking of the offer, the buy, sell, merge, experience, buffer and
// refresh decisions, and the frames of one turn.

#include "cardgame/rules/PairWords.h"
#include "tests/cardgame_rules/fixture/SeatFixture.h"

namespace rules_test {
namespace {

using KB = KanjiBoardGameManager;
using AI = KanjiBoardGameAI;

// Puts a computer player on seat 0, sharing the shop and seat of the base fixture. Tests either
// call one decision directly or start a turn and step the engine; each finish event adds the seat
// index to finished, so its size tells how often a turn was reported.
class ComputerTest : public SeatTest {
protected:
    void SetUp() override {
        SeatTest::SetUp();
        shop->IsAI = true;
        shop->IsMainPlayer = false;
        seat.IsMainPlayer = false;
        ai = object->AddComponent<KanjiBoardGameAI>();
        ai->MyIndex = 0;
        ai->shop = shop;
        ai->seat = &seat;
        // Points at the shop's own list, so a later offer is seen without setting this again.
        ai->ShopList = &shop->shoppingList;
        ai->Listen(ai->OnFinishCalculating, [this](int index) { finished.push_back(index); });
        // The round is static and would carry over from another test; the sell rules and the
        // one-buffer limit both depend on it.
        KB::CurRound = 1;
    }
    // Offers exactly these kanji (as the shop-list string of a mirror would).
    void Offer(std::string_view kanji) {
        // The assertion below it guards the tests' premises, since a kanji that did not reach the
        // offer would change the ranking. It leaves only this helper on failure, not the calling
        // test.
        shop->ShowNewShoppingPanel(kanji);
        ASSERT_EQ(Kanji(shop->shoppingList), std::string(kanji));
    }
    // Returns the first owned card with this kanji, or null when there is none; a second copy is
    // not reachable this way.
    KanjiCardRef Owned(std::string_view kanji) {
        for (const KanjiCardRef& c : Player().AllCards)
            if (c->Kanji() == kanji)
                return c;
        return nullptr;
    }
    void Frame() { engine.Step(1.0f / 30.0f); }

    AI* ai = nullptr;
    std::vector<int> finished;
};

TEST_F(ComputerTest, RankingPutsDuplicatesFirstAndTiesLaterFirst) {
    // 日 and 本 form 日本 (a tango hint each, score 2); 会 scores 0; a second 森 is a duplicate.
    UsePool({{"日", 1}, {"本", 1}, {"会", 1}, {"森", 1}});
    Offer("日本会");
    EXPECT_EQ(Kanji(ai->RankShopCards()), "本日会") << "ties put the later card first; a low score goes last";
    Offer("日本会森森");
    EXPECT_EQ(Kanji(ai->RankShopCards()), "森森本日会") << "duplicates go to the front";
    // Ranking returns a separate list and leaves the offer in its order, so index 3 is still the
    // first 森.
    EXPECT_EQ(ai->GetCardScore(*shop->shoppingList[3]), AI::SCORE_DUPLICATE);
}

TEST_F(ComputerTest, LowScoringCardIsStillBoughtWhileTheBoardHasRoom) {
    UsePool({{"日", 1}, {"本", 1}, {"会", 1}});
    // The level is the number of board places. Three places and three cards at 1 gold each let
    // even 会, with score 0, be bought, down to 0 gold.
    Player().SetLevel(3);
    Player().SetGold(3);
    Offer("日本会");
    ai->BuyCards();
    EXPECT_EQ(Kanji(Player().AllCards), "本日会");
    EXPECT_EQ(Player().Gold(), 0);
}

TEST_F(ComputerTest, BuyingStopsAtTheFirstRejectedCard) {
    // 日 (rarity 3, a tango hint with 本) ranks first and is too dear; 会 would pass but is not tried.
    UsePool({{"日", 3}, {"本", 3}, {"会", 1}});
    Player().SetLevel(3);
    Player().SetGold(2);
    Offer("会日本");
    // Asserted first because the result depends on it: with 会 in front, its price of 1 would be
    // paid from the 2 gold.
    ASSERT_EQ(Kanji(ai->RankShopCards()), "本日会");
    ai->BuyCards();
    EXPECT_TRUE(Player().AllCards.empty());
    EXPECT_EQ(Player().Gold(), 2);
}

// Rarity decides which card survives a merge. In the second row 林 (2) outranks 木 (1) and takes
// over its 5 stars; in the third 木 (3) outranks 本 (1) and rises from 2 stars to 3.
TEST_F(ComputerTest, MergesAfterAPurchaseTable) {
    // 木, 本 and 林 share the component 木, so each is the others' star partner.
    struct Case {
        const char* what;
        int ownedRarity;
        int ownedStar;
        const char* bought;
        int boughtRarity;
        std::string ownedAfter;
        int starAfter;  // of the bought card
    };
    const Case cases[] = {
        {"a partner of the same rarity causes no merge", 1, 1, "本", 1, "木本", 1},
        {"a full-star partner of lower rarity is absorbed", 1, 5, "林", 2, "林", 5},
        {"a higher-rarity partner keeps and absorbs the bought card", 3, 2, "本", 1, "木", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSeat();
        seat.IsMainPlayer = false;
        UsePool({{"木", c.ownedRarity}, {c.bought, c.boughtRarity}});
        Player().SetLevel(3);
        Player().SetGold(10);
        const KanjiCardRef owned = Own("木", SeatRow::Bench, 0, c.ownedStar, true, c.ownedRarity);
        // Read before the purchase, because a merge raises the price of the surviving card.
        const int ownedPrice = owned->Price;
        Offer(c.bought);
        // Held from before the purchase, so that the check below can tell whether the bought or
        // the owned card survived.
        const KanjiCardRef bought = shop->shoppingList[0];
        ai->BuyCards();
        EXPECT_EQ(Kanji(Player().AllCards), c.ownedAfter);
        // A kanji here takes three bytes in UTF-8, so this cuts out the first one, and a length of
        // 3 means that a single card is left after a merge.
        const KanjiCardRef keeper = Owned(c.ownedAfter.substr(0, 3));
        ASSERT_TRUE(keeper);
        if (c.ownedAfter.size() == 3) {
            EXPECT_EQ(keeper->Price, ownedPrice + c.boughtRarity) << "the keeper takes both prices";
            // When the owned card survives it gains one star, capped at 5; when the bought card
            // survives, the row states its stars.
            EXPECT_EQ(keeper->Star, keeper == bought ? c.starAfter : std::min(5, c.ownedStar + 1));
        }
        EXPECT_EQ(Player().Gold(), 10 - c.boughtRarity) << "a merge gives no gold back";
    }
}

TEST_F(ComputerTest, BuyDecisionTable) {
    // 会, 田, 力 and 火 share nothing; 今 is a star partner of 会 (the radical 人).
    struct OwnedCard {
        const char* kanji;
        int rarity;
        int star;
    };
    struct Case {
        const char* what;
        int level;
        int gold;
        std::vector<OwnedCard> board;
        int rarity;  // of the offered 会
        const char* offer;
        bool idiomHint, tangoHint;
        int idioms;  // yojiInTeamCounter
        bool buys;
    };
    // Most rows close every other way to a purchase: one board place, already filled, and an owned
    // card of rarity 5 against an offered 会 of rarity 1. A yes then has only the named reason. The
    // last two rows move the mean instead: an owned rarity of 1 is within the 2 of 会, and 4 is
    // above it.
    const Case cases[] = {
        {"gold below its rarity", 1, 2, {}, 3, "会", false, false, 0, false},
        {"room on the board", 2, 5, {{"田", 5, 1}}, 1, "会", false, false, 0, true},
        {"no owned cards", 0, 5, {}, 1, "会", false, false, 0, true},
        {"an idiom hint while under two idioms", 1, 5, {{"田", 5, 1}}, 1, "会", true, false, 0, true},
        {"an idiom hint with two idioms", 1, 5, {{"田", 5, 1}}, 1, "会", true, false, 2, false},
        {"a tango hint", 1, 5, {{"田", 5, 1}}, 1, "会", false, true, 0, true},
        {"a copy on offer", 1, 5, {{"田", 5, 1}}, 1, "会会", false, false, 0, true},
        {"an owned partner with stars to gain", 1, 5, {{"今", 5, 4}}, 1, "会", false, false, 0, true},
        {"an owned partner at full stars", 1, 5, {{"今", 5, 5}}, 1, "会", false, false, 0, false},
        {"the mean rarity at most its own", 1, 5, {{"田", 1, 1}}, 2, "会", false, false, 0, true},
        {"the mean rarity above its own", 1, 5, {{"田", 4, 1}}, 2, "会", false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSeat();
        seat.IsMainPlayer = false;
        std::vector<std::pair<std::string, int>> pool{{"会", c.rarity}};
        for (const OwnedCard& o : c.board)
            pool.emplace_back(o.kanji, o.rarity);
        UsePool(pool);
        Player().SetLevel(c.level);
        Player().SetGold(c.gold);
        int slot = 0;
        for (const OwnedCard& o : c.board)
            Own(o.kanji, SeatRow::Board, slot++, o.star, true, o.rarity);
        Offer(c.offer);
        KanjiCard& card = *shop->shoppingList[0];
        // New empty lists replace whatever hints the offer itself produced, so only the hints
        // switched on by the row count.
        card.HintSpell4List = std::make_shared<KanjiCard::WordList>();
        card.HintSpell2List = std::make_shared<KanjiCard::WordsByCard>();
        if (c.idiomHint)
            card.HintSpell4List->push_back(W("202"));
        if (c.tangoHint)
            card.HintSpell2List->Insert(&card, {W("105")});
        // Set by hand, since the decision is called alone here and not as part of a whole turn.
        ai->yojiInTeamCounter = c.idioms;
        EXPECT_EQ(ai->DecideToBuyACard(card), c.buys);
    }
}

TEST_F(ComputerTest, SellDecisionTable) {
    struct Case {
        const char* what;
        int level;
        int round;
        int gold;
        int rarity;  // of the judged 会 (日 for potential)
        int star;
        SeatRow row;
        int otherRarity;  // of the other owned card, 田
        const char* offer;
        int offerRarity;
        bool activeIdiom, starPartner, potential;
        bool sells;
    };
    // Level 1 with two owned cards puts a sale up for decision; only the first row, at level 2,
    // has no card too many. The row for a plain bench card below rarity 4 is the base case that
    // sells. The rows for the board, the gold rule and the star partners each change a single
    // column of it and keep the card. For stars, a rarity-2 card with 3 stars gives way to an
    // offered rarity of 3, but with 4 stars only to 4.
    const Case cases[] = {
        {"no more cards than the level", 2, 1, 0, 1, 1, SeatRow::Bench, 1, "力", 5, false, false, false,
         false},
        {"part of an active idiom", 1, 1, 0, 1, 1, SeatRow::Bench, 1, "力", 5, true, false, false, false},
        {"with potential", 1, 1, 0, 4, 1, SeatRow::Bench, 1, "力", 5, false, false, true, false},
        {"its kanji on offer first", 1, 1, 0, 1, 1, SeatRow::Bench, 1, "会力", 5, false, false, false, false},
        {"a higher rarity on offer", 1, 1, 0, 2, 3, SeatRow::Board, 1, "力", 3, false, false, false, true},
        {"four stars need two rarities more", 1, 1, 0, 2, 4, SeatRow::Board, 1, "力", 3, false, false, false,
         false},
        {"four stars, two rarities more on offer", 1, 1, 0, 2, 4, SeatRow::Board, 1, "力", 4, false, false,
         false, true},
        {"from round 10 a weak card", 1, 10, 0, 2, 4, SeatRow::Board, 1, "力", 1, false, false, false, true},
        {"half the mean rarity above its own", 1, 1, 0, 1, 1, SeatRow::Board, 5, "力", 1, false, false, false,
         true},
        {"on the board", 1, 1, 0, 3, 1, SeatRow::Board, 3, "力", 1, false, false, false, false},
        {"the gold rule keeps it", 1, 1, 3, 3, 1, SeatRow::Bench, 3, "力", 1, false, false, false, false},
        {"star partners keep it", 1, 1, 0, 3, 1, SeatRow::Bench, 3, "力", 1, false, true, false, false},
        {"a plain bench card below rarity 4", 1, 1, 0, 3, 1, SeatRow::Bench, 3, "力", 1, false, false, false,
         true},
        {"a plain bench card of rarity 4", 1, 1, 0, 4, 2, SeatRow::Bench, 4, "力", 1, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSeat();
        seat.IsMainPlayer = false;
        const char* judged = c.potential ? "日" : "会";
        // 本 is in the pool at rarity 3 so that 日 at rarity 4 has a word partner strong enough to
        // give it potential.
        UsePool({{judged, c.rarity}, {"田", c.otherRarity}, {"力", c.offerRarity}, {"本", 3}});
        KB::CurRound = c.round;
        Player().SetLevel(c.level);
        Player().SetGold(c.gold);
        const KanjiCardRef card = Own(judged, c.row, 0, c.star, true, c.rarity);
        // The other card goes to the opposite row, so both can take slot 0.
        Own("田", c.row == SeatRow::Board ? SeatRow::Bench : SeatRow::Board, 0, 1, true, c.otherRarity);
        Offer(c.offer);
        // The idiom and the partner are put on the card by hand, which tests each rule apart from
        // the real lookups.
        if (c.activeIdiom)
            card->BonusSpell4List->push_back(W("202"));
        // AllCards[1] is 田, the second card owned. The list takes a plain pointer, which stays
        // valid while the player owns the card.
        if (c.starPartner)
            card->BonusStarList->push_back(Player().AllCards[1].get());
        EXPECT_EQ(ai->DecideToSellACard(*card), c.sells);
    }
}

// Experience already gained moves the limit: at level 4 with none, 8 gold is enough and 7 is not,
// while with 2 points 53 is refused and 54 accepted. The top level, 10, refuses even with 60 gold.
TEST_F(ComputerTest, LevelUpDecisionTable) {
    struct Case {
        int level;
        int exp;
        int gold;
        bool buys;
    };
    // At level 4 the estimate reads the entry of level 5 (8): 4 x (8 - 0) / 4 = 8 gold.
    const Case cases[] = {
        {4, 0, 7, false}, {4, 0, 8, true},  {4, 0, 53, true},   {4, 2, 53, false},
        {4, 2, 54, true}, {4, 0, 3, false}, {10, 0, 60, false}, {9, 0, 30, false},
    };
    for (const Case& c : cases) {
        Player().SetLevel(c.level);
        Player().SetExp(c.exp);
        Player().SetGold(c.gold);
        EXPECT_EQ(ai->DecideToLevelUp(), c.buys)
            << "level " << c.level << " exp " << c.exp << " gold " << c.gold;
    }
    Player().SetLevel(4);
    Player().SetExp(0);
    Player().SetGold(8);
    // The decision asks for 8 gold, but only 4 are spent to reach level 5, and the 4 left over buy
    // nothing more.
    ai->LevelUp();
    EXPECT_EQ(Player().Level(), 5) << "8 gold at level 4 buys one level";
    EXPECT_EQ(Player().Gold(), 4);
}

// A buffer costs 2 gold and is paid from what lies above a multiple of 5: 9 becomes 7, and 7
// becomes 5 in the next round. The second call in round 1 could afford it with 7 gold, so only the
// mark for that round holds it back.
TEST_F(ComputerTest, OneBufferPerRoundEvenAcrossRefreshes) {
    Player().SetGold(9);
    ai->BuyBuffers();
    EXPECT_EQ(Player().Gold(), 7);
    ai->BuyBuffers();
    EXPECT_EQ(Player().Gold(), 7) << "a second turn of the round buys no second buffer";
    KB::CurRound = 2;
    ai->BuyBuffers();
    EXPECT_EQ(Player().Gold(), 5);
    Player().SetGold(6);
    KB::CurRound = 3;
    ai->BuyBuffers();
    EXPECT_EQ(Player().Gold(), 6) << "1 gold above the last multiple of 5 pays for no buffer";
}

TEST_F(ComputerTest, AdjacentSellCandidatesOnlyTheFirstIsSold) {
    UsePool({{"会", 1}, {"同", 1}, {"日", 5}, {"今", 5}});
    Player().SetLevel(1);
    Own("会", SeatRow::Bench, 0);
    Own("同", SeatRow::Bench, 1);
    Own("日", SeatRow::Bench, 2);
    Evaluate();
    Offer("今");
    // Makes sure that 同 would be sold on its own merits, so its staying below comes from its place
    // next to 会 and not from a rule that keeps it.
    ASSERT_TRUE(ai->DecideToSellACard(*Owned("同")));
    ai->SellCards();
    EXPECT_EQ(Kanji(Player().AllCards), "同日") << "the card that moved up waits for a later turn";
    // The gold was never set in this test, so it is the starting amount plus 1 for the sold card
    // of rarity 1.
    EXPECT_EQ(Player().Gold(), KB::INIT_GOLD + 1);
    ai->SellCards();
    EXPECT_EQ(Kanji(Player().AllCards), "日");
}

TEST_F(ComputerTest, RefreshDecisionTable) {
    struct Case {
        const char* what;
        int level;
        int board;
        int gold;
        int losingStreak;
        int hp;
        bool refreshes;
    };
    // The board is full when it holds as many cards as the level. Each gold limit appears with the
    // value just below it: 9 and 8, 57 and 56, 47 and 46. The last three rows hold exactly the
    // price of one refresh, which is spent only when a losing streak of 2 and low hit points come
    // together.
    const Case cases[] = {
        {"room on the board, 9 gold", 5, 4, 9, 0, 100, true},
        {"room on the board, 8 gold", 5, 4, 8, 0, 100, false},
        {"full board, 57 gold", 5, 5, 57, 0, 100, true},
        {"full board, 56 gold", 5, 5, 56, 0, 100, false},
        {"above level 5, 47 gold", 6, 6, 47, 0, 100, true},
        {"above level 5, 46 gold", 6, 6, 46, 0, 100, false},
        {"losing and almost dead", 5, 5, 2, 2, 20, true},
        {"losing one fight, almost dead", 5, 5, 2, 1, 20, false},
        {"losing, not almost dead", 5, 5, 2, 2, 60, false},
    };
    const char* kanji[] = {"会", "同", "休", "体", "今", "木"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSeat();
        seat.IsMainPlayer = false;
        // The list outlives a row, so an event from the row before would be counted again.
        finished.clear();
        Player().SetLevel(c.level);
        for (int i = 0; i < c.board; ++i)
            Own(kanji[i], SeatRow::Board, i);
        Player().SetGold(c.gold);
        Player().SetLosingStreak(c.losingStreak);
        Player().SetHP(c.hp);
        Player().IsPlaying = true;  // the restarted turn ends at its first pass
        ai->RefreshShop();
        EXPECT_EQ(Player().Gold(), c.refreshes ? c.gold - KB::REFRESH_PRICE : c.gold);
        EXPECT_EQ(finished.size(), c.refreshes ? 0u : 1u)
            << "a paid refresh starts a new turn instead of finishing; after the fight started it ends "
               "silently";
        EXPECT_FALSE(ai->IsCalculating());
    }
}

TEST_F(ComputerTest, RichSeatRefreshesAfterEveryPassUntilBelowTheThresholds) {
    // A level-10 seat with a full board and nothing on offer: each pass only refreshes, 2 gold a
    // time, while it holds 47 gold or more.
    KB::KanjiList.clear();
    // With no kanji to draw from, a refresh brings no cards, so nothing can be bought and the gold
    // falls by refreshes alone.
    Player().SetLevel(KB::MAX_LEVEL);
    const char* kanji[] = {"会", "同", "休", "体", "今", "木", "本", "林", "森", "日"};
    for (int i = 0; i < 10; ++i)
        Own(kanji[i], SeatRow::Board, i);
    Player().SetGold(61);
    // Marks this round's buffer as already bought; otherwise its price would upset the count of
    // refreshes.
    ai->BufferMarks[KB::CurRound] = true;
    Offer("");
    ai->StartCalculating();
    // The frame limit turns a turn that never ends into a failed check instead of a hang.
    for (int i = 0; i < 100 && finished.empty(); ++i)
        Frame();
    // Eight refreshes at 2 gold each take 16 from 61; at 45 the limit of 47 is no longer met.
    EXPECT_EQ(Player().Gold(), 45) << "refreshed at 61, 59, ..., 47";
    EXPECT_EQ(finished, std::vector<int>{0}) << "one finished event, from the last turn";
    Frame();
    EXPECT_FALSE(ai->IsCalculating());
}

TEST_F(ComputerTest, AlmostDeadTable) {
    struct Case {
        std::vector<int> hp;  // seat 0 first
        bool almostDead;
    };
    // Integer mean of the living seats; almost dead when half of it reaches the seat's hit points.
    const Case cases[] = {
        {{20, 40, 40, 40, 40}, false},  // mean 36, half 18
        {{18, 40, 40, 40, 38}, false},  // mean 35 (truncated), half 17
        {{17, 40, 40, 40, 40}, true},   // mean 35, half 17
        {{10, 100, 0, 0, 0}, true},     // dead seats do not count: mean 55
        {{30, 60, 0, 0, 0}, false},     // mean 45, half 22
    };
    for (const Case& c : cases) {
        for (std::size_t s = 0; s < 5; ++s)
            KB::AllPlayerInfo[s]->SetHP(c.hp[s]);
        // Equality counts, and both divisions drop the remainder: 177 hit points over five seats
        // give 35 and then 17, so a seat with 17 is almost dead and one with 18 is not.
        EXPECT_EQ(ai->IsAlmostDie(), c.almostDead) << "seat hit points " << c.hp[0];
    }
}

// Both rarities matter: a 日 of rarity 4 needs more than a partner of 2, and a 日 of rarity 3 has no
// potential even with a partner of 5.
TEST_F(ComputerTest, PotentialNeedsAStrongWordPartner) {
    struct Case {
        int rarity;
        int partnerRarity;
        bool potential;
    };
    // 日本 is a tango word of 日; 本 is its other kanji.
    const Case cases[] = {{4, 3, true}, {4, 2, false}, {3, 5, false}, {5, 4, true}};
    for (const Case& c : cases) {
        UsePool({{"日", c.rarity}, {"本", c.partnerRarity}});
        // 本 is neither offered nor owned here, so its rarity can only come from the pool.
        KanjiCardRef card = KanjiBoardGameShopManager::GenerateACard(c.rarity, K("日"));
        EXPECT_EQ(ai->CheckPotential(*card), c.potential) << c.rarity << "/" << c.partnerRarity;
    }
    UsePool({{"日", 4}, {"本", 3}});
    Offer("日");
    // 日 is alone on offer, so no other offered card adds a word hint; the 4 is its rarity.
    EXPECT_EQ(ai->GetCardScore(*shop->shoppingList[0]), AI::SCORE_TANGO + 4) << "potential adds 2 + rarity";
}

TEST_F(ComputerTest, TurnTakesOneStepPerFrameAndReportsOnce) {
    Player().SetLevel(1);
    Player().SetGold(5);
    Offer("会");
    ai->StartCalculating();
    EXPECT_TRUE(ai->IsCalculating()) << "the first pass ran; the steps follow";
    int frames = 0;
    // Counts the frames up to the finish event, with a limit of 20 so that a stuck turn fails the
    // check below.
    while (finished.empty() && frames < 20) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 6) << "sell, buy, buffers, level, arrange, refresh: one frame each";
    EXPECT_EQ(finished, std::vector<int>{0});
    EXPECT_EQ(Kanji(Player().CardsOnBoard), "会") << "the bought card was arranged onto the board";
    Frame();
    EXPECT_FALSE(ai->IsCalculating());

    finished.clear();
    Player().IsPlaying = true;
    ai->StartCalculating();
    EXPECT_FALSE(ai->IsCalculating()) << "a seat whose fight began plays no turn";
    // Runs on for longer than a whole turn takes, to show that no step was left waiting.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_TRUE(finished.empty());

    Player().IsPlaying = false;
    KB::IsMultiplayMode = true;
    // The master check is a replaceable callback, so being online as master or as guest can be
    // played without a network.
    ai->IsMasterClient = [] { return false; };
    ai->StartCalculating();
    EXPECT_FALSE(ai->IsCalculating()) << "online only the master plays the computer seats";
    ai->IsMasterClient = [] { return true; };
    ai->StartCalculating();
    EXPECT_TRUE(ai->IsCalculating());
    // The mode is static and would reach later tests. The checks above are EXPECTs, so a failure
    // among them still gets to this line.
    KB::IsMultiplayMode = false;
}

TEST_F(ComputerTest, EvaluationsInAWordScopeMatchThoseWithout) {
    // A board spelling 一心同体, 休日 and 日本 with bench cards that hint more words: the shared
    // memo of a scope must give every card the same words and stats as a fresh lookup.
    Player().SetLevel(7);
    // Seven cards at level 7 fill the board exactly, so every kanji of the three words takes part.
    const char* board[] = {"一", "心", "同", "体", "休", "日", "本"};
    for (int i = 0; i < 7; ++i)
        Own(board[i], SeatRow::Board, i);
    Own("語", SeatRow::Bench, 0);
    Own("明", SeatRow::Bench, 1);
    // Writes down each owned card's stats and the sizes of its word and partner lists, then the
    // seat's two counters, so one string comparison covers the whole evaluation.
    const auto snapshot = [this] {
        std::string s;
        for (const KanjiCardRef& c : Player().AllCards) {
            s += c->Kanji() + " " + std::to_string(c->HP) + " " + std::to_string(c->ATK) + " " +
                 std::to_string(c->BonusSpell4List->size()) + " " +
                 std::to_string(c->HintSpell4List->size()) + " " +
                 std::to_string(c->BonusSpell2List->size()) + " " +
                 std::to_string(c->HintSpell2List->size()) + " " + std::to_string(c->BonusStarList->size()) +
                 "\n";
        }
        return s + std::to_string(Player().ActiveYojis) + " " + std::to_string(Player().ActiveTangos);
    };
    Evaluate();
    const std::string plain = snapshot();
    // Declared outside the loop so that it outlives both scopes of each pass: the first pass fills
    // it, and the second runs with the words already stored.
    PairWordsMemo memo;
    for (int pass = 0; pass < 2; ++pass) {
        const PairWordsScope scope(memo);
        const PairWordsScope inner;  // a nested scope answers from the outer memo
        Evaluate();
        EXPECT_EQ(snapshot(), plain) << "pass " << pass;
        EXPECT_EQ(PairWordsScope::Memo(), &memo);
    }
    // Without this check the comparisons would also hold if the evaluation never used the memo.
    EXPECT_GT(memo.Size(), 0u);
    EXPECT_EQ(PairWordsScope::Memo(), nullptr) << "closed with its last scope";
    // 一心同体 is the one idiom complete on the board.
    EXPECT_EQ(Player().ActiveYojis, 1);
    EXPECT_GT(Player().ActiveTangos, 1) << "the board spells tango words";
}

}  // namespace
}  // namespace rules_test
