// The auto-arrange planner (which merges it makes along partner chains, how it fills the board) and
// the word suggestions of the info panel.

#include <random>

#include "cardgame/rules/KanjiBoardGameAuto.h"
#include "cardgame/rules/SuggestWords.h"
#include "cardgame/rules/TeamEvaluation.h"
#include "content/TableText.h"
#include "tests/cardgame_rules/fixture/SeatFixture.h"

namespace rules_test {
namespace {

using KB = KanjiBoardGameManager;
using Words = KanjiCard::WordList;

// Kanji that hold the component 木 besides the fixture's, so that teams of many mutual partners
// can be built. They form no words.
const char* const TREES[] = {"村", "松", "柱", "板", "机", "杉", "枝", "桜", "梅", "棚", "橋",
                             "植", "横", "樹", "標", "権", "機", "構", "様", "模", "検", "概"};

void AddTreeKanji() {
    for (const char* k : TREES) {
        if (DataBaseManager::KanjiDict.Find(k))
            continue;
        KanjiSortValues sv;
        sv.Radical = "木";
        sv.Stroke = 1;
        sv.Grade = 1;
        auto kanji = std::make_shared<KanjiInstant>(
            k, "tree", "cây", "モク、き", "", 3, std::vector<std::string>{"木", "口"},
            std::array<std::string, 3>{}, sv, std::vector<std::string>{}, 4, "", "", "");
        DataBaseManager::KanjiList.push_back(kanji);
        DataBaseManager::KanjiDict.Insert(k, kanji);
    }
}

// "木3/4" per card: kanji, stars and price, in list order.
std::string Cards(const std::vector<KanjiCardRef>& row) {
    std::string s;
    for (const KanjiCardRef& c : row)
        s += c->Kanji() + std::to_string(c->Star) + "/" + std::to_string(c->Price) + " ";
    return s;
}

class AutoTest : public SeatTest {
protected:
    void SetUp() override {
        SeatTest::SetUp();
        AddTreeKanji();
        planner.shop = shop;
    }
    // A bench card of the seat (the bench has twelve slots; more cards go to the board).
    KanjiCardRef Add(std::string_view kanji, int rarity, int star, bool init = true, int price = 0) {
        const bool bench = Player().CardsOnWait.size() < KB::MAX_CARD_ON_WAIT;
        const int slot = static_cast<int>(bench ? Player().CardsOnWait.size() : Player().CardsOnBoard.size());
        KanjiCardRef card = Own(kanji, bench ? SeatRow::Bench : SeatRow::Board, slot, star, init, rarity);
        card->Price = price > 0 ? price : rarity;
        return card;
    }
    KanjiCardRef Owned(std::string_view kanji) {
        for (const KanjiCardRef& c : Player().AllCards)
            if (c->Kanji() == kanji)
                return c;
        return nullptr;
    }

