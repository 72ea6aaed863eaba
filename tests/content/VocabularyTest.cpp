/*
 * Checks the vocabulary loader from three sides: parsing table text into the static
 * DataBaseManager containers, the reversible scramble applied to the stored text, and the copy of
 * the shipped file into a data folder. The parsing fixture loads a three-kanji table before each
 * test, since the expected Han-Viet readings and by-kanji lists depend on it. The file fixture
 * extends it with a temporary folder tree. File tests write a scrambled record with Ship, run the
 * loader with Load and then read the same static containers, so a Load shows the rows of whichever
 * file it accepted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ContentFixtures.h"
#include "content/ContentTableError.h"
#include "content/KanjiData.h"
#include "content/VocabularyData.h"
#include "engine/Log.h"
#include "engine/formats/SingleStringRecord.h"

namespace {

namespace fs = std::filesystem;
using content_test::ContentTest;
using content_test::KanjiRow;
using content_test::Table;
using content_test::WordRow;

// Null gives an empty list, so a by-kanji lookup that finds nothing can be compared directly with
// an expected empty list.
std::vector<std::string> Ids(const std::vector<WordRef>* words) {
    std::vector<std::string> ids;
    if (words)
        for (const auto& w : *words)
            ids.push_back(w->ID);
    return ids;
}

// Parsing tests need the kanji table in place before any word row is read, so it is loaded in
// SetUp, after the base fixture's own set-up.
class VocabularyParse : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The bracketed part of the Vietnamese cell holds the readings. 本 lists two, "bản, bổn",
        // and the tests expect only the first: 日本 becomes "(NHẬT BẢN)", upper-cased.
        KanjiData::GetKanjiData(
            Table({KanjiRow("日").Vi("[nhật] ngày").Line(), KanjiRow("本").Vi("[bản, bổn] gốc").Line(),
                   KanjiRow("一").Vi("[nhất] một").Line()}));
    }
};

TEST_F(VocabularyParse, VietnameseMeaningStartsWithTheHanVietReading) {
    struct Case {
        WordRow row;
        const char* meaningVi;
    };
    // Rows 1 and 2 share a reading, but row 2 falls back to the English text because its
    // Vietnamese cell is empty. Rows 3 and 4 show that an empty or spaces-only word gives an empty
    // meaning even when both meaning cells are filled.
    const Case cases[] = {
        {{"1", "日本", "日本", "1", "Nhật Bản", "Japan"}, "(NHẬT BẢN) Nhật Bản"},
        {{"2", "日本", "日本", "1", "", "Japan"}, "(NHẬT BẢN) Japan"},  // blank Vietnamese cell
        {{"3", "", "", "0", "x", "y"}, ""},                             // blank word cell
        {{"4", "  ", "", "0", "x", "y"}, ""},
        {{"5", "ひとつ", "", "0", "", "one"}, "one"},  // no table kanji: no Han-Viet part
    };
    std::vector<std::string> rows;
    for (const auto& c : cases)
        rows.push_back(c.row.Line());
    // One call parses all the rows together, so this also requires that a row with a blank word
    // neither ends the parse nor drops out of VocabDict: each id is looked up below.
    VocabularyData::ParseRaw(Table(rows));
    for (const auto& c : cases) {
        const auto* word = DataBaseManager::VocabDict.Find(c.row.id);
        // A missing id must stop the test here, because the next line dereferences the result.
        ASSERT_TRUE(word) << c.row.id;
        EXPECT_EQ((*word)->MeaningVi, c.meaningVi) << "word " << c.row.id;
    }
    const auto& japan = **DataBaseManager::VocabDict.Find("1");
    EXPECT_EQ(japan.Pronounce, "かな");
    EXPECT_EQ(japan.Romaji, "kana");
    EXPECT_EQ(japan.PopularRank, 7);
}

TEST_F(VocabularyParse, WordTypesDecideTheContainers) {
    // The fourth argument is the word type. Type 1 goes to the Tango containers and type 2 to the
    // Yoji ones, while "0" and a blank type stay out of both but still appear in VocabList, which
    // keeps the row order.
    VocabularyData::ParseRaw(Table({
        WordRow("10", "日日", "日日", "1").Line(),          // the same kanji twice
        WordRow("20", "一日一本", "一日一本", "2").Line(),  // an idiom of 4 kanji
        WordRow("21", "日本一", "日本一", "2").Line(),      // 3 kanji
        WordRow("22", "一本", "一本", "2").Line(),          // 2 kanji
        WordRow("30", "日", "日", "0").Line(),
        WordRow("31", "本", "本", "").Line(),
    }));
    EXPECT_EQ(Ids(&DataBaseManager::VocabList),
              (std::vector<std::string>{"10", "20", "21", "22", "30", "31"}));
    EXPECT_EQ(Ids(&DataBaseManager::TangoList), (std::vector<std::string>{"10"}));
    EXPECT_EQ(Ids(&DataBaseManager::YojiList), (std::vector<std::string>{"20", "21", "22"}));
    EXPECT_TRUE(DataBaseManager::TangoDict.contains("10"));
    EXPECT_TRUE(DataBaseManager::YojiDict.contains("22"));
    EXPECT_FALSE(DataBaseManager::TangoDict.contains("30"));

    struct Case {
        const char* map;
        // A reference, so each case reads the live container filled by the parse above, not a copy
        // of it.
        const WordsByKanji& byKanji;
        const char* kanji;
        std::vector<std::string> ids;
    };
    // Word 10 has 日 twice and word 20 has 一 twice, yet each is listed once under that kanji. Word
    // 30 is 日 itself but has type 0, so it is absent from VocabDictByKanji. The four-kanji idiom
    // 20 is in neither the three-kanji nor the two-kanji map.
    const Case cases[] = {
        {"TangoDictByKanji", DataBaseManager::TangoDictByKanji, "日", {"10"}},
        {"VocabDictByKanji", DataBaseManager::VocabDictByKanji, "日", {"10", "20", "21"}},
        {"VocabDictByKanji", DataBaseManager::VocabDictByKanji, "一", {"20", "21", "22"}},
        {"YojiDictByKanji", DataBaseManager::YojiDictByKanji, "一", {"20", "21", "22"}},
        {"Yoji3WordDictByKanji", DataBaseManager::Yoji3WordDictByKanji, "日", {"21"}},
        {"Yoji3WordDictByKanji", DataBaseManager::Yoji3WordDictByKanji, "一", {"21"}},
        {"Yoji2WordDictByKanji", DataBaseManager::Yoji2WordDictByKanji, "一", {"22"}},
        {"Yoji2WordDictByKanji", DataBaseManager::Yoji2WordDictByKanji, "日", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ids(c.byKanji.Find(c.kanji)), c.ids) << c.map << " under " << c.kanji;
}

TEST_F(VocabularyParse, MalformedRowsAreErrors) {
    struct Case {
        const char* name;
        std::string text;
    };
    // A good row has ten tab-separated cells. The first text stops after nine; the second has all
    // ten, the last one empty, so only "first" in the rank cell can make it fail.
    const Case cases[] = {
        {"nine cells", Table({"1\t日\t日\tひ\thi\tday\t\t1\t5"})},
        {"rank not decimal", Table({"1\t日\t日\tひ\thi\tday\t\t1\tfirst\t"})},
        {"id twice", Table({WordRow("1", "日", "日").Line(), WordRow("1", "本", "本").Line()})},
    };
    for (const auto& c : cases) {
        // All the cases use id 1, so each starts from a reset database; otherwise a row kept from
        // the case before could cause a duplicate-id error and hide the one being tested.
        content_test::ResetDataBase();
        EXPECT_THROW(VocabularyData::ParseRaw(c.text), ContentTableError) << c.name;
    }
}

TEST(VocabularyScramble, XorTwiceGivesTheTextBack) {
    const char* texts[] = {"", "1\t日本\t日本\tにほん\tnihon\tJapan\r\n", "Tiếng Việt: đường, quốc",
                           "𠮟る 🙂", "Z"};
    for (const char* t : texts) {
        const std::string once = VocabularyData::XOREncryptDecrypt(t);
        // The scramble has to work on characters, not raw bytes: 0x5A has bit 6 set, so it would
        // turn the continuation byte 0x97 of 日 into 0xCD and break the encoding.
        EXPECT_TRUE(engine::formats::IsValidUtf8(once)) << t;
        // Empty text has nothing to change, so only the round trip is checked for it.
        if (*t) {
            EXPECT_NE(once, t) << "the scramble changes the text";
        }
        EXPECT_EQ(VocabularyData::XOREncryptDecrypt(once), t);
    }
    // Pins the key itself, which a round trip cannot do because any XOR key undoes itself: tab is
    // 0x09, and 0x09 XOR 0x5A is 0x53, the letter S.
    EXPECT_EQ(VocabularyData::XOREncryptDecrypt("\t"), "S") << "each unit XOR 0x5A";
}

TEST(VocabularyScramble, InPlaceGivesWhatTheCopyGives) {
    // Two- and three-byte characters, then a four-byte one and malformed bytes, which change length.
    const std::string texts[] = {"",
                                 "1\t日本\tにほん\r\n",
                                 "Tiếng Việt: đường",
                                 "日本 𠮟る 🙂 end",
                                 std::string("ab\xE6\x97") + "日",
                                 std::string("\xFF\xC3(") + "z"};
    // The copying version is the reference result here. The fifth text ends its first part with
    // two of the three bytes of 日, directly before a whole 日, so the broken sequence must not
    // swallow the good character.
    for (const std::string& t : texts) {
        std::string inPlace = t;
        VocabularyData::XOREncryptDecryptInPlace(inPlace);
        // The message gives the size instead of the text, as some of the texts are not valid
        // UTF-8.
        EXPECT_EQ(inPlace, VocabularyData::XOREncryptDecrypt(t)) << "text of " << t.size() << " bytes";
    }
}

// The vocabulary file in the shipped folder and its copy in the data folder.
class VocabularyFile : public VocabularyParse {
protected:
    void SetUp() override {
        VocabularyParse::SetUp();
        // The folder carries the name of the running test, so the tests of this fixture do not
        // share files.
        root =
            fs::temp_directory_path() /
            ("mirelo-vocab-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; an old copy in the data folder
        // would be read in place of the newly shipped file.
        fs::remove_all(root);
        shipped = root / "share";
        // Only the shipped folder is created here. The data folder is left for the loader to make
        // on its first copy, so a test that plants a file there must create it first.
        data = root / "data";
        fs::create_directories(shipped);
    }
    void TearDown() override {
        fs::remove_all(root);
        VocabularyParse::TearDown();
    }
    static void Write(const fs::path& path, std::string_view bytes) {
        // Binary mode keeps the bytes unchanged on every platform. The stream is a temporary, so
        // it is flushed and closed at the end of this statement, before a loader opens the file.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void Ship(const std::vector<std::string>& rows) {
        // Builds the file in the order the loader must undo: rows to table text, scramble, then
        // record. The record stays in a local because the view passed to Write points into its
        // bytes.
        const auto record =
            engine::formats::EncodeSingleStringRecord(VocabularyData::XOREncryptDecrypt(Table(rows)));
        Write(shipped / VocabularyData::FileName(),
              std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
    }
    void Load() { VocabularyData::GetVocabularyData(data, shipped); }
    fs::path copy() const { return data / VocabularyData::FileName(); }

    fs::path root, shipped, data;
};

// A later pass writes its records over the previous pass's only when nobody holds one of them: a card
// that kept its word (with the colour tags and rarity the game wrote into it) keeps it unchanged, and a
// pass never shows what a game wrote into an earlier record.
TEST_F(VocabularyFile, ALaterPassNeverChangesAWordStillHeldAndStartsFromTheFile) {
    Ship({WordRow("1", "日本", "日本").Line(), WordRow("2", "一本", "一本", "2").Line()});
    Load();
    ASSERT_EQ(DataBaseManager::VocabList.size(), 2u);
    // This copy of the WordRef shares ownership of the first record, which is what makes the
    // record count as held during the next pass.
    WordRef held = DataBaseManager::VocabList[0];
    held->Word = "<color=#ff0000>日</color>本";
    held->AvarageRarity = 3.5f;
    held->MaxRarity = 4;
    Load();
    EXPECT_EQ(held->Word, "<color=#ff0000>日</color>本") << "the held word is untouched";
    EXPECT_EQ(held->MaxRarity, 4);
    ASSERT_EQ(DataBaseManager::VocabList.size(), 2u);
    EXPECT_NE(DataBaseManager::VocabList[0].get(), held.get()) << "the new pass has records of its own";
    EXPECT_EQ(DataBaseManager::VocabList[0]->Word, "日本");

    // Nobody holds the records now: the next pass may reuse them, and must start from the file.
    held.reset();
    // These writes go through the list and keep no extra reference, so the records stay free for
    // reuse. Each field gets a value the file does not hold, so anything left over from the last
    // pass would show.
    DataBaseManager::VocabList[1]->Word = "changed";
    DataBaseManager::VocabList[1]->MeaningVi = "changed";
    DataBaseManager::VocabList[1]->AvarageRarity = 2;
    DataBaseManager::VocabList[1]->PopularRank = 77;
    Load();
    ASSERT_EQ(DataBaseManager::VocabList.size(), 2u);
    for (const WordRef& w : DataBaseManager::VocabList) {
        EXPECT_EQ(w->AvarageRarity, 0) << w->ID;
        EXPECT_EQ(w->MaxRarity, 0) << w->ID;
    }
    EXPECT_EQ(DataBaseManager::VocabList[1]->Word, "一本");
    // rfind with position 0 tests only the start of the text. 一本 takes its readings from 一 (nhất)
    // and 本 (bản).
    EXPECT_EQ(DataBaseManager::VocabList[1]->MeaningVi.rfind("(NHẤT BẢN)", 0), 0u)
        << DataBaseManager::VocabList[1]->MeaningVi;
    EXPECT_NE(DataBaseManager::VocabList[1]->PopularRank, 77);
    ASSERT_TRUE(DataBaseManager::YojiDict.Find("2"));
    EXPECT_EQ((*DataBaseManager::YojiDict.Find("2"))->Word, "一本")
        << "every container sees the same records";
}

TEST_F(VocabularyFile, FileNameFollowsTheVocabularyVersion) {
    // An existing copy is not replaced by a changed file of the same name, so new shipped content
    // reaches a user who already has a copy only under a new file name.
    EXPECT_EQ(VocabularyData::FileName(), "VocabList.2.db");
}

TEST_F(VocabularyFile, FirstRunCopiesSecondRunReadsTheCopy) {
    Ship({WordRow("1", "日本", "日本").Line(), WordRow("2", "一本", "一本", "2").Line()});
    engine::LogCapture log;
    Load();
    EXPECT_TRUE(fs::exists(copy()));
    // The copy is expected under its final name only; a leftover ".part" file would mean the last
    // step of the copy did not happen.
    EXPECT_FALSE(fs::exists(data / (VocabularyData::FileName() + ".part"))) << "no half-written copy is left";
    EXPECT_EQ(Ids(&DataBaseManager::VocabList), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(log.CountContaining("Done writing override DB"), 1);

    Ship(
        {WordRow("9", "日", "日").Line()});  // a changed shipped file under the same name is not copied again
    Load();
    // The capture spans both loads, so a count still at 1 means the second load wrote nothing.
    EXPECT_EQ(log.CountContaining("Done writing override DB"), 1);
    EXPECT_EQ(Ids(&DataBaseManager::VocabList), (std::vector<std::string>{"1", "2"}));
}

TEST_F(VocabularyFile, DamagedCopyIsReplacedAndParsed) {
    Ship({WordRow("1", "日本", "日本").Line(), WordRow("2", "一本", "一本").Line()});
    std::ifstream in(shipped / VocabularyData::FileName(), std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cases fail at different depths. Half a record and plain garbage do not decode, while the
    // third is a well-formed record that is rejected only once its text is parsed as rows.
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"not a record", "garbage"},
        {"no valid rows",
         std::string(reinterpret_cast<const char*>(engine::formats::EncodeSingleStringRecord("x\ty").data()),
                     engine::formats::EncodeSingleStringRecord("x\ty").size())},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        fs::create_directories(data);
        // Each round replaces the good copy left by the round before, so every case starts from
        // its own damage.
        Write(copy(), c.bytes);
        engine::LogCapture log;
        Load();
        EXPECT_EQ(Ids(&DataBaseManager::VocabList), (std::vector<std::string>{"1", "2"})) << c.name;
        // Exactly one replacement per load: the fresh copy must be accepted at once, without a
        // second attempt.
        EXPECT_EQ(log.CountContaining("is removed and copied again"), 1) << c.name;
    }
}

TEST_F(VocabularyFile, NoShippedFileLeavesTheVocabularyEmpty) {
    engine::LogCapture log;
    Load();
    // A missing shipped file is logged as one error and leaves the containers empty; Load returns
    // normally instead of throwing.
    EXPECT_TRUE(DataBaseManager::VocabList.empty());
    EXPECT_TRUE(DataBaseManager::VocabDictByKanji.empty());
    EXPECT_FALSE(fs::exists(copy()));
    ASSERT_EQ(log.ErrorLines().size(), 1u);
    EXPECT_EQ(log.ErrorLines()[0].rfind("ERROR: the file DB named VocabList.2.db ", 0), 0u)
        << log.ErrorLines()[0];
}

TEST_F(VocabularyFile, ABrokenShippedFileEndsTheLoad) {
    // The second row has two cells instead of ten. Unlike a damaged copy, a bad shipped file has
    // no source to be restored from, so the error reaches the caller even though the first row is
    // good.
    Ship({WordRow("1", "日本", "日本").Line(), "2\t本"});
    engine::LogCapture log;
    EXPECT_THROW(Load(), ContentTableError);
}

TEST_F(VocabularyFile, OnlyPlainFileNamesAreCopied) {
    Ship({WordRow("1", "日本", "日本").Line()});
    engine::LogCapture log;
    // Each name is absolute, empty or leads to a parent folder, and must be refused before
    // anything is written. From the data folder, "../VocabList.2.db" would land directly in root,
    // which is the place checked afterwards.
    for (const char* name : {"../VocabList.2.db", "/etc/passwd", "", ".."})
        EXPECT_FALSE(VocabularyData::CheckDatabase(name, data, shipped)) << name;
    EXPECT_FALSE(fs::exists(root / "VocabList.2.db"));
}

}  // namespace
