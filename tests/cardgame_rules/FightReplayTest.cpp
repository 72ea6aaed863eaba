// The headless fight playback: it must end with the hit points the computation ended with, keep
// the documented waits, and refuse malformed arrays from the outside without a crash.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cardgame/rules/FightReplayReader.h"
#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/RuleRandom.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"
#include "tests/engine/TestSupport.h"

namespace rules_test {
namespace {

using Lines = std::vector<std::string>;

PlayerInfo& P(int seat) {
    return *KanjiBoardGameManager::AllPlayerInfo[static_cast<std::size_t>(seat)];
}

// The kanji of the fixture words a random board is drawn from, and the words they spell.
const char* const POOL[] = {"一", "心", "同", "体", "会", "話", "日", "本", "時", "刻", "休", "明"};
struct Spell {
    const char* id;
    std::vector<const char*> kanji;
    bool idiom;
};
const Spell SPELLS[] = {{"202", {"一", "心", "同", "体"}, true},
                        {"200", {"時", "刻"}, true},
                        {"100", {"会", "話"}, false},
                        {"103", {"日", "本"}, false},
                        {"104", {"明", "日"}, false},
                        {"18618", {"休", "日"}, false},
                        {"101", {"同", "時"}, false}};

// Builds a board of at most ten cards by going through POOL once, so no kanji appears twice. Words
// are attached only after all cards are drawn, because a word counts only when each of its kanji
// is on the board.
std::vector<KanjiCardRef> RandomBoard(engine::Random& r) {
    std::vector<KanjiCardRef> board;
    for (const char* kanji : POOL) {
        if (r.Range(0, 3) == 0 || board.size() >= 10)
            continue;
        auto card = Card(kanji);
        card->HP = static_cast<float>(r.Range(0, 80));  // 0: dead before the fight
        // The added half gives some cards a fractional attack that a float still holds exactly.
        card->ATK = static_cast<float>(r.Range(1, 25)) + (r.Range(0, 2) ? 0.5f : 0.0f);
        card->ARM = static_cast<float>(r.Range(0, 7));
        card->Rarity = r.Range(1, 6);
        card->Star = r.Range(1, 6);
        board.push_back(card);
    }
    const auto find = [&](const char* k) -> KanjiCardRef {
        for (const auto& c : board)
            if (c->Kanji() == k)
                return c;
        return nullptr;
    };
    for (const auto& spell : SPELLS) {
        // A kanji that is not on the board adds nothing here, so a list shorter than the spelling
        // means the word cannot be formed.
        std::vector<KanjiCardRef> cards;
        for (const char* k : spell.kanji)
            if (auto c = find(k))
                cards.push_back(c);
        if (cards.size() != spell.kanji.size())
            continue;
        // An idiom's id goes onto each of its cards. A two-kanji word is entered on both cards,
        // each time under the other card's pointer, so it can be found from either one; the keys
        // name these very card objects, which the returned board shares.
        if (spell.idiom)
            for (const auto& c : cards)
                c->BonusSpell4List->push_back(W(spell.id));
        else {
            (*cards[0]->BonusSpell2List)[cards[1].get()].push_back(W(spell.id));
            (*cards[1]->BonusSpell2List)[cards[0].get()].push_back(W(spell.id));
        }
    }
    return board;
}

class FightReplayTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        SeatPlayers(2);
    }
};

