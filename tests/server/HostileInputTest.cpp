// Frames and request bodies as an attacker would write them: every one answers an error or closes only that
// connection, while a second client keeps being served.
#include <string>
#include <vector>

#include "server/Frame.h"
#include "server/Protocol.h"
#include "tests/server/ServerHarness.h"

namespace mirelo::test {
namespace {

std::string Nested(std::size_t depth, char open, char close, const std::string& inner = "1") {
    std::string out;
    out.reserve(depth * 6 + inner.size());
    for (std::size_t i = 0; i < depth; ++i)
        out += open == '{' ? std::string("{\"a\":") : std::string(1, open);
    out += inner;
    out.append(depth, close);
    return out;
}

struct HostileFrame {
    std::string name;
    std::string text;
    std::string expect;  // the error code answered, or "closed"
};

std::vector<HostileFrame> HostileFrames(const std::string& uid) {
    const std::string mine = "\"data/" + uid + "/o/u\"";
    std::vector<HostileFrame> cases = {
        {"op is an array", R"({"op":["get"],"id":1,"path":"w"})", "invalid-argument"},
        {"op is a number", R"({"op":7,"id":1,"path":"w"})", "invalid-argument"},
        {"op is null", R"({"op":null,"id":1,"path":"w"})", "invalid-argument"},
        {"op is an object", R"({"op":{"get":1},"id":1,"path":"w"})", "invalid-argument"},
        {"op is a bool", R"({"op":true,"id":1,"path":"w"})", "invalid-argument"},
        {"op missing", R"({"id":1,"path":"w"})", "invalid-argument"},
        {"op unknown and long", "{\"op\":\"" + std::string(5000, 'z') + "\",\"id\":1}", "unknown-op"},
        {"id is a text", R"({"op":"ping","id":"1"})", "invalid-argument"},
        {"id is a fraction", R"({"op":"ping","id":1.5})", "invalid-argument"},
        {"id is negative", R"({"op":"ping","id":-1})", "invalid-argument"},
        {"id is 2^53", R"({"op":"ping","id":9007199254740992})", "invalid-argument"},
        {"id is the largest unsigned", R"({"op":"ping","id":18446744073709551615})", "invalid-argument"},
        {"id past every number", R"({"op":"ping","id":1e400})", "invalid-json"},
        {"id is an array", R"({"op":"ping","id":[1]})", "invalid-argument"},
        {"path is a number", R"({"op":"get","id":1,"path":5})", "invalid-argument"},
        {"path is an array", R"({"op":"get","id":1,"path":["w"]})", "invalid-argument"},
        {"path is null", R"({"op":"listen","id":1,"path":null})", "invalid-argument"},
        {"path is an object", R"({"op":"set","id":1,"path":{"a":1},"value":1})", "invalid-argument"},
        {"path with a bad key", R"({"op":"get","id":1,"path":"w/a.b"})", "invalid-path"},
        {"token is a number", R"({"op":"auth","id":1,"token":12345})", "invalid-argument"},
        {"listener is a text", R"({"op":"unlisten","id":1,"listener":"3"})", "invalid-argument"},
        {"children is an array", "{\"op\":\"update\",\"id\":1,\"path\":" + mine + ",\"children\":[1]}",
         "invalid-argument"},
        {"children key with a dot",
         "{\"op\":\"update\",\"id\":1,\"path\":\"data/" + uid + "\",\"children\":{\"o/a.b\":1}}",
         "invalid-path"},
        {"value missing", "{\"op\":\"set\",\"id\":1,\"path\":" + mine + "}", "invalid-argument"},
        {"truncated", R"({"op":"get","id":1,"pa)", "invalid-json"},
        {"not JSON", "{op:get}", "invalid-json"},
        {"an array frame", "[1,2,3]", "invalid-json"},
        {"a text frame", "\"ping\"", "invalid-json"},
        {"empty frame", "", "invalid-json"},
        // A text frame must be UTF-8: the WebSocket layer closes the connection.
        {"invalid UTF-8", "{\"op\":\"get\",\"id\":1,\"path\":\"w\xff\xfe\"}", "closed"},
        {"10 MB + 1 text",
         "{\"op\":\"set\",\"id\":1,\"path\":" + mine + ",\"value\":\"" +
             std::string(protocol::kMaxValueBytes + 1, 'x') + "\"}",
         "limit-exceeded"},
        {"300 000 values",
         "{\"op\":\"set\",\"id\":1,\"path\":" + mine + ",\"value\":[" +
             [] {
                 std::string s = "0";
                 for (int i = 1; i < 300000; ++i)
                     s += ",0";
                 return s;
             }() +
             "]}",
         "limit-exceeded"},
        {"a frame over 16 MB",
         "{\"op\":\"set\",\"id\":1,\"path\":" + mine + ",\"value\":\"" +
             std::string(protocol::kMaxFrameBytes + 16, 'x') + "\"}",
         "closed"},
    };
    // Nesting just past the limit up to a million levels, as arrays, objects and an unclosed run.
    for (std::size_t depth : {std::size_t(100), std::size_t(1000), std::size_t(10000), std::size_t(100000),
                              std::size_t(1000000)}) {
        cases.push_back(
            {"arrays nested " + std::to_string(depth),
             "{\"op\":\"set\",\"id\":1,\"path\":" + mine + ",\"value\":" + Nested(depth, '[', ']') + "}",
             "limit-exceeded"});
        cases.push_back({"objects nested " + std::to_string(depth),
                         "{\"op\":\"update\",\"id\":1,\"path\":" + mine +
                             ",\"children\":" + Nested(depth, '{', '}') + "}",
                         "limit-exceeded"});
        cases.push_back(
            {"unclosed nesting " + std::to_string(depth), std::string(depth, '['), "limit-exceeded"});
    }
    return cases;
}

// The error code of the first error the peer got after a frame, or "closed".
std::string Outcome(DbClient& db) {
    while (auto f = db.NextFrame()) {
        if (f->contains("error") && (*f)["error"].is_object())
            return (*f)["error"].value("code", "");
    }
    return "closed";
}

TEST_F(ServerTest, HostileFramesAnswerAnErrorAndOthersStayServed) {
    Account attacker = Guest();
    Account other = Guest();
    auto keeper = Connect(other.token);
    std::string kept = "data/" + other.uid + "/o/u";
    ASSERT_EQ(keeper->Call({{"op", "set"}, {"path", kept}, {"value", "Lan"}})["ok"], true);
    auto db = Connect(attacker.token);
    for (const auto& c : HostileFrames(attacker.uid)) {
        db->SendRaw(c.text);
        EXPECT_EQ(Outcome(*db), c.expect) << c.name;
        if (c.expect == "closed") {
            db = Connect(attacker.token);
        } else {
            OJson pong = db->Call({{"op", "ping"}});
            EXPECT_EQ(pong.value("ok", false), true) << "the connection stays usable after: " << c.name;
        }
        OJson read = keeper->Call({{"op", "get"}, {"path", kept}});
        ASSERT_EQ(read.value("value", ""), "Lan") << "the other client after: " << c.name;
    }
}

TEST_F(ServerTest, BeforeSignInOnlySmallFramesAreRead) {
    auto stranger = Connect();
    stranger->SendRaw("{\"op\":\"auth\",\"id\":1,\"token\":\"" +
                      std::string(protocol::kMaxUnauthenticatedFrameBytes, 'a') + "\"}");
    EXPECT_EQ(Outcome(*stranger), "closed");
    auto small = Connect();
    small->SendRaw(R"({"op":"auth","id":1,"token":"abc"})");
    EXPECT_EQ(Outcome(*small), "unauthenticated");
}

struct HostileBody {
    const char* name;
    const char* method;
    std::string target;
    std::string body;
    int status;
    std::string code;
};

TEST_F(ServerTest, HostileRequestBodiesAnswerAnErrorAndOthersStayServed) {
    Account a = Guest();
    std::string mine = "/db/data/" + a.uid + "/o/u.json";
    const HostileBody cases[] = {
        {"PUT nested a million", "PUT", mine, Nested(1000000, '[', ']'), 400, "limit-exceeded"},
        {"PATCH nested objects", "PATCH", "/db/data/" + a.uid + ".json", Nested(100000, '{', '}'), 400,
         "limit-exceeded"},
        {"PATCH with an array", "PATCH", "/db/data/" + a.uid + ".json", "[1]", 400, "invalid-json"},
        {"PUT truncated", "PUT", mine, "{\"a\":", 400, "invalid-json"},
        {"PUT bad path", "PUT", "/db/data/" + a.uid + "/a%2Eb.json", "1", 400, "invalid-path"},
        {"PUT 10 MB + 1", "PUT", mine, "\"" + std::string(protocol::kMaxValueBytes + 1, 'x') + "\"", 400,
         "limit-exceeded"},
        {"sign-in e-mail a number", "POST", "/auth/signin", R"({"email":5,"password":"secret1"})", 400,
         "invalid-argument"},
        {"sign-up password an object", "POST", "/auth/signup", R"({"email":"a@b.co","password":{}})", 400,
         "invalid-argument"},
        {"sign-in body an array", "POST", "/auth/signin", "[]", 400, "invalid-json"},
        {"sign-up nested", "POST", "/auth/signup", Nested(100000, '{', '}'), 400, "invalid-json"},
        {"reset e-mail null", "POST", "/auth/reset/send", R"({"email":null})", 400, "invalid-argument"},
        {"provider an array", "POST", "/auth/provider/signin", R"({"provider":["google"],"idToken":"x"})",
         400, "invalid-argument"},
        {"identity page nested JSON", "POST", "/idp/google", Nested(100000, '[', ']'), 400, "invalid-json"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> headers = {{"Content-Type", "application/json"}};
        HttpAnswer r = Http(c.method, c.target, c.body, a.token, headers);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text.substr(0, 200);
        EXPECT_EQ(r.body["error"].value("code", ""), c.code) << c.name;
        EXPECT_EQ(Http("GET", "/status").status, 200) << "served after: " << c.name;
    }
    auto push = Http("POST", "/admin/push", R"({"title":7,"link":""})", server_->AdminToken());
    EXPECT_EQ(push.body["error"].value("code", ""), "invalid-argument") << "push title a number";
}

}  // namespace
}  // namespace mirelo::test
