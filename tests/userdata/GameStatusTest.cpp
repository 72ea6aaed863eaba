// The cache files: byte form, JSON forms, hashes, the status file, hashed loads and user folders.

#include <gtest/gtest.h>

#include "UserDataTestSupport.h"
#include "engine/Log.h"
#include "engine/formats/SingleStringRecord.h"
#include "userdata/CacheJson.h"

namespace {

using namespace userdata_test;
namespace fs = std::filesystem;

// Writes bytes as two upper-case digits with a space between, so n bytes give 3n - 1 characters.
// The loop variable is unsigned because a negative char, from 0x80 up, would index before the
// digit table.
std::string Hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    }
    return out;
}

// Runs GameStatus against a fresh folder, signed in as userA and with no server. Files are checked
// both through GameStatus and as raw bytes under the root folder, so the path rule in File has to
// agree with the one GameStatus uses.
class GameStatusTest : public ::testing::Test {
protected:
    // The managers keep their state in statics, so they are reset on both sides of a test;
    // otherwise flags and lists would leak into the next one.
    void SetUp() override {
        dir_ = FreshDir("status");
        ResetAll(dir_);
        SignIn("userA");
    }
    void TearDown() override {
        ResetAll(dir_);
        fs::remove_all(dir_);
    }
    // Goes through SetUser, which also returns the status flags to their initial values. Tests
    // that assign FireBaseManager::user directly change only the id.
    void SignIn(const std::string& uid) {
        const auto u = UserWithId(uid);
        FireBaseManager::SetUser(&u);
    }
    fs::path File(const std::string& name, const std::string& uid = "userA") const {
        return dir_ / uid / name;
    }

    fs::path dir_;
    // Without a database every hash write logs that it cannot be sent; keep that off the output.
    engine::LogCapture quiet_;
};

// ---- Byte form ----------------------------------------------------------------------------------

TEST_F(GameStatusTest, ReleaseOverviewFileHasTheExactBytes) {
    // The record is 27 bytes: 22 fixed ones, a length prefix of 03, the three characters of 2.4
    // and one closing byte.
    ASSERT_TRUE(GameStatus::SaveViewedReleaseOverview());
    EXPECT_EQ(Hex(ReadBytes(File("ReleaseOverview.jb"))),
              "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 06 01 00 00 00 03 32 2E 34 0B");
}