TEST_F(FightReplayTest, PlaybackEndsWithTheComputedHitPoints) {
    // Both random sources get fixed seeds, so the fight number printed on a failure leads back to
    // the same boards and rolls.
    engine::Random r(20261229);
    RuleRandom::Stream(RandomStream::Rules).Seed(7);
    for (int fight = 0; fight < 1000; ++fight) {
        P(0).CardsOnBoard = RandomBoard(r);
        P(1).CardsOnBoard = RandomBoard(r);
        for (int seat : {0, 1}) {
            P(seat).Buffers = {r.Range(0, 4), r.Range(0, 4), r.Range(0, 13)};
            P(seat).BoostedWords = r.Range(0, 2) ? Lines{"202", "100"} : Lines{};
        }
        const auto computed = KanjiBoardGameFight::PreCalculateRound(0, 1, LocalSeat::No);
        // Playback changes the cards it is given, so it gets clones. They are taken after the
        // computation, so a match also needs PreCalculateRound to leave the seats' own cards at
        // their starting hit points.
        FightReplayReader reader(computed.commands, KanjiBoardGameFight::CloneCardList(P(0).CardsOnBoard),
                                 KanjiBoardGameFight::CloneCardList(P(1).CardsOnBoard));
        ASSERT_EQ(reader.RunToEnd(), PlaybackEnd::Finished) << fight << ": " << reader.SkipReason();
        EXPECT_EQ(reader.MyLost(), static_cast<float>(computed.myLost));
        EXPECT_EQ(reader.HisLost(), static_cast<float>(computed.hisLost));
        // The reader's lists are its own clones: compare through a second run on kept lists.
        auto mine = KanjiBoardGameFight::CloneCardList(P(0).CardsOnBoard);
        auto his = KanjiBoardGameFight::CloneCardList(P(1).CardsOnBoard);
        FightReplayReader again(computed.commands, mine, his);
        again.RunToEnd();
        for (std::size_t i = 0; i < mine.size(); ++i)
            ASSERT_EQ(mine[i]->HP, computed.myCopies[i]->HP) << fight << " my card " << i;
        for (std::size_t i = 0; i < his.size(); ++i)
            ASSERT_EQ(his[i]->HP, computed.hisCopies[i]->HP) << fight << " his card " << i;
    }
}

TEST_F(FightReplayTest, MalformedArraysAreSkippedWithoutChange) {
    // The shape being broken: the first line has five fields split by ';', the last holds the two
    // losses, and between them a turn gives its number, a pair of heal amounts and its attacks.
    // The attack 00 0 10 0; reads as side 0 with attacker 0, defender 0 and 10 damage, followed by
    // one more field. The spell entry 202$0%3$# is word 202 doing 3 damage to target 0.
    const Lines cases[] = {
        {},
        {";;;;00"},
        {";;;;00", "1", "0;0", "00 0 10 0;", ""},        // result line without fields
        {";;;;00", "1", "0;0", "00 0 10 0;", "0"},       // one field
        {";;;;00", "1", "0;0", "00 0 10 0;", "x 2"},     // not a number
        {";;;;00", "1", "0;0", "00 0 10 0;", "-5 0"},    // a negative loss
        {";;;;00", "1", "0;0", "09 0 10 0;", "0 2"},     // attacker outside my list
        {";;;;00", "1", "0;0", "00 7 10 0;", "0 2"},     // defender outside his list
        {";;;;00", "1", "0;0", "00 -1 10 0;", "0 2"},    // negative index
        {";;;;00", "1", "0;0", "00 0 nan 0;", "0 2"},    // damage not finite
        {";;;;00", "1", "0;0", "00 0 1e999 0;", "0 2"},  // out of range
        {";;;;00", "1", "0;0", "00 0 10;", "0 2"},       // a missing field
        {";;;;00", "1", "0;0", "20 0 10 0;", "0 2"},     // side not 0 or 1
        {";;;;00", "1", "0;0", "0 0 10 0;", "0 2"},      // side without attacker
        {";;;;00", "1", "0;x", "0 2"},                   // heal not a number
        {";;;;00", "1", "0;0;0", "0 2"},                 // three heal fields
        {";;;;00", "one", "0 2"},                        // turn not a number
        {";;;00", "0 2"},                                // four spell fields
        {";;;;;00", "0 2"},                              // six spell fields
        {"junk", "0 2"},                                 // one field that is not blank
        {"202$0%3$#;;;;00", "9 9 9"},                    // result with three fields
        {"999$0%3$#;;;;00", "0 2"},                      // unknown word
        {"202$5%3$#;;;;00", "0 2"},                      // spell target outside his list
        {"202$0$#;;;;00", "0 2"},                        // target without damage
        {"202$0%$#;;;;00", "0 2"},                       // empty damage
        {"202$%3$#;;;;00", "0 2"},                       // empty index
        {";;;202$3%1$#;00", "0 2"},                      // his spell on a card I lack
        {std::string(FightReplayReader::MAX_LINE_BYTES + 1, ' '), "0 2"},
        Lines(FightReplayReader::MAX_LINES + 1, "1"),
    };
    for (const auto& commands : cases) {
        auto mine = std::vector<KanjiCardRef>{Card("一")};
        auto his = std::vector<KanjiCardRef>{Card("同")};
        FightReplayReader reader(commands, mine, his);
        EXPECT_EQ(reader.RunToEnd(), PlaybackEnd::Skipped)
            << ::testing::PrintToString(commands).substr(0, 80);
        EXPECT_FALSE(reader.SkipReason().empty());
        // Several cases hold a well-formed attack of 10 ahead of the bad line, which would take
        // his card from 10 to 0. Finding 10 here means the array is refused before any hit is
        // applied.
        EXPECT_EQ(mine[0]->HP, 10);
        EXPECT_EQ(his[0]->HP, 10);
    }
}

