// Invariants of the tables the program ships with, through the whole loading pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ContentFixtures.h"
#include "content/EmbeddedTables.h"
#include "content/KanjiInstant.h"
#include "content/KanjiMasterData.h"
#include "content/ProgressData.h"
#include "content/SoumatomeData.h"
#include "content/TableText.h"
#include "content/VocabularyData.h"
#include "content/WordInstant.h"
#include "content/YojiJukuGoData.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/formats/SingleStringRecord.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own data directory and a reset database, since the loading pass writes its
// results into the DataBaseManager statics.
class ShippedTables : public content_test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so a build without
        // generated tables reports a skip instead of failures.
        if (EmbeddedTables::KanjiData().empty())
            GTEST_SKIP() << "the tables are not generated yet";
        // The running test's name is part of the path, so two different tests of this fixture do
        // not share files.
        data = fs::temp_directory_path() /
               ("mirelo-shipped-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted earlier run may have left, because TearDown would not have
        // run then.
        fs::remove_all(data);
    }
    void TearDown() override {
        fs::remove_all(data);
        ContentTest::TearDown();
    }
    // Runs the pass against the shipped share directory, with the per-test directory as the data
    // path. The options are language, plan and plan grade, in that order.
    LoadDataBaseResult Load(ContentOptions options) {
        return DataBaseManager::LoadDataBase({std::move(options), data, MIRELO_SHARE_DIR});
    }
    fs::path data;
};

