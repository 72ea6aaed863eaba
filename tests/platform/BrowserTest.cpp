/*
 * Checks which addresses Browser::Open passes on to the system and what it writes to the log. A
 * launcher set for the tests takes the place of the real one, so no browser starts and the
 * addresses that get through can be collected. Both tests set the launcher back to null before
 * they end, since it is shared by the whole process.
 */
#include "engine/Browser.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

// The one table of the web-link rule: the browser opener and the links of push messages both use it.
TEST(Browser, OpensOnlyWebAddresses) {
    // An address needs the http or https scheme, in either letter case, followed directly by a
    // host. So three slashes, or a query or fragment right after the two slashes, are refused.
    // Blanks and line breaks are refused wherever they stand, even before an otherwise good
    // address.
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.org/kanji?id=1", true},
        {"http://127.0.0.1:8080/verify", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"FILE:///home", false},
        {"ftp://example.org", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"intent://scan/#Intent;end", false},
        {"example.org/news", false},
        {"https:///etc/passwd", false},
        {"https://?q=1", false},
        {"https://#top", false},
        {" https://example.org", false},
        {"mailto:someone@example.org", false},
        {"https://", false},
        {"http:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--option", false},
        {"--help", false},
        {"", false},
    };
    std::vector<std::string> launched;
    // The lambda holds a reference to the local vector, so it must be taken out again before this
    // test returns.
    Browser::SetLauncherForTests([&](const std::string& url) { launched.push_back(url); });
    LogCapture log;
    std::vector<std::string> expected;
    int refused = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(Browser::Open(c.url), c.opened) << c.url;
        if (c.opened)
            expected.push_back(c.url);
        else
            ++refused;
    }
    Browser::SetLauncherForTests(nullptr);
    // Compares order and spelling too: the upper-case address arrives as it was given, not
    // lowered.
    EXPECT_EQ(launched, expected) << "only the allowed addresses reach the launcher";
    // Of the 22 cases 19 are refused, so 19 matching log entries are expected; one silent refusal
    // would break the count.
    EXPECT_EQ(log.CountContaining("refused to open"), refused) << "every refusal is logged";
}

TEST(Browser, LogsNeitherTokensNorPayloads) {
    // Swallows the address, since this test looks at the log alone.
    Browser::SetLauncherForTests([](const std::string&) {});
    LogCapture log;
    EXPECT_TRUE(Browser::Open("https://127.0.0.1:8080/verify?token=S3CRET"));
    EXPECT_FALSE(Browser::Open("javascript:steal('S3CRET')"));
    Browser::SetLauncherForTests(nullptr);
    // Covers both paths: the query of the opened link and the script text of the refused one.
    EXPECT_EQ(log.CountContaining("S3CRET"), 0) << "links may carry one-time tokens";
    // Exactly one, so an opened link leaves a trace that names its host and port but not its
    // query.
    EXPECT_EQ(log.CountContaining("127.0.0.1:8080"), 1) << "the host is logged";
}

}  // namespace
}  // namespace engine
