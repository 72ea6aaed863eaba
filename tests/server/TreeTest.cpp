// The pure tree rules that both clients and stored files depend on: child order and key validity.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/Tree.h"

namespace mirelo::tree {
namespace {

// Checks the tree functions directly, with no server or data folder. Sorting through KeyLess and
// writing through Dump must agree on one child order, at the top level and inside nested objects.
// ParsePath turns a path's text into keys, or fails and fills the error.
TEST(TreeOrder, IntegerKeysComeFirstNumericallyThenBytes) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> sorted;
    } cases[] = {
        {{"10", "9", "100", "2"}, {"2", "9", "10", "100"}},
        {{"a", "1", "B", "-1"}, {"1", "-1", "B", "a"}},
        {{"007", "7", "70"}, {"7", "70", "007"}},                      // a leading zero makes it text
        {{"1234567890123456789", "2"}, {"2", "1234567890123456789"}},  // 19 digits: text
        {{"ab", "a", "b"}, {"a", "ab", "b"}},
    };
    for (const auto& c : cases) {
        auto keys = c.keys;
        std::sort(keys.begin(), keys.end(),
                  [](const std::string& a, const std::string& b) { return KeyLess(a, b); });
        // In the second case only 1 counts as an integer. The key -1 is text, and bytes decide the
        // rest: '-' is 0x2D, 'B' 0x42, 'a' 0x61.
        EXPECT_EQ(keys, c.sorted);
    }
}

TEST(TreeDump, NestedObjectsUseTheSameOrder) {
    // Plain byte order would put "10" before "2" inside k.
    Json v = Json::parse(R"({"k":{"b":1,"2":2,"10":3},"1":true})");
    EXPECT_EQ(Dump(v), R"({"1":true,"k":{"2":2,"10":3,"b":1}})");
}

TEST(TreeDump, InvalidUtf8IsReplacedNotThrown) {
    struct Case {
        std::string text, dumped;
    } cases[] = {
        {"bad \xff byte", "\"bad \xEF\xBF\xBD byte\""},
        {"cut \xE6\x97", "\"cut \xEF\xBF\xBD\""},
        {"Vi\xE1\xBB\x87t", "\"Vi\xE1\xBB\x87t\""},  // valid text stays as it is
    };
    // E6 97 is the start of a three-byte character, and the pair becomes one U+FFFD, not one for
    // each byte.
    for (const Case& c : cases) {
        std::string dumped;
        EXPECT_NO_THROW(dumped = Dump(Json(c.text))) << c.text;
        EXPECT_EQ(dumped, c.dumped) << "a bad sequence becomes U+FFFD, the rest is kept";
    }
}

TEST(TreePath, EmptySegmentsAreSkippedAndBadKeysRefused) {
    Path p;
    Error e;
    // The leading, doubled and trailing slashes add no keys, which leaves three.
    ASSERT_TRUE(ParsePath("/data//u1/g/", &p, &e));
    EXPECT_EQ(p, (Path{"data", "u1", "g"}));
    EXPECT_FALSE(ParsePath("data/u.1", &p, &e));
    EXPECT_EQ(e.code, "invalid-path");
    EXPECT_TRUE(ParsePath("k/\xe6\xbc\xa2", &p, &e)) << "kanji are valid keys";
}

}  // namespace
}  // namespace mirelo::tree
