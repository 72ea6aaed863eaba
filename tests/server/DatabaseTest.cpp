// The realtime database as a client sees it over /db: write semantics with their listener events, the rules,
// and bad input that must not disturb other clients.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/server/ServerHarness.h"

namespace mirelo::test {
namespace {

// The values are JSON texts, and expected is compared with the dumped result character by
// character, so the order of keys counts as well as their content.
struct SemanticsCase {
    const char* name;
    const char* initial;   // value of the test node before the op ("null": absent)
    const char* op;        // set, update or remove
    const char* path;      // below the test node
    const char* body;      // the value, or the children of an update
    const char* expected;  // the test node afterwards, in the order clients must see it
};

// Setting a/b/c to null in the first case leaves b and then a empty, so both go and the whole node
// reads null. In the last case 9 and 10 sort by value as integers; "-1" and "01" do not count as
// integers and follow in byte order, where "-" comes before "0", "A" and "a".
const SemanticsCase kSemantics[] = {
    {"SetNullDeletesAndPrunesEmptyParents", R"({"a":{"b":{"c":1}}})", "set", "a/b/c", "null", "null"},
    {"SetNullKeepsSiblings", R"({"a":{"b":1,"c":2}})", "set", "a/b", "null", R"({"a":{"c":2}})"},
    {"UpdateWithNullChildDeletesOnlyThatChild", R"({"a":1,"b":2})", "update", "", R"({"a":null,"c":3})",
     R"({"b":2,"c":3})"},
    {"UpdateWithRelativePathKey", R"({"x":1})", "update", "", R"({"a/b/c":5})",
     R"({"a":{"b":{"c":5}},"x":1})"},
    {"ServerTimestampInsideNestedUpdate", "null", "update", "", R"({"m/e":{".sv":"timestamp"}})",
     R"({"m":{"e":1797588000000}})"},
    {"EmptyTextIsAValue", "null", "set", "s", R"("")", R"({"s":""})"},
    {"EmptyObjectIsAbsent", R"({"a":1})", "set", "a", "{}", "null"},
    {"ArraysBecomeIndexedChildren", "null", "set", "", "[1,2]", R"({"0":1,"1":2})"},
    {"RemoveDeletesEverythingUnder", R"({"a":{"b":1}})", "remove", "a", "null", "null"},
    {"IntegerKeysFirstThenByteOrder", "null", "set", "", R"({"b":1,"10":1,"9":1,"a":1,"-1":1,"01":1,"A":1})",
     R"({"9":1,"10":1,"-1":1,"01":1,"A":1,"a":1,"b":1})"},
};

// Joins the server fixture with the parameter interface, so each case runs against a server set up
// for it alone.
class DatabaseSemanticsTest : public ServerTest, public ::testing::WithParamInterface<SemanticsCase> {};

TEST_P(DatabaseSemanticsTest, StoredTreeAndListenerEvent) {
    const SemanticsCase& c = GetParam();
    Account a = Guest();
    auto db = Connect(a.token);
    std::string node = "data/" + a.uid + "/t";
    OJson initial = OJson::parse(c.initial);
    // Nothing is written for a null start, so the node is truly absent when the listener attaches.
    if (!initial.is_null()) {
        ASSERT_EQ(db->Call({{"op", "set"}, {"path", node}, {"value", initial}})["ok"], true);
    }
    std::int64_t listener = db->Listen(node);
    // Must be taken before the operation, or the attach event would be counted as one of the
    // write's events below.
    db->NextValue(listener);  // the value on attach
    // An empty case path means the test node itself; joining it regardless would leave a trailing
    // slash.
    std::string path = std::string(c.path).empty() ? node : node + "/" + c.path;
    OJson op = {{"op", c.op}, {"path", path}};
    if (std::string(c.op) == "set")
        op["value"] = OJson::parse(c.body);
    if (std::string(c.op) == "update")
        op["children"] = OJson::parse(c.body);
    OJson answer = db->Call(op);
    ASSERT_EQ(answer.value("ok", false), true) << answer.dump();

    // Call has returned, so an event sent ahead of the answer is already waiting here. Exactly one
    // is expected even when an update changes several children.
    auto before = db->TakeEvents();
    ASSERT_EQ(before.size(), 1u) << "the write's event arrives before its answer, once";
    OJson event = before[0];
    EXPECT_EQ(event["listener"], listener);
    EXPECT_EQ(event["value"].dump(), c.expected) << "listener event of " << c.name;
    EXPECT_EQ(event["exists"], std::string(c.expected) != "null");
    EXPECT_EQ(Stored(node).dump(), c.expected) << "stored tree of " << c.name;
    // The third view of the same result: listener event, stored tree and client read must agree
    // down to key order.
    OJson read = db->Call({{"op", "get"}, {"path", node}});
    EXPECT_EQ(read["value"].dump(), c.expected);
}

// The case names become part of the test names, so they must be unique and hold only letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Ops, DatabaseSemanticsTest, ::testing::ValuesIn(kSemantics),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerTest, ReadTellsAbsentFromEmptyText) {
    Account a = Guest();
    auto db = Connect(a.token);
    std::string base = "data/" + a.uid;
    // An absent node is reported through exists: false. A client that looked only at the value
    // could confuse it with a bookmark stored as empty text.
    OJson absent = db->Call({{"op", "get"}, {"path", base + "/missing"}});
    EXPECT_EQ(absent["exists"], false);
    ASSERT_EQ(db->Call({{"op", "set"}, {"path", base + "/i/18618"}, {"value", ""}})["ok"], true);
    OJson empty = db->Call({{"op", "get"}, {"path", base + "/i/18618"}});
    EXPECT_EQ(empty["exists"], true) << "a bookmark is stored as the empty text and must read as present";
    EXPECT_EQ(empty["value"], "");
}

TEST_F(ServerTest, ListenersFireForChangesAboveAtAndUnderTheirPath) {
    Account a = Guest();
    // Writer and watcher are separate connections of one user, so the events seen below have
    // crossed from one connection to the other.
    auto writer = Connect(a.token);
    auto watcher = Connect(a.token);
    std::string base = "data/" + a.uid;
    std::int64_t at = watcher->Listen(base + "/o/u");
    std::int64_t above = watcher->Listen(base + "/o");
    EXPECT_EQ(watcher->NextValue(at)["exists"], false) << "attach fires once with the absent value";
    // Takes the attach event of the second listener, so that the next value read from it belongs
    // to a write.
    watcher->NextValue(above);

    writer->Call({{"op", "set"}, {"path", base + "/o/u"}, {"value", "Lan"}});
    EXPECT_EQ(watcher->NextValue(at)["value"], "Lan");
    EXPECT_EQ(watcher->NextValue(above)["value"].dump(), R"({"u":"Lan"})");

    // Both children change in one operation, so the upper listener gets a single event holding
    // both, with "l" before "u".
    writer->Call({{"op", "update"}, {"path", base}, {"children", {{"o/u", "Mai"}, {"o/l", "vi"}}}});
    EXPECT_EQ(watcher->NextValue(at)["value"], "Mai") << "a write above the path reaches the listener";
    EXPECT_EQ(watcher->NextValue(above)["value"].dump(), R"({"l":"vi","u":"Mai"})");

    // A write elsewhere in the user's node sends nothing to these listeners: the next event is this one.
    writer->Call({{"op", "set"}, {"path", base + "/i/1"}, {"value", ""}});
    writer->Call({{"op", "set"}, {"path", base + "/o/u"}, {"value", "Hoa"}});
    EXPECT_EQ(watcher->NextValue(at)["value"], "Hoa");
}

struct RuleCase {
    const char* name;
    const char* op;
    const char* path;  // "A" is the caller's uid, "B" another user's
    bool allowed;
};

// Apart from reads of w, each allowed case stays below the caller's own node. A write to a parent
// of a protected key is refused as well: data/A would replace gold, and data/A/j would replace the
// message text.
const RuleCase kRules[] = {
    {"ReadOwnNode", "get", "data/A", true},
    {"ReadOtherUser", "get", "data/B/o", false},
    {"WriteOtherUser", "set", "data/B/o/u", false},
    {"WriteOwnOption", "set", "data/A/o/u", true},
    {"WriteOwnGold", "set", "data/A/g", false},
    {"WriteOwnPoints", "set", "data/A/p", false},
    {"WriteOwnRank", "set", "data/A/r", false},
    {"WriteOwnVideosToday", "set", "data/A/x", false},
    {"WriteOwnSkippedList", "set", "data/A/ks/s/x", false},
    {"WriteOwnMessageText", "set", "data/A/j/c", false},
    {"WriteOwnMessageReadFlag", "set", "data/A/j/r", true},
    {"ReplaceWholeMessageNode", "set", "data/A/j", false},
    {"ReplaceWholeUserNode", "set", "data/A", false},
    {"ReadGlobalNode", "get", "w", true},
    {"WriteGlobalNode", "set", "w/k1", false},
    {"ReadRoot", "get", "", false},
    {"ReadAllUsers", "get", "data", false},
    {"WriteElsewhere", "set", "other/x", false},
    {"UpdateSneakingGoldIn", "update", "data/A", false},
};

class DatabaseRulesTest : public ServerTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(DatabaseRulesTest, AllowsOnlyOwnNodeAndGlobalReads) {
    const RuleCase& c = GetParam();
    Account a = Guest();
    Account b = Guest();
    // Gives B a known value first; the last check of the test compares against it to show that no
    // case changed B's data.
    ASSERT_EQ(Http("PUT", "/db/data/" + b.uid + "/o/u.json", R"("Bee")", server_->AdminToken()).status, 200);
    auto db = Connect(a.token);
    std::string path = c.path;
    for (auto [from, to] : {std::pair<std::string, std::string>{"data/A", "data/" + a.uid},
                            std::pair<std::string, std::string>{"data/B", "data/" + b.uid}})
        if (path.rfind(from, 0) == 0) {
            // One substitution only: a uid may itself begin with "B".
            path = to + path.substr(from.size());
            break;
        }
    OJson op = {{"op", c.op}, {"path", path}};
    if (std::string(c.op) == "set")
        op["value"] = "1";
    // o/u alone would be allowed and g is not, so the pair shows whether one forbidden child stops
    // the entire update.
    if (std::string(c.op) == "update")
        op["children"] = {{"o/u", "Lan"}, {"g", 999}};
    OJson answer = db->Call(op);
    EXPECT_EQ(answer.value("ok", false), c.allowed) << c.name << ": " << answer.dump();
    if (!c.allowed) {
        EXPECT_EQ(answer["error"].value("code", ""), "permission-denied");
    }
    if (std::string(c.op) == "update") {
        // The permitted half must be missing too; finding "Lan" here would mean the update was
        // applied child by child.
        EXPECT_TRUE(Stored("data/" + a.uid + "/o/u").is_null()) << "refused whole";
    }
    EXPECT_EQ(Stored("data/" + b.uid + "/o/u"), "Bee") << "another user's data is untouched";
}

INSTANTIATE_TEST_SUITE_P(Paths, DatabaseRulesTest, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerTest, UnauthenticatedConnectionCanOnlyAuthenticate) {
    Account a = Guest();
    auto db = Connect();
    for (const char* op : {"get", "set", "update", "remove", "listen", "unlisten", "ping"}) {
        // Fields for all the operations are sent each time, so a refusal cannot be put down to a
        // missing argument.
        OJson answer = db->Call({{"op", op}, {"path", "w"}, {"value", 1}, {"children", {{"x", 1}}}});
        EXPECT_EQ(answer["error"].value("code", ""), "unauthenticated") << op;
    }
    // A failed sign-in leaves the connection usable: the next attempt, with a real token, succeeds
    // on the same socket.
    EXPECT_FALSE(db->Auth(std::string(64, '0'))) << "a made-up token";
    EXPECT_TRUE(db->Auth(a.token));
    EXPECT_EQ(db->Call({{"op", "get"}, {"path", "w"}}).value("ok", false), true);
}

TEST_F(ServerTest, SignOutRevokesTheSessionEverywhere) {
    Account a = Guest();
    auto db = Connect(a.token);
    std::int64_t listener = db->Listen("data/" + a.uid + "/g");
    db->NextValue(listener);
    // The sign-out goes over HTTP while the socket stays open. The socket must learn of it
    // unasked, through a cancel event, before its next operation is refused.
    EXPECT_EQ(Post("/auth/signout", OJson::object(), a.token).status, 200);
    auto cancel = db->NextFrame();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->value("event", ""), "cancel");
    EXPECT_EQ(db->Call({{"op", "get"}, {"path", "data/" + a.uid}})["error"].value("code", ""),
              "unauthenticated");
    EXPECT_EQ(Http("GET", "/auth/user", "", a.token).status, 401);
}

