// Gold, streaks and life after a fight; the end of a match: ranking, rank points, learnt words.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cardgame/rules/FightReplayReader.h"
#include "cardgame/rules/FightSettlement.h"
#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/MatchSettlement.h"
#include "cardgame/rules/MatchUserRecord.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/GameManager.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

namespace rules_test {
namespace {

using Manager = KanjiBoardGameManager;

// AllPlayerInfo is static, so the reference reaches the same seat object that the settlement code
// changes. The seats must exist first, which SetUp sees to.
PlayerInfo& P(int seat) {
    return *Manager::AllPlayerInfo[static_cast<std::size_t>(seat)];
}

// Writes down each call to the user's record, so a test can check what was credited, in which
// order, and that nothing was sent at all.
class FakeUserRecord : public MatchUserRecord {
public:
    std::map<std::string, int> pairLevel;  // word id → result; missing: 1
    std::vector<std::string> pairCalls;
    std::vector<int> points;
    std::vector<std::string> daily;
    // An entry joins kanji and word id, as in "一112", so it tells which character was credited and
    // through which word. The result 1 makes the word learnt, -1 is a refusal.
    int UpdatePairLevel(std::string_view kanji, std::string_view word) override {
        pairCalls.push_back(std::string(kanji) + std::string(word));
        const auto it = pairLevel.find(std::string(word));
        return it == pairLevel.end() ? 1 : it->second;
    }
    void UpdatePoint(int place) override { points.push_back(place); }
    void UpdateDailyStep(int step, const std::string& key) override {
        daily.push_back(std::to_string(step) + key);
    }
};

class SettlementTest : public RulesTest {
protected:
    void SetUp() override {
        // UserRecord is a static pointer to a member of this fixture, so TearDown has to clear it
        // before the record goes away.
        RulesTest::SetUp();
        SeatPlayers();
        KanjiBoardGameFight::UserRecord = &record;
    }
    void TearDown() override {
        KanjiBoardGameFight::UserRecord = nullptr;
        RulesTest::TearDown();
    }
    FakeUserRecord record;
};

TEST_F(SettlementTest, GoldEarnedAndStreaks) {
    struct Case {
        const char* what;
        int gold, win, lose;
        float result;
        FightSettlement::GoldEarn earn;
        int goldAfter, winAfter, loseAfter;
    };
    // The four earn values are total, interest, winning bonus and losing bonus. Base pay is 6 for
    // a win, 5 for a draw and 4 for a loss. First case: 6 + 4 (one per full 5 of 23 gold) + 1 =
    // 11, and 23 + 11 = 34.
    const Case cases[] = {
        {"third straight win", 23, 2, 0, 1, {11, 4, 1, 0}, 34, 3, 0},
        {"win after two losses", 0, 0, 2, 1, {6, 0, 0, 0}, 6, 1, 0},
        {"draw resets both", 12, 4, 0, 0, {7, 2, 0, 0}, 19, 0, 0},
        {"draw after losses", 3, 0, 5, 0, {5, 0, 0, 0}, 8, 0, 0},
        {"interest caps at 10", 50, 0, 0, -1, {14, 10, 0, 0}, 64, 0, 1},
        {"4 gold no interest", 4, 0, 0, -1, {4, 0, 0, 0}, 8, 0, 1},
        {"ninth straight win", 0, 8, 0, 1, {9, 0, 3, 0}, 9, 9, 0},
        {"sixth straight loss", 0, 0, 5, -2, {6, 0, 0, 2}, 6, 0, 6},
    };
    for (const auto& c : cases) {
        PlayerInfo seat;
        seat.SetGold(c.gold);
        seat.SetWinningStreak(c.win);
        seat.SetLosingStreak(c.lose);
        FightSettlement settlement;
        // The forecast runs first. If it wrote to the seat, the real settlement below would start
        // from other gold and streaks.
        EXPECT_EQ(settlement.CalculateGoldEarn(seat, c.result, GoldForecast::Yes), c.earn) << c.what;
        EXPECT_EQ(seat.Gold(), c.gold) << c.what << ": the forecast changes nothing";
        EXPECT_EQ(seat.WinningStreak(), c.win) << c.what;
        EXPECT_EQ(seat.LosingStreak(), c.lose) << c.what;
        EXPECT_EQ(settlement.CalculateGoldEarn(seat, c.result, GoldForecast::No), c.earn) << c.what;
        EXPECT_EQ(seat.Gold(), c.goldAfter) << c.what;
        EXPECT_EQ(seat.WinningStreak(), c.winAfter) << c.what;
        EXPECT_EQ(seat.LosingStreak(), c.loseAfter) << c.what;
    }
    EXPECT_EQ(FightSettlement::GetGoldBonus(Manager::INTEREST_GOLD, 49), 9);
    // A streak of 2 pays nothing, yet the first case starts at 2 and earns 1: the new win is
    // counted before the table is read.
    EXPECT_EQ(FightSettlement::GetGoldBonus(Manager::INTEREST_WIN_GOLD, 2), 0);
}

TEST_F(SettlementTest, LosingTheLastHitPointsEliminatesOnce) {
    P(0).SetHP(2);
    P(0).IsPlaying = true;
    FightSettlement settlement;
    settlement.MyIndex = 0;
    settlement.IsLocalSeat = true;
    int dead = 0;
    std::vector<RoundResult> finished;
    settlement.OnMainPlayerDead = [&] { ++dead; };
    settlement.OnFinishedRound = [&](int seat, RoundResult code) {
        EXPECT_EQ(seat, 0);
        finished.push_back(code);
    };
    // The blow of 5 exceeds the 2 hit points left, so HP stops at 0 while the text still shows the
    // full 5.
    const WaveResult wave = settlement.ShowWaveResult(P(0), 5, 0);
    EXPECT_EQ(P(0).HP(), 0);
    EXPECT_EQ(wave.calculateText, "-5HP    +4$");  // 3 gold: no interest, 4 base, no streak bonus
    EXPECT_EQ(wave.titleKey, "share.lose");
    settlement.CheckPlayerLife(P(0));
    // The second call must find the seat already out. A second entry in RankTable would shift the
    // places, which are counted by position.
    settlement.CheckPlayerLife(P(0));
    ASSERT_EQ(Manager::RankTable.size(), 1u);
    EXPECT_EQ(Manager::RankTable[0].get(), &P(0));
    EXPECT_EQ(dead, 1);
    EXPECT_EQ(finished, std::vector<RoundResult>{RoundResult::Loss});
    EXPECT_FALSE(P(0).IsPlaying);
    // not playing: nothing at all, also no event
    const WaveResult again = settlement.ShowWaveResult(P(0), 5, 0);
    EXPECT_EQ(again.result, RoundResult::NoFight);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(P(0).Gold(), 7);
}

TEST_F(SettlementTest, AClientOnlyForecastsItsOwnGold) {
    P(0).IsPlaying = true;
    FightSettlement settlement;
    settlement.Authority = FightAuthority::Forecasts;
    settlement.IsLocalSeat = true;
    // No damage taken against 4 dealt is a win. The text shows the base 6 only, as 3 gold earns no
    // interest.
    const WaveResult wave = settlement.ShowWaveResult(P(0), 0, 4);
    EXPECT_EQ(wave.result, RoundResult::Win);
    EXPECT_EQ(wave.calculateText, "+6$");
    EXPECT_EQ(P(0).Gold(), Manager::INIT_GOLD);
    EXPECT_EQ(P(0).WinningStreak(), 0);
    EXPECT_EQ(P(0).HP(), Manager::MAX_PLAYER_HP);
}

TEST_F(SettlementTest, ASkippedPlaybackSettlesWhereTheFightWasComputed) {
    P(0).CardsOnBoard = {Card("一")};
    P(1).CardsOnBoard = {};
    const auto computed = KanjiBoardGameFight::PreCalculateRound(0, 1, LocalSeat::No);  // "0 1": a win
    // A complete last command holds two damage numbers, as in "0 1". This one has only one, so the
    // playback ends as Skipped and the result must come from the computed fight.
    FightReplayReader broken({"", "0"}, P(0).CardsOnBoard, {});
    ASSERT_EQ(broken.RunToEnd(), PlaybackEnd::Skipped);
    struct Case {
        FightAuthority authority;
        RoundResult result;
        int finished;
    };
    for (const Case c : {Case{FightAuthority::Settles, RoundResult::Win, 1},
                         Case{FightAuthority::Forecasts, RoundResult::NoFight, 0}}) {
        P(0).IsPlaying = true;
        FightSettlement settlement;
        settlement.Authority = c.authority;
        int finished = 0;
        settlement.OnFinishedRound = [&](int, RoundResult) { ++finished; };
        EXPECT_EQ(settlement.EndPlayback(P(0), broken, &computed).result, c.result);
        EXPECT_EQ(finished, c.finished);
    }
    // Both cases use the same seat, so a streak of 1 shows that only the settling case wrote to
    // it.
    EXPECT_EQ(P(0).WinningStreak(), 1);
}

TEST_F(SettlementTest, SurvivorsAreRankedAndTheTopThreeCredited) {
    Manager::IsMultiplayMode = true;
    Manager::MainPlayerIndex = 0;
    // seat 3 went out first, seat 4 second; survivors 0, 1, 2
    Manager::RankTable = {Manager::AllPlayerInfo[3], Manager::AllPlayerInfo[4]};
    P(3).SetHP(0);
    P(4).SetHP(0);
    // Each row is hit points, level and gold. Seat 2 wins on hit points despite its low level;
    // seats 0 and 1 tie at 40, so level 7 beats level 6 and the larger gold of seat 0 does not
    // help.
    const int stats[3][3] = {{40, 6, 10}, {40, 7, 2}, {90, 3, 0}};
    for (int s = 0; s < 3; ++s) {
        P(s).SetHP(stats[s][0]);
        P(s).SetLevel(stats[s][1]);
        P(s).SetGold(stats[s][2]);
    }
    MatchSettlement settlement;
    const MatchResult result = settlement.EndAllGame();
    EXPECT_EQ(result.rankSeats, (std::vector<int>{3, 4, 0, 1, 2}));
    // The ranking runs from worst to best and places count from 0 at its end: seat 0 is at index 2
    // of five, so 4 - 2 = 2.
    EXPECT_EQ(record.points, std::vector<int>{2});  // seat 0 is third: place 2
    EXPECT_TRUE(result.showPoints);
    EXPECT_EQ(record.daily, std::vector<std::string>{"2playkbg"});
    EXPECT_TRUE(result.learntEmpty);

    struct Case {
        int localSeat;
        std::vector<int> points;
    };
    const Case places[] = {{2, {0}}, {1, {1}}, {0, {2}}, {4, {}}, {3, {}}};
    for (const auto& c : places) {
        record.points.clear();
        Manager::MainPlayerIndex = c.localSeat;
        // One settlement credits at most once, so each case needs a new one. It never ran
        // EndAllGame itself and relies on the shared ranking left by the call above.
        MatchSettlement fresh;
        fresh.UpdateRankPoint();
        fresh.UpdateRankPoint();
        EXPECT_EQ(record.points, c.points) << "local seat " << c.localSeat;
    }
}

TEST_F(SettlementTest, TiesOrderByIdThenSeatAndOfflineSendsNoPoints) {
    for (int s = 0; s < 5; ++s)
        P(s).SetHP(50);
    // Everything else is equal, so the ID decides, and the three seats that keep ID -1 fall back
    // to their seat order.
    P(1).ID = 7;
    P(3).ID = 2;
    MatchSettlement settlement;
    const MatchResult result = settlement.EndAllGame();
    EXPECT_EQ(result.rankSeats, (std::vector<int>{0, 2, 4, 3, 1}));  // ids -1, -1, -1, 2, 7
    EXPECT_TRUE(record.points.empty());
    EXPECT_FALSE(result.showPoints);
}

TEST_F(SettlementTest, TheDeadPanelCreditsOnceAndTheEndNotAgain) {
    Manager::IsMultiplayMode = true;
    Manager::MainPlayerIndex = 0;
    Manager::RankTable = {Manager::AllPlayerInfo[3], Manager::AllPlayerInfo[4]};
    P(3).SetHP(0);
    P(4).SetHP(0);
    P(0).SetHP(0);
    Manager::RankTable.push_back(Manager::AllPlayerInfo[0]);  // the local seat out third: place 2
    MatchSettlement settlement;
    // Only three of five seats are in the table, yet the place is final: the two still playing can
    // only finish above it.
    settlement.UpdateRankPoint();  // closing the dead panel
    const MatchResult half = settlement.EndHalfGame();
    EXPECT_EQ(half.rows.size(), 5u);
    // The seats already out fill rows 0 to 2; the next row has no owner yet and shows a
    // placeholder.
    EXPECT_EQ(half.rows[3].name, "???");
    // It has to be the same settlement object, since that is what remembers the points already
    // sent.
    settlement.EndAllGame();
    EXPECT_EQ(record.points, std::vector<int>{2});
}

TEST_F(SettlementTest, LearntWordsOnlyOnTheLocalSeatEachOnceIdiomsFirst) {
    SeatPlayers(2);
    auto one = Card("一");
    auto heart = Card("心");
    auto day = Card("日");
    one->BonusSpell4List->push_back(W("202"));
    heart->BonusSpell4List->push_back(W("202"));
    (*one->BonusSpell2List)[day.get()].push_back(W("112"));
    (*day->BonusSpell2List)[one.get()].push_back(W("112"));
    (*day->BonusSpell2List)[heart.get()].push_back(W("103"));
    P(0).CardsOnBoard = {one, heart, day};
    P(1).CardsOnBoard = {Card("同")};
    // The operator creates an empty entry, which is enough for 一 to be credited. 心 gets none, so
    // its 202 is not asked for.
    DataBaseManager::UserData_KanjiList["一"];
    DataBaseManager::UserData_KanjiList["日"]["103"]["l"] = GameManager::MAX_WORD_LEVEL;  // top level
    record.pairLevel["201"] = -1;
    day->BonusSpell4List->push_back(W("201"));  // refused by the record

    KanjiBoardGameFight::PreCalculateRound(0, 1, LocalSeat::No);
    EXPECT_TRUE(record.pairCalls.empty());
    KanjiBoardGameFight::PreCalculateRound(0, 1, LocalSeat::Yes);
    KanjiBoardGameFight::PreCalculateRound(0, 1, LocalSeat::Yes);  // learnt words are not asked again
    // The first local pass asks for four pairs and leaves out 103, already at its top level. The
    // second repeats only 日201, because a refused word does not count as learnt.
    EXPECT_EQ(record.pairCalls, (std::vector<std::string>{"一112", "一202", "日112", "日201", "日201"}));
    MatchResult result;
    MatchSettlement::ShowLearntWords(result);
    EXPECT_FALSE(result.learntEmpty);
    ASSERT_EQ(result.learntSegments.size(), 2u);
    EXPECT_EQ(result.learntSegments[0].kanji, "一");
    // The idiom leads although 一112 was asked before 一202, so this is not the order of learning.
    EXPECT_EQ(result.learntSegments[0].words, (std::vector<std::string>{"一心同体", "一日"}));
    ASSERT_EQ(result.learntWords.size(), 2u);
    EXPECT_EQ(result.learntWords[0]->ID, "202");  // the idiom first, 112 once
    EXPECT_EQ(result.learntWords[1]->ID, "112");
}

}  // namespace
}  // namespace rules_test
