/*
 * Exercises the two text forms of a player's state and the broadcasts its setters make. Team
 * strings carry a row of cards: GetTeamString writes them, and TryParseTeamString appends the
 * cards of the whole text or none. The stats JSON is written by GetPropertiesString and read by
 * ReadPropertiesString, which returns a separate record or null; ParseProperties then applies such
 * a record to a seat. The setters store the value and, for the local online player, send it as
 * well.
 */
#include <gtest/gtest.h>

#include "cardgame/rules/CardView.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

using namespace rules_test;
using KB = KanjiBoardGameManager;

namespace {

// Seats the players with a ready rarity pool, because team strings name just the kanji: the parser
// takes the rarity from KB::RarityMap and refuses a kanji that is missing there.
class PlayerTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        int rarity = 1;
        for (const auto& k : DataBaseManager::KanjiList) {
            KB::RarityMap.Insert(k->Kanji(), rarity);
            rarity = rarity % 5 + 1;
        }
        SeatPlayers();
        // A borrowed pointer: AllPlayerInfo owns the seat, while the factory belongs to this
        // fixture. The factory supplies the card objects that are checked after parsing.
        player = KB::AllPlayerInfo[0].get();
        player->ShopManager = &factory;
    }
    // Sets what a team string can carry and leaves Rarity alone, since the text does not hold it.
    KanjiCardRef Card(std::string_view kanji, bool init, bool boost, int star, int price, int slot) {
        auto card = std::make_shared<KanjiCard>(K(kanji));
        card->HasBonusInit = init;
        card->HasBonusBoost = boost;
        card->Star = star;
        card->Price = price;
        card->LocationIndex = slot;
        return card;
    }
    FixtureCardFactory factory;
    PlayerInfo* player = nullptr;
};

TEST_F(PlayerTest, TeamStringsEncodeAndReadBack) {
    const std::vector<KanjiCardRef> team{Card("会", true, false, 2, 4, 0), Card("同", false, true, 1, 1, 3)};
    // A piece is the kanji, the init flag, the boost flag, the star, the price, a dash, the slot
    // and '#'. 会1024-0# means init 1, boost 0, star 2, price 4, slot 0. The flags and the star
    // take one digit each, so the price is whatever digits remain before the dash, as 12 in
    // 会00312-10#.
    EXPECT_EQ(PlayerInfo::GetTeamString(team), "会1024-0#同0111-3#");
    EXPECT_EQ(PlayerInfo::GetTeamString({Card("会", false, false, 3, 12, 10)}), "会00312-10#");
    EXPECT_EQ(PlayerInfo::GetTeamString({}), "");

    std::vector<KanjiCardRef> read;
    ASSERT_TRUE(player->TryParseTeamString(read, "会1024-0#同0111-3#", KB::MAX_CARD_ON_BOARD));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Kanji(), "会");
    EXPECT_TRUE(read[0]->HasBonusInit);
    EXPECT_FALSE(read[0]->HasBonusBoost);
    EXPECT_EQ(read[0]->Star, 2);
    EXPECT_EQ(read[0]->Price, 4);
    EXPECT_EQ(read[0]->LocationIndex, 0);
    EXPECT_EQ(read[0]->Rarity, 1) << "the rarity is the pool's";
    EXPECT_NE(read[0]->CardObject, nullptr) << "owned cards get a card object";
    EXPECT_EQ(read[1]->Kanji(), "同");
    EXPECT_TRUE(read[1]->HasBonusBoost);
    EXPECT_EQ(read[1]->LocationIndex, 3);

    EXPECT_TRUE(player->ParseTeamOnWaitString(""));
    EXPECT_TRUE(player->CardsOnWait.empty()) << "the empty text adds no card";
}

TEST_F(PlayerTest, AFullSeatRoundTrips) {
    std::vector<KanjiCardRef> board, bench;
    for (int i = 0; i < 22; ++i) {
        const auto& k = DataBaseManager::KanjiList[static_cast<std::size_t>(i)];
        // Card 21, for example, gets init off, boost on, star 2, price 148 and bench slot 11. The
        // kanji differ, as a repeated one in a row would be refused.
        auto card = Card(k->Kanji(), i % 2 == 0, i % 3 == 0, 1 + i % 5, 1 + i * 7, i < 10 ? i : i - 10);
        (i < 10 ? board : bench).push_back(card);
    }
    const std::string boardText = PlayerInfo::GetTeamString(board),
                      benchText = PlayerInfo::GetTeamString(bench);
    ASSERT_TRUE(player->ParseTeamOnBoardString(boardText));
    ASSERT_TRUE(player->ParseTeamOnWaitString(benchText));
    EXPECT_EQ(player->GetTeamOnBoardString(), boardText);
    EXPECT_EQ(player->GetTeamOnWaitString(), benchText);
    EXPECT_EQ(player->CardsOnBoard.size(), 10u);
    EXPECT_EQ(player->CardsOnWait.size(), 12u);
}