TEST_F(ServerTest, SigningInAsAnotherUserEndsTheFirstUsersListeners) {
    Account a = Guest();
    Account b = Guest();
    auto db = Connect(a.token);
    std::int64_t listener = db->Listen("data/" + a.uid + "/o");
    db->NextValue(listener);
    // The connection is not reopened: a second auth on it changes the user, and the listeners the
    // first user attached have to end with that.
    ASSERT_TRUE(db->Auth(b.token));
    auto cancel = db->NextFrame();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->value("event", ""), "cancel");
    // A's session is still valid over HTTP, and this write touches exactly the path of the former
    // listener.
    Http("PUT", "/db/data/" + a.uid + "/o/u.json", R"("Lan")", a.token);
    // An event caused by the write would arrive before the ping's answer, so after it TakeEvents
    // shows whether one was sent.
    db->Call({{"op", "ping"}});
    for (const auto& e : db->TakeEvents())
        EXPECT_NE(e.value("event", ""), "value") << "B must not see A's data";
}

struct BadPathCase {
    const char* name;
    std::string key;
    const char* code;
};

TEST_F(ServerTest, BadKeysAndDepthAreRefusedWithAClearError) {
    Account a = Guest();
    auto db = Connect(a.token);
    std::string base = "data/" + a.uid + "/t";
    // base already holds three keys (data, the uid and t), so the loop from 3 to 31 adds 29 more
    // and reaches 32.
    std::string deep = base;
    for (int i = 3; i < 32; ++i)
        deep += "/d";  // 32 keys in all
    const BadPathCase cases[] = {
        {"dot", "a.b", "invalid-path"},
        {"dollar", "a$", "invalid-path"},
        {"hash", "#", "invalid-path"},
        {"open bracket", "a[", "invalid-path"},
        {"close bracket", "]", "invalid-path"},
        {"control character", std::string("a\x01"), "invalid-path"},
        {"delete character", "a\x7f", "invalid-path"},
        {"769 bytes", std::string(769, 'k'), "invalid-path"},
    };
    for (const auto& c : cases) {
        OJson asPath = db->Call({{"op", "set"}, {"path", base + "/" + c.key}, {"value", 1}});
        EXPECT_EQ(asPath["error"].value("code", ""), c.code) << c.name << " in a path";
        // The same key is tried again inside a value, because a write can bring in keys that never
        // appear in its path.
        OJson asChild = db->Call({{"op", "set"}, {"path", base}, {"value", {{c.key, 1}}}});
        EXPECT_EQ(asChild["error"].value("code", ""), c.code) << c.name << " as a key of a value";
    }
    EXPECT_EQ(db->Call({{"op", "set"}, {"path", base + "/" + std::string(768, 'k')}, {"value", 1}})["ok"],
              true)
        << "768 bytes is the longest key";
    EXPECT_EQ(db->Call({{"op", "set"}, {"path", deep}, {"value", 1}})["ok"], true) << "depth 32 is allowed";
    // The path itself is within the limit; the child "e" inside the value is what reaches level
    // 33. Depth is therefore counted through path and value together.
    OJson tooDeep = db->Call({{"op", "set"}, {"path", deep}, {"value", {{"e", 1}}}});
    EXPECT_EQ(tooDeep["error"].value("code", ""), "limit-exceeded") << "a value reaching depth 33";
    OJson tooDeepPath = db->Call({{"op", "set"}, {"path", deep + "/e"}, {"value", 1}});
    EXPECT_EQ(tooDeepPath["error"].value("code", ""), "limit-exceeded") << "a path of 33 keys";
    // One byte over the value limit but well under the 16 MB limit for a frame, so the server
    // answers with an error and the connection stays open.
    OJson big =
        db->Call({{"op", "set"}, {"path", base + "/big"}, {"value", std::string(10 * 1024 * 1024 + 1, 'x')}});
    EXPECT_EQ(big["error"].value("code", ""), "limit-exceeded") << "a value over 10 MB";
    EXPECT_TRUE(Stored(base + "/big").is_null());
}

