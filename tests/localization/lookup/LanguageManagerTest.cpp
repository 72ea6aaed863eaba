/*
 * Checks how a key becomes text in the current language, for single keys and for keys joined with
 * plus signs. Each lookup follows the global GameManager::GameLanguage, which the fixture puts
 * back to English around each test so that no test inherits another's choice. Misses show up in
 * two ways, as the key standing in the returned text and as a log line, and the tests compare
 * both.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "engine/Log.h"
#include "localization/LanguageManager.h"

namespace {

const std::string kMiss = "Cannot find language key: ";

class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override { GameManager::GameLanguage = Languages::English; }
    void TearDown() override { GameManager::GameLanguage = Languages::English; }
};

}  // namespace

// Any value but 0 gives English, so the language cannot serve directly as an index into a pair of
// texts: 2 and -1 would fall outside it.
TEST_F(LanguageManagerTest, LanguageZeroIsVietnameseAndEveryOtherValueEnglish) {
    struct Case {
        int language;
        const char* expected;
    } cases[] = {{0, "Hủy bỏ"}, {1, "Cancel"}, {2, "Cancel"}, {-1, "Cancel"}};
    for (const auto& c : cases) {
        GameManager::GameLanguage = static_cast<Languages>(c.language);
        EXPECT_EQ(LanguageManager::GetText("share.cancel"), c.expected) << "language " << c.language;
    }
}

TEST_F(LanguageManagerTest, ALanguageChangeAppliesToTheNextLookupWithoutARebuild) {
    EXPECT_EQ(LanguageManager::GetText("share.close"), "Close");
    // Read after the first lookup, which builds the table if no earlier test has, so the count is
    // 1 whether this test runs alone or with others.
    const auto builds = LanguageManager::BuildCount();
    GameManager::GameLanguage = Languages::Vietnamese;
    EXPECT_EQ(LanguageManager::GetText("share.close"), "Đóng");
    EXPECT_EQ(LanguageManager::BuildCount(), builds);
    EXPECT_EQ(builds, 1u);
}

TEST_F(LanguageManagerTest, CompositeKeysTranslateEachDottedPartInItsPlace) {
    // The expected texts are themselves looked up, so the cases test the joining and survive a
    // change of wording.
    const std::string kanji = LanguageManager::GetApartText("share.kanji");
    const std::string level = LanguageManager::GetApartText("share.level");
    struct Case {
        const char* name;
        std::string key;
        std::string expected;
        int missLines;       // "Cannot find language key: " lines expected
        std::string missed;  // the key those lines name
    } cases[] = {
        {"first key is the beginning of the second", "setting.chooseprogress+setting.chooseprogress.label",
         "Choose your pack<i>remind you to learn every day following your pack progress</i>", 0, ""},
        {"blanks around the plus stay", "share.kanji + share.level", kanji + "  " + level, 0, ""},
        {"a part without a dot stays as written", "share.level+ 5", level + " 5", 0, ""},
        {"a lone plus", "+", "", 0, ""},
        {"two letters", "a+b", "ab", 0, ""},
        {"empty parts between plus signs", "share.kanji++share.level", kanji + level, 0, ""},
        {"an unknown dotted part stands in the result", "share.kanji+share.nosuchkey",
         kanji + "share.nosuchkey", 1, "share.nosuchkey"},
        {"an unknown part is trimmed before it stands in", "share.kanji+ share.nosuchkey ",
         kanji + " share.nosuchkey ", 1, "share.nosuchkey"},
        {"a returned text is not translated again", "share.progress.s+share.kanji",
         LanguageManager::GetApartText("share.progress.s") + kanji, 0, ""},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the misses of one case out of the next one's count.
        engine::LogCapture log;
        EXPECT_EQ(LanguageManager::GetText(c.key), c.expected) << c.name;
        EXPECT_EQ(log.CountContaining(kMiss), c.missLines) << c.name;
        if (c.missLines > 0) {
            // The count above accepts any key after the prefix; this one ties the lines to the
            // trimmed key. For "share.kanji+ share.nosuchkey " the log names "share.nosuchkey",
            // while the result keeps the blanks on both sides.
            EXPECT_EQ(log.Count(kMiss + c.missed), c.missLines) << c.name;
        }
    }
}

TEST_F(LanguageManagerTest, AnUnknownKeyComesBackUnchangedAndIsLogged) {
    struct Case {
        const char* name;
        std::string key;
    } cases[] = {
        {"empty key", ""},
        {"misspelt key", "share.cancle"},
        {"a blank in front of a plain key", " share.cancel"},
        {"a composite key through the single lookup", "share.kanji+share.level"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        // GetText would split a key with a plus sign into its parts, so such a key goes to
        // GetApartText, which looks up the whole string as one key and misses.
        const std::string text = c.key.find('+') == std::string::npos ? LanguageManager::GetText(c.key)
                                                                      : LanguageManager::GetApartText(c.key);
        EXPECT_EQ(text, c.key) << c.name;
        EXPECT_EQ(log.Count(kMiss + c.key), 1) << c.name;
        EXPECT_EQ(log.Lines().size(), 1u) << c.name << ": only the one line is logged";
    }
}