    KanjiBoardGameAuto planner;
};

TEST_F(AutoTest, AbsorbableTable) {
    struct Case {
        const char* what;
        int cRarity;
        bool cHint;
        int qRarity;
        int qStar;
        bool qInit;
        bool qIdiomHint;
        bool qTangoHint;
        bool absorbable;
    };
    const Case cases[] = {
        {"a plain lower partner", 3, false, 2, 1, true, false, false, true},
        {"a partner without its reading bonus", 3, false, 2, 1, false, false, false, false},
        {"a partner with an idiom hint", 3, false, 2, 1, true, true, false, false},
        {"a partner with a tango hint", 3, false, 2, 1, true, false, true, false},
        {"a higher partner into a card without hints", 2, false, 3, 1, true, false, false, false},
        {"a higher partner into a card with hints", 2, true, 3, 1, true, false, false, true},
        {"a partner of rarity 4 is never absorbed upwards", 2, true, 4, 1, true, false, false, false},
        {"an equal partner at full stars", 2, false, 2, 5, true, false, false, false},
        {"a lower partner at full stars", 3, false, 2, 5, true, false, false, true},
    };
    for (const Case& c : cases) {
        KanjiCard card(K("林"));
        card.Rarity = c.cRarity;
        if (c.cHint)
            card.HintSpell4List = std::make_shared<Words>(Words{W("202")});
        KanjiCard q(K("木"));
        q.Rarity = c.qRarity;
        q.Star = c.qStar;
        q.HasBonusInit = c.qInit;
        if (c.qIdiomHint)
            q.HintSpell4List = std::make_shared<Words>(Words{W("202")});
        if (c.qTangoHint)
            q.HintSpell2List->Insert(&card, {W("105")});
        EXPECT_EQ(KanjiBoardGameAuto::CanAbsorb(card, q), c.absorbable) << c.what;
    }
}

TEST_F(AutoTest, RootTable) {
    struct Case {
        const char* what;
        int rarity;
        int star;
        bool init;
        bool partner;
        bool root;
    };
    const Case cases[] = {
        {"a card with a partner", 2, 1, true, true, true},
        {"a card at full stars", 2, 5, true, true, false},
        {"rarity 4 without its reading bonus", 4, 1, false, true, false},
        {"rarity 5 without its reading bonus", 5, 1, false, true, false},
        {"rarity 3 without its reading bonus", 3, 1, false, true, true},
        {"rarity 4 with its reading bonus", 4, 1, true, true, true},
        {"a card without partners", 2, 1, true, false, false},
    };
    KanjiCard partner(K("木"));
    for (const Case& c : cases) {
        KanjiCard card(K("林"));
        card.Rarity = c.rarity;
        card.Star = c.star;
        card.HasBonusInit = c.init;
        if (c.partner)
            card.BonusStarList->push_back(&partner);
        EXPECT_EQ(KanjiBoardGameAuto::IsRoot(card), c.root) << c.what;
    }
}

TEST_F(AutoTest, BestRouteIsTheCheapestThatFillsElseTheDearest) {
    KanjiCard root(K("林"));
    root.Star = 2;  // lacks 3 stars
    const auto route = [](int cost, int stars) {
        AutoRoute r;
        r.Cost = cost;
        r.StarCanGet = stars;
        return r;
    };
    struct Case {
        const char* what;
        std::vector<AutoRoute> routes;
        std::vector<int> order;  // costs after choosing, best first
        int bestStars;
    };
    const Case cases[] = {
        {"the cheapest filling route", {route(5, 3), route(1, 1), route(3, 3), route(2, 2)}, {3, 1, 2, 5}, 3},
        {"equal costs keep their order", {route(3, 3), route(3, 4), route(1, 1)}, {3, 1, 3}, 3},
        {"nothing fills: the most expensive", {route(2, 1), route(4, 2), route(1, 2)}, {4, 1, 2}, 2},
    };
    for (const Case& c : cases) {
        std::vector<AutoRoute> routes = c.routes;
        KanjiBoardGameAuto::GetBestRoute(root, routes);
        std::vector<int> costs;
        for (const AutoRoute& r : routes)
            costs.push_back(r.Cost);
        EXPECT_EQ(costs, c.order) << c.what;
        EXPECT_EQ(routes.front().StarCanGet, c.bestStars) << c.what;
    }
}

TEST_F(AutoTest, AnUnfilledRootTakesItsMostExpensiveRoute) {
    // 林 lacks four stars; its partners 木 and 本 (who are partners too) give at most three.
    const KanjiCardRef root = Add("林", 3, 1, false);
    Add("木", 1, 1, true, 1);
    Add("本", 1, 1, true, 2);
    Evaluate();
    const auto lists = planner.GetUpgradeRoutes(Player().AllCards);
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.front().front().root, root.get());
    EXPECT_EQ(lists.front().front().Cost, 3) << "both partners, the dearest chain";
    planner.Auto(0);
    EXPECT_EQ(Cards(Player().AllCards), "林3/6 ");
}

TEST_F(AutoTest, ARouteSharingAMergedCardIsDroppedAndTheNextTriedLater) {
    // 森 (rarity 3) needs three stars and 3-star 木 gives them; 林 (rarity 2) would take 木 and 本
    // together, so it has to fall back to 本 alone after 森's merge.
    for (ChainSearch search : {ChainSearch::Bounded, ChainSearch::Unbounded}) {
        SCOPED_TRACE(search == ChainSearch::Bounded ? "bounded" : "unbounded");
        ResetSeat();
        planner.search = search;
        Player().SetLevel(2);
        Add("森", 3, 2, false);
        Add("林", 2, 1, false);
        Add("木", 1, 3, true, 1);
        Add("本", 1, 1, true, 1);
        Evaluate();
        planner.Auto(0);
        EXPECT_EQ(Cards(Player().AllCards), "森5/4 林2/3 ");
        EXPECT_EQ(Kanji(Player().CardsOnBoard), "森林");
        EXPECT_TRUE(Player().CardsOnWait.empty());
    }
}

TEST_F(AutoTest, CardsWithoutTheirReadingBonusAreNeverAbsorbed) {
    Player().SetLevel(3);
    Add("林", 2, 1, true);
    Add("木", 1, 1, false);
    Add("本", 1, 1, false);
    Evaluate();
    planner.Auto(0);
    EXPECT_EQ(Player().AllCards.size(), 3u);
    for (const KanjiCardRef& c : Player().AllCards)
        EXPECT_EQ(c->Star, 1) << c->Kanji();
}

TEST_F(AutoTest, ATeamWithoutPartnersIsOnlyArranged) {
    // 会, 田, 力, 口 and 火 share nothing and form no words.
    Player().SetLevel(3);
    Add("会", 2, 2);
    Add("田", 4, 1);
    Add("力", 1, 1);
    Add("口", 3, 1);
    Add("火", 1, 3);
    Evaluate();
    struct Stats {
        const char* kanji;
        float hp, atk, arm;
    };
    // Rarity x star: 会 4, 田 4, 口 3, 火 3, 力 1; equal products fall back to HP x ATK, then ARM.
    const Stats stats[] = {
        {"会", 30, 10, 0}, {"田", 40, 10, 2}, {"力", 90, 90, 6}, {"口", 20, 5, 2}, {"火", 20, 5, 4}};
    for (const Stats& s : stats) {
        KanjiCard& c = *Owned(s.kanji);
        c.HP = s.hp;
        c.ATK = s.atk;
        c.ARM = s.arm;
    }
    planner.ArrangeCards(0);
    EXPECT_EQ(Kanji(Player().AllCards), "田会火口力") << "all cards in the board order";
    EXPECT_EQ(Kanji(Player().CardsOnBoard), "火田会") << "the three strongest, by armour, then hit points";
    EXPECT_EQ(Kanji(Player().CardsOnWait), "口力");
    planner.Auto(0);
    EXPECT_EQ(Player().AllCards.size(), 5u) << "no merge without partners";
}

TEST_F(AutoTest, BoardOrderTiesOnArmourGoByHitPointsThenAttack) {
    Player().SetLevel(3);
    Add("会", 1, 1);
    Add("田", 1, 1);
    Add("力", 1, 1);
    const struct {
        const char* kanji;
        float hp, atk;
    } stats[] = {{"会", 20, 9}, {"田", 30, 5}, {"力", 20, 4}};
    for (const auto& s : stats) {
        Owned(s.kanji)->HP = s.hp;
        Owned(s.kanji)->ATK = s.atk;
    }
    planner.ArrangeCards(0);
    EXPECT_EQ(Kanji(Player().CardsOnBoard), "田力会") << "hit points descending, then attack ascending";
}

TEST_F(AutoTest, AnOversizedIdiomGroupIsSkippedWhole) {
    // 一心同体 needs all four cards: with four board slots the group goes on; with three it is
    // skipped whole and the fill takes the strongest card first.
    const std::pair<int, std::string> cases[] = {{4, "一心同体"}, {3, "会一心"}};
    for (const auto& [level, board] : cases) {
        SCOPED_TRACE(level);
        ResetSeat();
        Player().SetLevel(level);
        Add("会", 5, 1);
        Add("一", 1, 1);
        Add("心", 1, 1);
        Add("同", 1, 1);
        Add("体", 1, 1);
        Evaluate();
        planner.ArrangeCards(0);
        EXPECT_EQ(Kanji(Player().CardsOnBoard), board);
    }
}

TEST_F(AutoTest, DenseMutualPartnersFillARoot) {
    // A 1-star root and nine mutual 1-star partners: the first root takes four of them. The later
    // roots fall back on their cheapest other routes, one partner each, as their fuller chains all
    // share a card with that first merge.
    Player().SetLevel(5);
    for (int i = 0; i < 10; ++i)
        Add(TREES[i], 1, 1);
    Evaluate();
    planner.Auto(0);
    EXPECT_EQ(Cards(Player().AllCards), "村5/5 杉2/2 桜2/2 棚1/1 ");
}

// The same team on two seats, planned with the bounded and the unbounded search.
TEST_F(AutoTest, BoundedSearchMakesTheSameMergesAsTheFullOne) {
    std::mt19937 random(20261229);
    const std::vector<std::string> pool = {"木", "本", "林", "森", "休", "村",
                                           "松", "柱", "板", "体", "今", "会"};
    KanjiBoardGameAuto bounded, unbounded;
    unbounded.search = ChainSearch::Unbounded;
    int merges = 0;
    for (int team = 0; team < 60; ++team) {
        SCOPED_TRACE(team);
        const bool dense = team % 3 == 0;
        const std::size_t size = dense ? 7 : 4 + random() % 4;
        std::vector<std::string> kanji = pool;
        std::shuffle(kanji.begin(), kanji.end(), random);
        if (dense)
            kanji = {TREES[0], TREES[1], TREES[2], TREES[3], TREES[4], TREES[5], TREES[6]};
        struct Spec {
            int rarity, star, price;
            bool init;
        };
        std::vector<Spec> specs;
        for (std::size_t i = 0; i < size; ++i) {
            const int rarity = dense ? 1 : 1 + static_cast<int>(random() % 5);
            specs.push_back({rarity, 1 + static_cast<int>(random() % (dense ? 2 : 4)),
                             rarity + static_cast<int>(random() % 4), random() % 4 != 0});
        }
        std::string results[2];
        for (int s = 0; s < 2; ++s) {
            KB::AllPlayerInfo[static_cast<std::size_t>(s)] = std::make_shared<PlayerInfo>();
            PlayerInfo& player = *KB::AllPlayerInfo[static_cast<std::size_t>(s)];
            player.SetLevel(3);
            for (std::size_t i = 0; i < size; ++i) {
                KanjiCardRef card = KanjiBoardGameShopManager::GenerateACard(specs[i].rarity, K(kanji[i]));
                card->Star = specs[i].star;
                card->Price = specs[i].price;
                card->HasBonusInit = specs[i].init;
                card->LocationIndex = static_cast<int>(i);
                player.AllCards.push_back(card);
                player.CardsOnWait.push_back(card);
            }
            TeamEvaluation evaluation;
            evaluation.MyIndex = s;
            evaluation.CalculateOnWaitTeamAttributes(NeedUpdate::No);
            (s == 0 ? bounded : unbounded).Auto(s);
            results[s] = Cards(player.AllCards) + "| " + Kanji(player.CardsOnBoard);
        }
        EXPECT_EQ(results[0], results[1]);
        merges += static_cast<int>(size) - static_cast<int>(KB::AllPlayerInfo[0]->AllCards.size());
    }
    EXPECT_GT(merges, 40) << "the teams make merges to compare";
}

TEST_F(AutoTest, SuggestionsPutWordsWithMoreOwnedKanjiFirst) {
    // Words of 日: 休日 明日 一日 今日 own none, 日本 本日 own 本, 日本語 owns 本 and 語.
    Player().AllKanji = "本語";
    const std::vector<WordRef> before = *KB::TangoDictByKanji.Find("日");
    std::vector<std::string> texts;
    for (const WordRef& w : before)
        texts.push_back(w->Word);
    std::string order;
    std::vector<int> counts;
    for (const SuggestedWord& s : GetSuggestWords(KB::TangoDictByKanji, "日", 0)) {
        order += s.word->KanjiPairs + " ";
        counts.push_back(s.HighlightedKanjiNumber);
    }
    EXPECT_EQ(order, "日本語 日本 本日 休日 明日 一日 今日 ") << "equal counts keep the list's order";
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(*KB::TangoDictByKanji.Find("日"), before) << "the shared list keeps its order";
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i]->Word, texts[i]) << "the shared word records are not rewritten";
    EXPECT_TRUE(GetSuggestWords(KB::TangoDictByKanji, "力", 0).empty()) << "a kanji without words";
    EXPECT_TRUE(GetSuggestWords(KB::TangoDictByKanji, "", 0).empty());
}

}  // namespace
}  // namespace rules_test
