// The shop's roll: rarity odds by level, the pool without full-star kanji, the weekly word's
// weight, lock and refresh, the shop-list string, and rolls that run out of kanji.

#include <map>

#include "core/ColorManager.h"

#include "tests/cardgame_rules/fixture/ShopFixture.h"

namespace rules_test {
namespace {

using KB = KanjiBoardGameManager;
using Shop = KanjiBoardGameShopManager;

// Joins the kanji in list order, so comparing the result with the shop's own string checks the
// order as well as the content.
std::string Kanji(const std::vector<KanjiCardRef>& cards) {
    std::string s;
    for (const auto& c : cards)
        s += c->Kanji();
    return s;
}

// The bag is a plain list of rarities, and its counts act as odds in percent. The rows from level
// 1 up add up to 100, such as 60 + 35 + 5 at level 3, while level 0 gives an empty bag. The top
// rarity is the highest one with a count above zero, so the single rarity-5 entry at level 8 is
// enough to make it 5.
TEST_F(ShopTest, RarityBagFollowsTheLevelRow) {
    struct Case {
        int level;
        std::array<int, 5> counts;
        int top;
    };
    const Case cases[] = {{0, {0, 0, 0, 0, 0}, 0},
                          {1, {100, 0, 0, 0, 0}, 1},
                          {3, {60, 35, 5, 0, 0}, 3},
                          {8, {24, 30, 30, 15, 1}, 5},
                          {10, {19, 25, 25, 25, 6}, 5}};
    for (const Case& c : cases) {
        const std::vector<int> bag = Shop::RarityBag(c.level);
        // Rarities run from 1 to 5, so r - 1 gives the slots 0 to 4. Value initialisation matters
        // here, because the loop only increments.
        std::array<int, 5> counts{};
        for (int r : bag)
            ++counts[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(counts, c.counts) << "level " << c.level;
        EXPECT_EQ(Shop::TopRarity(c.level), c.top) << "level " << c.level;
    }
    // Both bags hold the same counts, so only their order can differ. Level 10 mixes all five
    // rarities, which makes two equal shuffles practically impossible; at level 1 the bags would
    // always be equal.
    EXPECT_NE(Shop::RarityBag(10), Shop::RarityBag(10)) << "the bag is shuffled on every roll";
}

TEST_F(ShopTest, LevelOneOffersOnlyRarityOne) {
    // A single roll could miss a wrong rarity by chance, so the check is repeated over fifty rolls
    // of six cards.
    for (int round = 0; round < 50; ++round) {
        shop->ShowNewShoppingPanel("");
        ASSERT_EQ(shop->shoppingList.size(), 6u);
        for (const auto& c : shop->shoppingList)
            EXPECT_EQ(c->Rarity, 1) << c->Kanji();
    }
}

// With 会 at 5 stars only 同 is left to draw, which makes the offer predictable without scripted
// random values. The shop does not limit the copies on offer to the one star 同 still lacks: it
// fills all six places.
TEST_F(ShopTest, FullStarKanjiNeverOfferedAndFourStarsCanComeTwice) {
    UsePool({{"会", 1}, {"同", 1}});
    Own("会", 5);
    Own("同", 4);
    shop->ShowNewShoppingPanel("");
    EXPECT_EQ(shop->ShoppingListString, "同同同同同同")
        << "the 5-star kanji is left out, the 4-star one repeats";
}

TEST_F(ShopTest, WeeklyWordKanjiWeighFourExactly) {
    // 休 is a kanji of the weekly word 休日: three more references, each at a drawn index.
    UsePool({{"会", 1}, {"休", 1}, {"同", 1}});
    // The pool has three references and the weekly word adds three for 休, so the final draw is
    // over six entries. Letting q run from 0 to 5 picks each entry exactly once, and the hits are
    // then the exact weights 4, 1 and 1.
    const std::vector<KanjiRef> pool = KB::KanjiList;
    // The list grows with each insertion, so the valid indexes are 0 to 3, then 0 to 4, then 0 to
    // 5. The row 3, 4, 5 appends each time, 0, 0, 0 inserts at the front, and the others land in
    // between; the weights must not depend on the place.
    const std::vector<std::array<int, 3>> insertions = {{0, 0, 0}, {3, 4, 5}, {1, 0, 2}, {2, 2, 2}};
    for (const auto& at : insertions) {
        std::map<std::string, int> hits;
        for (int q = 0; q < 6; ++q) {
            // The values are used in the order of the draws: the entry of the rarity bag, the
            // three insertion places, then the card. An added or reordered draw in GetRandomCard
            // shifts the meaning of every later value.
            RuleRandom::Script({0, at[0], at[1], at[2], q});
            const KanjiCardRef card = shop->GetRandomCard(pool, {1});
            ASSERT_NE(card, nullptr);
            ++hits[card->Kanji()];
        }
        EXPECT_EQ(hits["休"], 4) << "insertions at " << at[0] << at[1] << at[2];
        EXPECT_EQ(hits["会"], 1);
        EXPECT_EQ(hits["同"], 1);
    }
    // An empty script hands the draws back to the generator for the statistical check. With 100000
    // draws the standard deviation of the 4/6 share is about 0.0015, so the tolerance of 0.01
    // leaves more than six of them.
    RuleRandom::Script({});
    std::map<std::string, int> hits;
    const int n = 100000;
    for (int i = 0; i < n; ++i)
        ++hits[shop->GetRandomCard(pool, {1})->Kanji()];
    EXPECT_NEAR(hits["休"] / double(n), 4.0 / 6.0, 0.01);
    EXPECT_NEAR(hits["会"] / double(n), 1.0 / 6.0, 0.01);
}

TEST_F(ShopTest, RandomCardDrawsOnlyRaritiesThatHaveKanji) {
    // The bag is filtered before the draw. Of {1, 2, 3, 1} only the 3 remains, so index 0 gives
    // rarity 3, and index 1 then picks the second kanji, 同. Without the filter, index 0 would give
    // rarity 1.
    UsePool({{"会", 3}, {"同", 3}});
    // Rarity 1 and 2 have no kanji left: only the rarity-3 entry of the bag can be drawn.
    RuleRandom::Script({0, 1});
    const KanjiCardRef card = shop->GetRandomCard(KB::KanjiList, {1, 2, 3, 1});
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Rarity, 3);
    EXPECT_EQ(card->Kanji(), "同");
    EXPECT_EQ(shop->GetRandomCard(KB::KanjiList, {1, 2}), nullptr) << "no rarity of the bag has a kanji";
}

TEST_F(ShopTest, SmallPoolWithFullStarsRollsAndEndsAtEveryLevel) {
    // Six of the eight kanji get 5 stars, which leaves 本 at rarity 3 and 林 at rarity 5. Levels 1
    // and 2 cannot reach either, so the roll has to end with an empty offer instead of drawing on.
    // At level 3 only 5 of 100 bag entries have rarity 3, yet the offer is not empty, because
    // rarities without kanji are left out of the draw.
    UsePool({{"会", 1}, {"同", 2}, {"休", 3}, {"体", 4}, {"今", 5}, {"木", 1}, {"本", 3}, {"林", 5}});
    for (const char* k : {"会", "同", "休", "体", "今", "木"})
        Own(k, 5);
    for (int level = 1; level <= KB::MAX_LEVEL; ++level) {
        Player().SetLevel(level);
        shop->ShowNewShoppingPanel("");
        for (const auto& c : shop->shoppingList)
            EXPECT_TRUE(c->Kanji() == "本" || c->Kanji() == "林")
                << "level " << level << " offered " << c->Kanji();
        EXPECT_EQ(shop->shoppingList.empty(), level < 3)
            << "level " << level << ": " << shop->ShoppingListString;
    }
}

TEST_F(ShopTest, RollAtLevelZeroIsACallerError) {
    Player().SetLevel(0);
    // In a build with NDEBUG this macro only runs the statement and expects no death, so the call
    // must also return normally there. The second argument is matched against the error output.
    EXPECT_DEBUG_DEATH(shop->GetShoppingList(""), "level 1");
}

TEST_F(ShopTest, LockKeepsTheOfferOneRoundRefreshUnlocksAndRolls) {
    Player().SetGold(3);
    shop->ShowNewShoppingPanel("");
    const std::vector<KanjiCardRef> first = shop->shoppingList;
    shop->LockShop();
    EXPECT_TRUE(shop->isLockingShop);
    EXPECT_TRUE(shop->panels.lockImage);
    // Choosing a card only opens the question; the answer completes the purchase and takes the
    // card off the list.
    ASSERT_TRUE(shop->ChooseACardToBuy(first[0]));
    ASSERT_TRUE(shop->AnswerInitQuestion(shop->initQuestion.rightIndex));
    shop->ShowNewShoppingPanel("");
    EXPECT_FALSE(shop->isLockingShop) << "the kept offer unlocks";
    // The comparison is by card reference, not by kanji: the kept offer must consist of the same
    // card objects. For the same reason the later check of a fresh roll holds even if the same
    // kanji comes up again.
    EXPECT_EQ(shop->shoppingList, std::vector<KanjiCardRef>(first.begin() + 1, first.end()))
        << "the locked round keeps the cards not bought";
    shop->ShowNewShoppingPanel("");
    EXPECT_NE(shop->shoppingList[0], first[1]) << "the round after rolls anew";

    shop->LockShop();
    const std::vector<KanjiCardRef> locked = shop->shoppingList;
    Player().SetGold(2);
    int goldEvents = 0;
    // An event with the value 0 adds 1 and any other adds 100, so a total of 1 proves both that
    // one event came and that it carried 0.
    auto sub = shop->OnUpdateGold.Subscribe([&](int s) { goldEvents += s == 0 ? 1 : 100; });
    EXPECT_TRUE(shop->RefreshShop());
    EXPECT_EQ(Player().Gold(), 0) << "a refresh with exactly 2 gold succeeds";
    EXPECT_EQ(goldEvents, 1);
    EXPECT_FALSE(shop->isLockingShop);
    EXPECT_NE(shop->shoppingList, locked) << "a refresh rolls even when locked";

    // One gold is just below the price of 2. The refusal must be reported to the shop's notices
    // and to the seat, and must leave gold and offer as they were.
    Player().SetGold(1);
    const std::vector<KanjiCardRef> kept = shop->shoppingList;
    EXPECT_FALSE(shop->RefreshShop());
    EXPECT_EQ(shop->Notices.back(), "kanjiboard.notification.notenoughgoldrefresh");
    EXPECT_EQ(seat.calls.back(), "notice kanjiboard.notification.notenoughgoldrefresh");
    EXPECT_EQ(Player().Gold(), 1);
    EXPECT_EQ(shop->shoppingList, kept);
}

TEST_F(ShopTest, ShopListStringRebuildsTheOfferInOrder) {
    shop->ShowNewShoppingPanel("");
    const std::string published = shop->ShoppingListString;
    EXPECT_EQ(published, Kanji(shop->shoppingList));
    EXPECT_EQ(published.size(), 6u * 3) << "six kanji of three bytes";

    Player().SetLevel(10);
    // A list passed in replaces the roll: the offer has exactly the three named cards in the given
    // order, not six.
    shop->ShowNewShoppingPanel("休同今");
    EXPECT_EQ(shop->ShoppingListString, "休同今");
    ASSERT_EQ(shop->shoppingList.size(), 3u);
    for (const auto& c : shop->shoppingList) {
        EXPECT_EQ(c->Rarity, *KB::RarityMap.Find(c->Kanji())) << "each at its pool rarity";
        EXPECT_EQ(c->Price, c->Rarity);
    }

    struct Hostile {
        std::string text;
        std::string offered;
    };
    // The third text is 51 bytes long, while 16 kanji take 48; only its first kanji is in the
    // pool, so an offer of 休 would show that the text was read in spite of its length. The last
    // row has 17 kanji and would give 16 if the list were cut at the limit.
    const Hostile cases[] = {
        {"休x同", "休同"},                                    // outside the pool: skipped
        {"\xff\xfe", ""},                                     // not UTF-8
        {std::string(17 * 3, '\0').replace(0, 3, "休"), ""},  // too long: refused whole
        {"休休休休休休休休休休休休休休休休", "休休休休休休休休休休休休休休休休"},  // 16: the limit
        {"休休休休休休休休休休休休休休休休休", ""},
    };
    for (const Hostile& h : cases) {
        shop->ShowNewShoppingPanel(h.text);
        EXPECT_EQ(shop->ShoppingListString, h.offered) << "list " << h.text.size() << " bytes";
    }
}

TEST_F(ShopTest, HintsShowCopiesAndMergePartners) {
    const auto colored = [](const std::string& t) {
        return "<color=" + ColorManager::Hex_Primary + ">" + t + "</color>";
    };
    Own("休");
    // 会 is offered twice but stands once in the hint of 休. In the hint of 会, 休 is both owned and
    // on offer, and the owned colour wins.
    Offer("休会会");
    ASSERT_EQ(shop->offerLabels.size(), 3u);
    EXPECT_EQ(shop->offerLabels[0].hint, colored("★") + "会") << "an owned copy gives a primary star";
    EXPECT_EQ(shop->offerLabels[1].hint, "★" + colored("休"))
        << "a copy on offer gives a plain star; owned partners are coloured";
    EXPECT_EQ(shop->offerLabels[0].price, ".  3$  .") << "休 has rarity 3";
    EXPECT_TRUE(shop->offerLabels[1].mergeAvailable);
    EXPECT_TRUE(shop->panels.shopStar);

    // A new player drops the 休 owned above, which would otherwise still appear as a partner of 会.
    KB::AllPlayerInfo[0] = std::make_shared<PlayerInfo>();
    Own("体", 5);
    Offer("会");
    EXPECT_EQ(shop->offerLabels[0].hint, "") << "a partner at 5 stars is not listed";
    EXPECT_FALSE(shop->panels.shopStar);
}

}  // namespace
}  // namespace rules_test