// The file size is 22 + prefix + text + 1. For 127 characters that is 22 + 1 + 127 + 1 = 151; one
// character more needs a second prefix byte and gives 153.
TEST_F(GameStatusTest, RecordSizeAndLengthPrefixFollowTheTextLength) {
    struct Case {
        std::size_t length;
        std::size_t fileSize;
        std::string prefix;
    };
    // The prefix holds seven bits of the length per byte, lowest first, with the top bit set while
    // more bytes follow. 127 fits in 7F, 128 becomes 80 01, and 16384, which is 128 times 128,
    // needs three bytes.
    const Case cases[] = {{0, 24, "00"}, {127, 151, "7F"}, {128, 153, "80 01"}, {16384, 16410, "80 80 01"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(GameStatus::WriteText("Sized.jb", std::string(c.length, 'x')));
        const std::string bytes = ReadBytes(File("Sized.jb"));
        EXPECT_EQ(bytes.size(), c.fileSize) << c.length << " bytes of text";
        // Turns the length of the hex text back into a byte count: "80 01" has 5 characters, and
        // (5 + 1) / 3 = 2.
        const std::size_t prefixBytes = (c.prefix.size() + 1) / 3;
        EXPECT_EQ(Hex(bytes.substr(22, prefixBytes)), c.prefix) << c.length << " bytes of text";
        EXPECT_EQ(GameStatus::ReadText("Sized.jb"), std::string(c.length, 'x'));
    }
}

TEST_F(GameStatusTest, ASaveReplacesALongerEarlierFileWhole) {
    // This value must not reach the file: the save writes 2.4 whatever stands here, and the load
    // then replaces it.
    GameManager::ViewedReleaseOverview = "x";
    // Leaves a record of 22 + 2 + 300 + 1 = 325 bytes, so writing 27 bytes over it without
    // truncating would leave 298 old ones behind.
    ASSERT_TRUE(GameStatus::WriteText("ReleaseOverview.jb", std::string(300, '9')));
    ASSERT_TRUE(GameStatus::SaveViewedReleaseOverview());
    EXPECT_EQ(ReadBytes(File("ReleaseOverview.jb")).size(), 27u) << "no tail of the longer record remains";
    EXPECT_TRUE(GameStatus::LoadViewedReleaseOverview());
    EXPECT_EQ(GameManager::ViewedReleaseOverview, "2.4");
}

// ---- JSON forms and hashes ----------------------------------------------------------------------

TEST_F(GameStatusTest, DefaultOptionsSerialiseInTheFixedOrderWithTheirHash) {
    // Appears in the text as "a":"7"; the other options keep the values they have after the reset.
    FireBaseManager::SetOptionValue(Options::Avatar, "7");
    const std::string text = cachejson::WriteOptions(GameStatus::GetOptionsDict());
    EXPECT_EQ(text,
              R"({"k":"2","u":"","a":"7","m":"0.5","v":"0.5","b":"0","c":"0","l":"","s":"0","n":"9","f":"",)"
              R"("h":"0","ha":"0","t":"1","pd":"0","pg":"0"})");
    EXPECT_EQ(text.size(), 133u);
    // The digest depends on the order of the members as well as their values. A new order would
    // make hashes already stored in the cloud disagree with files written afterwards.
    EXPECT_EQ(GameStatus::MD5Hash(text), "8a6f6d2732058a842418b7eafc7f70f4");

    ASSERT_TRUE(GameStatus::SaveUserOptions());
    // 133 is 128 + 5, so the low seven bits with the continuation bit give 85 and the remaining 1
    // gives 01.
    EXPECT_EQ(Hex(ReadBytes(File("Options.jb")).substr(22, 2)), "85 01");
}

// Digests are lower-case hex. The first two inputs are the texts of an empty object and an empty
// list, the forms an empty collection takes in the cache.
TEST(MD5HashTest, KnownDigests) {
    struct Case {
        const char* input;
        const char* digest;
    };
    const Case cases[] = {{"{}", "99914b932bd37a50b983c5e7c90ae93b"},
                          {"[]", "d751713988987e9331980363e24189ce"},
                          {"", "d41d8cd98f00b204e9800998ecf8427e"}};
    for (const auto& c : cases)
        EXPECT_EQ(GameStatus::MD5Hash(c.input), c.digest) << '"' << c.input << '"';
}

// Order matters because the hash is taken over the text. Sorting by character code would put 一
// before 水, and sorting by number would put "3" before "20"; both must stay as inserted.
TEST(CacheJsonTest, CollectionsRoundTripInInsertionOrder) {
    UserKanjiData kanji;
    kanji["水"]["18618"].Insert("l", 1);
    kanji["水"]["18618"].Insert("m", 2026121810);
    // Creates a kanji without words, which has to be written as {} and must not be lost on
    // reading.
    kanji["一"];
    kanji["火"]["s"].Insert("d", 1);
    const std::string text = cachejson::WriteKanjiList(kanji);
    EXPECT_EQ(text, R"({"水":{"18618":{"l":1,"m":2026121810}},"一":{},"火":{"s":{"d":1}}})");
    EXPECT_EQ(cachejson::ReadKanjiList(text), kanji);

    // A quote, a backslash and a tab have to be escaped on writing and restored on reading.
    const std::vector<std::string> marks{"z\"q", "a\\b", "tab\there"};
    EXPECT_EQ(cachejson::WriteTextList(marks), R"(["z\"q","a\\b","tab\there"])");
    EXPECT_EQ(cachejson::ReadTextList(cachejson::WriteTextList(marks)), marks);

    cachejson::CheckMap check{{"20", 1}, {"3", 0}};
    EXPECT_EQ(cachejson::WriteCheckMap(check), R"({"20":1,"3":0})");
}

TEST(CacheJsonTest, TextsOfTheWrongShapeReadAsNothing) {
    // Broken JSON, a list at the top, a list or a number in place of a kanji's words, and a text
    // in place of a level: one wrong value anywhere rejects the whole text.
    const char* kanjiTexts[] = {"", "[", "[]", R"({"水":[1]})", R"({"水":{"1":{"l":"x"}}})", R"({"水":5})"};
    for (const char* t : kanjiTexts)
        EXPECT_FALSE(cachejson::ReadKanjiList(t)) << t;
    EXPECT_FALSE(cachejson::ReadOptions(R"({"k":2})")) << "option values are texts";
    EXPECT_FALSE(cachejson::ReadTextList(R"(["a",1])"));
    // In the cloud form a bare 0 may stand where the object of words is expected, unlike the 5
    // refused above.
    EXPECT_TRUE(cachejson::KanjiListFromJson(cachejson::Json::parse(R"({"水":0})")))
        << "the cloud's unlocked kanji";
}

// ---- Status file ------------------------------------------------------------------------------

