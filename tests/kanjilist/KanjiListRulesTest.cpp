// The list's pure rules on small hand-made kanji: pages, group buttons, the kanji view's order,
// the unlock question's answer, the level bar and the similar list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "content/KanjiProgressInstant.h"
#include "screens/kanjilist/KanjiListRules.h"
#include "screens/kanjilist/KanjiText.h"
#include "screens/kanjilist/PopupKanjiDetailController.h"
#include "screens/kanjilist/PopupKanjiUnlockController.h"

namespace {

using kanjilist::KanjiRef;

// With the defaults a kanji has level 0 of 0 and no similar kanji; tests that need a ratio or a
// similar line pass the last three arguments.
KanjiRef Make(const std::string& kanji, std::string radical, int strokes, int grade, int level = 0,
              int maxLevel = 0, std::array<std::string, 3> similar = {}) {
    auto k = std::make_shared<KanjiInstant>(kanji, "m", "m", "", "", maxLevel, std::vector<std::string>{},
                                            similar, KanjiSortValues{std::move(radical), strokes, grade},
                                            std::vector<std::string>{}, 0, "", "", "");
    // The constructor takes the maximum level only, so the current level is set afterwards.
    k->SetLevel(level);
    return k;
}

// Turns a list into one string, so that an expectation shows the order at a glance and a missing
// or repeated kanji fails too.
std::string Kanji(const std::vector<KanjiRef>& list) {
    std::string out;
    for (const auto& k : list)
        out += k->Kanji();
    return out;
}

// Both the unlocked map and the dictionary are static. The dictionary is emptied after each test
// because the similar-kanji test inserts its own entries.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override { DataBaseManager::UserData_KanjiList = {}; }
    void TearDown() override {
        DataBaseManager::UserData_KanjiList = {};
        DataBaseManager::KanjiDict = {};
    }
    static void Hold(const std::string& kanji) { DataBaseManager::UserData_KanjiList[kanji]; }
};