TEST_F(ShippedTables, LoadingPassRunsToItsEndWithinTheCall) {
    engine::LogCapture log;
    // Plan "s" with grade "3" is a valid choice, which is why IsSetProgress is expected to be true
    // below.
    const auto result = Load({"vi", "s", "3"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(DataBaseManager::IsFinishedLoading);
    EXPECT_EQ(GameManager::GameLanguage, Languages::Vietnamese);
    EXPECT_TRUE(DataBaseManager::IsSetProgress);
    // The streamed operand is evaluated only when the check fails, and then the list has at least
    // one line, so index 0 exists.
    EXPECT_TRUE(log.ErrorLines().empty()) << log.ErrorLines()[0];

    EXPECT_EQ(DataBaseManager::KanjiList.size(), 2136u);
    EXPECT_EQ(DataBaseManager::KanjiDict.size(), 2136u) << "every kanji distinct";
    EXPECT_EQ(DataBaseManager::KanjiList[0]->Kanji(), "日");
    std::vector<int> grades;
    for (const auto& [grade, list] : DataBaseManager::KanjiDictByGrade)
        grades.push_back(grade);
    // The dictionary yields grades in the order the table first meets them, so they are sorted
    // before the comparison.
    std::sort(grades.begin(), grades.end());
    EXPECT_EQ(grades, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(DataBaseManager::KanjiDictByGrade.Find(5)->front()->Kanji(), "日");
    EXPECT_GE(DataBaseManager::RadicalDict.size(), 214u);
    // Both keys must hold the same pointer: a variant form shares the record of its radical
    // instead of getting a copy.
    EXPECT_EQ(*DataBaseManager::RadicalDict.Find("亻"), *DataBaseManager::RadicalDict.Find("人"));
    EXPECT_FALSE(DataBaseManager::VocabList.empty());
}

// The task form does all loading before its first suspension, so the data is ready as soon as
// StartTask returns. One engine step then resumes the task and lets it finish.
TEST_F(ShippedTables, TheTaskFormHasLoadedWhenItsStartReturns) {
    engine::Engine engine;
    // A task is started on a component, so the scene needs one object that carries a plain
    // Component. The scene must be registered before LoadScene asks for index 0.
    engine.Scenes().Register(0, "Splash", [](engine::Scene& scene) {
        scene.CreateRoot("Loader")->AddComponent<engine::Component>();
    });
    engine.Scenes().LoadScene(0);
    auto* loader = engine.Scenes().Find("Loader")->GetComponent<engine::Component>();
    const auto task =
        loader->StartTask(DataBaseManager::LoadDataBaseTask({{"en", "0", "0"}, data, MIRELO_SHARE_DIR}));
    EXPECT_TRUE(DataBaseManager::IsFinishedLoading) << "the whole pass runs in the first step";
    EXPECT_EQ(DataBaseManager::KanjiList.size(), 2136u);
    EXPECT_TRUE(loader->IsTaskRunning(task)) << "then the task waits one frame";
    engine.Step(1.0f / 30);
    EXPECT_FALSE(loader->IsTaskRunning(task));
}

TEST_F(ShippedTables, ABrokenVocabularyFileStopsThePassWithItsError) {
    // The replacement share directory lies below the test's data directory, so TearDown removes it
    // too.
    const fs::path shipped = data / "share";
    fs::create_directories(shipped);
    // The text is one row of two cells, scrambled and wrapped in a properly framed record. What
    // fails is therefore the content of the table and not the framing of the file.
    const auto record =
        engine::formats::EncodeSingleStringRecord(VocabularyData::XOREncryptDecrypt("1\t日\r\n"));
    // The stream is a temporary that is destroyed at the end of this statement. That flushes and
    // closes the file before LoadDataBase reads it.
    std::ofstream(shipped / VocabularyData::FileName(), std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    engine::LogCapture log;
    const auto result = DataBaseManager::LoadDataBase({{"en", "0", "0"}, data, shipped});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("VocabList"), std::string::npos) << result.error;
    EXPECT_EQ(DataBaseManager::LoadError, result.error);
    EXPECT_FALSE(DataBaseManager::IsFinishedLoading) << "the splash screen must not go on";
    EXPECT_EQ(log.CountContaining("loading the content stopped"), 1);
}

// Walks the links between the loaded tables: kanji to radical, kanji to words, kanji to outlines,
// and extra kanji against the main table. A table edited on its own can break any of them.
TEST_F(ShippedTables, EveryReferenceResolves) {
    ASSERT_TRUE(Load({"en", "0", "0"}).ok);
    EXPECT_EQ(GameManager::GameLanguage, Languages::English);
    // Plan "0" with grade "0" means no plan, so the progress list is not even created.
    EXPECT_FALSE(DataBaseManager::IsSetProgress);
    EXPECT_FALSE(DataBaseManager::KanjiProgressList.has_value());
    for (const auto& kanji : DataBaseManager::KanjiList) {
        EXPECT_TRUE(DataBaseManager::RadicalDict.contains(kanji->SValues().Radical)) << kanji->Kanji();
        // The highest level equals the number of paired words, so changing a kanji's word ids also
        // changes its maximum.
        EXPECT_EQ(kanji->MaxLevel(), static_cast<int>(kanji->PairWords().size())) << kanji->Kanji();
        // Only kanji made in Japan without an on reading (no katakana reading) may lack one.
        if (kanji->GetHanViet().empty()) {
            EXPECT_EQ(kanji->GetOnYomi(), "") << kanji->Kanji();
        }
        // Unknown ids are counted instead of checked singly, which gives one failure with a total
        // for each kanji.
        std::size_t missing = 0;
        for (const auto& id : kanji->PairWords())
            missing += !DataBaseManager::VocabDict.contains(id);
        EXPECT_EQ(missing, 0u) << "word ids of " << kanji->Kanji() << " missing from the vocabulary";
        // Kanji without an outline entry are passed over; only those with one must match their
        // parts.
        if (const auto* outline = DataBaseManager::KanjiComponentDict.Find(kanji->Kanji())) {
            std::string text;
            // Carriage returns are dropped so that a blank line is always "\n\n", whichever line
            // ending the text carries.
            for (char c : *outline)
                if (c != '\r')
                    text += c;
            std::size_t outlines = 0;
            // Outlines of one kanji are separated by a blank line. For "\n1,2\n\n5,6\n" the pieces
            // are "\n1,2" and "5,6\n", which makes two outlines.
            for (std::size_t at = 0; at < text.size();) {
                std::size_t end = text.find("\n\n", at);
                if (end == std::string::npos)
                    end = text.size();
                // The bool adds 0 or 1, so a piece of white space alone is not counted as an
                // outline.
                outlines += !TableText::IsBlank(std::string_view(text).substr(at, end - at));
                // Steps over both newlines. After the last piece this lands beyond the end of the
                // text, which ends the loop.
                at = end + 2;
            }
            EXPECT_EQ(outlines, kanji->Components().size()) << "one outline per part of " << kanji->Kanji();
        }
    }
    // The two kanji tables must stay disjoint, so a kanji added to the main table has to leave the
    // extra one.
    for (const auto& [extra, record] : DataBaseManager::KanjiExtraDict)
        EXPECT_FALSE(DataBaseManager::KanjiDict.contains(extra)) << extra;
}

// A word's Vietnamese meaning is the Han Viet text of its kanji, a space, and then the meaning
// proper. The test cuts off that prefix and requires the remainder to differ from the English
// text.
TEST_F(ShippedTables, CommonWordsReadInVietnameseNotInTheEnglishFallback) {
    ASSERT_TRUE(Load({"vi", "0", "0"}).ok);
    struct Case {
        const char* word;
        const char* reading;
    };
    const Case cases[] = {{"日本", "にほん"},   {"勉強", "べんきょう"}, {"学生", "がくせい"},
                          {"食べる", "たべる"}, {"先生", "せんせい"},   {"大学", "だいがく"},
                          {"学校", "がっこう"}, {"友達", "ともだち"},   {"会社", "かいしゃ"},
                          {"時間", "じかん"}};
    for (const auto& c : cases) {
        std::shared_ptr<WordInstant> found;
        // Word and reading must both match, because one written form can have several readings.
        // The loop does not stop at a match, so the last one is used.
        for (const auto& word : DataBaseManager::VocabList)
            if (word->Word == c.word && word->Pronounce == c.reading)
                found = word;
        ASSERT_TRUE(found) << c.word << " is not in the vocabulary";
        const std::string reading = KanjiInstant::GetHanViet(found->Word);
        // rfind with position 0 only looks at the start of the string, which makes this a prefix
        // test.
        EXPECT_EQ(found->MeaningVi.rfind(reading + " ", 0), 0u) << found->MeaningVi;
        // substr throws when the start lies beyond the end. The min turns a text shorter than its
        // prefix into an empty meaning, which the next check reports.
        const std::string meaning =
            found->MeaningVi.substr(std::min(reading.size() + 1, found->MeaningVi.size()));
        EXPECT_FALSE(meaning.empty()) << c.word;
        EXPECT_NE(meaning, found->MeaningEn) << c.word << ": the English fallback";
        // Also catches a fallback that copied just a part of the English meaning.
        EXPECT_EQ(found->MeaningEn.find(meaning), std::string::npos) << c.word << ": " << meaning;
    }
}

TEST_F(ShippedTables, PlansNameOnlyTableKanjiAndEndOnTheirDayCounts) {
    ASSERT_TRUE(Load({"en", "0", "0"}).ok);
    struct Case {
        const char* name;
        std::string_view table;
        std::shared_ptr<ProgressData> plan;
    };
    const Case cases[] = {
        {"k", EmbeddedTables::KanjiMasterData(), std::make_shared<KanjiMasterData>()},
        {"s", EmbeddedTables::SoumatomeData(), std::make_shared<SoumatomeData>()},
    };
    for (const auto& c : cases) {
        std::size_t tableRows = 0;
        // Counts the rows of the raw table independently of the plan parser, to compare with what
        // the parser returns.
        TableText::ForEachRow(c.table, [&](std::size_t, std::string_view) { ++tableRows; });
        const auto rows = c.plan->GetProgressDataWithRaw(c.table);
        // The parser silently drops rows whose kanji is not in the kanji table, so equal counts
        // show that none was dropped.
        EXPECT_EQ(rows.size(), tableRows) << c.name << ": every plan row names a table kanji";
        std::array<int, 5> lastDay{};
        for (const auto& row : rows) {
            // Grade minus one indexes a five-element array below, so a grade outside 1 to 5 has to
            // end the test here.
            ASSERT_TRUE(row->Grade >= 1 && row->Grade <= 5) << c.name;
            // Later rows overwrite earlier ones, leaving the day of the last row of each grade.
            // The check thus relies on each grade's rows ending with its highest day.
            lastDay[static_cast<std::size_t>(row->Grade - 1)] = row->Day;
        }
        // MaxDayByGrade is a constant of each plan, not computed from the table, so a table with
        // more or fewer days must change together with it.
        EXPECT_EQ(lastDay, c.plan->MaxDayByGrade) << c.name;
    }
}

// Fixed texts of shipped words, read from the shipped vocabulary file through the whole pass: the
// unscramble must give back kanji, kana, Latin letters with marks and the Vietnamese of the kanji
// table, not merely text that scrambles back to itself.
TEST_F(ShippedTables, ShippedWordsReadAsTheirKnownTexts) {
    ASSERT_TRUE(Load({"vi", "s", "3"}).ok);
    struct Case {
        const char* id;
        const char* word;
        const char* kana;
        const char* romaji;
        const char* meaningEn;
        const char* meaningVi;
    };
    const Case cases[] = {
        {"3", "安全", "あんぜん", "anzen", "safety; security", "(AN TOÀN) an toàn"},
        {"1000", "費用", "ひよう", "hiyou", "cost; expense", "(PHÍ DỤNG) chi phí, phí tổn"},
        {"2967", "西日本", "にしにほん", "nishinihon",
         "western Japan; Japan west of the Itoigawa-Shizuoka Tectonic Line, i.e. the Chūbu region and "
         "westward",
         "(TÂY NHẬT BẢN) miền Tây Nhật Bản"},
        {"20000", "自治領", "じちりょう", "jichiryou", "self-governing dominion", nullptr},
    };
    for (const Case& c : cases) {
        const auto* found = DataBaseManager::VocabDict.Find(c.id);
        // A null result must end the test here, because the next line dereferences it.
        ASSERT_NE(found, nullptr) << "word " << c.id << " is shipped";
        const WordInstant& w = **found;
        EXPECT_EQ(w.Word, c.word) << "word " << c.id;
        EXPECT_EQ(w.Pronounce, c.kana) << "word " << c.id;
        EXPECT_EQ(w.Romaji, c.romaji) << "word " << c.id;
        EXPECT_EQ(w.MeaningEn, c.meaningEn) << "word " << c.id;
        // A null Vietnamese text in a case, as for word 20000, means that this field is not
        // compared.
        if (c.meaningVi) {
            EXPECT_EQ(w.MeaningVi, c.meaningVi) << "word " << c.id;
        }
    }
    EXPECT_EQ(DataBaseManager::VocabList.size(), 27379u) << "every shipped row was read";
}

TEST_F(ShippedTables, IdiomTableParses) {
    // The idiom parser returns its list to the caller instead of filling a DataBaseManager table,
    // so no loading pass is needed.
    const auto idioms = YojiJukuGoData::GetYojiJukuGo();
    EXPECT_FALSE(idioms.empty());
    for (const auto& idiom : idioms)
        EXPECT_EQ(TableText::CodePointCount(idiom->Word), 4u) << idiom->Word;
}

}  // namespace