// The written-form readers stop at the NUL that closes a std::string's bytes; a NUL inside a line
// is a byte like any other and must not end a field early.
TEST_F(FightReplayTest, NulBytesInsideLinesAreBytesLikeAnyOther) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        Lines commands;
        PlaybackEnd end;
        float hisHp;
    };
    // The s suffix is needed: it keeps the full length, while a plain literal would be cut at its
    // first NUL. A reader that stopped there would take a damage of 1 followed by NUL as 1 and
    // leave his card at 9, not 10. Only the NUL after an attack's closing ';' is accepted, as it
    // falls outside the fields, and there the damage of 1 does land.
    const Case cases[] = {
        {"in an attack damage", {";;;;00", "1", "0;0", "00 0 1\0 0;"s, "0 2"}, PlaybackEnd::Skipped, 10},
        {"after an attack record", {";;;;00", "1", "0;0", "00 0 1 0;\0"s, "0 2"}, PlaybackEnd::Finished, 9},
        {"in an attack index", {";;;;00", "1", "0;0", "00\0 0 1 0;"s, "0 2"}, PlaybackEnd::Skipped, 10},
        {"in a spell damage", {"202$0%3\0$#;;;;00"s, "0 2"}, PlaybackEnd::Skipped, 10},
        {"after a turn number", {";;;;00", "1\0"s, "0 2"}, PlaybackEnd::Skipped, 10},
        {"after a heal amount", {";;;;00", "1", "0;0\0"s, "0 2"}, PlaybackEnd::Skipped, 10},
    };
    for (const auto& c : cases) {
        // These four kanji spell word 202, so the spell case does not lack casters.
        auto mine = std::vector<KanjiCardRef>{Card("一"), Card("心"), Card("同"), Card("体")};
        auto his = std::vector<KanjiCardRef>{Card("話")};
        FightReplayReader reader(c.commands, mine, his);
        EXPECT_EQ(reader.RunToEnd(), c.end) << c.what << ": " << reader.SkipReason();
        EXPECT_EQ(his[0]->HP, c.hisHp) << c.what;
    }
}

