/*
 * Checks what kanji cards gain from one another: hit points, attack and armour from shared
 * radicals, components and readings, merge partners, and the words and idioms their kanji spell
 * together. The tests build cards from fixture kanji, run one bonus method and then read its
 * return value or the list it left on the card, so a card used twice carries its earlier results
 * along. The static team methods instead take whole groups of cards and spread the found words
 * over the members. Word tests depend on the content word maps being installed during set-up, and
 * the last test holds the two pair-word lookups to identical results.
 */
#include <gtest/gtest.h>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/PairWords.h"
#include "core/GameManager.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

using namespace rules_test;
using KB = KanjiBoardGameManager;

namespace {

class BonusTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The word ids expected below come from these maps, so they are installed after the base
        // set-up and before a test body runs.
        UseContentWordMaps();
    }
};

// Keeps order and repeats, so a comparison of the result also checks the order in which words were
// found.
std::vector<std::string> Ids(const std::vector<WordRef>& words) {
    std::vector<std::string> ids;
    for (const auto& w : words)
        ids.push_back(w->ID);
    return ids;
}

TEST_F(BonusTest, PairTestsForHitPointsAttackAndArmour) {
    const struct {
        const char* a;
        const char* b;
        bool hp;
        const char* atk;  // the component key, "" for none
        const char* arm;  // the reading key, "" for none
        const char* why;
    } cases[] = {
        {"休", "体", true, "", "", "the same radical text"},
        {"休", "今", false, "", "", "a radical and its variant are not hit-point partners"},
        {"植", "値", false, "一", "", "一 at the fourth position of both; 目 is third in 値"},
        {"男", "思", false, "", "", "田 is shared only at the first position"},
        {"時", "付", false, "", "", "寸 is shared only at the third position"},
        {"会", "海", false, "", "カイ", "a shared on-reading"},
        {"日", "火", false, "", "", "only the kun reading ひ is shared"},
        {"男", "南", false, "", "", "a parenthesised reading is not katakana only"},
        {"畑", "田", false, "", "", "a kun-only kanji shares no on-reading"},
        {"会", "会", false, "", "", "the same kanji"},
    };
    for (const auto& c : cases) {
        // New cards for each row, so a list can hold at most what this one partner added. Only the
        // lists of a are read: the bonus is stored on the card that asks.
        KanjiCard a(K(c.a)), b(K(c.b));
        a.GetHPBonus(b);
        a.GetATKBonus(b);
        a.GetARMBonus(b);
        EXPECT_EQ(a.BonusHPList->size(), c.hp ? 1u : 0u) << c.a << c.b << ": " << c.why;
        // An empty key starts with the terminating zero, so *c.atk is false and the row expects no
        // entry.
        EXPECT_EQ(a.BonusATKList->size(), *c.atk ? 1u : 0u) << c.a << c.b << ": " << c.why;
        // EXPECT does not stop the test, so the size is checked again before begin() is
        // dereferenced.
        if (*c.atk && a.BonusATKList->size() == 1) {
            EXPECT_EQ(a.BonusATKList->begin()->first, c.atk) << c.why;
        }
        // The static check names the shared reading itself, while the list on the card only shows
        // that a partner was stored, so both are compared.
        EXPECT_EQ(KanjiCard::CheckARMBonus(K(c.a), K(c.b)), c.arm) << c.a << c.b << ": " << c.why;
        EXPECT_EQ(a.BonusARMList->size(), *c.arm ? 1u : 0u) << c.a << c.b << ": " << c.why;
    }
}