TEST_F(ServerTest, ListenerLimitPerConnection) {
    Account a = Guest();
    auto db = Connect(a.token);
    // Each listener has a path of its own, so the count does not depend on how repeated listens on
    // one path are treated. The 1000th is accepted and the next is refused.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(db->Call({{"op", "listen"}, {"path", "data/" + a.uid + "/o/" + std::to_string(i)}})["ok"],
                  true);
    OJson over = db->Call({{"op", "listen"}, {"path", "data/" + a.uid + "/o/x"}});
    EXPECT_EQ(over["error"].value("code", ""), "limit-exceeded");
}

// A raw TCP peer that starts a WebSocket handshake and a frame, then vanishes.
void AbruptPeer(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The function returns void because ASSERT macros need that. A failure here ends only this
    // function, not the test that called it.
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::string hello =
        "GET /db HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    ASSERT_EQ(::send(fd, hello.data(), hello.size(), 0), static_cast<ssize_t>(hello.size()));
    // The server's reply is awaited before the frame goes out, so the connection is cut in the
    // middle of a message and not during the handshake.
    char reply[512];
    ASSERT_GT(::recv(fd, reply, sizeof reply, 0), 0);
    // A masked text frame announcing 1000 bytes, of which only a few arrive.
    unsigned char frame[] = {0x81, 0xFE, 0x03, 0xE8, 1, 2, 3, 4, 'x', 'y', 'z'};
    ::send(fd, frame, sizeof frame, 0);
    ::close(fd);
}

