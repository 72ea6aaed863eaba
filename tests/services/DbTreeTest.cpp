// The tree rules the client shares with the server: key validity, child order, stored form of written
// values, and the readers' number rule.
#include <gtest/gtest.h>

#include "services/DbTree.h"
#include "services/Endpoint.h"

namespace services::dbtree {
namespace {

TEST(DbTree, PathsRefuseKeysTheServerRefuses) {
    // The empty path is the root and is valid, but an empty key inside a path is not: a doubled,
    // leading or trailing slash is refused. Bytes beyond ASCII are accepted, control characters
    // are not.
    struct Case {
        const char* path;
        bool ok;
    } cases[] = {{"", true},     {"data/abc/k/日", true}, {"a//b", false}, {"/a", false},   {"a/", false},
                 {"a.b", false}, {"a$", false},           {"a#", false},   {"a[0]", false}, {"a\x01", false}};
    for (const auto& c : cases) {
        std::vector<std::string> keys;
        EXPECT_EQ(SplitPath(c.path, &keys, nullptr), c.ok) << c.path;
    }
}

TEST(DbTree, NormalizeStoresWhatTheServerStores) {
    // Whole-number keys come first by value, so 9 stands before 10, while "09" has a leading zero
    // and sorts as text. Arrays become objects keyed by index. Nulls and empty objects vanish, and
    // so do parents left empty by that, but 0 is a value and stays.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"b":1,"10":1,"9":1,"a":1,"09":1})", R"({"9":1,"10":1,"09":1,"a":1,"b":1})"},
        {R"(["x","y"])", R"({"0":"x","1":"y"})"},
        {R"({"a":{},"b":null,"c":{"d":null}})", "null"},
        {R"({"a":{"b":{}},"c":0})", R"({"c":0})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Normalize(Json::parse(c.in)).dump(), c.out) << c.in;
}

TEST(DbTree, SetAtPrunesEmptyParents) {
    Json root = Json::parse(R"({"data":{"u":{"i":{"5":""}}},"w":1})");
    // Writing null deletes. Removing key 5 empties i, then u, then data, so all of them go and
    // only w remains. The next write has to create the missing parents again.
    SetAt(root, {"data", "u", "i", "5"}, Json());
    EXPECT_EQ(root.dump(), R"({"w":1})");
    SetAt(root, {"data", "u", "k", "日"}, 0);
    EXPECT_EQ(GetAt(root, {"data", "u", "k", "日"}), Json(0));
}

TEST(DbTree, NumbersReadAsJsonNumbersOrDecimalText) {
    // The whole text must be an integer: "12a" is not read as 12. The number 3.0 has no fraction
    // and reads as 3, and true does not count as 1.
    struct Case {
        Json value;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {Json(42), 42},
        {Json("42"), 42},
        {Json("-7"), -7},
        {Json(3.0), 3},
        {Json("4.5"), std::nullopt},
        {Json(""), std::nullopt},
        {Json("12a"), std::nullopt},
        {Json(true), std::nullopt},
        {Json(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsInteger(c.value), c.expected) << c.value.dump();
}

TEST(DbTree, ServerAddressesParse) {
    struct Case {
        const char* url;
        bool ok;
        int port;
    } cases[] = {{"http://127.0.0.1:8080", true, 8080},
                 {"ws://example.org:9/db", true, 9},
                 {"http://example.org", true, 80},
                 {"https://example.org", false, 0},
                 {"http://host:0", false, 0},
                 {"http://:80", false, 0},
                 {"ftp://x", false, 0}};
    for (const auto& c : cases) {
        std::string error;
        auto e = Endpoint::Parse(c.url, &error);
        ASSERT_EQ(e.has_value(), c.ok) << c.url << " " << error;
        if (e) {
            EXPECT_EQ(e->port, c.port) << c.url;
        }
    }
}

}  // namespace
}  // namespace services::dbtree