TEST_F(FightReplayTest, SeededMutationsNeverCrashAndEitherSkipOrFinish) {
    P(0).CardsOnBoard = {Card("一"), Card("心"), Card("同"), Card("体"), Card("会")};
    P(1).CardsOnBoard = {Card("話"), Card("時")};
    for (const auto& c : P(0).CardsOnBoard)
        c->BonusSpell4List->push_back(W("202"));
    const Lines base = KanjiBoardGameFight::PreCalculateRound(0, 1, LocalSeat::No).commands;
    // Digits, separators, a sign and an exponent letter, so that many edits give lines that are
    // nearly well formed instead of plain noise.
    const std::string alphabet = "0123456789;$#% -.xe\n";
    std::mt19937 gen(35);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        Lines commands = base;
        const int edits = 1 + static_cast<int>(gen() % 4);
        for (int e = 0; e < edits; ++e) {
            auto& line = commands[gen() % commands.size()];
            // Avoids % 0 on an empty line; inserting at 0 still works there.
            const std::size_t at = line.empty() ? 0 : gen() % line.size();
            switch (gen() % 4) {
                case 0:
                    if (!line.empty())
                        line[at] = alphabet[gen() % alphabet.size()];
                    break;
                case 1:
                    line.insert(at, 1, alphabet[gen() % alphabet.size()]);
                    break;
                case 2:
                    if (!line.empty())
                        line.erase(at, 1);
                    break;
                default:
                    // One line must remain, because the next edit takes gen() % commands.size().
                    // The reference line may dangle after either call, so nothing uses it again in
                    // this edit; push_back itself copes with being handed an element of its own
                    // vector.
                    if (commands.size() > 1 && gen() % 2)
                        commands.erase(commands.begin() + static_cast<long>(gen() % commands.size()));
                    else
                        commands.push_back(line);
            }
        }
        FightReplayReader reader(commands, KanjiBoardGameFight::CloneCardList(P(0).CardsOnBoard),
                                 KanjiBoardGameFight::CloneCardList(P(1).CardsOnBoard));
        const PlaybackEnd end = reader.RunToEnd();
        // An edit may leave a valid array, so the test asks only that playback came to an end, not
        // which one.
        EXPECT_NE(end, PlaybackEnd::Running);
    }
}

class CountingListener : public FightReplayListener {
public:
    int launches = 0;
    int hits = 0;
    void OnLaunch(const KanjiCard&, const KanjiCard&, int, bool) override { ++launches; }
    void OnHit(const KanjiCard&, float, bool) override { ++hits; }
};

TEST_F(FightReplayTest, ASpellOfThreeCastersAppliesItsDamageOnce) {
    auto mine = std::vector<KanjiCardRef>{Card("一"), Card("心"), Card("会"), Card("同")};
    auto his = std::vector<KanjiCardRef>{Card("話")};
    CountingListener listener;
    // The damage belongs to the spell and not to each caster: 10 - 3 = 7, where three separate
    // hits would leave 1. Three of the word's four kanji are enough here, as 体 is not on the
    // board.
    FightReplayReader reader({"202$0%3$#;;;;00", "0 0"}, mine, his, SeatShown::Yes, &listener);
    EXPECT_EQ(reader.RunToEnd(), PlaybackEnd::Finished);
    EXPECT_EQ(listener.launches, 3);  // 一, 心, 同 spell 一心同体; 会 does not
    EXPECT_EQ(his[0]->HP, 7);
}

