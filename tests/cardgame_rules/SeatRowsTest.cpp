// Team editing on a seat: moves between board and bench within the limits, the messages they send,
// star merges and their candidates, and the relocation of every card onto its slot.

#include "cardgame/rules/ShopBroadcaster.h"
#include "tests/cardgame_rules/fixture/SeatFixture.h"

namespace rules_test {
namespace {

using KB = KanjiBoardGameManager;

constexpr int MY_ID = 7;
// Twelve kanji, one for each bench slot. They are placed in this order, so slot 3 holds 林, which a
// swap case relies on. None of them is a kanji that the move table places by name.
const char* const BENCH_FILLERS[] = {"今", "木", "本", "林", "森", "日", "明", "時", "田", "男", "思", "力"};

struct Placed {
    const char* kanji;
    int slot;
};

// "会0同2": kanji and slot of each card in list order.
std::string Row(const std::vector<KanjiCardRef>& row) {
    // A card that changes rows is expected at the end of its new list whatever its slot, so a text
    // such as 同0体2会1 is right without being in slot order.
    std::string s;
    for (const KanjiCardRef& c : row)
        s += c->Kanji() + std::to_string(c->LocationIndex);
    return s;
}

// Keeps sales alone, which lets a test prove that a merge was not also announced as a sale.
class RecordingShopBroadcaster : public ShopBroadcaster {
public:
    std::vector<std::string> calls;
    void SendInitedShopEvent(int, std::string_view) override {}
    void SendBoughtACardEvent(int, std::string_view, int, bool, bool) override {}
    void SendSoldCardEvent(int, std::string_view kanji) override {
        calls.push_back("sold " + std::string(kanji));
    }
};

class SeatRowsTest : public SeatTest {
protected:
    // The multiplayer flag is what lets seat messages out; an installed recorder alone is not
    // enough, as the offline test shows. In the move table this runs after ResetSeat, so the reset
    // cannot undo it.
    void GoOnline() {
        KB::IsMultiplayMode = true;
        KB::MainPlayerID = MY_ID;
        seat.network = &net;
        shop->network = &shopNet;
    }
    RecordingSeatBroadcaster net;
    RecordingShopBroadcaster shopNet;
};

// Selects which static drop position the test sets before HandleCardSent. DoubleTap leaves both at
// -1, and the seat then picks the lowest free slot of the other row.
enum class Drop { OnBoardSlot, OnBenchSlot, DoubleTap };

TEST_F(SeatRowsTest, MovesBetweenRowsTable) {
    // slot has no effect for DoubleTap. With refused set, the card goes back to its slot and the
    // full-board notice is raised, while the rows stay as they were and sent is empty.
    struct Case {
        const char* what;
        std::vector<Placed> board;
        std::vector<Placed> bench;  // {nullptr, n}: n filler cards on slots 0..n-1
        const char* card;
        Drop drop;
        int slot;
        std::string boardAfter;
        std::string benchAfter;  // "" with a full bench: only the counts are compared
        std::size_t benchCount;
        std::vector<std::string> sent;
        bool refused;
    };
    // A full board refuses a drop on an empty slot and a full bench refuses a double tap, but a
    // swap keeps the counts and is allowed. Its message names the card entering the board first: 会
    // 休 when 会 comes up, 林 同 when 同 goes down. With room left, the occupant of slot 0 is moved to
    // slot 2, the lowest free one, before the newcomer is added, which fixes the order of the two
    // messages.
    const Case cases[] = {
        {"full board, drop on an empty board slot",
         {{"同", 0}, {"休", 1}, {"体", 2}},
         {{"会", 0}},
         "会",
         Drop::OnBoardSlot,
         3,
         "同0休1体2",
         "会0",
         1,
         {},
         true},
        {"full board, drop on an occupied board slot swaps",
         {{"同", 0}, {"休", 1}, {"体", 2}},
         {{"会", 0}},
         "会",
         Drop::OnBoardSlot,
         1,
         "同0体2会1",
         "休0",
         1,
         {"GetSwappedCard 7 会 休"},
         false},
        {"board with room, drop on occupied slot 0 moves the occupant first",
         {{"同", 0}, {"休", 1}},
         {{"会", 0}},
         "会",
         Drop::OnBoardSlot,
         0,
         "同2休1会0",
         "",
         0,
         {"GetMigratedCard 7 同 2", "GetAddedCardToTeam 7 会 0"},
         false},
        {"double tap on a bench card takes the lowest free board slot",
         {{"同", 2}},
         {{"会", 4}},
         "会",
         Drop::DoubleTap,
         0,
         "同2会0",
         "",
         0,
         {"GetAddedCardToTeam 7 会 0"},
         false},
        {"double tap on a board card with a full bench",
         {{"同", 0}},
         {{nullptr, 12}},
         "同",
         Drop::DoubleTap,
         0,
         "同0",
         "",
         12,
         {},
         true},
        {"double tap on a board card takes the lowest free bench slot",
         {{"同", 0}},
         {{"会", 0}, {"休", 2}},
         "同",
         Drop::DoubleTap,
         0,
         "",
         "会0休2同1",
         3,
         {"GetDrewCard 7 同 1"},
         false},
        {"board card on an occupied bench slot of a full bench swaps",
         {{"同", 0}},
         {{nullptr, 12}},
         "同",
         Drop::OnBenchSlot,
         3,
         "林0",
         "",
         12,
         {"GetSwappedCard 7 林 同"},
         false},
        {"board card on a free bench slot",
         {{"同", 0}},
         {{"会", 0}},
         "同",
         Drop::OnBenchSlot,
         5,
         "",
         "会0同5",
         2,
         {"GetDrewCard 7 同 5"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSeat();
        net.calls.clear();
        GoOnline();
        // Level 3 allows three cards on the board, which makes the three-card rows above full
        // although higher slots are free.
        Player().SetLevel(3);
        for (const Placed& p : c.board)
            Own(p.kanji, SeatRow::Board, p.slot);
        for (const Placed& p : c.bench) {
            if (p.kanji) {
                Own(p.kanji, SeatRow::Bench, p.slot);
                continue;
            }
            for (int i = 0; i < p.slot; ++i)
                Own(BENCH_FILLERS[i], SeatRow::Bench, i);
        }
        Evaluate();
        KanjiCardRef card;
        for (const KanjiCardRef& k : Player().AllCards)
            if (k->Kanji() == c.card)
                card = k;
        ASSERT_TRUE(card);
        // Composed before the move, because IsOnBoard would answer for the new row afterwards.
        const std::string returnLine =
            "return " + std::string(c.card) + (seat.IsOnBoard(*card) ? " board" : " bench");
        // Both positions are static, and -1 stands for no target. The one not in use is set too,
        // so nothing carries over from the previous case. The seat has to clear them itself, which
        // is checked below.
        KanjiBoardGameSeat::WaitToBeSentPosition = c.drop == Drop::OnBoardSlot ? c.slot : -1;
        KanjiBoardGameSeat::WaitToBeDrawPosition = c.drop == Drop::OnBenchSlot ? c.slot : -1;
        seat.HandleCardSent(card);

        EXPECT_EQ(Row(Player().CardsOnBoard), c.boardAfter);
        if (c.benchCount < 12) {
            EXPECT_EQ(Row(Player().CardsOnWait), c.benchAfter);
        }
        EXPECT_EQ(Player().CardsOnWait.size(), c.benchCount);
        EXPECT_EQ(net.calls, c.sent) << "messages in the order the moves make them";
        const bool returned = std::find(view.calls.begin(), view.calls.end(), returnLine) != view.calls.end();
        EXPECT_EQ(returned, c.refused) << "a refused card goes back on its slot";
        EXPECT_EQ(!seat.Notices.empty() && seat.Notices.back() == "kanjiboard.notification.fullboard",
                  c.refused);
        EXPECT_EQ(KanjiBoardGameSeat::WaitToBeSentPosition, -1);
        EXPECT_EQ(KanjiBoardGameSeat::WaitToBeDrawPosition, -1);
        EXPECT_FALSE(seat.IsModifyingTeam);
        ExpectRowsConsistent();
    }
}

TEST_F(SeatRowsTest, OfflineMovesSendNothingAndRemoteSeatsPlaceAtOnce) {
    seat.network = &net;  // installed, but the match is offline
    Player().SetLevel(3);
    Own("同", SeatRow::Board, 0);
    const KanjiCardRef card = Own("会", SeatRow::Bench, 0);
    // No drop position is set, so this acts as a double tap and 会 goes to board slot 1, the first
    // one free beside 同.
    seat.HandleCardSent(card);
    EXPECT_TRUE(net.calls.empty());
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "place 会 board 1 slide"), view.calls.end())
        << view.calls.size();

    view.calls.clear();
    seat.IsMainPlayer = false;
    // -1 asks for the lowest free slot, here bench slot 0. The last word of the view call tells
    // the two seats apart: slide for the main player, place for another seat.
    EXPECT_TRUE(seat.DrawCardMember(card, -1));
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "place 会 bench 0 place"), view.calls.end());
}

