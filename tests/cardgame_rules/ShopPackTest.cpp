// Bonus-word cards: tango words at the front of the roll, idiom packs bought whole.

#include "tests/cardgame_rules/fixture/ShopFixture.h"

namespace rules_test {
namespace {

using KB = KanjiBoardGameManager;

// Checks the bonus words that a player's boost bonus brings into the shop when
// ShowNewShoppingPanel rolls an offer. A tango word takes the first places of the ordinary roll
// and uses up its threshold in BOOST_BONUS_TANGO at once. An idiom is offered beside the roll as a
// pack, and its threshold leaves BOOST_BONUS_YOJI only when the pack is bought. Cards builds such
// a pack directly, so BuyAYojiPack can be tested without a roll.
std::vector<KanjiCardRef> Cards(KanjiBoardGameShopManager& shop, std::initializer_list<const char*> kanji) {
    std::vector<KanjiCardRef> out;
    for (const char* k : kanji)
        out.push_back(shop.NWGenerateACardFromString(k, false));
    return out;
}

TEST_F(ShopTest, PackNeedsRoomBelowTheLastBenchSlot) {
    const char* fillers[] = {"会", "休", "今", "木", "本", "林", "森", "日", "明", "時", "田", "男"};
    struct Case {
        const char* what;
        int bench;
        std::vector<const char*> owned;  // pack kanji owned beforehand
        bool accepted;
    };
    // The cards on the bench plus the new ones must stay below 12. So 7 + 4 = 11 passes and 8 + 4
    // = 12 does not, and a bench of 12 is refused even when each kanji of the pack is owned and
    // would only merge.
    const Case cases[] = {
        {"4 new with 7 on the bench", 7, {}, true},
        {"4 new with 8 on the bench", 8, {}, false},
        {"all owned, 8 others: no slot needed", 4, {"一", "心", "同", "体"}, true},
        {"all owned, bench of 12", 8, {"一", "心", "同", "体"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KB::AllPlayerInfo[0] = std::make_shared<PlayerInfo>();
        seat = FakeSeat{};
        Player().SetGold(50);
        for (int i = 0; i < c.bench; ++i)
            Own(fillers[i]);
        for (const char* k : c.owned)
            Own(k);
        // An accepted pack removes its 9 from this list, so it is filled again for each case.
        shop->BOOST_BONUS_YOJI = {9, 18, 27};
        shop->Notices.clear();
        const std::vector<KanjiCardRef> pack = Cards(*shop, {"一", "心", "同", "体"});
        // Taken after the owned pack kanji were added, so they are part of the count.
        const std::size_t benchBefore = Player().CardsOnWait.size();
        EXPECT_EQ(shop->BuyAYojiPack(pack, 9), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(shop->BOOST_BONUS_YOJI, (std::vector<int>{18, 27}));
            EXPECT_EQ(Player().CardsOnWait.size(), benchBefore + (c.owned.empty() ? 4 : 0));
            for (const auto& card : Player().AllCards) {
                // Picks out the cards of the pack; the fillers came without the bonus and are
                // passed over.
                if (std::string("一心同体").find(card->Kanji()) != std::string::npos) {
                    EXPECT_TRUE(card->HasBonusInit) << card->Kanji() << ": packs carry the init bonus";
                }
            }
            EXPECT_FALSE(shop->initQuestion.Asked()) << "no question for a pack";
        } else {
            EXPECT_EQ(shop->Notices.back(), "kanjiboard.notification.fullboard");
            EXPECT_EQ(Player().CardsOnWait.size(), benchBefore);
            EXPECT_EQ(Player().Gold(), 50);
        }
    }
    // The bench is still full from the last case, yet the notice is the one about gold.
    Player().SetGold(1);
    EXPECT_FALSE(shop->BuyAYojiPack(Cards(*shop, {"一", "心"}), 18));
    EXPECT_EQ(shop->Notices.back(), "kanjiboard.notification.notenoughgold");
}

TEST_F(ShopTest, PassedIdiomThresholdStaysPendingForEver) {
    // With a single idiom left, any pack that appears must be this one.
    KB::YojiDictByMaxRarity = {};
    KB::YojiDictByMaxRarity[5].push_back(W("202"));
    Player().SetLevel(10);
    Player().SetGold(50);
    Player().SetBoostBonus(8);
    shop->ShowNewShoppingPanel("");
    EXPECT_FALSE(shop->isHavingYojiPack);
    // The bonus jumps from 8 to 20 and passes 9 and 18 in one step. Buying the pack uses up 18,
    // while 9 stays in the list.
    Player().SetBoostBonus(20);
    shop->ShowNewShoppingPanel("");
    ASSERT_TRUE(shop->isHavingYojiPack);
    EXPECT_TRUE(shop->panels.yojiPack);
    EXPECT_EQ(shop->YojiPackString, "一心同体");
    EXPECT_EQ(shop->ShoppingListString.find("一心同体"), std::string::npos)
        << "the pack is not in the list string";
    // Computed with the shop's own price function, so the check covers the label's format and not
    // a fixed price.
    const int price = KB::GetYojiPackPrice(*W("202"));
    EXPECT_NE(shop->yojiPackLabel.find("      " + std::to_string(price) + "$"), std::string::npos);
    EXPECT_EQ(W("202")->Word, "一心同体") << "the label is highlighted without writing the word";
    EXPECT_TRUE(shop->TapYojiPackButton());
    EXPECT_EQ(shop->BOOST_BONUS_YOJI, (std::vector<int>{9, 27}));
    EXPECT_FALSE(shop->isHavingYojiPack);
    EXPECT_TRUE(shop->yojiPack.empty());
    shop->ShowNewShoppingPanel("");
    EXPECT_FALSE(shop->isHavingYojiPack) << "9 is never matched again";
}

TEST_F(ShopTest, TangoBonusLeadsTheRollAndUsesItsThreshold) {
    UsePool({{"会", 1}, {"話", 1}, {"休", 1}, {"日", 2}, {"同", 1}});
    KB::TangoDictByMaxRarity = {};
    KB::TangoDictByMaxRarity[1].push_back(W("100"));    // 会話
    KB::TangoDictByMaxRarity[2].push_back(W("18618"));  // 休日
    Player().SetBoostBonus(4);
    shop->ShowNewShoppingPanel("");
    // A kanji takes three bytes in UTF-8, so the first 6 bytes are the two kanji of the word. They
    // count among the six cards of the roll.
    EXPECT_EQ(shop->ShoppingListString.substr(0, 6), "会話") << shop->ShoppingListString;
    EXPECT_EQ(shop->shoppingList.size(), 6u);
    EXPECT_EQ(shop->BOOST_BONUS_TANGO, (std::vector<int>{6, 9, 12, 15, 18, 21, 24, 27, 30}))
        << "used even though nothing was bought";

    // Only a word with a rarity-2 kanji is left. At level 1 it cannot be offered and threshold 6
    // stays; at level 2 the same bonus of 6 brings the word and uses the threshold.
    KB::TangoDictByMaxRarity = {};
    KB::TangoDictByMaxRarity[2].push_back(W("18618"));
    Player().SetBoostBonus(6);
    shop->ShowNewShoppingPanel("");
    EXPECT_EQ(shop->BOOST_BONUS_TANGO.front(), 6) << "level 1 offers only words of rarity-1 kanji";
    for (const auto& c : shop->shoppingList)
        EXPECT_EQ(c->Rarity, 1);
    Player().SetLevel(2);
    shop->ShowNewShoppingPanel("");
    EXPECT_EQ(shop->ShoppingListString.substr(0, 6), "休日");
    EXPECT_EQ(shop->BOOST_BONUS_TANGO.front(), 9);
}

}  // namespace
}  // namespace rules_test