TEST_F(FightReplayTest, WaitsOnTheVirtualClock) {
    struct Case {
        const char* what;
        Lines commands;
        double end;
    };
    // The sums list the waits in turn: 2 for the versus, 1 for a turn, 1 for a heal that is not
    // zero, 0.25 for an attack step and 1 before the result. In the fourth case these give 4.5,
    // and word 202 and the entry 100$ add the other 2, making 6.5.
    const Case cases[] = {
        {"no fight", {"", "0 0"}, 2 + 1},
        {"a turn without heal adds no heal wait", {";;;;00", "1", "0;0", "0 0"}, 2 + 1 + 0 + 1},
        {"a heal waits", {";;;;00", "1", "2;0", "0 0"}, 2 + 1 + 1 + 1},
        {"a spell word, a cut entry and two steps",
         {"202$0%1$#;100$;;;00", "1", "0;0", "00 0 1 0;", "00 0 1 0;", "0 0"},
         2 + 1 + 1 + 1 + 0.25 + 0.25 + 1},
        {"blank entries do not wait", {"$$#;  ;;;00", "0 0"}, 2 + 1},
    };
    for (const auto& c : cases)
        for (SeatShown shown : {SeatShown::No, SeatShown::Yes}) {
            CountingListener listener;
            FightReplayReader reader(c.commands, {Card("一"), Card("心")}, {Card("同"), Card("話")}, shown,
                                     &listener);
            EXPECT_EQ(reader.RunToEnd(), PlaybackEnd::Finished) << c.what << " " << reader.SkipReason();
            EXPECT_DOUBLE_EQ(reader.Now(), c.end) << c.what;
            // More than four lines picks out the one case with attacks, as the others have two or
            // four. Launches are reported only for a shown seat, yet the clock must read the same
            // either way.
            EXPECT_EQ(listener.launches > 0, shown == SeatShown::Yes && c.commands.size() > 4) << c.what;
        }
}

TEST_F(FightReplayTest, HitsLandHalfABaseAfterLaunch) {
    auto mine = std::vector<KanjiCardRef>{Card("一")};
    auto his = std::vector<KanjiCardRef>{Card("同")};
    FightReplayReader reader({";;;;00", "1", "0;0", "00 0 1 0;", "00 0 2 0;", "0 0"}, mine, his);
    std::vector<std::pair<double, float>> seen;  // time, his hit points, after each wait
    // Samples the card after Next hands out a wait, and stops when there is none left. The waits
    // here are 2, 1, 0.25, 0.25 and 1.
    while (auto wait = reader.Next())
        seen.emplace_back(reader.Now(), his[0]->HP);
    // 2 versus, 3 turn, 3.25 step one launched, 3.5 step two launched, 4.5 before the result
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[2].second, 10);  // launched at 3, lands at 3.5
    // By the times above this sample is at 3.5, just when the first hit falls due, yet it still
    // reads 10: the hit is applied by a later call to Next.
    EXPECT_EQ(seen[3].second, 10);
    // Both hits have landed once the loop is over: 10 - 1 - 2.
    EXPECT_EQ(his[0]->HP, 7);
}

// Has no behaviour of its own; it is the component on which the playback task is started.
class Seat : public engine::Component {};

TEST_F(FightReplayTest, OnTheEngineClockTheResultComesAfterTheWaits) {
    engine::Engine engine{enginetest::UnitSettings()};
    engine::Scene* scene = engine.Scenes().CreateScene("fight");
    Seat* seat = scene->CreateRoot("seat")->AddComponent<Seat>();
    FightReplayReader reader({";;;;00", "1", "1;0", "00 0 1 0;", "0 0"}, {Card("一")}, {Card("同")});
    std::vector<std::pair<PlaybackEnd, double>> ended;
    // The task works through a pointer to reader and the callback writes to ended, so both must
    // live until playback is over.
    seat->StartTask(FightReplayReader::PlayOnClock(
        &reader, [&](PlaybackEnd end) { ended.emplace_back(end, engine.GetTime().time); }));
    const double total = 2 + 1 + 1 + 0.25 + 1;  // versus, turn, heal, one step, before the result
    // Stops about 0.1 short of the 5.25 total to show that the callback does not come early; the
    // ten frames after it then give it time to arrive.
    while (engine.GetTime().time < total - 0.1)
        engine.Step(enginetest::DT);
    EXPECT_TRUE(ended.empty());
    for (int frame = 0; frame < 10; ++frame)
        engine.Step(enginetest::DT);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].first, PlaybackEnd::Finished);
    // The engine clock moves in whole frames, so the callback's time is only close to 5.25. The
    // reader's own clock adds up the written waits and must match exactly.
    EXPECT_NEAR(ended[0].second, total, 0.2);
    EXPECT_EQ(reader.Now(), total);
}

}  // namespace
}  // namespace rules_test
