/*
 * Feeds small literal tables to the built-in parsers and checks the records, their order, the
 * handling of blank cells and the line reported for a malformed row. Most parsers fill
 * DataBaseManager dictionaries, which the fixture resets between tests, while the idiom parser
 * returns its list. A malformed row ends a parse with a ContentTableError but leaves the rows
 * already stored.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ContentFixtures.h"
#include "content/ContentTableError.h"
#include "content/KanjiComponentData.h"
#include "content/KanjiData.h"
#include "content/KanjiExtraData.h"
#include "content/RadicalData.h"
#include "content/TableText.h"
#include "content/VideoData.h"
#include "content/YojiJukuGoData.h"

namespace {

using content_test::ContentTest;
using content_test::KanjiRow;
using content_test::Table;

class KanjiTable : public ContentTest {};

// List cells never yield empty items: the trailing comma of "1,2," and the double space in "?  一"
// add nothing.
TEST_F(KanjiTable, RowsBecomeRecordsInTableOrder) {
    std::string text =
        Table({KanjiRow("日").Reading("ニチ、ひ").Parts("").Ids("1,2,").Form("1").Pictures("目 ").Line(),
               KanjiRow("国").Parts("囗 玉").Ids("").Grade("4").Form("").Line(),
               KanjiRow("一").Parts("?  一").Ids("3").Line()});
    text += "\r\n  \r\n";
    KanjiData::GetKanjiData(text);

    ASSERT_EQ(DataBaseManager::KanjiList.size(), 3u) << "blank lines at the start and end give no record";
    const KanjiRef& day = DataBaseManager::KanjiList[0];
    EXPECT_EQ(day->Kanji(), "日");
    EXPECT_EQ(day->FormReference(), "目") << "cells are trimmed";
    EXPECT_TRUE(day->Components().empty()) << "an empty parts cell gives no parts, not one empty part";
    EXPECT_EQ(day->PairWords(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(day->FormType(), 1);
    // The row for 日 does not set radical, stroke count or grade, so these are the values KanjiRow
    // puts in by default.
    EXPECT_EQ(day->SValues().Text(KanjiInstant::RadicalType), "一");
    EXPECT_EQ(day->SValues().Text(KanjiInstant::StrokeType), "3");
    EXPECT_EQ(day->SValues().Number(KanjiInstant::GradeType), 5);
    EXPECT_EQ(day->Level(), 0);

    const KanjiRef& country = *DataBaseManager::KanjiDict.Find("国");
    EXPECT_EQ(country->Components(), (std::vector<std::string>{"囗", "玉"}));
    EXPECT_TRUE(country->PairWords().empty());
    EXPECT_EQ(country->FormType(), 0) << "an empty formation cell is type 0";
    EXPECT_EQ(DataBaseManager::KanjiList[2]->Components(), (std::vector<std::string>{"?", "一"}));

    std::vector<int> grades;
    // The rows have grades 5, 4 and 5, so iteration gives 5 before 4, and 一 joins the existing
    // list of grade 5.
    for (const auto& [grade, list] : DataBaseManager::KanjiDictByGrade)
        grades.push_back(grade);
    EXPECT_EQ(grades, (std::vector<int>{5, 4})) << "grades in the order first met";
    EXPECT_EQ(DataBaseManager::KanjiDictByGrade.Find(5)->size(), 2u);
}

TEST_F(KanjiTable, AnotherParseReplacesEveryRecord) {
    KanjiData::GetKanjiData(Table({KanjiRow("日").Line()}));
    // Holding the old record keeps it alive during the second parse, so the new one cannot reuse
    // its address and the pointer comparison means something.
    const KanjiRef first = DataBaseManager::KanjiList[0];
    first->SetLevel(3);
    KanjiData::GetKanjiData(Table({KanjiRow("日").Line()}));
    EXPECT_NE(DataBaseManager::KanjiList[0], first);
    EXPECT_EQ(DataBaseManager::KanjiList[0]->Level(), 0);
}

// Every built-in parser rejects its malformed rows with the line that holds them.
TEST_F(KanjiTable, MalformedRowsEndTheParseAtTheirLine) {
    const std::string good = KanjiRow("日").Line();
    // Cutting at the last tab removes one cell from a complete row, which leaves 17.
    const std::string shortRow = good.substr(0, good.rfind('\t'));
    std::string badStrokes = KanjiRow("月").Line();
    // "\t3\t" is the default stroke cell of KanjiRow; changing that default would leave nothing to
    // replace here.
    badStrokes.replace(badStrokes.find("\t3\t"), 3, "\tx\t");
    struct Case {
        const char* name;
        std::function<void()> parse;
        std::size_t line;
    };
    const Case cases[] = {
        {"17 cells",
         [&] {
             KanjiData::GetKanjiData(Table({good, shortRow}));
         },
         3},
        {"stroke count not decimal",
         [&] {
             KanjiData::GetKanjiData(Table({good, badStrokes}));
         },
         3},
        {"kanji twice",
         [&] {
             KanjiData::GetKanjiData(Table({good, good}));
         },
         3},
        {"radical without cells", [] { RadicalData::GetKanjiRadicalData(Table({"人\t亻\t2"})); }, 2},
        {"radical twice",
         [] {
             RadicalData::GetKanjiRadicalData(Table({"人\t\t2\ta\tb\tc", "人\t\t2\ta\tb\tc"}));
         },
         3},
        {"extra kanji strokes", [] { KanjiExtraData::GetKanjiExtraData(Table({"逢\tten\t辵\ta\tb\tc\td"})); },
         2},
        {"video row without id",
         [] {
             VideoData::GetVideoData(Table({"1\tabc", "2"}));
         },
         3},
        {"video key twice",
         [] {
             VideoData::GetVideoData(Table({"1\tabc", "1\tdef"}));
         },
         3},
        {"idiom without meaning", [] { YojiJukuGoData::GetYojiJukuGo(Table({"傲岸不遜\tごう;"})); }, 2},
        {"outline twice",
         [] { KanjiComponentData::GetKanjiComponentData("\r\n#国\r\n1,2\r\n#国\r\n3,4\r\n"); }, 4},
        {"outline empty", [] { KanjiComponentData::GetKanjiComponentData("\r\n#国\r\n1,2\r\n#日\r\n"); }, 4},
    };
    for (const auto& c : cases) {
        // Only ContentTableError is caught, so another exception type also fails the test, and a
        // parse that returns normally is reported by ADD_FAILURE.
        try {
            c.parse();
            ADD_FAILURE() << c.name << ": parsed without an error";
        } catch (const ContentTableError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.name << ": " << e.what();
        }
    }
    // Each of the three kanji cases replaced the earlier list and stored its first, valid row
    // before failing, so one record remains and not three.
    EXPECT_EQ(DataBaseManager::KanjiList.size(), 1u) << "rows before the bad one stay";
}

// The variants cell is read one character at a time, so "月⺼" names two variants. 月 is already a
// key and is passed over, which leaves five keys: 人, 亻, 月, 肉 and ⺼.
TEST_F(KanjiTable, RadicalVariantsPointAtTheirRadicalUnlessAlreadyKeys) {
    RadicalData::GetKanjiRadicalData(
        Table({"人\t亻\t2\thuman\t[nhân] người\tひと", "月\t\t4\tmoon\t[nguyệt] trăng\tつき",
               "肉\t月⺼\t6\tmeat\t[nhục] thịt\tにく"}));
    const auto& dict = DataBaseManager::RadicalDict;
    EXPECT_EQ(dict.size(), 5u);
    EXPECT_EQ(*dict.Find("亻"), *dict.Find("人"));
    EXPECT_EQ((*dict.Find("月"))->Radical, "月") << "月 keeps its own radical's record, not 肉's";
    EXPECT_EQ(*dict.Find("⺼"), *dict.Find("肉"));
    EXPECT_EQ((*dict.Find("人"))->Stroke, 2);
    EXPECT_EQ((*dict.Find("人"))->Pronounce, "ひと");
}

// The cells are kanji, strokes, radical, English meaning, kun, on and Vietnamese meaning. Both
// meanings are stored, and the language is looked at when Meaning is called.
TEST_F(KanjiTable, ExtraKanjiCellsMapByColumn) {
    KanjiExtraData::GetKanjiExtraData(
        Table({"逢\t10\t辵\tmeeting, tryst\tあ.う、むか.える\tホウ\t[phùng, bồng] Gặp."}));
    const auto& extra = **DataBaseManager::KanjiExtraDict.Find("逢");
    EXPECT_EQ(extra.Stroke, 10);
    EXPECT_EQ(extra.Radical, "辵");
    EXPECT_EQ(extra.Kunyomi, "あ.う、むか.える");
    EXPECT_EQ(extra.Onyomi, "ホウ");
    EXPECT_EQ(extra.Meaning(), "meeting, tryst");
    GameManager::GameLanguage = Languages::Vietnamese;
    EXPECT_EQ(extra.Meaning(), "[phùng, bồng] Gặp.");
}

// An outline text runs from behind its kanji to the next "#", with carriage returns removed. The
// blank line inside must survive, because it separates the outlines of the single parts.
TEST_F(KanjiTable, OutlinesAreCutAtHashesAndKeepOnePerPart) {
    KanjiComponentData::GetKanjiComponentData("\r\n#国\r\n1,2 C3,4\r\n\r\n5,6\r\n#日\r\n7,8\r\n");
    ASSERT_EQ(DataBaseManager::KanjiComponentDict.size(), 2u);
    const std::string& country = *DataBaseManager::KanjiComponentDict.Find("国");
    EXPECT_EQ(country, "\n1,2 C3,4\n\n5,6\n");
    EXPECT_EQ(*DataBaseManager::KanjiComponentDict.Find("日"), "\n7,8\n");
}

TEST_F(KanjiTable, VideoAndIdiomRows) {
    // Key and video id are both trimmed, so " 2 " is found under "2".
    VideoData::GetVideoData("\r\n1\tabcdefghijk\r\n 2 \t lmnopqrstuv \r\n\r\n");
    EXPECT_EQ(DataBaseManager::VideoDict.size(), 2u);
    EXPECT_EQ(*DataBaseManager::VideoDict.Find("2"), "lmnopqrstuv");

    const auto idioms =
        YojiJukuGoData::GetYojiJukuGo("\r\n\t\t\r\n傲岸不遜\tごう;がん;ふ;そん;\t(n) arrogant\r\n");
    ASSERT_EQ(idioms.size(), 1u) << "the line of two tabs is blank";
    EXPECT_EQ(idioms[0]->MeaningEn, "(n) arrogant");
    // The row has no Vietnamese cell, so the English text serves for both languages, and the ID
    // stays empty.
    EXPECT_EQ(idioms[0]->MeaningVi, "(n) arrogant");
    EXPECT_EQ(idioms[0]->ID, "");
}

// The ideographic space U+3000 and the no-break space U+00A0 count as white space, but U+0008 does
// not. A cell "\b一" therefore keeps its control character and does not match the kanji 一.
TEST(TableTextTrim, TrimsUnicodeWhiteSpaceButNotControlCharacters) {
    struct Case {
        const char* cell;
        const char* trimmed;
    };
    const Case cases[] = {
        {"目 ", "目"}, {"\u3000国\u00A0", "国"}, {" \t\v", ""}, {"\b一", "\b一"}, {"a b", "a b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableText::Trim(c.cell), c.trimmed) << c.cell;
}

}  // namespace
