// The dictionary drawn headless in both languages; the pictures are saved under
// <build>/screenshots/dictionary/ for a look, and the checks read the texts drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../games/GamesTestSupport.h"
#include "engine/UI.h"
#include "screens/dictionary/VocabularyController.h"
#include "tests/support/ScreenShot.h"

namespace {

using gamestest::GamesApp;
using gamestest::Vocabulary;

// Draws the dictionary screen once for each ShotCase and checks that the expected texts are among
// those drawn. One test body fills the static word data by hand, sets the language, opens the
// screen, brings it to the state its Shot names and saves the picture. The data and the language
// are set before the switch to the screen, so that the screen is built from them.
enum class Shot { MyWords, AllWords, Search, Help };

struct ShotCase {
    std::string name;
    Shot shot;
    Languages language;
    std::vector<std::string> texts;
};

class DictionaryScreenshot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(DictionaryScreenshot, DrawsTheDictionaryWithItsTexts) {
    const ShotCase& c = GetParam();
    engine::SdlPlatform platform(
        engine::PlatformOptions{1080, 1920, engine::DisplayMode::Headless, "shot", {}});
    ASSERT_TRUE(platform.Ok());
    Vocabulary vocab;
    GamesApp app;
    auto eat = vocab.Kanji("食", 5);
    auto day = vocab.Kanji("日", 5);
    struct W {
        const char *id, *word, *kana, *romaji, *en, *vi;
    } words[] = {
        {"1", "食べる", "たべる", "taberu", "to eat", "thực: ăn"},
        {"2", "食べ物", "たべもの", "tabemono", "food", "thực vật: đồ ăn"},
        {"3", "立ち食べ", "たちたべ", "tachitabe", "eating while standing", "lập thực: ăn đứng"},
        {"4", "日本", "にほん", "nihon", "Japan", "nhật bản: Nhật Bản"},
        {"5", "毎日", "まいにち", "mainichi", "every day", "mỗi nhật: mỗi ngày"},
        {"6", "一日中", "いちにちじゅう", "ichinichijuu", "all day long", "nhất nhật trung: cả ngày"},
    };
    for (const W& w : words) {
        // The first character of the id picks the kanji: word 3 goes with 食 and word 4 with 日.
        // Only that one character is compared, so an id such as "10" would count as 食.
        auto word = vocab.Word(w.id, {w.id[0] <= '3' ? eat : day}, w.word, w.kana, w.en, w.vi);
        word->Romaji = w.romaji;
        word->KanjiPairs = w.id[0] <= '3' ? "食" : "日";
    }
    // The key matches the entry only while 一日中 stays the last word of the table, since back()
    // takes the word added last.
    DataBaseManager::YojiDict.Insert("6", DataBaseManager::VocabList.back());
    DataBaseManager::UserData_KanjiList["食"]["1"];
    DataBaseManager::UserData_KanjiList["日"]["4"];
    // Progress is kept for words 1 and 4 and bookmarks for 5 and 4, which makes three distinct
    // words. That is the "3" expected in mywords_en, and "every day" (word 5) gets in through its
    // bookmark alone.
    DataBaseManager::UserData_Bookmarks = {"5", "4"};
    RegisterScreen(app.engine.Scenes(), ScreenName::Dictionary);
    app.engine.SetMeasurePainter(&platform.GetPainter());
    GameManager::GameLanguage = c.language;
    app.Switch(ScreenName::Dictionary, true);
    auto* dict = app.Controller<VocabularyController>();
    ASSERT_NE(dict, nullptr);
    switch (c.shot) {
        case Shot::MyWords:
            break;
        case Shot::AllWords:
            dict->SwitchDictionaryPanel();
            break;
        case Shot::Search:
            dict->SwitchDictionaryPanel();
            dict->ShowSearchPanel();
            // 食べ occurs in words 1, 2 and 3, in 立ち食べ not at the start, hence the count of 3 that
            // search_en expects.
            dict->inputFieldSearch->SetText("食べ");
            app.Step(35);
            break;
        case Shot::Help:
            dict->ShowNavigator();
            break;
    }
    app.Step(10);
    bool saved = false;
    const std::string texts = testsupport::SaveShot(platform, app.engine, "dictionary", c.name, &saved);
    EXPECT_TRUE(saved);
    // The match is by substring over all drawn text, so a short text such as "6" is also found
    // inside a longer one.
    for (const std::string& text : c.texts)
        EXPECT_NE(texts.find(text), std::string::npos) << "\"" << text << "\" in:\n" << texts;
}

INSTANTIATE_TEST_SUITE_P(
    Dictionary, DictionaryScreenshot,
    ::testing::Values(
        ShotCase{
            "mywords_en", Shot::MyWords, Languages::English, {"My words", "Hide Learned", "every day", "3"}},
        ShotCase{
            "mywords_vi", Shot::MyWords, Languages::Vietnamese, {"Từ của tôi", "Ẩn từ đã thuộc", "mỗi nhật"}},
        ShotCase{
            "allwords_en", Shot::AllWords, Languages::English, {"Dictionary", "6", "all day long", "四字"}},
        ShotCase{"allwords_vi", Shot::AllWords, Languages::Vietnamese, {"Từ điển", "cả ngày"}},
        ShotCase{"search_en", Shot::Search, Languages::English, {"食べ", "food", "3"}},
        ShotCase{"search_vi", Shot::Search, Languages::Vietnamese, {"đồ ăn"}},
        ShotCase{"help_en", Shot::Help, Languages::English, {"Close"}},
        ShotCase{"help_vi", Shot::Help, Languages::Vietnamese, {"Đóng"}}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return info.param.name; });

}  // namespace