TEST_F(ServerTest, BadInputLeavesOtherClientsServedAndNothingLost) {
    Account good = Guest();
    Account bad = Guest();
    // This connection and its listener stay open through all the bad input that follows; the last
    // check uses them to show that the server went on serving.
    auto keeper = Connect(good.token);
    std::string mine = "data/" + good.uid + "/o/u";
    ASSERT_EQ(keeper->Call({{"op", "set"}, {"path", mine}, {"value", "Lan"}})["ok"], true);
    std::int64_t listener = keeper->Listen(mine);
    keeper->NextValue(listener);

    auto attacker = Connect(bad.token);
    // Text that is not JSON gets an error and leaves the connection open, which the flood below
    // relies on.
    attacker->SendRaw("{not json");
    auto err = attacker->NextFrame();
    ASSERT_TRUE(err);
    EXPECT_EQ((*err)["error"].value("code", ""), "invalid-json");

    // 10000 is only an upper bound, as the loop stops once the server has closed the connection.
    // The operations are valid JSON with unknown names, a different failure from the one above.
    for (int i = 0; i < 10000 && attacker->Raw().IsOpen(); ++i)
        attacker->SendRaw(R"({"op":"explode","id":)" + std::to_string(i) + "}");
    int errors = 0;
    // Reads all that is left, up to the point where no frame comes. The errors sent before the
    // close are still counted.
    while (auto f = attacker->NextFrame()) {
        if (f->contains("error"))
            ++errors;
    }
    EXPECT_GT(errors, 0) << "unknown ops are answered with an error";
    EXPECT_FALSE(attacker->Raw().IsOpen()) << "a flood of unknown ops ends with a closed connection";

    // The same account connects anew: the flood cost it that connection, not its session.
    auto oversized = Connect(bad.token);
    // The filler alone is 16 bytes over 16 MB, so the frame is too large whatever the length of
    // the uid. No error answer is expected, unlike for a value that is merely over 10 MB.
    oversized->SendRaw(R"({"op":"set","id":1,"path":"data/)" + bad.uid + R"(/o/u","value":")" +
                       std::string(16 * 1024 * 1024 + 16, 'x') + "\"}");
    EXPECT_FALSE(oversized->NextFrame()) << "a frame over 16 MB closes the connection";

    AbruptPeer(server_->Port());

    auto later = Connect(good.token);
    EXPECT_EQ(later->Call({{"op", "get"}, {"path", mine}})["value"], "Lan") << "nothing stored was lost";
    // Written from a new connection but received by the old one, so storage, new connections and
    // existing listeners are all checked after the damage.
    ASSERT_EQ(later->Call({{"op", "set"}, {"path", mine}, {"value", "Mai"}})["ok"], true);
    EXPECT_EQ(keeper->NextValue(listener)["value"], "Mai") << "the first client is still served";
}

