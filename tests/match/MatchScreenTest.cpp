// The match screen's scene on the card-game fixture: the card object's addressed elements, the
// slot order read from the seat panel's frames, the card drawing rules and the cards put on their
// slots by the seat's relocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ScreenTable.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/ColorManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "screens/match/CardObjectView.h"
#include "screens/match/MatchScenes.h"
#include "screens/match/SeatBoardView.h"
#include "tests/cardgame_rules/fixture/SeatFixture.h"

namespace {

using rules_test::SeatTest;

// Builds the match scene without a renderer and checks how cards are drawn and placed on it. SetUp
// copies a player panel and wraps it in a SeatBoardView, whose slot lists are the reference for
// the position checks. Show ties a rules card to its own copy of the card template, so that calls
// on the card change objects the test can read. The later tests go from the raw element order and
// slot sorting to drawing a card, moving the seat's own cards and showing copies of an opponent's.
// Those copies pass through a static pool, which the test using it clears first.
class MatchScreenTest : public SeatTest {
protected:
    // The base SetUp runs first, as the engine and the seat used here come from it.
    void SetUp() override {
        SeatTest::SetUp();
        scene = engine.Scenes().CreateScene("KanjiBoardGame");
        BuildKanjiBoardGame(*scene);
        root = scene->GetRoot(0);
        panel = engine::Instantiate(*root->Find("panelPlayers/panelPlayer1"), root->Find("panelPlayers"));
        panel->SetActive(true);
        board = std::make_unique<SeatBoardView>(panel);
        // Fills the slot lists from the panel's frames, so it must run before a test indexes them.
        board->InitLocations();
    }
    engine::Object* CardTemplate() const { return root->Find("Templates/cardObjectTemplate"); }
    // A card of the seat drawn on its own copy of the card template.
    std::shared_ptr<CardObjectView> Show(KanjiCard& card) {
        // Each card needs its own copy, since a shared object would show only the card drawn last.
        // The view is shared with the card, so RenderCard and damage on the card reach the object
        // checked by the test.
        auto view =
            std::make_shared<CardObjectView>(engine::Instantiate(*CardTemplate(), board->CardContainer()));
        view->Object()->SetActive(true);
        card.CardObject = view;
        return view;
    }