TEST_F(GameStatusTest, StatusFileLinesReadAsTheTableSays) {
    struct Case {
        const char* text;
        bool tutorial;
        bool fcgFirst;
        std::string step;
        bool linked;
        const char* why;
    };
    const Case cases[] = {
        {"0\n1\n0\n0\n0\n0\n20261218-10000\n0", true, false, "20261218-10000", false, "all eight lines"},
        {"0\n1\n0\n0\n0\n0\n20261218-10000", true, false, "20261218-10000", true,
         "7 lines: linked reads true"},
        {"0\n1\n0\n0\n0\n0", true, false, "", true, "6 lines: no step either"},
        {"0\ntrue\n1 \n0\n0\n0\n\n1", false, false, "", true, "only \"1\" is true"},
        {"", false, true, "", true, "an empty file: every line missing"},
    };
    for (const auto& c : cases) {
        // Starts from the opposite value, so a load that left the flag alone would fail the check.
        GameManager::IsFinishTutorial = !c.tutorial;
        ASSERT_TRUE(GameStatus::WriteText("GameStatus.jb", c.text));
        // Even an empty text loads successfully, because the record itself is there and readable.
        ASSERT_TRUE(GameStatus::LoadStatus()) << c.why;
        EXPECT_EQ(GameManager::IsFinishTutorial, c.tutorial) << c.why;
        EXPECT_EQ(GameManager::IsOpenFCGFirstTime, c.fcgFirst) << c.why;
        EXPECT_EQ(GameManager::DailyTasksStep, c.step) << c.why;
        EXPECT_EQ(GameManager::IsLinkAccountSucceeded, c.linked) << c.why;
    }
}

// With the other flags down, the single raised flag shows up as one changed digit, which pins its
// line. Lines are joined by line breaks with none at the end.
TEST_F(GameStatusTest, SaveStatusWritesEightLinesInFileOrder) {
    FireBaseManager::IsEmailTypeAccount = false;
    GameManager::IsFinishTutorial = false;
    GameManager::IsOpenFCGFirstTime = false;
    GameManager::IsOpenKBGFirstTimeOld = false;
    GameManager::IsOpenKMGFirstTime = false;
    GameManager::IsOpenKBGFirstTime = false;
    GameManager::DailyTasksStep = "20261218-01010";
    GameManager::IsLinkAccountSucceeded = false;
    ASSERT_TRUE(GameStatus::SaveStatus());
    EXPECT_EQ(GameStatus::ReadText("GameStatus.jb"), "0\n0\n0\n0\n0\n0\n20261218-01010\n0");

    // Line 4 is the old card-game flag and line 5 the matching game's.
    GameManager::IsOpenKBGFirstTimeOld = true;
    ASSERT_TRUE(GameStatus::SaveStatus());
    EXPECT_EQ(GameStatus::ReadText("GameStatus.jb"), "0\n0\n0\n1\n0\n0\n20261218-01010\n0");
}

// A failed load has two outcomes. Status flags and bookmarks keep what is in memory, while the
// vocabulary check, the learnt-kanji check and the viewed release overview are emptied.
TEST_F(GameStatusTest, MissingOrDamagedFilesReadAsMissing) {
    GameManager::IsFinishTutorial = true;
    GameManager::ViewedReleaseOverview = "old";
    // Filled beforehand so that the empty containers seen after the failed loads prove they were
    // cleared.
    DataBaseManager::UserData_VocabCheck["1"] = 1;
    DataBaseManager::UserData_LeantKanjiCheck = {"水"};
    EXPECT_FALSE(GameStatus::LoadStatus());
    EXPECT_FALSE(GameStatus::LoadUserOptions(GameStatus::MD5Hash("{}")));
    EXPECT_FALSE(GameStatus::LoadKanjiList(GameStatus::MD5Hash("{}")));
    EXPECT_FALSE(GameStatus::LoadProgressSkippedKanjiList(GameStatus::MD5Hash("{}")));
    EXPECT_FALSE(GameStatus::LoadBookmarks(GameStatus::MD5Hash("[]")));
    EXPECT_FALSE(GameStatus::LoadVocabCheckList());
    EXPECT_FALSE(GameStatus::LoadLeantKanjiCheckList());
    EXPECT_FALSE(GameStatus::LoadViewedReleaseOverview());
    EXPECT_TRUE(GameManager::IsFinishTutorial) << "a missing status file changes no flag";
    EXPECT_TRUE(DataBaseManager::UserData_VocabCheck.empty());
    EXPECT_TRUE(DataBaseManager::UserData_LeantKanjiCheck.empty());
    EXPECT_EQ(GameManager::ViewedReleaseOverview, "");

    // Damaged: a cut-short record, and a good record holding text that is not the JSON expected.
    const std::string good(
        reinterpret_cast<const char*>(engine::formats::EncodeSingleStringRecord("{}").data()),
        engine::formats::EncodeSingleStringRecord("{}").size());
    // The full record of "{}" is 22 + 1 + 2 + 1 = 26 bytes. Twenty bytes end before the length
    // prefix.
    WriteBytes(File("GameStatus.jb"), good.substr(0, 20));
    // Twenty-three bytes end just after the prefix, which promises two characters that never come.
    WriteBytes(File("KanjiList.jb"), good.substr(0, 23));
    // The record is whole here, so the failure has to come from the JSON parser.
    ASSERT_TRUE(GameStatus::WriteText("VocabList.jb", "[1,2"));
    ASSERT_TRUE(GameStatus::WriteText("Bookmarks.jb", "{}"));
    DataBaseManager::UserData_Bookmarks = {"keep"};
    EXPECT_FALSE(GameStatus::LoadStatus());
    EXPECT_TRUE(GameManager::IsFinishTutorial);
    EXPECT_FALSE(GameStatus::LoadKanjiList(GameStatus::MD5Hash("{}")));
    EXPECT_FALSE(GameStatus::LoadVocabCheckList());
    EXPECT_TRUE(DataBaseManager::UserData_VocabCheck.empty());
    // The hash given is the right one for this file, so it is the shape of the JSON that refuses
    // it, and the list in memory is kept.
    EXPECT_FALSE(GameStatus::LoadBookmarks(GameStatus::MD5Hash("{}"))) << "an object is not a bookmark list";
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, std::vector<std::string>{"keep"});
}

