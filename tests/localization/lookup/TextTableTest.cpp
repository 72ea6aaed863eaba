// Checks of the built-in text table as the program carries it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "localization/LanguageManager.h"
#include "localization/TextTable.h"

namespace {

// The tests read the table that LanguageManager itself serves, not a copy parsed for them.
const TextTable& Table() {
    return LanguageManager::Table();
}

// Every text key written out in the program's sources: string literals that start with the first part
// of a table key and a dot. A literal ending in a dot is the stem of a family built by its caller.
std::map<std::string, std::string> KeysInSources() {
    // Holds the part of each key before its first dot: "share.cancel" and "share.close" both give
    // "share", which the set keeps once. A key without a dot would go in whole, because substr
    // then gets npos as its length.
    std::set<std::string> stems;
    for (const auto& key : Table().Keys())
        stems.insert(key.substr(0, key.find('.')));
    std::string alternatives;
    for (const auto& stem : stems)
        alternatives += (alternatives.empty() ? "" : "|") + stem;
    // The last character before the closing quote must be a letter, a digit or a hyphen.
    // "share.cancel" therefore matches, while a stem such as "tutorial.step." does not and is not
    // reported as a key without texts. Stems need no escaping as long as keys keep to lower-case
    // letters, digits, dots and hyphens, which a test below checks.
    const std::regex literal("\"((?:" + alternatives + ")\\.[a-z0-9.-]*[a-z0-9-])\"");
    std::map<std::string, std::string> found;  // key -> a file using it
    const std::filesystem::path src = std::filesystem::path(MIRELO_SOURCE_DIR) / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        std::ifstream in(entry.path());
        // The extra parentheses around the first iterator keep this line from being read as the
        // declaration of a function.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The iterator refers to text and literal without copying them, so both must outlive the
        // loop. Group 1 is the key without its quotes, and emplace keeps the first file found for
        // a key that several files use.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator();
             ++it)
            found.emplace((*it)[1].str(), entry.path().lexically_relative(src).string());
    }
    return found;
}

// Returns a set, so order and repetition do not matter: "{1} {0} {0}" and "{0} {1}" compare equal,
// as a translation may reorder its values.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    return found;
}

// Both texts of a key in one language each.
std::string Vi(const std::string& key) {
    // The key must be in the table, since Find returns null for an unknown one. Index 0 holds the
    // Vietnamese text and index 1 the English one.
    return (*Table().Find(key))[0];
}
std::string En(const std::string& key) {
    return (*Table().Find(key))[1];
}

}  // namespace

TEST(TextTable, HoldsEveryKeyTheSourcesUse) {
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(Table().Errors().empty()) << "first error: " << Table().Errors().front();
    const auto used = KeysInSources();
    // A scan that found nothing would leave the loop below without work and let the test pass; the
    // lower bound rules that out.
    EXPECT_GE(used.size(), 50u) << "the scan finds the keys the screens and messages use";
    for (const auto& [key, file] : used)
        EXPECT_NE(Table().Find(key), nullptr) << key << " (used in src/" << file << ") has no texts";
}

TEST(TextTable, EveryEntryIsWellFormedInBothLanguages) {
    // regex_match has to cover the whole key, so one wrong character or a 47th one fails it.
    static const std::regex keyForm("[a-z0-9.-]{1,46}");
    for (const auto& key : Table().Keys()) {
        EXPECT_TRUE(std::regex_match(key, keyForm)) << key;
        const auto& pair = *Table().Find(key);
        EXPECT_FALSE(pair[0].empty()) << key << ": Vietnamese text is empty";
        EXPECT_FALSE(pair[1].empty()) << key << ": English text is empty";
        // A placeholder present in only one language would drop its value there or show the braces
        // unfilled.
        EXPECT_EQ(Placeholders(pair[0]), Placeholders(pair[1])) << key << ": placeholders differ";
        for (const auto& text : pair) {
            EXPECT_EQ(text.find("${"), std::string::npos) << key << ": a built-in value was not put in";
            // Vietnamese letters all have precomposed forms: a combining mark (U+0300..U+036F,
            // UTF-8 CC 80..CD AF) means the text is not in NFC and will not compare equal.
            for (std::size_t i = 0; i + 1 < text.size(); ++i) {
                // Plain char may be signed, and a byte such as 0xCC would then be negative and
                // never equal 0xCC.
                const auto b0 = static_cast<unsigned char>(text[i]);
                const auto b1 = static_cast<unsigned char>(text[i + 1]);
                // Lead byte CC covers U+0300 to U+033F with any second byte. Under CD only second
                // bytes up to AF count, U+0340 to U+036F; CD B0 is already U+0370, a Greek letter.
                EXPECT_FALSE(b0 == 0xCC || (b0 == 0xCD && b1 <= 0xAF)) << key << ": combining mark";
            }
        }
    }
}