TEST_F(SeatRowsTest, MovedCardsShowTheStatsOfTheirNewRow) {
    // 休日 is a tango word: on the board together they share its bonus; on the bench 休 is plain.
    Player().SetLevel(3);
    Own("日", SeatRow::Board, 0);
    const KanjiCardRef rest = Own("休", SeatRow::Bench, 0);
    // Gives plainHP its baseline. The moves below must refresh the stats themselves, as Evaluate
    // is not called again.
    Evaluate();
    const float plainHP = rest->HP;
    seat.HandleCardSent(rest);
    ASSERT_EQ(Row(Player().CardsOnBoard), "日0休1");
    EXPECT_GT(rest->HP, plainHP) << "the board's tango bonus applies to the card that arrived";
    EXPECT_EQ(Player().ActiveTangos, 1);
    // The same call now sends the card the other way, because HandleCardSent goes by the row the
    // card is in.
    seat.HandleCardSent(rest);
    ASSERT_EQ(Row(Player().CardsOnWait), "休0");
    // The comparison is exact, so a rounding remainder of the bonus would fail it.
    EXPECT_EQ(rest->HP, plainHP) << "back on the bench the card has its plain stats";
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "place 休 bench 0 slide"), view.calls.end());
    EXPECT_EQ(Player().ActiveTangos, 0);
}