// ---- Hashed loads -----------------------------------------------------------------------------

TEST_F(GameStatusTest, HashedLoadTrustsOnlyTheMatchingHash) {
    DataBaseManager::UserData_Bookmarks = {"1", "22"};
    ASSERT_TRUE(GameStatus::SaveBookmarks());
    const std::string hash = GameStatus::MD5Hash(*GameStatus::ReadText("Bookmarks.jb"));
    // Replaces the saved list in memory, so finding 1 and 22 later shows that they came from the
    // file.
    DataBaseManager::UserData_Bookmarks = {"other"};
    EXPECT_FALSE(GameStatus::LoadBookmarks("d751713988987e9331980363e24189ce"));
    EXPECT_FALSE(GameStatus::LoadBookmarks(std::string(hash.size(), '0')));
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, std::vector<std::string>{"other"})
        << "a stale hash changes nothing";
    EXPECT_TRUE(GameStatus::LoadBookmarks(hash));
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, (std::vector<std::string>{"1", "22"}));
}

// Loading merges: members present in the file replace their options, absent ones keep their
// current values and unknown names such as zz are passed over without failing the load.
TEST_F(GameStatusTest, OptionsFileWithOneMemberChangesOnlyThatOption) {
    // A value set by hand, so the test also shows that an absent member is not put back to a
    // default.
    FireBaseManager::SetOptionValue(Options::SortKanji, "1");
    const auto before = FireBaseManager::UserOptions();
    const std::string text = R"({"l":"vi","zz":"ignored"})";
    ASSERT_TRUE(GameStatus::WriteText("Options.jb", text));
    ASSERT_TRUE(GameStatus::LoadUserOptions(GameStatus::MD5Hash(text)));
    for (const auto& [option, value] : FireBaseManager::UserOptions()) {
        if (option == Options::Language)
            EXPECT_EQ(value, "vi");
        else
            EXPECT_EQ(value, *before.Find(option)) << "option " << static_cast<int>(option);
    }
    // The language is held both in the user options and in the content settings, and one load has
    // to update the two together.
    EXPECT_EQ(DataBaseManager::Options.Language, "vi") << "the content reads the same language";

    // Saving and loading with the file's own hash leaves the options as they were.
    ASSERT_TRUE(GameStatus::SaveUserOptions());
    const auto saved = FireBaseManager::UserOptions();
    EXPECT_TRUE(GameStatus::LoadUserOptions(GameStatus::MD5Hash(*GameStatus::ReadText("Options.jb"))));
    EXPECT_EQ(FireBaseManager::UserOptions(), saved);
}

// ---- User folders -------------------------------------------------------------------------------