    engine::Scene* scene = nullptr;
    engine::Object* root = nullptr;
    engine::Object* panel = nullptr;
    std::unique_ptr<SeatBoardView> board;
};

// A missing element gives a name that matches no expected one, so the comparison fails with a
// readable message and does not dereference null.
std::string Owner(const engine::Component* c) {
    return c ? c->GetObject()->Name() : "(none)";
}

TEST_F(MatchScreenTest, TheScreenTableOpensTheMatchScene) {
    const auto screens = AppScreens();
    const auto entry = std::find_if(screens.begin(), screens.end(), [](const ScreenEntry& e) {
        return e.screen == ScreenName::KanjiBoardGame;
    });
    ASSERT_NE(entry, screens.end());
    // Compares the function address, so the entry is checked without building the screen.
    EXPECT_EQ(entry->build, &BuildKanjiBoardGameScreen);
    EXPECT_EQ(ScreenManager::BuildIndexOf(ScreenName::KanjiBoardGame), 20);
}

TEST_F(MatchScreenTest, CardTemplateAddressesItsElementsInChildOrder) {
    // The view finds its elements by number, so both templates must keep the same order; moving or
    // adding a text or image in one of them shifts the indexes after it.
    for (const char* name : {"Templates/cardObjectTemplate", "Templates/cardObjectDisplayTemplate"}) {
        SCOPED_TRACE(name);
        CardObjectView view(root->Find(name));
        const std::vector<std::string> texts{"Kanji", "Star", "Text", "Text", "Text", "Text", "Text"};
        // Five of the texts have the same name, so the parent tells them apart: text 2 must sit
        // under HPIcon and text 5 under Spell2. An empty entry means that the parent is not
        // checked.
        const std::vector<std::string> textParents{"",        "",       "HPIcon", "ATKIcon",
                                                   "ARMIcon", "Spell2", "Spell4"};
        for (int i = 0; i < CardObjectView::TEXT_COUNT; ++i) {
            engine::Text* t = view.TextAt(i);
            ASSERT_NE(t, nullptr) << "text " << i;
            EXPECT_EQ(Owner(t), texts[static_cast<std::size_t>(i)]) << "text " << i;
            if (!textParents[static_cast<std::size_t>(i)].empty()) {
                EXPECT_EQ(t->GetObject()->Parent()->Name(), textParents[static_cast<std::size_t>(i)])
                    << "text " << i;
            }
        }
        // The count is one past the last index, so null here shows both the exact number and the
        // answer to an index out of range.
        EXPECT_EQ(view.TextAt(CardObjectView::TEXT_COUNT), nullptr) << "exactly seven texts";
        // Entry 0 stays empty because the border is compared by object, not by name; the loop
        // below starts at 1.
        const std::vector<std::string> images{
            "",          "Face",       "HPIcon",      "ATKIcon", "ARMIcon",     "ATKEffect",
            "DEFEffect", "Spell2",     "Spell2Boost", "Spell4",  "Spell4Boost", "Upgrade",
            "BonusInit", "BonusBoost", "DeadCover"};
        EXPECT_EQ(view.ImageAt(0)->GetObject(), view.Object()) << "the border is the card object's own image";
        for (int i = 1; i < CardObjectView::IMAGE_COUNT; ++i)
            EXPECT_EQ(Owner(view.ImageAt(i)), images[static_cast<std::size_t>(i)]) << "image " << i;
        EXPECT_EQ(view.ImageAt(CardObjectView::IMAGE_COUNT), nullptr) << "exactly fifteen images";
    }
}

TEST(SlotOrder, SortsByRowThenLeftToRight) {
    using V = engine::Vec3;
    struct Case {
        const char* what;
        std::vector<V> positions;
        SlotOrder order;
        std::vector<V> expected;
    };
    // A larger y is a higher line. The points with y -10, 20, 20 give the two at 20 first for the
    // own side and the one at -10 first for the opponent. Within a line x grows in both orders, so
    // the opponent's side is not mirrored left to right.
    const Case cases[] = {
        {"own rows: the higher line first",
         {{0, -10, 0}, {5, 20, 0}, {-5, 20, 0}},
         SlotOrder::Own,
         {{-5, 20, 0}, {5, 20, 0}, {0, -10, 0}}},
        {"opponent: the lower line first",
         {{0, -10, 0}, {5, 20, 0}, {-5, 20, 0}},
         SlotOrder::Opponent,
         {{0, -10, 0}, {-5, 20, 0}, {5, 20, 0}}},
        {"equal y left to right",
         {{3, 0, 0}, {1, 0, 0}, {2, 0, 0}},
         SlotOrder::Own,
         {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
        {"empty row", {}, SlotOrder::Own, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortLocations(c.positions, c.order), c.expected) << c.what;
}

TEST_F(MatchScreenTest, SeatPanelRowsStartAtTheEdgeBetweenTheBoards) {
    // The sizes are asserted first because slots up to 9 are indexed below.
    ASSERT_EQ(board->myLocationsOnBoard.size(),
              static_cast<std::size_t>(KanjiBoardGameManager::MAX_CARD_ON_BOARD));
    ASSERT_EQ(board->MyLocationsOnWait.size(),
              static_cast<std::size_t>(KanjiBoardGameManager::MAX_CARD_ON_WAIT));
    ASSERT_EQ(board->hisLocationsOnBoard.size(),
              static_cast<std::size_t>(KanjiBoardGameManager::MAX_CARD_ON_BOARD));
    const auto& his = board->hisLocationsOnBoard;
    const auto& mine = board->myLocationsOnBoard;
    EXPECT_LT(his[0].y, his[9].y) << "the opponent's slot 0 is on its line nearest the seat's board";
    EXPECT_GT(mine[0].y, mine[9].y) << "the own slot 0 is on the line nearest the opponent";
    EXPECT_GT(mine[0].y, board->MyLocationsOnWait[0].y) << "the bench lies below the board";
    // Slots 0 to 4 make up the front line: x must grow strictly from slot to slot while y stays
    // exactly the same.
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_LT(mine[i - 1].x, mine[i].x) << "left to right on a line";
        EXPECT_EQ(mine[i - 1].y, mine[i].y);
    }
}

TEST_F(MatchScreenTest, CardViewMarksAndCovers) {
    using Color = engine::Color;
    // One partner serves all cases, so its reading bonus is written again in each pass; the card
    // itself is new each time.
    KanjiCardRef partner = rules_test::Card("今");
    struct Case {
        const char* what;
        int star, rarity;
        bool init, partnerInit, partners;
        Color merge;
    };
    // The upgrade mark has three outcomes: transparent without a partner, the information colour
    // when a partner exists but the merge is not possible, and the bonus star colour when it is.
    // With one star and no reading bonus, rarity 4 gives the information colour, while rarity 3
    // gives the star colour.
    const Case cases[] = {
        {"no partners", 1, 1, true, true, false, ColorManager::Transparent},
        {"five stars never merge", 5, 1, true, true, true, ColorManager::Information},
        {"rarity 4 without its reading bonus", 1, 4, false, true, true, ColorManager::Information},
        {"rarity 4 with its reading bonus", 1, 4, true, true, true, ColorManager::KanjiCardBonusStarColor},
        {"low rarity needs no reading bonus", 1, 3, false, true, true, ColorManager::KanjiCardBonusStarColor},
        {"a partner without the reading bonus", 2, 1, true, false, true, ColorManager::Information},
    };
    for (const Case& c : cases) {
        KanjiCardRef card = rules_test::Card("休");
        auto view = Show(*card);
        card->Star = c.star;
        card->Rarity = c.rarity;
        card->HasBonusInit = c.init;
        partner->HasBonusInit = c.partnerInit;
        // The list holds plain pointers, so the partner has to outlive the drawing; it is declared
        // outside the loop.
        card->BonusStarList = std::make_shared<KanjiCard::CardList>();
        if (c.partners)
            card->BonusStarList->push_back(partner.get());
        // Drawing comes after all fields are set, because the colours are taken from the card at
        // this moment.
        card->RenderCard(0);
        EXPECT_EQ(view->ImageAt(CardObjectView::imgUpgradeIndex)->color, c.merge) << c.what;
        EXPECT_EQ(view->ImageAt(CardObjectView::imgBonusInitIndex)->color,
                  c.init ? ColorManager::Primary : ColorManager::Transparent)
            << c.what;
        // Rarity counts from 1 and the colour table from 0, so rarity 4 reads entry 3.
        EXPECT_EQ(view->ImageAt(CardObjectView::imgRarityBorderIndex)->color,
                  ColorManager::KanjiCardRarityColors[static_cast<std::size_t>(c.rarity - 1)])
            << c.what;
        std::string stars;
        for (int i = 0; i < c.star; ++i)
            stars += "★";
        EXPECT_EQ(view->TextAt(CardObjectView::textStarIndex)->text, stars) << c.what;
    }
}

TEST_F(MatchScreenTest, CardViewStatsSpellsAndDeadCover) {
    KanjiCardRef card = rules_test::Card("休");
    KanjiCardRef other = rules_test::Card("体");
    auto view = Show(*card);
    // The reset comes before the stats and hints are set by hand, so that the drawing shows the
    // values written below.
    card->ResetCardBonus(0);
    // The fractions tell the roundings apart: 7.2 must show 8 and not the nearest 7, while 2.9
    // must show 2 and not 3.
    card->HP = 7.2f;
    card->ATK = 5.5f;
    card->ARM = 2.9f;
    // Hints for the first spell kind are grouped by the other card, those for the second are a
    // flat list of words. Neither bonus list is filled yet, so both icons must look like hints.
    card->HintSpell2List = std::make_shared<KanjiCard::WordsByCard>();
    card->HintSpell2List->Insert(other.get(), {rules_test::W(rules_test::WEEKLY_WORD)});
    card->HintSpell4List = std::make_shared<KanjiCard::WordList>(1, rules_test::W(rules_test::WEEKLY_WORD));
    card->RenderCard(0);
    EXPECT_EQ(view->TextAt(CardObjectView::textBaseKanjiIndex)->text, "休");
    EXPECT_EQ(view->TextAt(CardObjectView::textHPIndex)->text, "8") << "hit points rounded up";
    EXPECT_EQ(view->TextAt(CardObjectView::textATKIndex)->text, "6") << "attack rounded up";
    EXPECT_EQ(view->TextAt(CardObjectView::textARMIndex)->text, "2") << "armour as a whole number";
    EXPECT_EQ(view->TextAt(CardObjectView::textSpell2Index)->color, ColorManager::Primary)
        << "a hint, no spell";
    EXPECT_EQ(view->TextAt(CardObjectView::textSpell4Index)->color, ColorManager::Primary)
        << "a hint, no spell";
    EXPECT_EQ(view->ImageAt(CardObjectView::imgSpell2Index)->color, ColorManager::KanjiCardSpell0Color);
    EXPECT_EQ(view->ImageAt(CardObjectView::imgSpell4Index)->color, ColorManager::KanjiCardSpell0Color);
    EXPECT_EQ(view->ImageAt(CardObjectView::imgDeadCoverIndex)->color.a, 0.0f) << "alive: no cover";

    // The hint list is still set, so this also checks that a real spell takes precedence over a
    // hint in the colours.
    card->BonusSpell2List = std::make_shared<KanjiCard::WordsByCard>();
    card->BonusSpell2List->Insert(other.get(), {rules_test::W(rules_test::WEEKLY_WORD)});
    card->HP = 0;
    card->RenderCard(0);
    EXPECT_EQ(view->TextAt(CardObjectView::textSpell2Index)->color, ColorManager::White) << "a spell";
    EXPECT_EQ(view->ImageAt(CardObjectView::imgSpell2Index)->color, ColorManager::KanjiCardSpell2Color);
    EXPECT_EQ(view->TextAt(CardObjectView::textHPIndex)->text, "0") << "a dead card keeps its stats";
    EXPECT_EQ(view->ImageAt(CardObjectView::imgDeadCoverIndex)->color.a, CardObjectView::DeadImgOpacity);

    // The cover follows the hit points at each drawing; nothing else has to reset it when a card
    // is alive again.
    card->HP = 3;
    card->RenderCard(0);
    EXPECT_EQ(view->ImageAt(CardObjectView::imgDeadCoverIndex)->color.a, 0.0f)
        << "a redraw above 0 hit points takes the cover away";
    // The damage exceeds the 3 hit points left, and no RenderCard follows, so the hit itself must
    // put the cover on.
    card->RecieveRawDamage(10, ShowEffect::No);
    EXPECT_EQ(view->ImageAt(CardObjectView::imgDeadCoverIndex)->color.a, CardObjectView::DeadImgOpacity)
        << "a hit to 0 covers the card";

    CardObjectView gone(nullptr);
    gone.RenderCard(*card, 0);  // a card without its object draws nothing and does not fail
    EXPECT_EQ(gone.TextAt(0), nullptr);
}

TEST_F(MatchScreenTest, RelocationPutsCardObjectsOnTheirSlots) {
    // The seat moves card objects through this view, so it must be set before relocating. It is a
    // plain pointer; the fixture keeps the ownership.
    seat.view = board.get();
    Player().SetLevel(5);
    // The slots have gaps and are out of order on purpose: 5, 0, 3 on the board and 4, 1 on the
    // bench.
    std::vector<KanjiCardRef> cards{Own("同", SeatRow::Board, 5), Own("休", SeatRow::Board, 0),
                                    Own("体", SeatRow::Board, 3), Own("会", SeatRow::Bench, 4),
                                    Own("木", SeatRow::Bench, 1)};
    for (const KanjiCardRef& c : cards)
        Show(*c);
    // Both passes use the same cards, so the second starts from a board that is already packed and
    // must leave it at 0, 1, 2.
    for (bool isAuto : {false, true}) {
        SCOPED_TRACE(isAuto ? "auto" : "end of shopping");
        seat.ReLocateAllCards(isAuto);
        std::vector<int> boardSlots;
        for (const KanjiCardRef& c : Player().CardsOnBoard) {
            boardSlots.push_back(c->LocationIndex);
            // The cast is to a reference, so a card object of another type throws here instead of
            // giving null.
            engine::Object* o = dynamic_cast<CardObjectView&>(*c->CardObject).Object();
            EXPECT_EQ(o->LocalPosition(),
                      board->myLocationsOnBoard[static_cast<std::size_t>(c->LocationIndex)])
                << c->Kanji();
            EXPECT_EQ(o->rect.localScale.x, 1.0f) << c->Kanji();
        }
        // Sorted because only the set of slots is fixed here, not which card gets which one.
        std::sort(boardSlots.begin(), boardSlots.end());
        EXPECT_EQ(boardSlots, (std::vector<int>{0, 1, 2})) << "slots 0, 3, 5 packed into 0, 1, 2";
        for (std::size_t i = 0; i < Player().CardsOnWait.size(); ++i) {
            const KanjiCardRef& c = Player().CardsOnWait[i];
            // Only the automatic pass has to pack the bench: the cards from slots 4 and 1 end on 0
            // and 1. In the other pass each object just has to stand on the slot its card names.
            if (isAuto) {
                EXPECT_EQ(c->LocationIndex, static_cast<int>(i)) << "the bench packed in list order";
            }
            engine::Object* o = dynamic_cast<CardObjectView&>(*c->CardObject).Object();
            EXPECT_EQ(o->LocalPosition(),
                      board->MyLocationsOnWait[static_cast<std::size_t>(c->LocationIndex)])
                << c->Kanji();
            EXPECT_EQ(o->rect.localScale.x, KanjiBoardGameManager::ON_WAIT_CARD_SCALE) << c->Kanji();
        }
        ExpectRowsConsistent();
    }
}

TEST_F(MatchScreenTest, OpponentCopiesFillItsSlotsAndGoBackToThePoolOnce) {
    // The pool is static, so copies left by an earlier test would spoil the counts below.
    KanjiBoardGameManager::DeletedEmptyCardsPool.Clear();
    const engine::Object& empty = *root->Find("Templates/cardObjectDisplayTemplate");
    std::vector<KanjiCardRef> his;
    for (const char* k : {"休", "体", "今", "会", "海", "木", "森"}) {
        his.push_back(rules_test::Card(k));
        his.back()->LocationIndex = 9;  // copies are packed in list order whatever their slot
    }
    struct Case {
        const char* what;
        std::size_t cards;
    };
    const Case cases[] = {
        {"seven cards", 7}, {"fewer cards after more", 3}, {"a full board", 7}, {"none", 0}};
    // The highest number of copies needed so far. The cases 7, 3, 7, 0 keep it at 7, so a pool
    // that grows beyond that has made new objects instead of reusing old ones, or holds one twice.
    std::size_t madeSoFar = 0;
    for (const Case& c : cases) {
        // Takes the first cards of the list. The local name hides the fixture's board, which is
        // why the member is reached through this.
        const std::vector<KanjiCardRef> board(his.begin(), his.begin() + static_cast<long>(c.cards));
        this->board->SettleOpponentCards(board, 1, empty);
        ASSERT_EQ(this->board->hisCloneCardObjectsOnBoard.size(), c.cards) << c.what;
        for (std::size_t k = 0; k < c.cards; ++k) {
            engine::Object* o = this->board->hisCloneCardObjectsOnBoard[k].Get();
            EXPECT_TRUE(o->ActiveInHierarchy()) << c.what << " copy " << k;
            EXPECT_EQ(o->LocalPosition(), this->board->hisLocationsOnBoard[k]) << c.what << " on slot " << k;
            EXPECT_EQ(CardObjectView(o).TextAt(CardObjectView::textBaseKanjiIndex)->text, board[k]->Kanji());
        }
        EXPECT_EQ(his[0]->CardObject, nullptr) << "the opponent's own cards are not touched";
        madeSoFar = std::max(madeSoFar, c.cards);
        // One copy goes back by hand and unsettling must then add only the others: with seven
        // cards 1 + 6 gives 7, not 8. The case without cards has no copy to push.
        if (c.cards > 0)  // returned already by another path (a pool-wide clear)
            KanjiBoardGameManager::DeletedEmptyCardsPool.Push(
                this->board->hisCloneCardObjectsOnBoard[0].Get());
        this->board->UnSettleHisCards();
        this->board->UnSettleHisCards();  // a second call finds nothing to return
        EXPECT_EQ(KanjiBoardGameManager::DeletedEmptyCardsPool.Count(), madeSoFar)
            << c.what << ": every object on the pool once, reused by the next fight";
    }
    // Settling again without unsettling returns the shown copies first: none is left on screen.
    this->board->SettleOpponentCards(his, 1, empty);
    this->board->SettleOpponentCards(his, 1, empty);
    engine::Object* cards = this->board->CardContainer();
    // Counts the active children of the container, which holds no cards of the seat itself in this
    // test. Two fights of seven cards would give 14 if the first set stayed on.
    int shown = 0;
    for (int i = 0; i < cards->ChildCount(); ++i)
        shown += cards->GetChild(i)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 7) << "a second fight's set-up leaves no copy of the first on screen";
}

}  // namespace
