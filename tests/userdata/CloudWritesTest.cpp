// Option, word-level and bookmark writes, command keys and counters, against the real server.

#include <gtest/gtest.h>

#include <regex>

#include "CloudTestSupport.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "localization/LanguageManager.h"

namespace {

using namespace userdata_test;

// Fixture for write tests against the live server. PendingWriteCount is read straight after a
// call, without pumping, so a count of zero there shows the call queued nothing; Settle then pumps
// until the count is back at zero, which is when server contents and completion effects can be
// checked.
class CloudWritesTest : public CloudTest {
protected:
    // GameMode is static and outlives the test, so a test that sets an online mode would otherwise
    // pass it on to the next one. The base teardown must still run: it clears the managers'
    // pointers before destroying the clients they point to.
    void TearDown() override {
        KanjiBoardGameManager::GameMode = GameBoardMode::VSBotsNormal;
        CloudTest::TearDown();
    }
    // The whole text has to fit the pattern, not just a part of it. The type check comes first
    // because a path with nothing stored reads as null, and get<std::string> would throw on that.
    bool Matches(const Json& value, const char* pattern) {
        return value.is_string() && std::regex_match(value.get<std::string>(), std::regex(pattern));
    }
};

// UpdatePairLevel answers -1 for a locked kanji, 0 for a word it has just added and 1 for a word
// already present. The write goes out only after the kanji has an entry in UserData_KanjiList.
TEST_F(CloudWritesTest, PairLevelIsRecordedOnceForAnUnlockedKanji) {
    FillKanjiTable(3);
    SignIn();
    const std::string kanji = DataBaseManager::KanjiList[0]->Kanji();
    EXPECT_EQ(FireBaseManager::UpdatePairLevel(kanji, "18618"), -1) << "locked";
    EXPECT_EQ(db_->PendingWriteCount(), 0u) << "a locked kanji writes nothing";

    // operator[] creates an empty entry, and an entry without words is enough to count as
    // unlocked.
    DataBaseManager::UserData_KanjiList[kanji];
    EXPECT_EQ(FireBaseManager::UpdatePairLevel(kanji, "18618"), 0) << "a new word";
    EXPECT_EQ(DataBaseManager::KanjiList[0]->Level(), 1);
    Settle();
    EXPECT_EQ(StoredOfUser("k/" + kanji + "/18618/l"), Json(1));
    // The expected stamp is computed after the write, which works because the app's clock stands
    // still during the test.
    EXPECT_EQ(StoredOfUser("k/" + kanji + "/18618/m"), Json(Helper::GetDateTimeHourStamp()));

    EXPECT_EQ(FireBaseManager::UpdatePairLevel(kanji, "18618"), 1);
    EXPECT_EQ(db_->PendingWriteCount(), 0u) << "a learnt word writes nothing";
    EXPECT_EQ(DataBaseManager::KanjiList[0]->Level(), 1) << "the level does not rise twice";

    // A word stored at level 0 (older data) rises to the top level.
    DataBaseManager::UserData_KanjiList[kanji]["3"].Insert("l", 0);
    // The result is 1 here as well as for the learnt word above, so only Level() shows the
    // difference: it stayed at 1 there and goes from 1 to 2 here.
    EXPECT_EQ(FireBaseManager::UpdatePairLevel(kanji, "3"), 1);
    EXPECT_EQ(DataBaseManager::KanjiList[0]->Level(), 2);
}

// The last argument of UpdateOption asks for a save. With false only the option's own cloud value
// changes; with true the whole option set also goes to Options.jb, and the hash of that text goes
// to h/o.
TEST_F(CloudWritesTest, OptionsWriteTheCloudAndTheCacheWithItsHash) {
    SignIn();
    FireBaseManager::UpdateOption(Options::Language, "en", false);
    Settle();
    EXPECT_EQ(StoredOfUser("o/l"), Json("en"));
    EXPECT_TRUE(StoredOfUser("h/o").is_null()) << "no save asked";
    EXPECT_FALSE(GameStatus::ReadText("Options.jb"));

    FireBaseManager::UpdateOption(Options::SortKanji, "1", true);
    Settle();
    const auto text = GameStatus::ReadText("Options.jb");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(R"("k":"1")"), std::string::npos);
    EXPECT_NE(text->find(R"("l":"en")"), std::string::npos) << "the save holds both changes";
    // The hash must be that of the exact file text, since LoadUserOptions refuses a file whose
    // hash differs from the one it is given.
    EXPECT_EQ(StoredOfUser("h/o"), Json(GameStatus::MD5Hash(*text)));
}

