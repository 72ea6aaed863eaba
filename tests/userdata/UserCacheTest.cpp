// The start-up cache check of the user data, against the real server: what it fetches, what it
// stores and saves, and what it leaves alone.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CloudTestSupport.h"
#include "content/DataBaseManager.h"
#include "services/DataSnapshot.h"
#include "userdata/GameStatus.h"
#include "userdata/UserCache.h"

namespace {

using namespace userdata_test;

// Each test stores cloud data for a signed-in user and runs the start-up check against a chosen
// hash node. A part whose cached file matches its hash is loaded from the file; the others are
// fetched, stored in DataBaseManager, saved, and their new hashes sent to the cloud. RunCheck
// wires up the callbacks and pumps until the check is done or has failed.
class UserCacheTest : public CloudTest {
protected:
    struct Outcome {
        int fetches = 0;
        bool done = false;
        std::vector<std::string> failures;
    };

    // One check with the given hash node; `current` says whether its caller still waits.
    Outcome RunCheck(const Json& hashes, const bool& current = kCurrent) {
        Outcome out;
        UserCache::CheckCallbacks callbacks;
        callbacks.isCurrent = [&current] { return current; };
        callbacks.failed = [&out](std::string_view what, const std::string& error) {
            out.failures.push_back(std::string(what) + ": " + error);
        };
        callbacks.done = [&out] { out.done = true; };
        out.fetches = UserCache::Check(services::DataSnapshot("h", hashes), std::move(callbacks));
        // The first failure ends the wait as well as done does. After five seconds without either,
        // the outcome is returned with done false and no failures.
        pump_.Until([&] { return out.done || !out.failures.empty(); }, std::chrono::seconds(5));
        return out;
    }

    void SetCloudParts() {
        const std::string user = "data/" + Uid();
        // The data mixes forms on purpose: a level as a number, another value as decimal text, and
        // 月 as a bare 0 instead of an object. The options below include a key the app does not
        // know, which must not fail the check.
        AdminSet(user + "/k", Json::parse(R"({"日":{"w1":{"l":2,"m":"3"}},"月":0})"));
        AdminSet(user + "/ks", Json::parse(R"({"p1":{"日":1}})"));
        AdminSet(user + "/i", Json::parse(R"({"w9":true,"w2":true})"));
        AdminSet(user + "/o", Json::parse(R"({"un":"Mai","zz":"unknown key"})"));
    }

    static constexpr bool kCurrent = true;
};

TEST_F(UserCacheTest, StalePartsAreFetchedStoredAndSavedWithTheirHashes) {
    SignIn();
    SetCloudParts();
    // An empty hash node matches no cache, so all four parts have to be fetched.
    const Outcome out = RunCheck(Json());
    ASSERT_TRUE(out.done) << (out.failures.empty() ? "" : out.failures.front());
    EXPECT_EQ(out.fetches, 4) << "without hashes every part is fetched";
    EXPECT_EQ(*DataBaseManager::UserData_KanjiList.Find("日")->Find("w1")->Find("m"), 3)
        << "a decimal text reads as its number";
    EXPECT_NE(DataBaseManager::UserData_KanjiList.Find("月"), nullptr) << "0 is a kanji without words";
    EXPECT_EQ(*DataBaseManager::UserData_ProgressSkippedKanjiList.Find("p1")->Find("日"), 1);
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks.size(), 2u);
    // The hashes are written after the check is done, so they are read back only once those writes
    // have settled.
    Settle();
    // Each saved file's hash went to h/<node>: a second check with the cloud's hashes loads all.
    const Json hashes = StoredOfUser("h");
    for (const CachePart& part : UserCache::Parts()) {
        const auto text = GameStatus::ReadText(part.file);
        ASSERT_TRUE(text) << part.file << " was saved";
        EXPECT_EQ(hashes.value(std::string(part.node), ""), GameStatus::MD5Hash(*text))
            << "h/" << part.node << " is the hash of " << part.file;
    }
    // Emptied so that the two bookmarks found after the second check can only have been loaded
    // again, and with no fetches that means from the file.
    DataBaseManager::UserData_Bookmarks = {};
    const Outcome again = RunCheck(hashes);
    EXPECT_TRUE(again.done);
    EXPECT_EQ(again.fetches, 0) << "every cache matches its hash";
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks.size(), 2u) << "the bookmarks came from their file";
}

// RunCheck is not used, because it would pump until the answer came. The flag has to change
// between the start of the check and the first answer.
TEST_F(UserCacheTest, AFetchOfACallerThatStoppedWaitingChangesNothing) {
    SignIn();
    SetCloudParts();
    bool current = true;
    DataBaseManager::UserData_Bookmarks = {};
    UserCache::CheckCallbacks callbacks;
    callbacks.isCurrent = [&current] { return current; };
    bool done = false;
    callbacks.done = [&done] { done = true; };
    UserCache::Check(services::DataSnapshot("h", Json()), std::move(callbacks));
    current = false;  // a retry started a new check
    // Reads are answered in order: once a later read is back, so are the check's fetches.
    bool later = false;
    db_->GetReference("data/" + Uid() + "/i").GetValue([&later](services::Result<services::DataSnapshot>) {
        later = true;
    });
    // By now the answers to the check have been handled, so the empty bookmarks below show that
    // they were dropped and not merely late.
    ASSERT_TRUE(pump_.Until([&] { return later; }));
    EXPECT_FALSE(done);
    EXPECT_TRUE(DataBaseManager::UserData_Bookmarks.empty()) << "a dropped fetch stores nothing";
    EXPECT_FALSE(GameStatus::ReadText(GameStatus::BOOKMARKS_FILE)) << "and saves nothing";
}

TEST_F(UserCacheTest, AMalformedPartFailsTheCheckNamingThePath) {
    SignIn();
    SetCloudParts();
    // Replaces one good part with text that is no decimal number, unlike the "3" in the kanji
    // list, which is accepted.
    AdminSet("data/" + Uid() + "/ks", Json::parse(R"({"p1":{"日":"many"}})"));
    const Outcome out = RunCheck(Json());
    // The other three parts are well formed, yet done is not called: it stands for the whole
    // check.
    EXPECT_FALSE(out.done) << "a failed part never completes the check";
    ASSERT_EQ(out.failures.size(), 1u);
    EXPECT_NE(out.failures.front().find("progress skipped list"), std::string::npos) << out.failures.front();
    EXPECT_NE(out.failures.front().find("is not an integer"), std::string::npos) << out.failures.front();
}

}  // namespace