TEST_F(PlayerTest, MalformedTeamStringsAppendNothing) {
    // Variations on the valid piece 会1024-0#. In 会10210000-0# the price is 10000, in 会10204-0# it
    // is 04, and slot 10 is one past the ten board slots. The long text is made of '#' alone,
    // which would be skipped as empty pieces, so its length is what gets it refused.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no kanji first", "a1024-0#"},
        {"a kana first", "あ1024-0#"},
        {"two kanji", "会同024-0#"},
        {"flag 2", "会2024-0#"},
        {"boost flag not a digit", "会1x24-0#"},
        {"star 0", "会1004-0#"},
        {"star 6", "会1064-0#"},
        {"no price", "会102-0#"},
        {"no dash", "会10240#"},
        {"two dashes", "会1024-0-1#"},
        {"negative price", "会102-4-0#"},
        {"price 0", "会1020-0#"},
        {"price too large", "会10210000-0#"},
        {"price with a leading zero", "会10204-0#"},
        {"price not decimal", "会1024a-0#"},
        {"slot outside the board", "会1024-10#"},
        {"slot not decimal", "会1024-x#"},
        {"empty slot", "会1024-#"},
        {"slot overflowing int", "会1024-99999999999#"},
        {"a kanji twice", "会1024-0#会1024-1#"},
        {"a slot twice", "会1024-0#同1024-0#"},
        {"kanji outside the pool", "猫1024-0#"},
        {"good piece then a bad one", "会1024-0#同1x24-1#"},
        {"truncated piece", "会1"},
        {"malformed UTF-8", std::string("\xe4\xbc") + "1024-0#"},
        {"too long", std::string(PlayerInfo::MAX_TEAM_STRING + 1, '#')},
    };
    for (const auto& c : cases) {
        // The list starts with a valid card, so a parser that cleared it or kept the good first
        // piece of a bad text would show up in the size.
        std::vector<KanjiCardRef> list{Card("木", false, false, 1, 1, 5)};
        EXPECT_FALSE(player->TryParseTeamString(list, c.text, KB::MAX_CARD_ON_BOARD)) << c.name;
        EXPECT_EQ(list.size(), 1u) << c.name << ": nothing appended";
    }
    std::vector<KanjiCardRef> list;
    EXPECT_TRUE(player->TryParseTeamString(list, "会1024-0##同0111-11#", KB::MAX_CARD_ON_WAIT))
        << "empty pieces are skipped; slot 11 exists on the bench";
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(PlayerTest, StatsJsonOfAFreshSeatAndItsReader) {
    EXPECT_EQ(PlayerInfo().GetPropertiesString(),
              R"({"Gold":3,"HP":100,"Level":0,"Exp":0,"BoostBonus":0,"WinningStreak":0,"LosingStreak":0,)"
              R"("Buffers":[0,0,0],"BoostedWords":[]})");

    const auto read = PlayerInfo::ReadPropertiesString(
        R"({"BoostedWords":["18618","7"],"Buffers":[1,0,2],"LosingStreak":2,"WinningStreak":1,)"
        R"("BoostBonus":4,"Exp":3,"Level":12,"HP":55,"Gold":9,"Extra":true})");
    ASSERT_NE(read, nullptr) << "members in any order, unknown ones ignored";
    EXPECT_EQ(read->Gold(), 9);
    EXPECT_EQ(read->HP(), 55);
    EXPECT_EQ(read->Level(), 10) << "through the clamping setter";
    EXPECT_EQ(read->Exp(), 3);
    EXPECT_EQ(read->BoostBonus(), 4);
    EXPECT_EQ(read->WinningStreak(), 1);
    EXPECT_EQ(read->LosingStreak(), 2);
    EXPECT_EQ(read->Buffers, (std::array<int, 3>{1, 0, 2}));
    EXPECT_EQ(read->BoostedWords, (std::vector<std::string>{"18618", "7"}));
    // Writing, reading and writing again must give the same text, whatever member order the first
    // input had.
    EXPECT_EQ(PlayerInfo::ReadPropertiesString(read->GetPropertiesString())->GetPropertiesString(),
              read->GetPropertiesString());
}

