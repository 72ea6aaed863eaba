// Kanji unlock and lock against the real server: prices, slots, gold commands, roll-backs and the
// bulk operations.

#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "CloudTestSupport.h"
#include "localization/LanguageManager.h"

namespace {

using namespace userdata_test;

// The tests put a user in a known state, call the unlock and lock operations of FireBaseManager,
// and then compare local values, nodes stored on the server, toasts and cache file. Most begin
// with Start, which fixes the gold and the number of held kanji; what matters is how the held
// count stands to the 30 slots a new user gets. Calls answer through the main thread's queue, so a
// check placed before the pump runs sees the provisional state, and one placed after the outcome
// sees the final state. Settle comes before reads of the server that depend on follow-up writes.
class KanjiEconomyTest : public CloudTest {
protected:
    // All 40 rows have grade 5, because FillKanjiTable cycles grades only when asked. The filter
    // "[5]" therefore matches the whole table and "[4]" matches nothing.
    void SetUp() override {
        CloudTest::SetUp();
        FillKanjiTable(40);
    }
    // Signed in with `gold` on the server and the first `held` kanji unlocked.
    void Start(int gold, int held) {
        SignIn();
        // The gold must be on the server before InitAndWait, which reads it. With 0 the node is
        // left absent, and the start-up read then gives the default of 0.
        if (gold > 0)
            AdminSet("data/" + Uid() + "/g", gold);
        InitAndWait();
        // A failed ASSERT in a helper leaves only the helper: the test body would go on with no
        // kanji held, so look at this line first when a whole test fails.
        ASSERT_EQ(GameManager::GoldValue(), gold);
        // This changes memory only: the server's k node and the slot count stay as they were. Free
        // slots are then 30 minus held, so 29 leaves one, 30 leaves none and 32 gives -2.
        HoldKanji(held);
        // Subscribing last keeps the gold events of the start-up reads out of the recorded values.
        goldSeen_ = GameManager::OnUpdateGold().Subscribe(
            [this] { goldSeen_values_.push_back(GameManager::GoldValue()); });
    }
    // The index counts from 0 in table order, and HoldKanji takes kanji from the front. After
    // Start(gold, 30), Kanji(29) is the last one held and Kanji(30) the first one locked.
    FireBaseManager::KanjiRef Kanji(int n) const {
        return DataBaseManager::KanjiList[static_cast<std::size_t>(n)];
    }
    // Looks the kanji up by its text, so an entry without any word progress counts as held too.
    bool Held(int n) const { return DataBaseManager::UserData_KanjiList.contains(Kanji(n)->Kanji()); }