TEST_F(SeatRowsTest, MovesOfCardsThatAreNotInTheNamedRowAreRefused) {
    Player().SetLevel(3);
    const KanjiCardRef board = Own("同", SeatRow::Board, 0);
    const KanjiCardRef bench = Own("会", SeatRow::Bench, 0);
    const KanjiCardRef stranger = Card("休");
    struct Case {
        const char* what;
        bool result;
    };
    // The calls run while the array is built, top to bottom and on the same seat, so the row
    // checks at the end cover them together. Level 3 leaves room on the board, which rules out a
    // full row as the reason for a refusal. -5 differs from -1, the value that asks for a free
    // slot.
    const Case cases[] = {
        {"a board card dragged as a bench card", seat.DragCardMember(board, 1)},
        {"a bench card swiped as a board card", seat.SwipeCardMember(bench, 1)},
        {"a card of no row added", seat.AddCardMember(stranger, -1)},
        {"a board slot past the board", seat.DragCardMember(bench, KB::MAX_CARD_ON_BOARD)},
        {"a negative bench slot", seat.SwipeCardMember(board, -5)},
        {"a bench slot past the bench", seat.SwipeCardMember(board, KB::MAX_CARD_ON_WAIT)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.result) << c.what;
    EXPECT_EQ(Row(Player().CardsOnBoard), "同0");
    EXPECT_EQ(Row(Player().CardsOnWait), "会0");
    ExpectRowsConsistent();
}

TEST_F(SeatRowsTest, UpgradeCardMergesAtPriceZero) {
    GoOnline();
    Player().SetGold(10);
    const KanjiCardRef keeper = Own("木", SeatRow::Board, 0, 4);
    keeper->Price = 10;
    const KanjiCardRef source = Own("本", SeatRow::Bench, 0, 2);
    source->Price = 3;
    Evaluate();
    // The selected card survives and takes over stars and price, while the card passed to
    // UpgradeCard is consumed and leaves the team and its slot.
    seat.selectedCard = keeper.get();
    seat.UpgradeCard(source);
    EXPECT_EQ(keeper->Star, KanjiCard::MAX_STAR) << "4 + 2 stars end at 5";
    EXPECT_EQ(keeper->Price, 13) << "prices are summed";
    EXPECT_EQ(Kanji(Player().AllCards), "木");
    EXPECT_EQ(Player().AllKanji, "木");
    EXPECT_EQ(Slots(seat.MyLeftLocationsOnWait), "000000000000") << "the source's slot is free";
    EXPECT_EQ(Player().Gold(), 10) << "no gold for the merged card";
    EXPECT_TRUE(shopNet.calls.empty()) << "no sale message";
    EXPECT_EQ(net.calls, std::vector<std::string>{"GetUpgradeCard 7 木 本"});

    // Without a selected card, or with the card itself, nothing happens.
    const KanjiCardRef other = Own("林", SeatRow::Bench, 1);
    seat.selectedCard = nullptr;
    seat.UpgradeCard(other);
    seat.selectedCard = other.get();
    seat.UpgradeCard(other);
    EXPECT_EQ(Kanji(Player().AllCards), "木林");
    EXPECT_EQ(other->Star, 1);
}

TEST_F(SeatRowsTest, UpgradeCandidatesTable) {
    // 林 and the partners 木, 本 and 森 all hold the component 木.
    struct Partner {
        const char* kanji;
        SeatRow row;
        bool init;
    };
    struct Case {
        const char* what;
        int rarity;
        int star;
        bool init;
        SeatRow row;
        bool fighting;
        std::vector<Partner> partners;
        std::string candidates;
    };
    // The first two cases differ in rarity alone: without its reading bonus 林 has candidates at
    // rarity 3 but not at 4. A partner needs its own bonus in either case. In a fight the board is
    // closed on both sides, for the card and for its partners, while bench cards can still merge
    // with each other.
    const Case cases[] = {
        {"rarity 4 without its reading bonus has no list",
         4,
         1,
         false,
         SeatRow::Bench,
         false,
         {{"木", SeatRow::Bench, true}},
         ""},
        {"rarity 3 without its reading bonus keeps its list",
         3,
         1,
         false,
         SeatRow::Bench,
         false,
         {{"木", SeatRow::Bench, true}},
         "木"},
        {"a partner without its reading bonus is never a candidate",
         3,
         1,
         true,
         SeatRow::Bench,
         false,
         {{"木", SeatRow::Bench, true}, {"本", SeatRow::Bench, false}, {"森", SeatRow::Board, true}},
         "木森"},
        {"during a fight board partners are left out",
         3,
         1,
         true,
         SeatRow::Bench,
         true,
         {{"木", SeatRow::Board, true}, {"本", SeatRow::Bench, true}},
         "本"},
        {"during a fight a board card has no list",
         3,
         1,
         true,
         SeatRow::Board,
         true,
         {{"本", SeatRow::Bench, true}},
         ""},
        {"a card at full stars has no list",
         3,
         5,
         true,
         SeatRow::Bench,
         false,
         {{"木", SeatRow::Bench, true}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSeat();
        Player().SetLevel(5);
        int boardSlot = 0, benchSlot = 0;
        // Hands out slots per row in the order of the calls: in the third case 林 takes bench 0, 木
        // bench 1, 本 bench 2 and 森 board 0.
        const auto slot = [&](SeatRow row) { return row == SeatRow::Board ? boardSlot++ : benchSlot++; };
        const KanjiCardRef card = Own("林", c.row, slot(c.row), c.star, c.init, c.rarity);
        for (const Partner& p : c.partners)
            Own(p.kanji, p.row, slot(p.row), 1, p.init);
        Evaluate();
        // Set after the rows are filled, so the fight bears on the candidate search and not on the
        // setup.
        Player().IsPlaying = c.fighting;
        std::string got;
        for (const KanjiCard* k : seat.UpgradeCandidates(*card))
            got += k->Kanji();
        EXPECT_EQ(got, c.candidates);
        view.calls.clear();
        seat.ShowUpgradeButtonList(*card);
        const std::string shown = view.calls.empty() ? "" : view.calls.back();
        // rfind limited to position 0 is a prefix test: the list must be shown exactly when there
        // is a candidate.
        EXPECT_EQ(shown.rfind("upgrades ", 0) == 0, !c.candidates.empty()) << shown;
    }
}

TEST_F(SeatRowsTest, SellAreaFollowsTheDragAndStaysOffInTheFirstLessons) {
    Player().SetLevel(3);
    const KanjiCardRef card = Own("会", SeatRow::Bench, 0);
    card->Price = 4;
    seat.HandleCardDragging(*card);
    EXPECT_EQ(seat.selectedCard, card.get()) << "the dragged card's info panel opens";
    seat.HandleCardSelling();
    seat.HandleCardExitDragging();
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"sell white", "sell shown", "sell primary", "sell white"}));
    seat.HandleCardSold(card);
    EXPECT_EQ(Player().Gold(), KB::INIT_GOLD + 4) << "a drop on the sell area sells for the full price";
    EXPECT_TRUE(Player().AllCards.empty());

    // The flags are switched on one at a time, so each lesson is shown to block selling by itself.
    // The multiplayer flag is cleared again, or the second round would not start offline.
    for (bool* stage : {&GameManager::IsOpenKBGFirstTime, &GameManager::IsOpenKBGSecondTime}) {
        *stage = true;
        view.calls.clear();
        seat.ShowPanelSell();
        EXPECT_TRUE(view.calls.empty()) << "no selling by drop during the first two lessons";
        KB::IsMultiplayMode = true;
        seat.ShowPanelSell();
        EXPECT_FALSE(view.calls.empty()) << "online the lessons do not apply";
        KB::IsMultiplayMode = false;
        *stage = false;
    }
}