// Callers join these keys from a stem and a value, so the scan of string literals cannot find them
// and they are listed by hand. A new member of a family has to be added here to be checked.
TEST(TextTable, FamiliesBuiltByCallersResolve) {
    const char* keys[] = {"share.progress.s",
                          "share.progress.k",
                          "setting.language.vi",
                          "setting.language.en",
                          "kanjilist.filter.-1",
                          "kanjilist.filter.0",
                          "kanjilist.filter.1",
                          "kanjilist.filter.2",
                          "kanjilist.filter.3",
                          "worldmap.dailytasks.readnews",
                          "worldmap.dailytasks.watchvideo",
                          "worldmap.dailytasks.playkbg",
                          "worldmap.dailytasks.playkmg",
                          "worldmap.dailytasks.playfcg"};
    for (const char* key : keys)
        EXPECT_NE(Table().Find(key), nullptr) << key;
    for (int step = 1; step <= 9; ++step)
        EXPECT_NE(Table().Find("tutorial.step." + std::to_string(step)), nullptr) << step;
    EXPECT_EQ(Table().Find("share.progress.0"), nullptr) << "no pack has no name";
    // The first number past the end of the family must have no entry, which pins its range to -1
    // through 3.
    EXPECT_EQ(Table().Find("kanjilist.filter.4"), nullptr);
}

// Each row looks for a piece of text with its surrounding markup, so a number matches only as a
// whole: ">2</color>" is not found in ">12</color>" or ">20</color>". A key may have several rows,
// one for each piece to check.
TEST(TextTable, BuiltInValuesFollowTheRuleConstants) {
    struct Case {
        const char* key;
        std::string vietnamese;  // must occur in the Vietnamese text
        std::string english;     // must occur in the English text
    } cases[] = {
        {"kanjiboard.hint.boostround", ">1, 5, 10, 15, 20, 25, 30, 35, 40, 45</color>",
         ">1, 5, 10, 15, 20, 25, 30, 35, 40, 45</color>"},
        {"kanjiboard.hint.boostround", "<color=#FFAE00>50</color>.", "<color=#FFAE00>50</color>."},
        {"game.kanjicardgamebot.disable", "<color=#FFAE00>30</color> Kanji",
         "<color=#FFAE00>30</color> Kanji"},
        {"game.kanjicardgamebot.disable", "(Hiện tại: {0})", "(Current: {0})"},
        {"kanjiboard.intro.boost", "<color=#FFAE00>0.1</color>", "<color=#FFAE00>0.1</color>"},
        {"kanjiboard.intro.boosticon", ">x0.1</color>", ">x0.1</color>"},
        {"kanjiboard.intro.buffer.2", ">1.5</color>", ">1.5</color>"},
        {"kanjiboard.intro.buffer.2", ">x10%</color>", ">x10%</color>"},
        {"kanjiboard.intro.extraarm", ">2</color>", ">2</color>"},
        {"kanjiboard.intro.goldicon", "(tối đa <color=#FFAE00>10$</color>)",
         "(up to <color=#FFAE00>10$</color>)"},
        {"worldmap.dailytasks.intro", "<color=#FFAE00>10</color> vàng", "<color=#FFAE00>10</color> gold"},
        {"worldmap.dailytasks.notification.completeall", "<color=#FFAE00>10</color>",
         "<color=#FFAE00>10</color>"},
        {"matchmatching.playwithai", "ít nhất 2 người", "at least 2 players"},
        {"kanjiboard.intro.yojipackpurchase", "<color=#6E107D>四字熟語</color>",
         "<color=#6E107D>四字熟語</color>"},
        {"setting.reminder.label", "<color=#8D8D8D><i>", "<color=#8D8D8D><i>"},
        {"tutorial.step.2", "<color=#FFF>", "<color=#FFF>"},
        {"game.kanjimatchinggame.withfiltered", "Nhóm 5 Kanji với", "5 Kanji Group with"},
        {"worldmap.dailytasks.playkmg", "Chơi một Nhóm 5 Kanji", "Play a 5 Kanji Group"},
        {"about.info.introduce",
         "<color=#FFAE00>Mirelo</color> 2.4\nTác giả: ", "<color=#FFAE00>Mirelo</color> 2.4\nAuthor: "},
        {"tutorial.step.1", "tặng bạn 30 thẻ", "give you 30 slots"},
    };
    for (const auto& c : cases) {
        // An assertion rather than an expectation, because Vi and En below dereference the result
        // of Find.
        ASSERT_NE(Table().Find(c.key), nullptr) << c.key;
        EXPECT_NE(Vi(c.key).find(c.vietnamese), std::string::npos) << c.key << ": " << Vi(c.key);
        EXPECT_NE(En(c.key).find(c.english), std::string::npos) << c.key << ": " << En(c.key);
    }
    // Compared whole, since a search would also accept extra words around the name.
    EXPECT_EQ(Vi("game.kanjimatchinggame"), "Nhóm 5 Kanji");
    EXPECT_EQ(En("game.kanjimatchinggame"), "5 Kanji Group");
}