TEST_F(CloudWritesTest, BookmarksSendOnlyChanges) {
    SignIn();
    // The repeated "7" is dropped, so the list becomes 7, 9. The cloud keeps bookmarks as object
    // keys with empty values, while the cache holds an array.
    FireBaseManager::AddBookmarks({"7", "7", "9"});
    Settle();
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, (std::vector<std::string>{"7", "9"}));
    EXPECT_EQ(StoredOfUser("i"), Json::parse(R"({"7":"","9":""})"));
    FireBaseManager::AddBookmarks({"7"});
    FireBaseManager::RemoveBookmarks({"8"});
    EXPECT_EQ(db_->PendingWriteCount(), 0u) << "nothing changed, nothing sent";
    FireBaseManager::RemoveBookmarks({"7"});
    Settle();
    EXPECT_EQ(StoredOfUser("i"), Json::parse(R"({"9":""})"));
    // The hash covers the cached array text, not the object stored at i: after "7" is removed from
    // 7, 9 the text is ["9"].
    EXPECT_EQ(StoredOfUser("h/i"), Json(GameStatus::MD5Hash(R"(["9"])")));
}

TEST_F(CloudWritesTest, GoldAndSlotCommands) {
    SignIn();
    FireBaseManager::UseGold(0);
    FireBaseManager::UseGold(-5);
    EXPECT_EQ(db_->PendingWriteCount(), 0u) << "no gold command for nothing";

    // Three slots paid for make 33 slots acceptable to the server.
    AdminSet("data/" + Uid() + "/g", 15);
    // The command is stored as the amount, a dot and a 17-digit stamp.
    FireBaseManager::UseGold(15);
    Settle();
    EXPECT_TRUE(Matches(StoredOfUser("f"), "15\\.[0-9]{17}")) << StoredOfUser("f").dump();
    GameManager::AllSlots = 31;
    // AllSlots rises at once, before the server has answered, and n receives the new total: 31 + 2
    // = 33, not the 2 added.
    FireBaseManager::AddSlot(2);
    EXPECT_EQ(GameManager::AllSlots, 33);
    Settle();
    EXPECT_EQ(StoredOfUser("n"), Json(33));
}

// Both counters rise before the write is acknowledged: 20 and 9 become 21 and 10, and v holds the
// total, a dot and the date stamp.
TEST_F(CloudWritesTest, VideoCounterCountsUpToTheDailyCapAndRollsBackAFailedWrite) {
    SignIn();
    GameManager::ViewedVideos = 20;
    GameManager::ViewedVideosToday = 9;
    FireBaseManager::UpdateVideoViewed();
    EXPECT_EQ(GameManager::ViewedVideosToday, 10);
    EXPECT_EQ(GameManager::ViewedVideos, 21);
    Settle();
    EXPECT_EQ(StoredOfUser("v"), Json("21." + std::to_string(Helper::GetDateTimeStamp())));

    FireBaseManager::UpdateVideoViewed();
    EXPECT_EQ(GameManager::ViewedVideosToday, 10) << "ten a day at most";
    EXPECT_EQ(db_->PendingWriteCount(), 0u);

    GameManager::ViewedVideosToday = 3;
    // The write path follows this uid while the database session still belongs to the user who
    // signed in, hence the refusal.
    FireBaseManager::user->uid = "someoneElse";  // the server refuses this write
    FireBaseManager::UpdateVideoViewed();
    EXPECT_EQ(GameManager::ViewedVideosToday, 4);
    // The refusal arrives through the pumped queue, so the count is 4 until Settle runs the
    // completion that puts 3 back. The total ends at 21 again as well.
    Settle();
    EXPECT_EQ(GameManager::ViewedVideosToday, 3);
    EXPECT_EQ(GameManager::ViewedVideos, 21);
}