TEST_F(GameStatusTest, EachUserReadsAndWritesOnlyItsOwnFolder) {
    // User A's file is saved with the tutorial finished and an empty daily step; both have to come
    // back after user B has saved different values.
    GameManager::IsFinishTutorial = true;
    DataBaseManager::UserData_LeantKanjiCheck = {"水"};
    ASSERT_TRUE(GameStatus::SaveStatus());
    ASSERT_TRUE(GameStatus::SaveLeantKanjiCheckList());

    SignIn("userB");
    EXPECT_FALSE(GameManager::IsFinishTutorial) << "user B starts from the initial flags";
    EXPECT_FALSE(GameStatus::LoadStatus());
    EXPECT_FALSE(GameStatus::LoadLeantKanjiCheckList());
    GameManager::DailyTasksStep = "20261218-11111";
    ASSERT_TRUE(GameStatus::SaveStatus());
    EXPECT_TRUE(fs::exists(File("GameStatus.jb", "userB")));
    // The current folder follows the signed-in user, which is how the same file names stay apart.
    EXPECT_EQ(GameStatus::curPath_ext, (dir_ / "userB").string());

    // Back to A, which resets the flags again, so the finished tutorial below has to come from A's
    // file.
    SignIn("userA");
    ASSERT_TRUE(GameStatus::LoadStatus());
    ASSERT_TRUE(GameStatus::LoadLeantKanjiCheckList());
    EXPECT_TRUE(GameManager::IsFinishTutorial);
    EXPECT_EQ(GameManager::DailyTasksStep, "") << "user B's step stayed in B's folder";
    EXPECT_EQ(DataBaseManager::UserData_LeantKanjiCheck, std::vector<std::string>{"水"});
}

// The id becomes a folder name, so it is checked before a path is built from it. The cases accept
// letters, digits, underscore and hyphen, and lengths up to 128; 129 characters, separators,
// spaces, dots and non-ASCII letters are refused.
TEST_F(GameStatusTest, UserIdsThatAreNotFolderNamesAreRefused) {
    const std::string bad[] = {"", "..", "../escape", "a/b", "a b", "ü", std::string(129, 'a'), "a\\b"};
    for (const auto& uid : bad) {
        FireBaseManager::user = UserWithId(uid);
        // A new capture for this id, so the two error lines counted are one from the save and one
        // from the load.
        engine::LogCapture log;
        EXPECT_FALSE(GameStatus::SaveStatus()) << uid;
        EXPECT_FALSE(GameStatus::LoadStatus()) << uid;
        EXPECT_EQ(log.ErrorLines().size(), 2u) << "each refusal is logged: " << uid;
    }
    FireBaseManager::user = UserWithId(std::string(128, 'Z') + "");
    EXPECT_TRUE(GameStatus::SaveStatus());
    FireBaseManager::user = UserWithId("Ab3_-9");
    EXPECT_TRUE(GameStatus::SaveStatus());
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_))
        ++entries;
    // Signing in as userA during set-up left no folder, because a user's folder appears only with
    // the first save.
    EXPECT_EQ(entries, 2u) << "only the two valid user folders were created";
    // With the id "../escape" a joined path would have landed beside the test folder, outside the
    // directory counted above.
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape"));
}

}  // namespace

namespace {

using namespace userdata_test;

// The destination already holds a.jb but no sub folder, so one run covers both a file to keep and
// a folder to create.
TEST(DirectoryCopyTest, CopiesTheTreeWithoutOverwriting) {
    const auto dir = FreshDir("copy");
    std::filesystem::create_directories(dir / "src" / "sub");
    WriteBytes(dir / "src" / "a.jb", "new a");
    WriteBytes(dir / "src" / "sub" / "b.jb", "new b");
    std::filesystem::create_directories(dir / "dst");
    WriteBytes(dir / "dst" / "a.jb", "kept a");

    engine::LogCapture log;
    // Skipping an existing file is not a failure: the result is true although a.jb was not copied.
    // The last argument is true here, and the sub folder is copied too.
    EXPECT_TRUE(GameStatus::DirectoryCopy((dir / "src").string(), (dir / "dst").string(), true));
    EXPECT_EQ(ReadBytes(dir / "dst" / "a.jb"), "kept a") << "an existing file is never overwritten";
    EXPECT_EQ(ReadBytes(dir / "dst" / "sub" / "b.jb"), "new b");
    EXPECT_EQ(log.Count("Copied b.jb"), 1);

    // A missing source is found before the destination is created, so a failed call leaves no
    // empty dst2 behind.
    EXPECT_FALSE(GameStatus::DirectoryCopy((dir / "missing").string(), (dir / "dst2").string(), true));
    EXPECT_EQ(
        log.Count("Source directory does not exist or could not be found: " + (dir / "missing").string()), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "dst2"));
    // There is no fixture to clean up here, so the test removes its own folder.
    std::filesystem::remove_all(dir);
}

}  // namespace