TEST_F(ServerTest, RestApiFollowsTheSameRules) {
    Account a = Guest();
    std::string mine = "/db/data/" + a.uid + "/o/u.json";
    EXPECT_EQ(Http("PUT", mine, R"("Lan")", a.token).status, 200);
    auto read = Http("GET", mine, "", a.token);
    // A text value comes back bare, without JSON quotes. Empty text and an absent node would then
    // look the same, which is why x-exists tells them apart.
    EXPECT_EQ(read.body, "Lan");
    EXPECT_EQ(read.headers["x-exists"], "1");
    EXPECT_EQ(Http("GET", "/db/data/" + a.uid + "/none.json", "", a.token).headers["x-exists"], "0");
    // A valid token on a forbidden path gives 403, while no token at all gives 401 even where the
    // owner may write.
    EXPECT_EQ(Http("PUT", "/db/data/" + a.uid + "/g.json", "1000", a.token).status, 403);
    EXPECT_EQ(Http("PUT", mine, R"("Lan")").status, 401) << "no token";
    // Keys of a PATCH may be relative paths and null deletes: "u" goes and "l" is added in one
    // request, leaving only "l" under o.
    EXPECT_EQ(Http("PATCH", "/db/data/" + a.uid + ".json", R"({"o/l":"vi","o/u":null})", a.token).status,
              200);
    EXPECT_EQ(Stored("data/" + a.uid + "/o").dump(), R"({"l":"vi"})");
    EXPECT_EQ(Http("PUT", mine, "{bad", a.token).status, 400);
}

}  // namespace
}  // namespace mirelo::test