TEST_F(CloudWritesTest, WinCommandsCarryTheOnlineModeIndex) {
    SignIn();
    KanjiBoardGameManager::GameMode = GameBoardMode::VSPlayers2;
    FireBaseManager::UpdatePoint(3);
    FireBaseManager::UpdatePoint(-1);
    EXPECT_EQ(db_->PendingWriteCount(), 0u) << "no points for a fourth place";
    // Place 0 is the one that sends, and it sends two commands: w with two leading numbers before
    // its stamp, q with one.
    FireBaseManager::UpdatePoint(0);
    Settle();
    const Json w = StoredOfUser("w");
    const Json q = StoredOfUser("q");
    EXPECT_TRUE(Matches(w, "2\\.3\\.[0-9]{17}")) << w.dump();
    EXPECT_TRUE(Matches(q, "3\\.[0-9]{17}")) << q.dump();
    // substr(4) skips "2.3." and substr(2) skips "3.", leaving two 17-digit stamps. With equal
    // width, text order is number order, so w was stamped before q.
    EXPECT_LT(w.get<std::string>().substr(4), q.get<std::string>().substr(2))
        << "each command has its own stamp";
}

TEST_F(CloudWritesTest, LinkDateIsWrittenOnceForAnAccountThatIsNoGuest) {
    SignIn();
    FireBaseManager::UpdateLinkAccountSucceed(true);
    EXPECT_EQ(db_->PendingWriteCount(), 0u) << "a guest has nothing to link";

    FireBaseManager::SignOut();
    SignIn("linked@example.com");
    int raised = 0;
    auto sub = FireBaseManager::UpdatedLinkAccountSucceed().Subscribe([&] { ++raised; });
    // Two calls in a row, with no pumping between them, must still give one toast and one event.
    FireBaseManager::UpdateLinkAccountSucceed(true);
    FireBaseManager::UpdateLinkAccountSucceed(true);
    Settle();
    EXPECT_EQ(StoredOfUser("pl"), Json(std::to_string(Helper::GetDateTimeStamp())));
    EXPECT_EQ(toasts_, std::vector<std::string>{LanguageManager::GetText("share.linkaccountsuccess")});
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(GameManager::IsLinkAccountSucceeded);
    const auto status = GameStatus::ReadText("GameStatus.jb");
    ASSERT_TRUE(status);
    // The link flag is the last line of the status file and no line break follows it, so the last
    // character is the flag.
    EXPECT_EQ(status->back(), '1') << "the status file holds the link flag";

    FireBaseManager::UpdateLinkAccountSucceed(true);
    EXPECT_EQ(db_->PendingWriteCount(), 0u) << "already recorded";
}

TEST_F(CloudWritesTest, SmallCommands) {
    SignIn();
    FireBaseManager::UpdateDailyTasks();
    EXPECT_EQ(db_->PendingWriteCount(), 0u) << "no step, nothing to send";
    GameManager::DailyTasksStep = std::to_string(Helper::GetDateTimeStamp()) + "-10100";
    FireBaseManager::UpdateDailyTasks();
    FireBaseManager::UpdateReadPrivateMessage();
    FireBaseManager::ExchangePoint();
    // Cleared first, so that the true found at the end can only come from the call.
    GameManager::SharedFacebook = false;
    FireBaseManager::UpdateSharedFacebook();
    Settle();
    EXPECT_EQ(StoredOfUser("d"), Json(GameManager::DailyTasksStep));
    EXPECT_EQ(StoredOfUser("j/r"), Json("1"));
    EXPECT_TRUE(GameManager::IsPrivateMessageRead);
    // The share date is stored as a number, whereas the link date at pl is stored as text.
    EXPECT_EQ(StoredOfUser("s"), Json(Helper::GetDateTimeStamp()));
    EXPECT_TRUE(GameManager::SharedFacebook);
}

}  // namespace