TEST_F(SeatRowsTest, FirstCardOnTheBoardEndsTheFirstLesson) {
    GameManager::IsOpenKBGFirstTime = true;
    // Level 1 leaves room for one card, and with no drop position set the card takes the free
    // board slot.
    Player().SetLevel(1);
    const KanjiCardRef card = Own("会", SeatRow::Bench, 0);
    seat.HandleCardSent(card);
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "first stage done"), view.calls.end());
}

TEST_F(SeatRowsTest, ReLocateAllCardsPacksTheBoard) {
    Player().SetLevel(5);
    Own("同", SeatRow::Board, 5);
    Own("休", SeatRow::Board, 0);
    Own("体", SeatRow::Board, 3);
    Own("会", SeatRow::Bench, 4);
    Own("木", SeatRow::Bench, 1);
    seat.ReLocateAllCards(false);
    EXPECT_EQ(Row(Player().CardsOnBoard), "休0体1同2") << "slot order kept, packed from slot 0";
    EXPECT_EQ(Row(Player().CardsOnWait), "会4木1") << "bench cards stay on their slots";
    ExpectRowsConsistent();
    // 会 gets slot 0 although 木 had the lower slot: the bench is packed by list position, unlike
    // the board, which is packed by slot.
    seat.ReLocateAllCards(true);
    EXPECT_EQ(Row(Player().CardsOnWait), "会0木1") << "auto packs the bench in list order";
    ExpectRowsConsistent();
}

}  // namespace
}  // namespace rules_test
