// The database client against the real server: round trips, listeners, the offline queue across a
// stopped server and an app restart, answers from the cache, the read time-out, and two devices of one
// user.
#include "tests/services/ServicesHarness.h"

namespace services::test {
namespace {

using Json = dbtree::Json;

// Every TEST_P body runs once for each ServerMode in the instantiation at the end, so an
// expectation written here has to hold in both modes. Read and Set turn the callback interface
// into calls that return a Result.
class DatabaseClientTest : public ServicesTest, public ::testing::WithParamInterface<ServerMode> {
protected:
    void SetUp() override {
        // The mode is stored before the base SetUp runs, so the base set-up already finds the mode
        // of this run. In the other order it would work with whatever mode_ held before.
        mode_ = GetParam();
        ServicesTest::SetUp();
    }
    // A missing path is a successful read with an absent value. A failed Result carries errors
    // instead, so callers look at IsDone() before they trust the value.
    Result<DataSnapshot> Read(Backend& b, const std::string& path) {
        return pump_.Wait<DataSnapshot>(
            [&](Callback<DataSnapshot> cb) { b.GetDatabase().GetReference(path).GetValue(cb); });
    }
    // Returns only when the write's completion has been called, which happens after the server
    // answered. Tests that look at the time between a local write and its answer, or that write
    // while the server is stopped, call SetValue directly.
    Result<Unit> Set(Backend& b, const std::string& path, const Json& v) {
        return pump_.Wait<Unit>(
            [&](Callback<Unit> cb) { b.GetDatabase().GetReference(path).SetValue(v, cb); });
    }
    // Records every value a listener reports.
    struct Recorder {
        // An absent value is recorded as a null Json, so values.back() == Json() means that
        // nothing is at the path. A non-empty vector tells that the first event has arrived.
        std::vector<Json> values;
        std::vector<std::string> errors;
        // The handler holds the Recorder's address, so a Recorder must stay where it is once its
        // handler is attached.
        ValueHandler Handler() {
            return [this](Result<DataSnapshot> r) {
                if (r.IsDone())
                    values.push_back(r.value.Value());
                else
                    errors.push_back(r.FailureText());
            };
        }
    };
};

TEST_P(DatabaseClientTest, SetUpdateRemoveAndReadRoundTrip) {
    Backend& app = App("phone");
    const std::string node = "data/" + Online(app).uid;
    auto absent = Read(app, node + "/g");
    ASSERT_TRUE(absent.IsDone()) << absent.FailureText();
    EXPECT_FALSE(absent.value.Exists()) << "a key never written reads as absent, not as a value";

    // The empty string is a value and not a deletion: the key exists and only the key carries
    // information. Null is what deletes.
    ASSERT_TRUE(Set(app, node + "/i/10", "").IsDone());
    ASSERT_TRUE(Set(app, node + "/i/9", "").IsDone());
    ASSERT_TRUE(Set(app, node + "/o/b", "31").IsDone());
    auto update = pump_.Wait<Unit>([&](Callback<Unit> cb) {
        // The keys of an update are paths relative to the node, and one call can mix deletions and
        // writes. Here i goes from {9, 10} to {9, b}, v is added, and o/b, which is not named,
        // keeps its "31".
        app.GetDatabase().GetReference(node).UpdateChildren(Json{{"i/10", nullptr}, {"i/b", ""}, {"v", 7}},
                                                            cb);
    });
    ASSERT_TRUE(update.IsDone()) << update.FailureText();
    EXPECT_EQ(Stored(node + "/i"), R"({"9":"","b":""})") << "a null child is deleted, the others stay";

    auto whole = Read(app, node);
    ASSERT_TRUE(whole.IsDone());
    std::vector<std::string> keys;
    for (const auto& c : whole.value.Child("i").Children())
        keys.push_back(c.Key());
    // The comparison is by position, so it checks the order too: the numeric key 9 comes before
    // the text key b.
    EXPECT_EQ(keys, (std::vector<std::string>{"9", "b"}));
    EXPECT_EQ(whole.value.Child("o/b").AsInteger(), 31) << "decimal text reads as a number";
    EXPECT_EQ(whole.value.Child("v").AsInteger(), 7);

    auto removed = pump_.Wait<Unit>(
        [&](Callback<Unit> cb) { app.GetDatabase().GetReference(node + "/i").RemoveValue(cb); });
    ASSERT_TRUE(removed.IsDone());
    // Stored gives the server's own JSON text, where an absent path reads as null. The client is
    // asked separately on the next line, so both sides must agree on the removal.
    EXPECT_EQ(Stored(node + "/i"), "null");
    EXPECT_FALSE(Read(app, node + "/i").value.Exists());
}

TEST_P(DatabaseClientTest, ServerTimePlaceholderIsStoredAsTheServersClock) {
    Backend& app = App("phone");
    const std::string node = "data/" + Online(app).uid;
    ASSERT_TRUE(Set(app, node + "/e", ServerTimestamp()).IsDone());
    auto r = Read(app, node + "/e");
    // AsInteger gives an optional. This assertion stops the test if the placeholder did not come
    // back as a number, so the dereference below is reached only with a value.
    ASSERT_TRUE(r.value.AsInteger().has_value()) << r.value.Value().dump();
    EXPECT_GT(*r.value.AsInteger(), 1700000000000LL);
}

TEST_P(DatabaseClientTest, ListenerFiresOnceOnAttachThenOnEveryChange) {
    Backend& app = App("phone");
    const std::string node = "data/" + Online(app).uid;
    // The value is set before the listener is attached, so the first event is known to be 30.
    ASSERT_TRUE(Set(app, node + "/o/b", 30).IsDone());
    Recorder rec;
    const ListenerId id = app.GetDatabase().GetReference(node + "/o/b").AddValueListener(rec.Handler());
    ASSERT_TRUE(pump_.Until([&] { return !rec.values.empty(); }));
    // A round trip later nothing more came for the unchanged value (the cached and the server's first
    // value are one event).
    Read(app, node + "/x");
    EXPECT_EQ(rec.values, std::vector<Json>{Json(30)});

    // A local write shows at once, before the server acknowledged it.
    app.GetDatabase().GetReference(node + "/o/b").SetValue(31);
    ASSERT_TRUE(pump_.Until([&] { return rec.values.size() == 2; }));
    EXPECT_EQ(rec.values.back(), Json(31));
    // The write of 31 was made without a callback, so the pending count is the only sign here that
    // the server has answered it.
    ASSERT_TRUE(pump_.Until([&] { return app.GetDatabase().PendingWriteCount() == 0; }));
    ASSERT_TRUE(Set(app, node + "/o/b", nullptr).IsDone());
    EXPECT_EQ(rec.values.back(), Json()) << "removal reports absent";

    // Removal goes through a new reference to the same path: the listener is found by path and id,
    // not by the reference object that added it.
    app.GetDatabase().GetReference(node + "/o/b").RemoveValueListener(id);
    ASSERT_TRUE(Set(app, node + "/o/b", 40).IsDone());
    // The three values are 30, 31 and null. The server's confirmation of 31 therefore added no
    // repeated event, and neither did the later write of 40.
    EXPECT_EQ(rec.values.size(), 3u) << "a detached listener hears nothing";
}

TEST_P(DatabaseClientTest, RefusedWriteFailsAndTheLocalValueReverts) {
    Backend& app = App("phone");
    const std::string node = "data/" + Online(app).uid;
    Recorder rec;
    app.GetDatabase().GetReference(node + "/g").AddValueListener(rec.Handler());
    // The first event has to be in before the refused write. It is the absent value that the
    // listener must return to.
    ASSERT_TRUE(pump_.Until([&] { return !rec.values.empty(); }));
    auto r = Set(app, node + "/g", 1000000);  // gold is the server's to write
    ASSERT_TRUE(r.IsFailed());
    EXPECT_EQ(r.errors.at(0).code, "permission-denied");
    // The refused 1000000 may have been recorded for a moment, because local writes show at once.
    // Only the last value is checked, so the test does not depend on how many events came between.
    EXPECT_EQ(rec.values.back(), Json()) << "the listener is corrected back to the server's value";
    EXPECT_EQ(app.GetDatabase().PendingWriteCount(), 0u) << "a refused write does not block the queue";
}

TEST_P(DatabaseClientTest, ListenerKeepsWhatTheServerStoredNotWhatWasWritten) {
    Backend& app = App("phone");
    const std::string node = "data/" + Online(app).uid;
    Recorder slots, stamp;
    app.GetDatabase().GetReference(node + "/n").AddValueListener(slots.Handler());
    app.GetDatabase().GetReference(node + "/e").AddValueListener(stamp.Handler());
    // Both listeners need their first event before the writes, as back() on an empty vector is
    // undefined.
    ASSERT_TRUE(pump_.Until([&] { return !slots.values.empty() && !stamp.values.empty(); }));
    // Slots beyond what the user paid for are bounded by the server; the placeholder becomes its clock.
    ASSERT_TRUE(Set(app, node + "/n", 500).IsDone());
    ASSERT_TRUE(Set(app, node + "/e", ServerTimestamp()).IsDone());
    // Set waits for its own completion only. Draining lets listener events that are still queued
    // run before the last values are compared.
    pump_.Drain();
    // The expected text is fetched from the server and not written out, so the test does not
    // depend on the bound or on the clock value the server chose.
    EXPECT_EQ(slots.values.back().dump(), Stored(node + "/n"));
    EXPECT_EQ(stamp.values.back().dump(), Stored(node + "/e"));
    // A one-time read has to agree with the listener, so the client cannot show two different
    // values for one path.
    auto read = Read(app, node + "/n");
    EXPECT_EQ(read.value.Value().dump(), Stored(node + "/n"));
}

TEST_P(DatabaseClientTest, WritesWhileServerIsDownAreSentInOrderWhenItReturns) {
    Backend& app = App("phone");
    const std::string node = "data/" + Online(app).uid;
    Recorder rec;
    app.GetDatabase().GetReference(node + "/d").AddValueListener(rec.Handler());
    ASSERT_TRUE(pump_.Until([&] { return !rec.values.empty(); }));

    StopServer();
    // The client must have noticed the loss before the writes begin, or they would not be writes
    // made offline.
    ASSERT_TRUE(pump_.Until([&] { return !app.GetDatabase().IsConnected(); }));
    std::vector<Result<Unit>> done;
    auto keep = [&](Result<Unit> r) { done.push_back(r); };
    const auto ref = app.GetDatabase().GetReference(node);
    // The sequence is chosen so that order shows in the result. Applied in turn, d ends as "4" and
    // i/5 is created and then removed. Applied in reverse, d would end as "1" and i/5 would
    // remain.
    ref.Child("d").SetValue("1", keep);
    ref.Child("d").SetValue("2", keep);
    ref.UpdateChildren(Json{{"i/5", ""}, {"d", "3"}}, keep);
    ref.Child("i/5").RemoveValue(keep);
    ref.Child("d").SetValue("4", keep);
    ASSERT_TRUE(pump_.Until([&] { return !rec.values.empty() && rec.values.back() == Json("4"); }))
        << "listeners see the local value while offline";
    EXPECT_TRUE(done.empty()) << "no completion before the server acknowledged";
    // Each call stays one entry: the writes to d are not merged, and the update with two paths
    // counts once. This is why five completions are awaited after the restart.
    EXPECT_EQ(app.GetDatabase().PendingWriteCount(), 5u);

    StartServer();
    ASSERT_TRUE(pump_.Until([&] { return done.size() == 5; }));
    for (const auto& r : done)
        EXPECT_TRUE(r.IsDone()) << r.FailureText();
    EXPECT_EQ(Stored(node + "/d"), "\"4\"") << "the last write wins, so they were applied in order";
    EXPECT_EQ(Stored(node + "/i"), "null");

    // The listener was attached again on the new connection: a change made elsewhere reaches it.
    mirelo::HttpRequest("PUT", "127.0.0.1", port_, "/db/" + node + "/d.json", "\"5\"",
                        {{"Authorization", "Bearer " + AdminToken()}});
    EXPECT_TRUE(pump_.Until([&] { return rec.values.back() == Json("5"); }));
}

TEST_P(DatabaseClientTest, QueuedWritesSurviveAnAppRestart) {
    Backend& first = App("phone");
    const std::string node = "data/" + Online(first).uid;
    StopServer();
    ASSERT_TRUE(pump_.Until([&] { return !first.GetDatabase().IsConnected(); }));
    // Two writes to one path and one to another: "b" must win over "a", which shows the order was
    // kept, and o/b shows that more than one path survives.
    first.GetDatabase().GetReference(node + "/d").SetValue("a");
    first.GetDatabase().GetReference(node + "/d").SetValue("b");
    first.GetDatabase().GetReference(node + "/o/b").SetValue(33);
    pump_.Drain();
    CloseApp(first);

    StartServer();
    // The same name opens the same device's data again. The queue is sent only in a session of the
    // user who made the writes, so Online must bring that user back. The node string was copied
    // earlier and stays valid after the first app is closed.
    Backend& again = App("phone");
    Online(again);
    ASSERT_TRUE(pump_.Until([&] { return again.GetDatabase().PendingWriteCount() == 0; }));
    EXPECT_EQ(Stored(node + "/d"), "\"b\"");
    EXPECT_EQ(Stored(node + "/o/b"), "33");
}

// Queued writes belong to the user whose session made them: sent under another session they would be
// refused and lost. Each user's queue waits through sign-out, another user's session and a restart.
TEST_P(DatabaseClientTest, QueuedWritesWaitForTheirOwnUser) {
    Backend& first = App("phone");
    // Creates the account or signs in to it, and returns the uid. It uses EXPECT_TRUE because the
    // ASSERT macros can only be used in functions that return void.
    auto account = [&](Backend& b, const char* email, bool create) {
        auto r = pump_.Wait<User>([&](Callback<User> cb) {
            if (create)
                b.GetAuth().CreateUserWithEmailAndPassword(email, "secret12", cb);
            else
                b.GetAuth().SignInWithEmailAndPassword(email, "secret12", cb);
        });
        EXPECT_TRUE(r.IsDone()) << email << ": " << r.FailureText();
        return r.value.uid;
    };
    // This has to come before the first use of the database, since a later switch is refused.
    first.GetDatabase().SetPersistenceEnabled(true);
    const std::string lan = account(first, "lan@example.com", true);
    ASSERT_TRUE(pump_.Until([&] { return first.GetDatabase().IsConnected(); }));
    StopServer();
    ASSERT_TRUE(pump_.Until([&] { return !first.GetDatabase().IsConnected(); }));
    first.GetDatabase().GetReference("data/" + lan + "/d").SetValue("from Lan");
    pump_.Drain();
    EXPECT_EQ(first.GetDatabase().PendingWriteCount(), 1u);

    first.GetAuth().SignOut();
    pump_.Drain();
    // The count covers the queue of the signed-in user only. It drops from 1 to 0 at sign-out
    // although the write is kept, as its arrival at the end of the test shows.
    EXPECT_EQ(first.GetDatabase().PendingWriteCount(), 0u) << "no session: nothing of Lan's is to be sent";
    StartServer();
    const std::string minh = account(first, "minh@example.com", true);
    // The test means something only if the two accounts differ, because their queues are told
    // apart by user.
    ASSERT_NE(minh, lan);
    ASSERT_TRUE(pump_.Until([&] { return first.GetDatabase().IsConnected(); }));
    EXPECT_EQ(first.GetDatabase().PendingWriteCount(), 0u) << "Minh's session does not take Lan's queue";
    StopServer();
    ASSERT_TRUE(pump_.Until([&] { return !first.GetDatabase().IsConnected(); }));
    first.GetDatabase().GetReference("data/" + minh + "/d").SetValue("from Minh");
    pump_.Drain();
    CloseApp(first);

    // The restart signs Minh in again: only Minh's write goes out.
    StartServer();
    Backend& again = App("phone");
    again.GetDatabase().SetPersistenceEnabled(true);
    // Nothing signs in after the restart: the session itself must have been kept. If another user
    // came back, the checks on the queue below would prove nothing.
    ASSERT_TRUE(again.GetAuth().CurrentUser());
    ASSERT_EQ(again.GetAuth().CurrentUser()->uid, minh);
    ASSERT_TRUE(pump_.Until([&] { return again.GetDatabase().IsConnected(); }));
    EXPECT_EQ(again.GetDatabase().PendingWriteCount(), 1u) << "Minh's one write, not Lan's";
    ASSERT_TRUE(pump_.Until([&] { return again.GetDatabase().PendingWriteCount() == 0; }));
    EXPECT_EQ(Stored("data/" + minh + "/d"), "\"from Minh\"");
    EXPECT_EQ(Stored("data/" + lan + "/d"), "null") << "Lan's write waits for Lan";

    again.GetAuth().SignOut();
    pump_.Drain();
    EXPECT_EQ(account(again, "lan@example.com", false), lan);
    ASSERT_TRUE(pump_.Until([&] { return again.GetDatabase().PendingWriteCount() == 0; }));
    // A count of 0 was also seen without a session, so it does not prove delivery. The value
    // stored at the server does, and it is polled until it appears.
    EXPECT_TRUE(pump_.Until([&] { return Stored("data/" + lan + "/d") == "\"from Lan\""; }))
        << "Lan's write arrived once Lan came back";
}

TEST_P(DatabaseClientTest, OfflineReadsAnswerFromTheCacheOrTimeOut) {
    // The short limit of 300 ms keeps the case that has to time out quick.
    Backend& first = App("phone", std::chrono::milliseconds(300));
    const std::string node = "data/" + Online(first).uid;
    ASSERT_TRUE(Set(first, node + "/o/b", 31).IsDone());
    ASSERT_TRUE(Read(first, node).IsDone());  // the whole node is seen, gold among it as absent
    StopServer();
    CloseApp(first);

    // Restarted without a server: the cache of the last run answers.
    Backend& app = App("phone", std::chrono::milliseconds(300));
    app.GetDatabase().SetPersistenceEnabled(true);
    // o/b was written and read. g was never written, but its parent was read whole, so its absence
    // is known and the read succeeds with null. The node comes back as one object. w lies outside
    // the node and was never read, so the cache has no answer for it, not even an absent one.
    struct Case {
        std::string path;
        bool ok;
        Json value;
    } cases[] = {
        {node + "/o/b", true, Json(31)},
        {node + "/g", true, Json()},
        {node, true, Json{{"o", {{"b", 31}}}}},
        {"w", false, Json()},
    };
    for (const auto& c : cases) {
        auto r = Read(app, c.path);
        // This stops the test on a mismatch, so errors.at(0) is reached only for a read that did
        // fail.
        ASSERT_EQ(r.IsDone(), c.ok) << c.path << ": " << r.FailureText();
        if (c.ok) {
            EXPECT_EQ(r.value.Value(), c.value) << c.path;
        } else {
            EXPECT_EQ(r.errors.at(0).code, kErrTimeout) << "a path never seen fails instead of hanging";
        }
    }
}

TEST_P(DatabaseClientTest, TwoDevicesOfOneUserSeeEachOthersWrites) {
    Backend& phone = App("phone");
    auto made = pump_.Wait<User>([&](Callback<User> cb) {
        phone.GetAuth().CreateUserWithEmailAndPassword("both@example.com", "secret12", cb);
    });
    ASSERT_TRUE(made.IsDone()) << made.FailureText();
    Online(phone);
    Backend& tablet = App("tablet");
    auto signedIn = pump_.Wait<User>([&](Callback<User> cb) {
        tablet.GetAuth().SignInWithEmailAndPassword("both@example.com", "secret12", cb);
    });
    ASSERT_TRUE(signedIn.IsDone()) << signedIn.FailureText();
    // Both devices must hold the same uid, or they would watch different nodes.
    ASSERT_EQ(signedIn.value.uid, made.value.uid);
    Online(tablet);

    const std::string path = "data/" + made.value.uid + "/o/u";
    Recorder onPhone, onTablet;
    phone.GetDatabase().GetReference(path).AddValueListener(onPhone.Handler());
    tablet.GetDatabase().GetReference(path).AddValueListener(onTablet.Handler());
    // Each side has its first event before the writes start, so what comes next is a change sent
    // to an attached listener and not the value read on attaching.
    ASSERT_TRUE(pump_.Until([&] { return !onPhone.values.empty() && !onTablet.values.empty(); }));
    ASSERT_TRUE(Set(tablet, path, "Lan").IsDone());
    EXPECT_TRUE(pump_.Until([&] { return onPhone.values.back() == Json("Lan"); }));
    ASSERT_TRUE(Set(phone, path, "Minh").IsDone());
    EXPECT_TRUE(pump_.Until([&] { return onTablet.values.back() == Json("Minh"); }));
}

TEST_P(DatabaseClientTest, PersistenceCannotBeSwitchedAfterFirstUse) {
    Backend& app = App("phone");
    // Starting a read is enough to count as first use. Its answer is not awaited, and the refusal
    // shows as a false return value.
    app.GetDatabase().GetReference("w").GetValue([](Result<DataSnapshot>) {});
    EXPECT_FALSE(app.GetDatabase().SetPersistenceEnabled(true));
}

TEST_P(DatabaseClientTest, PushMessagesArriveAsMessageEvents) {
    Backend& app = App("phone");
    Online(app);
    std::vector<PushMessage> got;
    auto sub = app.GetMessaging().MessageReceived.Subscribe([&](const PushMessage& m) { got.push_back(m); });
    // The second message has no link and must arrive with an empty one. Both the order and the
    // pairing of title and link are checked.
    Push("New words", "https://example.com/a");
    Push("Second", "");
    ASSERT_TRUE(pump_.Until([&] { return got.size() == 2; }));
    EXPECT_EQ(got[0].title, "New words");
    EXPECT_EQ(got[0].link, "https://example.com/a");
    EXPECT_EQ(got[1].title, "Second");
    EXPECT_EQ(got[1].link, "");
}

// A TEST_P runs only for the values listed here, so a new server mode must be added to this list.
// ServerModeName makes the part of the test name that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Servers, DatabaseClientTest,
                         ::testing::Values(ServerMode::Embedded, ServerMode::Standalone), ServerModeName);

}  // namespace
}  // namespace services::test
