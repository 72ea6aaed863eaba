// One table for the key rule of the database, run against both ends: the server's path check and the app
// client's, and both child orders. A key one side takes and the other refuses would make a write the
// client queued offline fail for good at the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/Tree.h"
#include "services/DbTree.h"

namespace {

struct KeyCase {
    const char* name;
    std::string key;
    bool valid;
};

const std::vector<KeyCase>& KeyCases() {
    static const std::vector<KeyCase> cases = {
        {"letters", "abc", true},
        {"digits", "123", true},
        {"non-ASCII", "日本", true},
        {"space and punctuation", "a b-c_d:e,f!", true},
        {"768 bytes", std::string(768, 'k'), true},
        {"empty", "", false},
        {"769 bytes", std::string(769, 'k'), false},
        {"dot", "a.b", false},
        {"dollar", "a$", false},
        {"hash", "#", false},
        {"open bracket", "a[", false},
        {"close bracket", "]", false},
        {"slash", "a/b", false},
        {"control character", "a\x01", false},
        {"newline", "a\n", false},
        {"delete", "a\x7f", false},
    };
    return cases;
}

TEST(KeyRule, ServerAndClientTakeTheSameKeys) {
    for (const auto& c : KeyCases()) {
        std::string why;
        EXPECT_EQ(mirelo::tree::IsValidKey(c.key, &why), c.valid) << "server: " << c.name;
        EXPECT_EQ(services::dbtree::IsValidKey(c.key), c.valid) << "client: " << c.name;
        // As the one key of a path below a node, on both sides.
        mirelo::tree::Path path;
        mirelo::tree::Error err;
        std::vector<std::string> keys;
        if (c.key.find('/') == std::string::npos && !c.key.empty()) {
            EXPECT_EQ(mirelo::tree::ParsePath("data/" + c.key, &path, &err), c.valid)
                << "server path: " << c.name;
            EXPECT_EQ(services::dbtree::SplitPath("data/" + c.key, &keys, nullptr), c.valid)
                << "client path: " << c.name;
        }
    }
}

TEST(KeyRule, ServerAndClientOrderChildrenAlike) {
    const std::vector<std::vector<std::string>> sets = {
        {"10", "9", "100", "2", "a", "-1", "B", "007", "7", "70", "1234567890123456789", "ab", "0", "00"},
    };
    for (auto keys : sets) {
        auto server = keys, client = keys;
        std::sort(server.begin(), server.end(),
                  [](const std::string& a, const std::string& b) { return mirelo::tree::KeyLess(a, b); });
        std::sort(client.begin(), client.end(), services::dbtree::ServerKeyLess);
        EXPECT_EQ(server, client);
        EXPECT_EQ(server, (std::vector<std::string>{"0", "2", "7", "9", "10", "70", "100", "-1", "00", "007",
                                                    "1234567890123456789", "B", "a", "ab"}));
    }
}

}  // namespace
