/*
 * Checks how study plan tables become rows of kanji, grade and day, how the options choose a plan,
 * and how the current day follows from what the user has done. Plan rows point at kanji records,
 * so the fixture parses a small kanji table before each test. Choice and progress live in
 * DataBaseManager statics; tests set the options first and then call GetProgress, or fill the
 * progress list directly to control its rows.
 */
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "content/ContentTableError.h"
#include "content/KanjiData.h"
#include "content/KanjiMasterData.h"
#include "content/KanjiProgressInstant.h"
#include "content/SoumatomeData.h"

namespace {

using content_test::ContentTest;
using content_test::KanjiRow;
using content_test::Table;

class StudyPlan : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        std::vector<std::string> rows;
        // Only these six kanji exist, so a plan row naming another one, such as 外, yields no row.
        for (const char* k : {"一", "二", "三", "四", "五", "六"})
            rows.push_back(KanjiRow(k).Line());
        KanjiData::GetKanjiData(Table(rows));
    }
    // Turns each row into text such as "三 g5 d2 done", so a whole list can be compared at once and
    // a failure prints legibly.
    static std::vector<std::string> Rows(const std::vector<std::shared_ptr<KanjiProgressInstant>>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows)
            out.push_back(r->KanjiInstant->Kanji() + " g" + std::to_string(r->Grade) + " d" +
                          std::to_string(r->Day) + (r->Done ? " done" : ""));
        return out;
    }
};

// Day and grade are running values. "二" with empty cells takes day 1 and grade 5 from "一"; the
// dropped 外 row still sets day 3, which "四" then takes. A kanji listed twice gives two rows, as
// the second 一 at grade 4 shows.
TEST_F(StudyPlan, EmptyCellsCarryDayAndGradeFromTheRowBefore) {
    // The plan marker sits under the plan's key "s" beside the word entries. A "d" of 1 marks the
    // row done, while 0 leaves it open.
    DataBaseManager::UserData_KanjiList["三"]["s"] = {{"d", 1}};
    DataBaseManager::UserData_KanjiList["四"]["s"] = {{"d", 0}};
    const std::string table =
        Table({"一\t1\t5", "二\t\t", "\b三\t2\t",  // U+0008 before the kanji: no row, day moves
               "三\t\t", "外\t3\t",                // not a table kanji: no row, day moves
               "四\t\t", "五\t1\t4", "一\t\t"});
    const ProgressData plan;
    EXPECT_EQ(Rows(plan.GetProgressDataWithRaw(table)),
              (std::vector<std::string>{"一 g5 d1", "二 g5 d1", "三 g5 d2 done", "四 g5 d3", "五 g4 d1",
                                        "一 g4 d1"}));
    // A row with too few cells or a day that is not a number throws instead of inheriting the
    // earlier values.
    EXPECT_THROW(plan.GetProgressDataWithRaw(Table({"一\t1"})), ContentTableError);
    EXPECT_THROW(plan.GetProgressDataWithRaw(Table({"一\tone\t5"})), ContentTableError);
}

// The plans are held as pointers to the base type, so the counts must belong to the object and not
// be hidden by a derived field. Grade g is read at index g - 1.
TEST_F(StudyPlan, DayCountsAreThePlansOwnThroughTheBaseType) {
    struct Case {
        std::shared_ptr<ProgressData> plan;
        int grade1, grade5;
    };
    const Case cases[] = {
        {std::make_shared<KanjiMasterData>(), 124, 15},
        {std::make_shared<SoumatomeData>(), 45, 6},
        {std::make_shared<ProgressData>(), 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.plan->MaxDayByGrade[0], c.grade1);
        EXPECT_EQ(c.plan->MaxDayByGrade[4], c.grade5);
        DataBaseManager::KanjiProgressData = c.plan;
        EXPECT_EQ(DataBaseManager::GetProgressMaxDayByGrade(1), c.grade1);
        EXPECT_EQ(DataBaseManager::GetProgressMaxDayByGrade(5), c.grade5);
    }
}