// A merge link is looser than the pair bonuses: 休 and 今 give no hit points but link through 人, and
// 男 and 思 give no attack but link through 田. An empty string means no link.
TEST_F(BonusTest, MergeLinks) {
    const struct {
        const char* a;
        const char* b;
        const char* link;
        const char* why;
    } cases[] = {
        {"休", "今", "人", "a radical and its variant share the record"},
        {"海", "水", "水", "氵 is a variant of 水"},
        {"木", "林", "木", "A is a component of B"},
        {"林", "木", "木", "B is a component of A"},
        {"男", "思", "田", "a shared component"},
        {"会", "日", "", "nothing shared"},
        {"寸", "時", "寸", "a component at any position counts for merges"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KanjiCard::CheckIfHasBonusStar(K(c.a), K(c.b)), c.link) << c.a << c.b << ": " << c.why;

    KanjiCard full(K("木")), partner(K("林"));
    full.Star = KanjiCard::MAX_STAR;
    full.GetStarBonus(partner);
    EXPECT_TRUE(full.BonusStarList->empty()) << "a 5-star card collects no merge partners";
    // The same card is asked again one star lower, which shows that the star count alone kept the
    // partner out.
    full.Star = 4;
    full.GetStarBonus(partner);
    ASSERT_EQ(full.BonusStarList->size(), 1u);
    // The addresses are compared: the list points at the partner card itself, so that card has to
    // outlive the list's use.
    EXPECT_EQ(full.BonusStarList->front(), &partner);
}

// The return value only reports the weekly word. The words found are stored under the partner
// either way, so the order of calls on one card matters.
TEST_F(BonusTest, TangoSpellsAndTheWeeklyWord) {
    KanjiCard rest(K("休")), day(K("日")), book(K("本")), word(K("語"));
    EXPECT_TRUE(rest.GetSpell2Bonus(day)) << "休日 is the weekly word";
    // Find gives null for a partner without an entry. The empty list then makes the comparison
    // fail instead of dereferencing null.
    EXPECT_EQ(
        Ids(rest.BonusSpell2List->Find(&day) ? *rest.BonusSpell2List->Find(&day) : KanjiCard::WordList{}),
        (std::vector<std::string>{"18618"}));
    EXPECT_FALSE(rest.GetSpell2Bonus(day)) << "a stored partner is not asked again";
    EXPECT_FALSE(day.GetSpell2Bonus(book)) << "no weekly word in this pair";
    ASSERT_NE(day.BonusSpell2List->Find(&book), nullptr) << "the words are stored either way";
    EXPECT_EQ(Ids(*day.BonusSpell2List->Find(&book)), (std::vector<std::string>{"103", "108", "114"}));
    EXPECT_FALSE(book.GetSpell2Bonus(word));
    EXPECT_EQ(Ids(*book.BonusSpell2List->Find(&word)), (std::vector<std::string>{"108"}))
        << "a three-kanji word counts for any two of its kanji";
    EXPECT_FALSE(rest.GetSpell2Bonus(book));
    EXPECT_EQ(rest.BonusSpell2List->Find(&book), nullptr) << "no word, no entry";
    // Hints go to a list of their own, and a partner already stored among the bonus words still
    // gets its hint entry.
    rest.GetSpell2Hint(day);
    EXPECT_NE(rest.HintSpell2List->Find(&day), nullptr);
}

// An idiom counts once for the team and is stored on the cards whose kanji it contains: 一 receives
// 202 but not 200, and 刻 the reverse.
TEST_F(BonusTest, IdiomSpellsAndHints) {
    EXPECT_EQ(KanjiCard::GetSpell4Bonus({}), 0);
    EXPECT_EQ(KanjiCard::GetSpell4Bonus({Card("一")}), 0) << "fewer than two cards";

    // 一心同体 is listed twice (ids 202 and 203): one lookup finds both, they count once.
    const std::vector<KanjiCardRef> team{Card("一"), Card("心"), Card("同"),
                                         Card("体"), Card("時"), Card("刻")};
    EXPECT_EQ(KanjiCard::GetSpell4Bonus(team), 2) << "一心同体 once and 時時刻刻";
    EXPECT_EQ(Ids(*team[0]->BonusSpell4List), (std::vector<std::string>{"202"}));
    EXPECT_EQ(Ids(*team[5]->BonusSpell4List), (std::vector<std::string>{"200"}));
    // The first of two equal idioms stays: with 203 ahead of 202, it is 203 that remains.
    EXPECT_EQ(Ids(KanjiCard::DistinctBonusSpell4List({W("203"), W("202"), W("200")})),
              (std::vector<std::string>{"203", "200"}));

    const std::vector<KanjiCardRef> three{Card("一"), Card("日"), Card("善")};
    EXPECT_EQ(KanjiCard::GetSpell4Bonus(three), 1) << "一日一善 needs all three";
    EXPECT_EQ(KanjiCard::GetSpell4Bonus({Card("一"), Card("日")}), 0) << "an idiom counts only when complete";

    const std::vector<KanjiCardRef> alone{Card("一")};
    KanjiCard::GetSpell4Hint(alone, alone);
    EXPECT_TRUE(alone[0]->HintSpell4List->empty()) << "one owned card gives no hints";
    const std::vector<KanjiCardRef> owned{Card("一"), Card("同"), Card("善")};
    KanjiCard::GetSpell4Hint(owned, {owned[0]});
    // Hints do not need the complete idiom and keep both listings of 一心同体, unlike the bonus count.
    EXPECT_EQ(Ids(*owned[0]->HintSpell4List), (std::vector<std::string>{"202", "203", "201"}));
}

TEST_F(BonusTest, PairWordLookupAgreesWithTheContentQuery) {
    // Every pair and triple of fixture kanji, on both content indexes.
    const auto& kanji = DataBaseManager::KanjiList;
    for (const WordsByKanji* map : {&DataBaseManager::TangoDictByKanji, &DataBaseManager::YojiDictByKanji})
        for (std::size_t i = 0; i < kanji.size(); ++i)
            for (std::size_t j = 0; j < kanji.size(); ++j) {
                const std::string pair = kanji[i]->Kanji() + kanji[j]->Kanji();
                EXPECT_EQ(Ids(PairWords(*map, pair)), Ids(DataBaseManager::GetPairWords(*map, pair))) << pair;
                // The first two kanji cover all ordered pairs, a kanji with itself included. The
                // third starts after the second and advances by five, so the triples are a sample.
                for (std::size_t k = j + 1; k < kanji.size(); k += 5) {
                    const std::string triple = pair + kanji[k]->Kanji();
                    EXPECT_EQ(Ids(PairWords(*map, triple)), Ids(DataBaseManager::GetPairWords(*map, triple)))
                        << triple;
                }
            }
}

}  // namespace
