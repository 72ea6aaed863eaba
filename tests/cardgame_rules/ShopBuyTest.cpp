// Buying with the reading question, and selling back.

#include "cardgame/rules/ShopBroadcaster.h"
#include "tests/cardgame_rules/fixture/ShopFixture.h"

namespace rules_test {
namespace {

using KB = KanjiBoardGameManager;

// Drives the shop through purchases and sales and checks what they do to gold, bench slots, stars,
// notices and network events. A purchase by a human seat takes two steps: ChooseACardToBuy opens a
// reading question and AnswerInitQuestion settles whether the card gets the init bonus, after
// which the question stays up for 0.5 s. No question opens for a computer seat or for a kanji
// already owned with the bonus. A copy of an owned kanji merges into that card as a star instead
// of taking a slot. Answer says what a table row does with the question, None being for rows where
// none opens.
enum class Answer { None, Right, Wrong };

TEST_F(ShopTest, BuyingTable) {
    // 会 has rarity 1 (price 1); the bench is filled with other kanji.
    struct Case {
        const char* what;
        int gold;
        int bench;      // other cards on the bench
        int ownedStar;  // 0: 会 not owned
        bool ownedInit;
        bool computer;
        Answer answer;
        bool accepted;
        const char* notice;
        bool question;
        int goldAfter;
        int benchAfter;
        int starAfter;  // of the 会 card the seat then owns
        bool initAfter;
    };
    // benchAfter counts 会 as well. Eleven others and a new 会 make 12, and so do eleven others and
    // an owned 会, which is why a copy still goes through on a full bench. At 5 stars a copy costs
    // nothing and adds no star, but a right answer still brings the bonus.
    const Case cases[] = {
        {"gold equal to the price", 1, 0, 0, false, false, Answer::Right, true, "", true, 0, 1, 1, true},
        {"not enough gold", 0, 0, 0, false, false, Answer::None, false,
         "kanjiboard.notification.notenoughgoldbuy", false, 0, 0, 0, false},
        {"12th bench card", 5, 11, 0, false, false, Answer::Right, true, "", true, 4, 12, 1, true},
        {"13th bench card", 5, 12, 0, false, false, Answer::None, false, "kanjiboard.notification.fullboard",
         false, 5, 12, 0, false},
        {"copy with a full bench", 5, 11, 2, false, false, Answer::Right, true, "", true, 4, 12, 3, true},
        {"copy of a 5-star card", 5, 0, 5, false, false, Answer::Right, true, "", true, 5, 1, 5, true},
        {"wrong answer, new card", 5, 0, 0, false, false, Answer::Wrong, true, "", true, 4, 1, 1, false},
        {"wrong answer, copy", 5, 0, 1, false, false, Answer::Wrong, true, "", true, 4, 1, 2, false},
        {"owned with the init bonus", 5, 0, 1, true, false, Answer::None, true, "", false, 4, 1, 2, true},
        {"computer seat", 5, 0, 0, false, true, Answer::None, true, "", false, 4, 1, 1, true},
    };
    const char* fillers[] = {"同", "休", "体", "今", "木", "本", "林", "森", "日", "明", "時", "田"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty player, and the seat is renewed with it because its slot
        // marks have to match the player's bench.
        KB::AllPlayerInfo[0] = std::make_shared<PlayerInfo>();
        Player().SetLevel(1);
        Player().SetGold(c.gold);
        seat = FakeSeat{};
        shop->IsAI = c.computer;
        for (int i = 0; i < c.bench; ++i)
            Own(fillers[i]);
        // Null when 会 is not owned, which also switches off the identity check at the end of the
        // row.
        KanjiCardRef owned = c.ownedStar ? Own("会", c.ownedStar, c.ownedInit) : nullptr;
        // The second card keeps the offer from running out, so a purchase leaves one card and a
        // refusal two.
        Offer("会同");
        shop->Notices.clear();
        // Held in a reference of its own because a purchase takes the card out of shoppingList.
        const KanjiCardRef card = shop->shoppingList[0];
        EXPECT_EQ(shop->ChooseACardToBuy(card), c.accepted || c.question);
        EXPECT_EQ(shop->panels.initQuestion, c.question);
        EXPECT_EQ(shop->initQuestion.interactable, c.question);
        if (c.answer != Answer::None) {
            // The question has two options here, so 1 - right is the index of the wrong one.
            const int right = shop->initQuestion.rightIndex;
            ASSERT_TRUE(shop->AnswerInitQuestion(c.answer == Answer::Right ? right : 1 - right));
            EXPECT_FALSE(shop->AnswerInitQuestion(right)) << "the buttons take one answer";
        }
        EXPECT_EQ(shop->Notices.empty() ? "" : shop->Notices.back(), std::string(c.notice));
        EXPECT_EQ(Player().Gold(), c.goldAfter);
        EXPECT_EQ(static_cast<int>(Player().CardsOnWait.size()), c.benchAfter);
        EXPECT_EQ(shop->shoppingList.size(), c.accepted ? 1u : 2u)
            << "a purchase takes the card off the offer";
        const auto it = std::find_if(Player().AllCards.begin(), Player().AllCards.end(),
                                     [](const KanjiCardRef& k) { return k->Kanji() == "会"; });
        // Null when the seat has no 会; the next two checks then expect star 0 and no bonus.
        const KanjiCard* mine = it == Player().AllCards.end() ? nullptr : it->get();
        EXPECT_EQ(mine ? mine->Star : 0, c.starAfter);
        EXPECT_EQ(mine && mine->HasBonusInit, c.initAfter);
        if (owned) {
            EXPECT_EQ(mine, owned.get()) << "a copy merges into the owned card";
        }
    }
}

TEST_F(ShopTest, NewCardTakesTheFirstFreeBenchSlotAndTheLastPurchaseHidesTheShop) {
    Player().SetGold(20);
    Own("同");
    Own("休");
    // 同 stays in the player's lists and only the slot mark is cleared, so slot 1 is the one still
    // taken. 会 then goes to slot 0 and 今 to slot 2.
    seat.onWait[0] = 0;  // slot 0 freed by an earlier move
    Offer("会今");
    shop->ShowShop();
    ASSERT_TRUE(shop->panels.shopping);
    EXPECT_FALSE(seat.dragging) << "an open shop holds card dragging";
    ASSERT_TRUE(shop->ChooseACardToBuy(shop->shoppingList[0]));
    EXPECT_FALSE(shop->panels.cards) << "the offer hides behind the question";
    shop->AnswerInitQuestion(shop->initQuestion.rightIndex);
    EXPECT_EQ(Player().CardsOnWait.back()->LocationIndex, 0);
    EXPECT_EQ(seat.onWait[0], 1);
    EXPECT_TRUE(shop->panels.initQuestion) << "the answer mark stays for 0.5 s";
    EXPECT_EQ(shop->initQuestion.options[static_cast<std::size_t>(shop->initQuestion.rightIndex)].mark,
              AnswerMark::Right);
    // Runs to the end of the pause; only then does the question close and the rest of the offer
    // come back.
    Run(0.5);
    EXPECT_FALSE(shop->panels.initQuestion);
    EXPECT_TRUE(shop->panels.cards);
    EXPECT_TRUE(shop->panels.shopping);
    ASSERT_TRUE(shop->ChooseACardToBuy(shop->shoppingList[0]));
    shop->AnswerInitQuestion(shop->initQuestion.rightIndex);
    EXPECT_EQ(Player().CardsOnWait.back()->LocationIndex, 2);
    // Checked without running any time: the shop hides with the answer itself, not after the
    // pause.
    EXPECT_FALSE(shop->panels.shopping) << "buying the last offer hides the shop";
    EXPECT_TRUE(seat.dragging);
    EXPECT_EQ(Player().AllKanji, "同休会今");

    // The second card is bought first so that 同 is left for a purchase that overlaps the pause of
    // this one.
    Offer("同木");
    ASSERT_TRUE(shop->ChooseACardToBuy(shop->shoppingList[1]));
    shop->AnswerInitQuestion(shop->initQuestion.rightIndex);
    Run(0.2);
    ASSERT_TRUE(shop->ChooseACardToBuy(shop->shoppingList[0])) << "同 is owned without the bonus: a question";
    // 0.2 s and 0.4 s make 0.6 s since 木 was answered, so its 0.5 s pause has ended while the
    // question for 同 is still open and must stay.
    Run(0.4);
    EXPECT_TRUE(shop->panels.initQuestion) << "the earlier pause does not close a newer question";
    shop->AnswerInitQuestion(shop->initQuestion.rightIndex);
    Run(0.5);
    EXPECT_FALSE(shop->panels.initQuestion);
}

TEST_F(ShopTest, ReadingQuestionAlwaysHasAnAnswerToPick) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> pool;
        bool contentToo;                        // the content table holds more kanji than the pool
        std::vector<std::string> wrongAnswers;  // any of these; empty: a one-option question
    };
    // The rows go from the best source of a wrong answer to none. In the third, 海 reads カイ, which
    // is part of カイ,エ, yet it serves as the wrong option because the pool has nothing else.
    const Case cases[] = {
        {"same rarity first", {{"会", 1}, {"同", 1}, {"森", 2}}, true, {"ドウ"}},
        {"then any rarity", {{"会", 1}, {"森", 2}}, true, {"シン"}},
        {"containment only: relaxed pool test", {{"会", 1}, {"海", 1}}, true, {"カイ"}},
        {"pool of one: a content kanji", {{"会", 1}}, true, {}},
        {"nothing else at all", {{"会", 1}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UsePool(c.pool);
        // Leaves 会 as the only kanji in the content as well, so no second reading can be found
        // anywhere.
        if (!c.contentToo)
            DataBaseManager::KanjiList = {K("会")};
        KB::AllPlayerInfo[0] = std::make_shared<PlayerInfo>();
        Player().SetGold(5);
        Offer("会");
        ASSERT_TRUE(shop->ChooseACardToBuy(shop->shoppingList[0]));
        const ShopQuestion& q = shop->initQuestion;
        EXPECT_EQ(q.promptKey, "kanjiboard.intro.initboost");
        EXPECT_EQ(q.promptArgs, (std::vector<std::string>{"Onyomi", "会"}));
        // Guards the cast below: a negative index would turn into a huge unsigned one.
        ASSERT_GE(q.rightIndex, 0);
        EXPECT_EQ(q.options[static_cast<std::size_t>(q.rightIndex)].text, "カイ,エ");
        if (!c.contentToo) {
            EXPECT_EQ(q.options.size(), 1u) << "a one-option question only when no kanji has another reading";
        } else {
            // ASSERT rather than EXPECT, because the next line indexes the other option.
            ASSERT_EQ(q.options.size(), 2u);
            const std::string& wrong = q.options[static_cast<std::size_t>(1 - q.rightIndex)].text;
            EXPECT_FALSE(wrong.empty());
            EXPECT_NE(wrong, "カイ,エ");
            if (!c.wrongAnswers.empty()) {
                EXPECT_EQ(wrong, c.wrongAnswers[0]);
            }
        }
        shop->AnswerInitQuestion(q.rightIndex);
        // The row replaced the pool and perhaps KanjiList, both shared, so the fixture is loaded
        // again before the next one. The reference q is not used after this point.
        LoadFixture();
        SeatPlayers();
    }
}

TEST_F(ShopTest, SellingPaysThePriceAndFreesTheSlot) {
    Player().SetGold(6);
    Offer("同同同");  // 同 has rarity 2
    ASSERT_TRUE(shop->ChooseACardToBuy(shop->shoppingList[0]));
    // The right answer gives 同 the bonus, so the two copies bought next merge without a question.
    // Three purchases at 2 gold each use up the 6 gold and bring the card to 3 stars.
    shop->AnswerInitQuestion(shop->initQuestion.rightIndex);
    ASSERT_TRUE(shop->ChooseACardToBuy(shop->shoppingList[0]));
    ASSERT_TRUE(shop->ChooseACardToBuy(shop->shoppingList[0]));
    ASSERT_EQ(Player().AllCards.size(), 1u);
    const KanjiCardRef merged = Player().AllCards[0];
    EXPECT_EQ(merged->Star, 3);
    EXPECT_EQ(Player().Gold(), 0);
    // 同 holds slot 0 and these two take the slots after it, so the sale opens a gap at the front
    // of the bench.
    Own("休");
    Own("体");
    seat.selected = merged.get();
    // Drops the calls made by the purchases, so the list checked below holds those of the sale
    // alone.
    seat.calls.clear();
    shop->SellACard();
    EXPECT_EQ(Player().Gold(), 6) << "a rarity-2 card with two copies merged in sells for 6";
    EXPECT_EQ(Player().AllKanji, "休体");
    EXPECT_EQ(Player().AllCards.size(), 2u);
    EXPECT_EQ(seat.onWait[0], 0);
    // The sale has to leave the seat out of its modifying state, and the counter shows it was set
    // once on the way.
    EXPECT_FALSE(seat.modifying);
    EXPECT_EQ(seat.modifyingSets, 1);
    EXPECT_EQ(seat.calls, (std::vector<std::string>{"hint", "bench"}));
    Offer("会");
    ASSERT_TRUE(shop->ChooseACardToBuy(shop->shoppingList[0]));
    shop->AnswerInitQuestion(shop->initQuestion.rightIndex);
    EXPECT_EQ(Player().CardsOnWait.back()->LocationIndex, 0)
        << "the next new card takes the lowest free slot";

    const KanjiCardRef viewless = Player().CardsOnWait[0];
    viewless->CardObject = nullptr;
    const int gold = Player().Gold();
    // Reset after the sale above, so a 0 at the end proves that the refused sale never touched the
    // modifying state.
    seat.modifyingSets = 0;
    shop->SellCard(viewless, NeedUpdate::Yes);
    EXPECT_EQ(Player().Gold(), gold) << "a card without a view is left alone";
    EXPECT_EQ(seat.modifyingSets, 0);
}

// The pool holds a single kanji. Owned at 5 stars it is left out of the roll and the offer is
// empty; once sold it fills all six places, so one kanji may appear several times in a roll.
TEST_F(ShopTest, SoldFullStarKanjiCanBeRolledAgain) {
    UsePool({{"会", 1}});
    const KanjiCardRef full = Own("会", 5);
    shop->ShowNewShoppingPanel("");
    EXPECT_TRUE(shop->shoppingList.empty()) << "the only kanji is owned at 5 stars";
    shop->SellCard(full, NeedUpdate::Yes);
    shop->ShowNewShoppingPanel("");
    EXPECT_EQ(shop->ShoppingListString, "会会会会会会");
}

// Writes each event as one line of text, so a single vector comparison checks the events, their
// arguments and their order.
class RecordingShopNetwork : public ShopBroadcaster {
public:
    std::vector<std::string> calls;
    void SendInitedShopEvent(int id, std::string_view list) override {
        calls.push_back("inited " + std::to_string(id) + " " + std::string(list));
    }
    // The words init and upgrade are added only when their flags are set, so a plain purchase ends
    // with the slot number.
    void SendBoughtACardEvent(int id, std::string_view kanji, int slot, bool init, bool upgrade) override {
        calls.push_back("bought " + std::to_string(id) + " " + std::string(kanji) + " " +
                        std::to_string(slot) + (init ? " init" : "") + (upgrade ? " upgrade" : ""));
    }
    void SendSoldCardEvent(int id, std::string_view kanji) override {
        calls.push_back("sold " + std::to_string(id) + " " + std::string(kanji));
    }
};

TEST_F(ShopTest, OnlineMainSeatPublishesItsOfferPurchasesAndSales) {
    RecordingShopNetwork network;
    shop->network = &network;
    KB::IsMultiplayMode = true;
    KB::MainPlayerID = 7;
    Player().SetGold(10);
    Offer("会会同");
    shop->ChooseACardToBuy(shop->shoppingList[0]);
    // The wrong answer makes the first 会 a plain purchase into slot 0. The second 会 is answered
    // right and merges, so it is sent with slot -1 and both flags.
    shop->AnswerInitQuestion(1 - shop->initQuestion.rightIndex);
    shop->ChooseACardToBuy(shop->shoppingList[0]);
    shop->AnswerInitQuestion(shop->initQuestion.rightIndex);
    const KanjiCardRef merged = Player().AllCards[0];
    shop->SellCard(merged, NeedUpdate::Yes);
    // Own puts the card in the seat's hands without the shop, so no bought event is expected for
    // it either.
    Own("同")->Price = 0;  // consumed by a star merge: no refund, no event
    shop->SellCard(Player().AllCards[0], NeedUpdate::Yes);
    EXPECT_EQ(network.calls, (std::vector<std::string>{"inited 7 会会同", "bought 7 会 0",
                                                       "bought 7 会 -1 init upgrade", "sold 7 会"}));
    // From here the shop belongs to another seat, so the new offer must not be announced although
    // multiplayer is still on.
    shop->IsMainPlayer = false;
    network.calls.clear();
    Offer("同");
    shop->ChooseACardToBuy(shop->shoppingList[0]);
    EXPECT_TRUE(network.calls.empty()) << "other seats never send";
    // The flag is static and would carry over into later cases. The checks above are all EXPECT,
    // so a failed one still reaches this line.
    KB::IsMultiplayMode = false;
}

}  // namespace
}  // namespace rules_test