    engine::Subscription goldSeen_;
    std::vector<int> goldSeen_values_;
};

// With 29 of 30 slots used, one kanji is free. The pair needs one slot more, which costs gold the
// user lacks, and it is refused as a whole instead of being half unlocked.
TEST_F(KanjiEconomyTest, FreeSlotUnlocksFreeButAPairBeyondItNeedsGold) {
    Start(0, 29);
    const auto pair = Await([&](auto done) {
        FireBaseManager::UnlockKanjiBash({Kanji(29), Kanji(30)}, false, done);
    });
    EXPECT_EQ(pair, KanjiUpdateOutcome::NotEnoughGold);
    EXPECT_FALSE(Held(29));
    EXPECT_FALSE(Held(30)) << "neither kanji of the refused pair stays unlocked";
    EXPECT_EQ(toasts_,
              std::vector<std::string>{LanguageManager::GetText("share.notification.notenoughgold")});

    // This also shows that the refused pair gave its slot back: with no gold, the unlock could not
    // succeed if the one free slot were still counted as used.
    EXPECT_EQ(Await([&](auto done) { FireBaseManager::UnlockKanji(Kanji(29), false, done); }),
              KanjiUpdateOutcome::Updated);
    Settle();
    EXPECT_TRUE(Held(29));
    // A kanji without word progress is stored as the number 0 under its own text.
    EXPECT_EQ(StoredOfUser("k/" + Kanji(29)->Kanji()), Json(0));
    EXPECT_TRUE(StoredOfUser("f").is_null()) << "a free unlock sends no gold command";
    // Filling a slot that was already there adds none, so the count stays at 30 with 30 kanji
    // held.
    EXPECT_EQ(GameManager::AllSlots, 30);
    // The cache and its cloud hash follow the successful write.
    EXPECT_EQ(StoredOfUser("h/k"), Json(GameStatus::MD5Hash(*GameStatus::ReadText("KanjiList.jb"))));
}

// All 30 slots are used, so the kanji costs one price: 12 - 5 = 7 gold, and the slot count goes
// from 30 to 31.
TEST_F(KanjiEconomyTest, PaidUnlockTakesGoldAtOnceThenCommandsItAndAddsASlot) {
    Start(12, 30);
    std::optional<KanjiUpdateOutcome> outcome;
    // Called without Await so that the gold can be checked on the next line, before the pump has
    // run and the outcome has arrived.
    FireBaseManager::UnlockKanji(Kanji(30), false, [&](KanjiUpdateOutcome o) { outcome = o; });
    EXPECT_EQ(GameManager::GoldValue(), 7) << "gold is lowered before the write completes";
    ASSERT_TRUE(pump_.Until([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, KanjiUpdateOutcome::Updated);
    Settle();
    // The command text is the price, a dot and 17 digits. Only the shape of the digits is matched,
    // not their value.
    EXPECT_TRUE(std::regex_match(StoredOfUser("f").get<std::string>(), std::regex("5\\.[0-9]{17}")))
        << StoredOfUser("f").dump();
    EXPECT_EQ(StoredOfUser("n"), Json(31));
    EXPECT_EQ(GameManager::AllSlots, 31);
    EXPECT_EQ(StoredOfUser("g"), Json(7)) << "the server took the gold";
    // The local lowering, then the listener bringing the server's value.
    EXPECT_TRUE(pump_.Until([&] { return goldSeen_values_.size() >= 2; }));
    EXPECT_EQ(goldSeen_values_.back(), 7);
}

// The second call is made while the first is still pending, so it must neither reuse the first
// one's slot nor pay for the first kanji again: 12 - 5 - 5 = 2, and 30 slots become 32.
TEST_F(KanjiEconomyTest, TwoPaidUnlocksInOneFrameCostOneKanjiEach) {
    Start(12, 30);
    std::vector<KanjiUpdateOutcome> outcomes;
    FireBaseManager::UnlockKanji(Kanji(30), false, [&](KanjiUpdateOutcome o) { outcomes.push_back(o); });
    FireBaseManager::UnlockKanji(Kanji(31), false, [&](KanjiUpdateOutcome o) { outcomes.push_back(o); });
    EXPECT_EQ(GameManager::GoldValue(), 2);
    ASSERT_TRUE(pump_.Until([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, std::vector<KanjiUpdateOutcome>(2, KanjiUpdateOutcome::Updated));
    Settle();
    // The server's gold reaches 2 only once it has taken both prices, so the value is polled
    // instead of being read once.
    EXPECT_TRUE(pump_.Until([&] { return Stored("data/" + Uid() + "/g") == Json(2); }))
        << "both gold commands were accepted: " << StoredOfUser("g").dump();
    EXPECT_EQ(StoredOfUser("n"), Json(32));
    EXPECT_EQ(GameManager::AllSlots, 32);
}

// Everything the unlock changed ahead of the write has to be undone when the write is refused: the
// gold goes from 7 back to 12, and the kanji and its slot are released.
TEST_F(KanjiEconomyTest, RefusedWriteRollsBackGoldKanjiAndCache) {
    Start(12, 30);
    const std::string realUid = Uid();
    // The server refuses writes outside the signed-in user's own node.
    FireBaseManager::user->uid = "someoneElse";
    const auto outcome = Await([&](auto done) { FireBaseManager::UnlockKanji(Kanji(30), false, done); });
    EXPECT_EQ(outcome, KanjiUpdateOutcome::NoConnection);
    EXPECT_EQ(GameManager::GoldValue(), 12);
    EXPECT_FALSE(Held(30));
    EXPECT_EQ(GameManager::AllSlots, 30);
    EXPECT_EQ(FireBaseManager::FreeSlots(), 0) << "the slot counted for the unlock is given back";
    // HoldKanji writes no file, so a cache file found here could only come from the failed unlock.
    EXPECT_FALSE(GameStatus::ReadText("KanjiList.jb")) << "no cache file was written for the failed write";
    EXPECT_EQ(toasts_, std::vector<std::string>{LanguageManager::GetText("share.error.internet")});
    // The real id is put back before the stored nodes are read, so that the last checks look at
    // the node of the user who signed in.
    FireBaseManager::user->uid = realUid;
    EXPECT_TRUE(StoredOfUser("f").is_null());
    EXPECT_EQ(StoredOfUser("g"), Json(12));
}

TEST_F(KanjiEconomyTest, RefusedWritesLeaveNoUnpaidKanjiInTheCache) {
    Start(12, 30);
    // Gives the first kanji a word with level 1, so that the failed lock has to restore its
    // contents and not just its key.
    DataBaseManager::UserData_KanjiList[Kanji(0)->Kanji()]["5"].Insert("l", 1);
    FireBaseManager::user->uid = "someoneElse";  // the server refuses every write of this test
    std::vector<KanjiUpdateOutcome> outcomes;
    // The unlock and the lock are both pending at the same time, and each has to undo its own
    // change without disturbing the other's.
    FireBaseManager::UnlockKanji(Kanji(30), false, [&](KanjiUpdateOutcome o) { outcomes.push_back(o); });
    FireBaseManager::ResetKanji(Kanji(0), [&](KanjiUpdateOutcome o) { outcomes.push_back(o); });
    // A word level saved while the unlock was in flight wrote the cache with the unpaid kanji.
    EXPECT_EQ(FireBaseManager::UpdatePairLevel(Kanji(1)->Kanji(), "9"), 0);
    ASSERT_TRUE(pump_.Until([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, std::vector<KanjiUpdateOutcome>(2, KanjiUpdateOutcome::NoConnection));
    EXPECT_FALSE(Held(30));
    ASSERT_TRUE(Held(0)) << "a failed lock gives the kanji back";
    // Find gives a pointer that is null for a missing key, so it is asserted before it is
    // followed.
    const auto* word = DataBaseManager::UserData_KanjiList.Find(Kanji(0)->Kanji())->Find("5");
    ASSERT_TRUE(word) << "with its word progress";
    EXPECT_EQ(*word->Find("l"), 1);
    // The save above happened in the middle of both operations, so undoing the change in memory is
    // not enough. The file itself must end up without kanji 30 and with kanji 0.
    const auto cache = GameStatus::ReadText("KanjiList.jb");
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->find(Kanji(30)->Kanji()), std::string::npos) << *cache;
    EXPECT_NE(cache->find(Kanji(0)->Kanji()), std::string::npos) << *cache;
    EXPECT_EQ(GameManager::GoldValue(), 12);
}

TEST_F(KanjiEconomyTest, PaidUnlockWithoutServerChangesNothing) {
    Start(12, 30);
    // Stopped only after Start, whose sign-in and start-up reads need a running server.
    server_->Stop();
    std::optional<KanjiUpdateOutcome> outcome;
    FireBaseManager::UnlockKanji(Kanji(30), false, [&](KanjiUpdateOutcome o) { outcome = o; });
    // The connection check runs on a worker: the call returns at once, holding the price meanwhile.
    EXPECT_FALSE(outcome) << "the answer comes through the main thread's queue";
    EXPECT_EQ(GameManager::GoldValue(), 12 - GameManager::KANJI_PRICE) << "the price is held while checking";
    ASSERT_TRUE(pump_.Until([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, KanjiUpdateOutcome::NoConnection);
    EXPECT_EQ(GameManager::GoldValue(), 12);
    EXPECT_EQ(FireBaseManager::FreeSlots(), 0) << "the slot held for the unlock is given back";
    EXPECT_FALSE(Held(30));
    // A write left in the queue could still go out when the server comes back, after the user was
    // told that the unlock had failed.
    EXPECT_EQ(db_->PendingWriteCount(), 0u) << "nothing was queued";
    EXPECT_EQ(toasts_, std::vector<std::string>{LanguageManager::GetText("share.error.internet")});
}

TEST_F(KanjiEconomyTest, PreviewCodesFollowRoomAndGold) {
    // Replaces the 40 rows from SetUp, so that holding 27 of 37 leaves exactly 10 candidates.
    FillKanjiTable(37);
    SignIn();
    InitAndWait();
    HoldKanji(27);  // 3 free slots, 10 locked candidates
    struct Case {
        int gold, code;
    };
    // 12 gold buys two kanji at 5 each beyond the three free ones, giving -2. 3 gold buys none, so
    // the code is the 3 free slots. With no gold at all the code is 10 here.
    const Case cases[] = {{12, -2}, {3, 3}, {0, 10}};
    for (const auto& c : cases) {
        // The preview answers at once from local values, so setting the local gold is enough and
        // the server is not touched.
        GameManager::SetGoldValue(c.gold);
        EXPECT_EQ(FireBaseManager::CheckUnlockAllKanji(KanjiInstant::GradeType, ""), c.code)
            << c.gold << " gold";
        EXPECT_EQ(FireBaseManager::CheckUnlockAllKanji(KanjiInstant::GradeType, "[5]"), c.code)
            << c.gold << " gold";
    }
    EXPECT_EQ(FireBaseManager::CheckUnlockAllKanji(KanjiInstant::GradeType, "[4]"), -9999)
        << "no grade-4 kanji";
    HoldKanji(37);
    EXPECT_EQ(FireBaseManager::CheckUnlockAllKanji(KanjiInstant::GradeType, ""), -9999);
}

// Three free slots plus two kanji bought with 10 of the 12 gold make five, taken from the first
// locked row onwards: rows 27 to 31. The list is returned at once, while the outcome comes later
// through the callback.
TEST_F(KanjiEconomyTest, BulkUnlockBuysWhatGoldAllowsInTableOrder) {
    FillKanjiTable(37);
    Start(12, 27);
    std::optional<KanjiUpdateOutcome> outcome;
    const auto list = FireBaseManager::UnlockAllKanji(KanjiInstant::GradeType, "[5]", false,
                                                      [&](KanjiUpdateOutcome o) { outcome = o; });
    // Asserted because the loop below indexes the list up to 4.
    ASSERT_EQ(list.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list[static_cast<std::size_t>(i)], Kanji(27 + i));
    EXPECT_EQ(GameManager::GoldValue(), 2);
    ASSERT_TRUE(pump_.Until([&] { return outcome.has_value(); }));
    Settle();
    // Only the two bought kanji add a slot: 30 + 2 = 32, the same as 27 + 5 held.
    EXPECT_EQ(GameManager::AllSlots, 32) << "slots equal the kanji held";
    EXPECT_EQ(StoredOfUser("n"), Json(32));
    EXPECT_EQ(StoredOfUser("g"), Json(2));
}

// A user may hold more kanji than slots (slots taken back, an old record): each kanji beyond them
// costs one price, never more, and the gold buys as many as it pays for.
TEST_F(KanjiEconomyTest, HoldingMoreKanjiThanSlotsPricesEachKanjiOnce) {
    Start(12, 32);  // 30 slots: two below zero free
    ASSERT_EQ(FireBaseManager::FreeSlots(), -2);
    // If the shortfall were charged as well, three kanji beyond the slots would cost 15 and the 12
    // gold would be refused.
    EXPECT_EQ(Await([&](auto done) { FireBaseManager::UnlockKanji(Kanji(32), false, done); }),
              KanjiUpdateOutcome::Updated);
    Settle();
    EXPECT_TRUE(Held(32));
    EXPECT_EQ(GameManager::GoldValue(), 12 - GameManager::KANJI_PRICE) << "one kanji, one price";
    EXPECT_EQ(StoredOfUser("g"), Json(12 - GameManager::KANJI_PRICE));

    // The first purchase left 7 gold. Both the local value and the server's are set back to 12,
    // because the price is checked locally but taken on the server.
    GameManager::SetGoldValue(12);
    AdminSet("data/" + Uid() + "/g", 12);
    Settle();
    // 33 of 40 kanji are held now, so seven are locked. 12 gold pays for two of them, whatever the
    // shortfall of slots is.
    EXPECT_EQ(FireBaseManager::CheckUnlockAllKanji(KanjiInstant::GradeType, ""), -2)
        << "12 gold buys two of the locked kanji";
    std::optional<KanjiUpdateOutcome> outcome;
    const auto list = FireBaseManager::UnlockAllKanji(KanjiInstant::GradeType, "", false,
                                                      [&](KanjiUpdateOutcome o) { outcome = o; });
    EXPECT_EQ(list.size(), 2u) << "the bulk unlock buys what the preview offered";
    ASSERT_TRUE(pump_.Until([&] { return outcome.has_value(); }));
    Settle();
    EXPECT_EQ(GameManager::GoldValue(), 12 - 2 * GameManager::KANJI_PRICE);
}

TEST_F(KanjiEconomyTest, UnlockingAgainKeepsWordProgressAndEmptyFilterResetRemovesK) {
    Start(0, 0);
    ASSERT_EQ(Await([&](auto done) { FireBaseManager::UnlockKanji(Kanji(0), false, done); }),
              KanjiUpdateOutcome::Updated);
    // Gives the kanji a word level on the server, which the repeated unlock below must not erase.
    EXPECT_EQ(FireBaseManager::UpdatePairLevel(Kanji(0)->Kanji(), "18618"), 0);
    Settle();
    // The first kanji of the pair is already unlocked. Writing 0 to its node again would replace
    // the subtree and lose the word level stored there.
    ASSERT_EQ(Await([&](auto done) {
                  FireBaseManager::UnlockKanjiBash({Kanji(0), Kanji(1)}, false, done);
              }),
              KanjiUpdateOutcome::Updated);
    Settle();
    EXPECT_EQ(StoredOfUser("k/" + Kanji(0)->Kanji() + "/18618/l"), Json(1))
        << "an unlocked kanji is not written as 0 again";
    EXPECT_EQ(StoredOfUser("k/" + Kanji(1)->Kanji()), Json(0));
    // Without a callback the answer is the return value, and it is known at once because the kanji
    // is already held.
    EXPECT_EQ(FireBaseManager::UnlockKanji(Kanji(1), false), KanjiUpdateOutcome::NothingToDo);

    // The returned list holds every kanji the filter covers, 40 here, although only two of them
    // were unlocked.
    const auto covered = FireBaseManager::ResetAllKanji(KanjiInstant::GradeType, "");
    EXPECT_EQ(covered.size(), 40u) << "an empty filter covers the whole table";
    EXPECT_TRUE(DataBaseManager::UserData_KanjiList.empty());
    Settle();
    EXPECT_TRUE(StoredOfUser("k").is_null());
    // The hash follows the emptied cache, whose text is "{}", even though the k node itself is
    // gone.
    EXPECT_EQ(StoredOfUser("h/k"), Json(GameStatus::MD5Hash("{}")));
}

TEST_F(KanjiEconomyTest, VideoUnlockIsFreeAndAddsOneSlot) {
    Start(0, 30);
    // The watched video, as the server counts it: it allows one more slot.
    FireBaseManager::UpdateVideoViewed();
    Settle();
    // Read after Settle, so that whatever the viewing itself did to the gold is not mistaken for a
    // price.
    const int gold = GameManager::GoldValue();
    EXPECT_EQ(Await([&](auto done) { FireBaseManager::UnlockKanji(Kanji(30), true, done); }),
              KanjiUpdateOutcome::Updated);
    Settle();
    EXPECT_TRUE(Held(30));
    EXPECT_EQ(GameManager::GoldValue(), gold) << "a video pays for the kanji";
    EXPECT_TRUE(StoredOfUser("f").is_null()) << "no gold command for a video unlock";
    EXPECT_EQ(StoredOfUser("n"), Json(31));
    EXPECT_EQ(GameManager::AllSlots, 31);
    // 31 slots minus 31 held kanji. A slot still counted as pending would make this differ from 0.
    EXPECT_EQ(FireBaseManager::FreeSlots(), 0) << "the slot is counted once, not also as pending";
    EXPECT_TRUE(toasts_.empty());
}

TEST_F(KanjiEconomyTest, LockFreesASlotForAFreeUnlock) {
    Start(0, 30);
    // After the lock 29 kanji fill 30 slots. The second lock finds the kanji gone and reports that
    // there is nothing to do.
    EXPECT_EQ(Await([&](auto done) { FireBaseManager::ResetKanji(Kanji(0), done); }),
              KanjiUpdateOutcome::Updated);
    EXPECT_EQ(Await([&](auto done) { FireBaseManager::ResetKanji(Kanji(0), done); }),
              KanjiUpdateOutcome::NothingToDo);
    // Any locked kanji may take the freed slot, not just the one that was locked. The user has no
    // gold, so success shows that it was free.
    EXPECT_EQ(Await([&](auto done) { FireBaseManager::UnlockKanji(Kanji(35), false, done); }),
              KanjiUpdateOutcome::Updated);
    EXPECT_TRUE(toasts_.empty());
    EXPECT_EQ(GameManager::AllSlots, 30);
}

}  // namespace