TEST_F(PlayerTest, StatsReaderRefusesHostileJson) {
    // One bad member rejects the whole record. 4294967296 is 2 to the 32nd and would become 0 if
    // cut to 32 bits. A level of -1 is refused although 12 is clamped in the test above, and
    // Buffers must hold exactly three non-negative whole numbers.
    const struct {
        const char* name;
        std::string json;
    } cases[] = {
        {"not JSON", "{"},
        {"an array", "[1,2]"},
        {"a stat as text", R"({"Gold":"3"})"},
        {"a stat as a fraction", R"({"HP":1.5})"},
        {"a stat as a boolean", R"({"Exp":true})"},
        {"a stat beyond int", R"({"Gold":4294967296})"},
        {"a level below 0", R"({"Level":-1})"},
        {"two buffers", R"({"Buffers":[0,0]})"},
        {"four buffers", R"({"Buffers":[0,0,0,0]})"},
        {"a negative buffer", R"({"Buffers":[0,-1,0]})"},
        {"a fractional buffer", R"({"Buffers":[0,0.5,0]})"},
        {"a buffer as text", R"({"Buffers":[0,"1",0]})"},
        {"buffers not an array", R"({"Buffers":3})"},
        {"a boosted word that is a number", R"({"BoostedWords":[18618]})"},
        {"a boosted word that is not an id", R"({"BoostedWords":["18'; x"]})"},
        {"invalid UTF-8", "{\"BoostedWords\":[\"\xff\"]}"},
        {"too long", std::string(PlayerInfo::MAX_STATS_JSON + 1, ' ')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerInfo::ReadPropertiesString(c.json), nullptr) << c.name;
}

TEST_F(PlayerTest, SettersBroadcastOnlyForTheLocalOnlineRecord) {
    RecordingBroadcaster net;
    KB::networkManager = &net;
    PlayerInfo& remote = *KB::AllPlayerInfo[2];
    remote.ID = 10002;
    remote.SetGold(5);
    remote.SetLevel(3);
    remote.SyncBuffers();
    remote.SyncBoostAWord("18618");
    EXPECT_TRUE(net.calls.empty()) << "a record that is not local sends nothing";
    EXPECT_EQ(remote.Gold(), 5);

    PlayerInfo& local = *KB::AllPlayerInfo[0];
    // The flag marks the record as local and the ID is the number seen in the messages, so both
    // are set before the first change.
    local.IsMainPlayer = true;
    local.ID = 7;
    local.SetLevel(12);
    EXPECT_EQ(local.Level(), 10);
    // Writing Buffers directly sends nothing; SyncBuffers does. A change produces its own message
    // followed by SetProperties, and the level goes out as 10, after clamping.
    local.Buffers = {1, 2, 0};
    local.SyncBuffers();
    local.SyncBoostAWord("18618");
    EXPECT_EQ(net.calls,
              (std::vector<std::string>{"Level 7 10", "SetProperties 0 7", "Buffers 7 1,2,0",
                                        "SetProperties 0 7", "BoostedAWord 7 18618", "SetProperties 0 7"}));

    net.calls.clear();
    const auto other = PlayerInfo::ReadPropertiesString(
        R"({"Gold":1,"HP":2,"Level":3,"Exp":4,"BoostBonus":5,"WinningStreak":6,"LosingStreak":7,)"
        R"("Buffers":[1,1,1],"BoostedWords":["9"]})");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(net.calls.empty()) << "the reader's fresh record never broadcasts";
    // The seven numbers go through the setters in this fixed order, not the order of the JSON,
    // giving 14 messages. Buffers and BoostedWords are replaced without a message.
    local.ParseProperties(*other);
    EXPECT_EQ(net.calls,
              (std::vector<std::string>{"BoostBonus 7 5", "SetProperties 0 7", "Exp 7 4", "SetProperties 0 7",
                                        "Gold 7 1", "SetProperties 0 7", "HP 7 2", "SetProperties 0 7",
                                        "Level 7 3", "SetProperties 0 7", "LosingStreak 7 7",
                                        "SetProperties 0 7", "WinningStreak 7 6", "SetProperties 0 7"}));
    EXPECT_EQ(local.Buffers, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(local.BoostedWords, (std::vector<std::string>{"9"}));

    net.calls.clear();
    // Besides going offline, this keeps the static pointer from outliving net, which is local to
    // this test.
    KB::networkManager = nullptr;
    local.SetGold(3);
    EXPECT_EQ(local.Gold(), 3) << "offline: no broadcaster, the value is still stored";
}

}  // namespace
