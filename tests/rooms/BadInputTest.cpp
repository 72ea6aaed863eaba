// Hostile frames on /rooms: each is refused with its error (or the connection is closed), nothing is
// relayed, and a room next door keeps playing.
#include "tests/rooms/RoomsHarness.h"

namespace rooms::test {
namespace {

struct BadCase {
    const char* what;
    std::string frame;
    std::string code;  // "closed": the server closes the connection
};

// Each case gets a fresh raw connection that says hello, joins the victim's room and sends one bad
// frame. The second argument of Host and Joiner is the mode: the victim's room has mode 1, which
// joinRandom below asks for, and the neighbours play in mode 5, so no hostile peer lands among
// them.
TEST_F(RoomsTest, HostileFramesAreRefusedAndOtherRoomsKeepPlaying) {
    Seat& a = Host("A", 5);
    Seat& b = Joiner("B", 5);
    b.Record("Tick");
    Seat& host = Host("Victim", 1);  // the hostile peer joins this room
    // X is the name that the refused calls carry, so one that slipped through to the host would be
    // recorded.
    host.Record("X");

    // Both texts are over 64 kB (65536 bytes), but they meet different limits: a frame around the
    // 67584 bytes of argText is still read and answered with an error, while one around the 71680
    // bytes here closes the connection.
    const std::string bigText(70 * 1024, 'a');
    const std::string argText(66 * 1024, 'b');
    // Fifty opening brackets are matched by fifty closing ones, so the frame is valid JSON and can
    // be refused only for its depth.
    std::string deep = R"({"op":"call","id":9,"name":"X","target":"others","args":)";
    for (int i = 0; i < 50; ++i)
        deep += "[";
    for (int i = 0; i < 50; ++i)
        deep += "]";
    deep += "}";
    // Frames are put together as text so that a case controls the exact bytes sent. They use id 9,
    // while the set-up calls use 1, 2 and 3, so an answer to 9 belongs to the hostile frame.
    auto call = [](const std::string& args) {
        return R"({"op":"call","id":9,"name":"X","target":"others","args":)" + args + "}";
    };
    auto props = [](const std::string& table) { return R"({"op":"setProps","id":9,"props":)" + table + "}"; };
    // Several cases sit just past a boundary: 2147483648 is one more than the largest int32, and
    // the long key has 65 characters. The case that closes the connection stands last.
    const std::vector<BadCase> cases{
        {"not JSON", "{oops", "invalid-json"},
        {"not an object", "[1,2]", "invalid-json"},
        {"id missing", R"({"op":"ping"})", "invalid-argument"},
        {"id a text", R"({"op":"ping","id":"9"})", "invalid-argument"},
        {"op a number", R"({"op":7,"id":9})", "invalid-argument"},
        {"unknown op", R"({"op":"teleport","id":9})", "unknown-op"},
        {"hello twice", R"({"op":"hello","id":9,"token":"x","version":"1","avatar":"1","name":"n"})",
         "wrong-state"},
        {"float value", props(R"({"k":1.5})"), "invalid-argument"},
        {"null value", props(R"({"k":null})"), "invalid-argument"},
        {"object value", props(R"({"k":{"a":1}})"), "invalid-argument"},
        {"mixed array", props(R"({"k":[1,"a"]})"), "invalid-argument"},
        {"int over int32", props(R"({"k":2147483648})"), "invalid-argument"},
        {"empty key", props(R"({"":1})"), "invalid-argument"},
        {"key too long", props("{\"" + std::string(65, 'k') + "\":1}"), "invalid-argument"},
        {"props a list", props("[1]"), "invalid-argument"},
        {"call name with a space", R"({"op":"call","id":9,"name":"a b","target":"all","args":[]})",
         "invalid-argument"},
        {"target unknown", R"({"op":"call","id":9,"name":"X","target":"master","args":[]})",
         "invalid-argument"},
        {"args not a list", R"({"op":"call","id":9,"name":"X","target":"all","args":{}})",
         "invalid-argument"},
        {"object argument", call(R"([{"a":1}])"), "invalid-argument"},
        {"too many arguments",
         call("[" +
              [] {
                  std::string s = "0";
                  // The leading 0 plus 32 more makes 33 arguments.
                  for (int i = 0; i < 32; ++i)
                      s += ",0";
                  return s;
              }() +
              "]"),
         "limit-exceeded"},
        {"arguments over 64 kB", call("[\"" + argText + "\"]"), "limit-exceeded"},
        {"props over 64 kB", props("{\"k\":\"" + argText + "\"}"), "limit-exceeded"},
        {"nested too deep", deep, "limit-exceeded"},
        {"seal by a non-master", R"({"op":"call","id":9,"name":"X","target":"others","args":[],"seal":true})",
         "permission-denied"},
        {"flags by a non-master", R"({"op":"setRoom","id":9,"open":false})", "permission-denied"},
        {"create while in a room",
         R"({"op":"create","id":9,"maxPlayers":5,"visible":true,"open":true,"props":{},"lobbyProps":[]})",
         "wrong-state"},
        {"frame over the limit", call("[\"" + bigText + "\"]"), "closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer peer(Port());
        EXPECT_EQ(ErrorCode(peer.Call(Json{{"op", "ping"}}, 1)), "unauthenticated") << "nothing before hello";
        // The case's text goes into the name, so each peer connects as a different player.
        ASSERT_EQ(ErrorCode(peer.Hello(Connect(std::string("raw ") + c.what).token)), "ok");
        ASSERT_EQ(ErrorCode(peer.Call(Json{{"op", "joinRandom"}, {"expected", {{"mode", 1}}}}, 2)), "ok");
        peer.SendText(c.frame);
        Json answer = peer.Answer(9);
        if (c.code == "closed")
            EXPECT_TRUE(peer.ClosedByServer());
        else
            EXPECT_EQ(ErrorCode(answer), c.code);
        // Leaving for good gives the seat back. A room made by Host is full at five members, so
        // without this the later cases would soon find no room to join.
        peer.Call(Json{{"op", "leave"}, {"forGood", true}}, 3);
    }
    // None of it reached the victim's room, and the room next door still plays.
    a.client->RaiseEvent("Tick", Target::Others, {1});
    ASSERT_TRUE(Until([&] { return b.calls.size() == 1; }));
    // The Tick has arrived next door by now. The host must have seen no X, and its table must not
    // hold k, the key most of the setProps cases try to write.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.client->CustomProperties().count("k") == 0);
}

// The flooder shares the mode 1 room with the host, whose recorded calls show how many frames were
// relayed; a and b in mode 5 show that another room is unaffected.
TEST_F(RoomsTest, AFloodIsCutAtTheRateLimitAndThenClosed) {
    Seat& host = Host("Host", 1);
    host.Record("F");
    Seat& a = Host("A", 5);
    Seat& b = Joiner("B", 5);
    b.Record("Tick");
    RawPeer flood(Port());
    ASSERT_EQ(ErrorCode(flood.Hello(Connect("Flood").token)), "ok");
    ASSERT_EQ(ErrorCode(flood.Call(Json{{"op", "joinRandom"}, {"expected", {{"mode", 1}}}}, 1)), "ok");
    // Frames within one second of the server's clock (it stands still): 1000 pass, hello and join
    // included; the rest are refused, and past twice the limit the connection is closed.
    for (int i = 0; i < 1200; ++i)
        flood.SendText(
            Json{{"op", "call"}, {"id", 100 + i}, {"name", "F"}, {"target", "others"}, {"args", {i}}}.dump());
    // Hello and join use two of the 1000 frames, leaving 998 calls: i = 0 to 997, with ids 100 to
    // 1097. Id 1098 is thus the first one refused.
    EXPECT_EQ(ErrorCode(flood.Answer(100 + 998)), "too-many-requests");
    ASSERT_TRUE(Until([&] { return host.calls.size() == 998; }));
    // The last relayed call carries i = 997, so the cut falls at the end and no earlier call was
    // dropped in its place.
    EXPECT_EQ(std::get<std::int32_t>(host.calls.back().args[0]), 997);
    // Refused frames count too: 2 + 1200 + 900 = 2102, which is past 2000, twice the limit.
    // Without these pings the total would stop at 1202 and the connection would stay open.
    for (int i = 0; i < 900; ++i)
        flood.SendText(Json{{"op", "ping"}, {"id", 5000 + i}}.dump());
    EXPECT_TRUE(flood.ClosedByServer());
    a.client->RaiseEvent("Tick", Target::Others, {});
    ASSERT_TRUE(Until([&] { return b.calls.size() == 1; }));
    EXPECT_EQ(host.calls.size(), 998u);
}

}  // namespace
}  // namespace rooms::test