TEST(TextTable, StudyPlansCarryTheirOwnNames) {
    EXPECT_EQ(Vi("share.progress.s"), "Lộ trình cấp tốc");
    EXPECT_EQ(En("share.progress.s"), "Intensive plan");
    EXPECT_EQ(Vi("share.progress.k"), "Lộ trình từng bước");
    EXPECT_EQ(En("share.progress.k"), "Step-by-step plan");
}

TEST(TextTable, RankNamesSplitIntoSixInBothLanguages) {
    for (const std::string& text : {Vi("statistics.detail.level"), En("statistics.detail.level")}) {
        std::vector<std::string> names;
        std::size_t pos = 0;
        // Each round starts at the previous closing bracket, so the search moves on to the next
        // name. In "[A][B]" the first round finds 0 and 2 and takes "A"; the next search starts at
        // 2 and finds the bracket at 3.
        while ((pos = text.find('[', pos)) != std::string::npos) {
            const std::size_t close = text.find(']', pos);
            // Stops here because an unclosed bracket would make substr take the rest of the text
            // as a name.
            ASSERT_NE(close, std::string::npos) << text;
            names.push_back(text.substr(pos + 1, close - pos - 1));
            pos = close;
        }
        ASSERT_EQ(names.size(), 6u) << text;
        for (const auto& name : names)
            EXPECT_FALSE(name.empty()) << text;
    }
    // The 17 characters are the first name with both its brackets, which also fixes which rank
    // comes first.
    EXPECT_EQ(En("statistics.detail.level").substr(0, 17), "[Legend Of Kanji]");
}

TEST(TextTable, EveryCharacterHasAGlyphInTheLoadedFonts) {
    engine::Fonts fonts;
    ASSERT_TRUE(fonts.Ok()) << "the main font must open";
    for (const auto& key : Table().Keys()) {
        for (const auto& text : *Table().Find(key)) {
            // Reset for each text, so a failure message cannot show a character left over from an
            // earlier one.
            char32_t missing = 0;
            EXPECT_TRUE(fonts.HasGlyphs(text, &missing))
                << key << ": no glyph for U+" << std::hex << static_cast<unsigned>(missing);
        }
    }
}