// PageEnd takes the index where a page starts and returns the index after its last kanji. A rest
// below 47 joins the page: 185 - 139 = 46 gives 185, while 186 - 139 = 47 stops at 139. From 139
// of 300 the page would end at 279, and the rest of 21 extends it to 300.
TEST(KanjiListPages, FirstPageThenFurtherPagesWithASmallRestJoining) {
    struct Case {
        int n, start, end;
        const char* why;
    } cases[] = {
        {0, 0, 0, "an empty list has no page"},
        {185, 0, 185, "185 show at once: a rest of 46 joins the first page"},
        {186, 0, 139, "186 start with 139"},
        {186, 139, 186, "and the rest of 47 comes with one tap"},
        {300, 139, 300, "a second page of 140 leaves 21, which join it"},
        {500, 139, 279, "pages after the first hold 140"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kanjilist::PageEnd(c.start, c.n), c.end) << c.why;
}

TEST_F(RulesTest, GroupButtonsListTenMembersInFullAndElevenAsNineAndDots) {
    std::vector<KanjiRef> ten, eleven;
    const char* chars[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百"};
    for (int i = 0; i < 11; ++i) {
        // Both lists share their first ten kanji, so the only difference is the eleventh. That one
        // costs the tenth its place as well, because the dots replace both.
        if (i < 10)
            ten.push_back(Make(chars[i], "x", 1, 5));
        eleven.push_back(Make(chars[i], "x", 1, 5));
    }
    EXPECT_EQ(kanjilist::GroupMemberLine(ten), "一二三四五六七八九十");
    EXPECT_EQ(kanjilist::GroupMemberLine(eleven), "一二三四五六七八九 ...");
}

TEST_F(RulesTest, GroupsOrderGradesN1FirstAndMembersUnlockedFirst) {
    const std::vector<KanjiRef> list{Make("国", "囗", 8, 5), Make("憂", "心", 15, 1), Make("区", "匚", 4, 3),
                                     Make("因", "囗", 6, 3)};
    // The empty second argument means no study plan, so the keys come from the kanji themselves.
    // Grade 1 stands for N1, hence ascending numbers put N1 first.
    EXPECT_EQ(kanjilist::GroupKeys(list, {}, KanjiInstant::GradeType),
              (std::vector<std::string>{"1", "3", "5"}));
    // Compared as text, "15" would come before "4".
    EXPECT_EQ(kanjilist::GroupKeys(list, {}, KanjiInstant::StrokeType),
              (std::vector<std::string>{"4", "6", "8", "15"}))
        << "stroke counts compare as numbers";
    // 区 stands before 因 in the table, so unlocking 因 is what moves it to the front of grade 3.
    Hold("因");
    const auto members = kanjilist::GroupMembers(list, {}, KanjiInstant::GradeType, "3");
    EXPECT_EQ(Kanji(members), "因区");
    // One of the two members is unlocked: the first number counts those, the grey one counts the
    // whole group.
    EXPECT_EQ(kanjilist::GroupCounts(members), "1\n<color=#8D8D8D>(2)</color>");
    EXPECT_EQ(kanjilist::GroupTitle(KanjiInstant::GradeType, "3"), "N3");
}

TEST_F(RulesTest, PlanGroupsShowTheirDayWithASmallDayMark) {
    const std::vector<KanjiRef> list{Make("国", "囗", 8, 5), Make("区", "匚", 4, 3), Make("因", "囗", 6, 3)};
    std::vector<kanjilist::RowRef> plan{std::make_shared<KanjiProgressInstant>(list[0], 5, 2, false),
                                        std::make_shared<KanjiProgressInstant>(list[1], 5, 1, false),
                                        std::make_shared<KanjiProgressInstant>(list[2], 5, 2, false)};
    // With a plan the keys of this type are its days. Two rows share day 2, yet that day is listed
    // once.
    EXPECT_EQ(kanjilist::GroupKeys(list, plan, KanjiInstant::TotalType),
              (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(kanjilist::GroupTitle(KanjiInstant::TotalType, "1"),
              "1<size=16><color=#8D8D8D>日</color></size>");
    // Neither kanji of day 2 is unlocked, so they keep the order of the plan.
    EXPECT_EQ(Kanji(kanjilist::GroupMembers(list, plan, KanjiInstant::TotalType, "2")), "国因");
}

TEST_F(RulesTest, KanjiViewOrdersByLockThenRatioThenN5BeforeN1) {
    // Table order: a locked N1, a locked N5, an unlocked kanji at 0, one unlocked at half its level.
    const std::vector<KanjiRef> list{Make("憂", "心", 15, 1), Make("国", "囗", 8, 5), Make("因", "囗", 6, 3),
                                     Make("四", "囗", 5, 5, 2, 4)};
    Hold("因");
    Hold("四");
    // The sort works in place, so each call gets a fresh copy of the table order.
    auto view = list;
    kanjilist::SortKanjiView(view, kanjilist::LockFirst::Unlocked);
    EXPECT_EQ(Kanji(view), "四因国憂") << "unlocked first, the higher ratio first, then N5 before N1";
    view = list;
    // Only the two lock blocks change places. Inside each the order stays the same: 国 before 憂 by
    // grade, 四 before 因 by ratio.
    kanjilist::SortKanjiView(view, kanjilist::LockFirst::Locked);
    EXPECT_EQ(Kanji(view), "国憂四因") << "during the tutorial the locked kanji come first";
    // A radical key is written in square brackets. 憂 has another radical and drops out, and the
    // rest comes back already sorted.
    const auto group =
        kanjilist::GroupKanji(list, {}, KanjiInstant::RadicalType, "[囗]", kanjilist::LockFirst::Unlocked);
    EXPECT_EQ(Kanji(group), "四因国") << "a group holds the kanji of its key only";
}

// The trimmed answer is compared as text, not as a number: "04" and "4.0" both equal 4 in value
// but are wrong.
TEST(KanjiUnlockQuestion, OnlyTheExactTrimmedStrokeCountIsRight) {
    struct Case {
        const char* answer;
        bool right;
    } cases[] = {{"4", true},     {"  4 ", true}, {"\t4\n", true}, {"04", false}, {"4.0", false},
                 {"five", false}, {"", false},    {"  ", false},   {"44", false}, {"4 4", false}};
    for (const Case& c : cases)
        EXPECT_EQ(PopupKanjiUnlockController::IsRightAnswer(c.answer, 4), c.right) << "'" << c.answer << "'";
}

// The bar has ten segments and the fraction is cut, not rounded: 3/7 is 4.28 tenths and lights 4,
// 6/7 is 8.57 and lights 8. A level above the maximum stops at 10, and a maximum of 0 lights none
// instead of dividing by zero.
TEST(KanjiDetailLevelBar, SegmentsLitByTheTruncatedTenth) {
    struct Case {
        int level, maxLevel, lit;
    } cases[] = {{3, 7, 4}, {0, 7, 0}, {7, 7, 10}, {9, 7, 10}, {3, 0, 0}, {1, 10, 1}, {6, 7, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(PopupKanjiDetailController::LitSegments(c.level, c.maxLevel), c.lit)
            << c.level << "/" << c.maxLevel;
}

TEST_F(RulesTest, SimilarLineSkipsEmptyTextsAndListsEachKanjiOnce) {
    const auto a = Make("国", "囗", 8, 5, 0, 0, {"困因", "", "四"});
    const auto twice = Make("区", "匚", 4, 3, 0, 0, {"因", "因四", ""});
    // The similar texts hold only characters; the kanji behind them are found in the dictionary,
    // so each one must be inserted before SimilarOf runs.
    for (const char* k : {"困", "因", "四", "国"})
        DataBaseManager::KanjiDict.Insert(k, Make(k, "囗", 1, 5));
    // The first and third texts are joined with " - " and the empty one between them adds no
    // second separator. The list goes by single characters, so "困因" gives two entries.
    const auto s = PopupKanjiDetailController::SimilarOf(a);
    EXPECT_EQ(s.line, "困因 - 四");
    EXPECT_EQ(Kanji(s.list), "国四因困") << "the kanji, then its similar kanji from the last to the first";
    // The texts "因" and "因四" name 因 twice. 区 itself is not in the dictionary, so the first entry
    // has to come from the argument.
    EXPECT_EQ(Kanji(PopupKanjiDetailController::SimilarOf(twice).list), "区四因")
        << "a kanji named in two texts is listed once";
    EXPECT_TRUE(PopupKanjiDetailController::SimilarOf(Make("一", "一", 1, 5)).line.empty());
}

TEST(KanjiText, FillsEachPlaceholderInOrder) {
    EXPECT_EQ(kanjilist::FormatText("Successfully unlock <b>{0}</b>.", {"国"}),
              "Successfully unlock <b>国</b>.");
    // Placeholders are chosen by their number, not by their position, and one value may fill
    // several places.
    EXPECT_EQ(kanjilist::FormatText("{1}-{0}-{1}", {"a", "b"}), "b-a-b");
    // The inserted "{1}" has a value waiting, "x", so a second pass over the result would show up
    // here.
    EXPECT_EQ(kanjilist::FormatText("{0}", {"{1}", "x"}), "{1}") << "a filled value is not filled again";
}

}  // namespace