// A plan is chosen only when its key is known and its grade is not "0". Either one alone leaves
// the plan pointer null and the list without a value.
TEST_F(StudyPlan, OptionsChooseThePlan) {
    struct Case {
        const char* plan;
        const char* grade;
        bool chosen;
        const char* kind;
    };
    const Case cases[] = {
        {"s", "0", false, ""}, {"k", "2", true, "k"}, {"0", "3", false, ""},
        {"s", "3", true, "s"}, {"x", "1", false, ""},
    };
    for (const auto& c : cases) {
        // Without this reset, the plan chosen by one case would still be set in the next case that
        // expects none.
        content_test::ResetDataBase();
        DataBaseManager::Options.CurrentProgress = c.plan;
        DataBaseManager::Options.CurrentProgressGrade = c.grade;
        DataBaseManager::GetProgress();
        EXPECT_EQ(DataBaseManager::IsSetProgress, c.chosen) << c.plan << "/" << c.grade;
        EXPECT_EQ(DataBaseManager::KanjiProgressList.has_value(), c.chosen) << c.plan << "/" << c.grade;
        // The plans differ in their day counts: 124 days of N1 in "k", 45 in "s".
        const auto* plan = DataBaseManager::KanjiProgressData.get();
        const char* kind = !plan                           ? ""
                           : plan->MaxDayByGrade[0] == 124 ? "k"
                           : plan->MaxDayByGrade[0] == 45  ? "s"
                                                           : "?";
        EXPECT_STREQ(kind, c.kind) << c.plan << "/" << c.grade;
    }
}

TEST_F(StudyPlan, ResetDropsThePlanThroughTheOptions) {
    std::vector<std::string> written;
    // The lambda captures nothing, so it reaches the local vector through a static pointer, which
    // must be set before the first option is written.
    static std::vector<std::string>* sink;
    sink = &written;
    DataBaseManager::OptionWriter = [](std::string_view key, std::string_view value) {
        sink->push_back(std::string(key) + "=" + std::string(value));
    };
    DataBaseManager::Options = {"en", "k", "2"};
    DataBaseManager::GetProgress();
    ASSERT_TRUE(DataBaseManager::IsSetProgress);
    // Resetting writes "0" for plan and grade through OptionWriter and also changes the options in
    // memory, which is why the later GetProgress finds nothing to choose.
    DataBaseManager::ResetProgress();
    EXPECT_FALSE(DataBaseManager::IsSetProgress);
    EXPECT_TRUE(DataBaseManager::KanjiProgressList.has_value()) << "the rows stay";
    EXPECT_EQ(written, (std::vector<std::string>{"pd=0", "pg=0"}));
    DataBaseManager::GetProgress();
    EXPECT_FALSE(DataBaseManager::IsSetProgress) << "a later GetProgress chooses none";
}

// A kanji is done when it is unlocked or skipped in the current plan. In the first case 一 and 二
// finish day 1 and the skipped 三 finishes day 2, so 四 makes day 3 current. The result is -1 when
// nothing is left or no grade is set.
TEST_F(StudyPlan, CurrentDayIsTheFirstDayWithAKanjiLeftToDo) {
    const ProgressData plan;
    DataBaseManager::KanjiProgressList =
        plan.GetProgressDataWithRaw(Table({"一\t1\t3", "二\t\t", "三\t2\t", "四\t3\t", "五\t1\t2"}));
    // Plan "s" is current, so skips stored under "k" must not count.
    DataBaseManager::Options = {"en", "s", "3"};
    struct Case {
        const char* name;
        std::vector<const char*> unlocked;
        std::vector<const char*> skippedInS;
        std::vector<const char*> skippedInK;
        const char* grade;
        int day;
    };
    const Case cases[] = {
        {"day 1 unlocked, day 2 skipped", {"一", "二"}, {"三"}, {}, "3", 3},
        {"nothing done", {}, {}, {}, "3", 1},
        {"skipped in the other plan only", {"一", "二"}, {}, {"三"}, "3", 2},
        {"all done", {"一", "二", "四"}, {"三"}, {}, "3", -1},
        {"no plan grade", {}, {}, {}, "0", -1},
        {"another grade", {}, {}, {}, "2", 1},
    };
    for (const auto& c : cases) {
        // Both maps are emptied so that unlocks and skips do not pile up from case to case.
        DataBaseManager::UserData_KanjiList = {};
        DataBaseManager::UserData_ProgressSkippedKanjiList = {};
        // Inserting an empty entry is enough to unlock the kanji.
        for (const char* k : c.unlocked)
            DataBaseManager::UserData_KanjiList[k];
        for (const char* k : c.skippedInS)
            DataBaseManager::UserData_ProgressSkippedKanjiList["s"][k] = 1;
        for (const char* k : c.skippedInK)
            DataBaseManager::UserData_ProgressSkippedKanjiList["k"][k] = 1;
        DataBaseManager::Options.CurrentProgressGrade = c.grade;
        EXPECT_EQ(DataBaseManager::GetKanjiProgressCurrentDay(), c.day) << c.name;
    }
    // The day comes before the grade: 一 and 二 are on day 1 of grade 3. Swapped arguments would
    // find no rows.
    EXPECT_EQ(DataBaseManager::GetKanjiInstantProgressListByDay(1, 3).size(), 2u);
    EXPECT_EQ(DataBaseManager::GetKanjiProgressListByGrade(2).size(), 1u);
}

}  // namespace
