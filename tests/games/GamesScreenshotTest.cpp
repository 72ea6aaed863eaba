// The practice games drawn headless by the real renderer, in both languages. Each picture is saved
// under <build>/screenshots/games/ for a look; the checks read the texts that were drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GamesTestSupport.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/games/FlashCardGameController.h"
#include "screens/games/KanjiMatchingController.h"
#include "shell/InGameTopPanelController.h"
#include "tests/support/TextRecorder.h"

namespace {

using gamestest::GamesApp;
using gamestest::Vocabulary;

using testsupport::TextRecorder;

// The shot picks the branch of the switch in the test body: the Flash values share one setup, the
// Match values the other. A new value also needs its case label there, since the switch has no
// default and the test would draw the first scene untouched.
enum class Shot {
    FlashHelp,
    FlashFront,
    FlashBack,
    FlashWords,
    FlashPause,
    MatchQuestion,
    MatchChoices,
    MatchResult
};

// `name` serves twice, as the file name of the picture and as the suffix of the test name, so it
// has to be unique and made of letters, digits and underscores. Each entry of `texts` is looked up
// on its own as a substring of what was drawn.
struct ShotCase {
    std::string name;
    Shot shot;
    Languages language;
    std::vector<std::string> texts;
};

// The suite carries no state; a case sets up what it needs in the test body, because the order of
// platform, vocabulary and app matters there.
class GamesScreenshot : public ::testing::TestWithParam<ShotCase> {};

// The order of the kanji counts: 日 is added first, so it is KanjiList[0], the card of the flash
// card shots. It is listed under four words: 1, 2, 3 and 5. A word is listed under the kanji
// passed in the braces, not under those in its text, so 山川 is listed under 山 alone.
void FillVocabulary(Vocabulary& vocab) {
    auto day = vocab.Kanji("日", 5, "ニチ、ジツ / ひ、か", "day, sun", "nhật: ngày, mặt trời");
    auto book = vocab.Kanji("本", 5, "ホン / もと", "book, origin", "bản: sách, gốc");
    auto person = vocab.Kanji("人", 5, "ジン、ニン / ひと", "person", "nhân: người");
    auto mountain = vocab.Kanji("山", 5, "サン / やま", "mountain", "sơn: núi");
    auto river = vocab.Kanji("川", 5, "セン / かわ", "river", "xuyên: sông");
    vocab.Word("1", {day, book}, "日本", "にほん", "Japan", "nhật bản: Nhật Bản");
    vocab.Word("2", {day}, "毎日", "まいにち", "every day", "mỗi nhật: mỗi ngày");
    vocab.Word("3", {day}, "日曜日", "にちようび", "Sunday", "nhật diệu nhật: chủ nhật");
    vocab.Word("4", {book}, "本屋", "ほんや", "bookshop", "bản ốc: hiệu sách");
    vocab.Word("5", {person, day}, "日本人", "にほんじん", "Japanese person", "nhật bản nhân: người Nhật");
    vocab.Word("6", {person}, "大人", "おとな", "adult", "đại nhân: người lớn");
    vocab.Word("7", {mountain}, "富士山", "ふじさん", "Mount Fuji", "phú sĩ sơn: núi Phú Sĩ");
    vocab.Word("8", {river}, "川口", "かわぐち", "river mouth", "xuyên khẩu: cửa sông");
    vocab.Word("9", {mountain}, "山川", "さんせん", "mountains and rivers", "sơn xuyên: núi sông");
}

TEST_P(GamesScreenshot, DrawsTheGameWithItsTexts) {
    const ShotCase& c = GetParam();
    // Declared first and so destroyed last: the app's engine is given a pointer to this platform's
    // painter below. The size equals the screen size of GamesApp::DefaultSettings(), so the layout
    // fills the picture exactly.
    engine::SdlPlatform platform(
        engine::PlatformOptions{1080, 1920, engine::DisplayMode::Headless, "shot", {}});
    // Stops the case here if the platform did not come up, before its painter is used.
    ASSERT_TRUE(platform.Ok());
    Vocabulary vocab;
    FillVocabulary(vocab);
    GamesApp app;
    // Set before a game screen is opened, so that its texts can be measured with the painter
    // family that draws them.
    app.engine.SetMeasurePainter(&platform.GetPainter());
    // These statics are assigned after `app` is built, because the GamesApp constructor runs
    // GameManager::Reset(). With both first-time flags false the games open without their help;
    // FlashHelp turns its own flag back on below.
    GameManager::GameLanguage = c.language;
    GameManager::IsOpenFCGFirstTime = false;
    GameManager::IsOpenKMGFirstTime = false;
    // Both ids are words of 日, one marked with 1 and one with 0, so the flash card shots have user
    // data of both values behind their card.
    DataBaseManager::UserData_VocabCheck.Insert("3", 1);
    DataBaseManager::UserData_VocabCheck.Insert("5", 0);

    switch (c.shot) {
        case Shot::FlashHelp:
        case Shot::FlashFront:
        case Shot::FlashBack:
        case Shot::FlashWords:
        case Shot::FlashPause: {
            // True for FlashHelp alone, and set ahead of the switch because the help appears as
            // the screen opens.
            GameManager::IsOpenFCGFirstTime = c.shot == Shot::FlashHelp;
            FlashCardGameController::Level = -1;
            // A deck of one card, 日, which gives the total in the expected "0 / 1".
            FlashCardGameController::ReferKanjiList = {DataBaseManager::KanjiList[0]};
            app.Switch(ScreenName::FlashCardGame);
            auto* game = app.Controller<FlashCardGameController>();
            ASSERT_NE(game, nullptr);
            // At most one of the three steps below runs. FlashFront and FlashHelp match none of
            // them and are drawn as the screen opened.
            if (c.shot == Shot::FlashBack)
                game->SwitchCardDetail();
            if (c.shot == Shot::FlashWords)
                game->ExpandVocab();
            if (c.shot == Shot::FlashPause)
                game->topPanel->ShowSetting();
            break;
        }
        case Shot::MatchQuestion:
        case Shot::MatchChoices:
        case Shot::MatchResult: {
            // Has to come before the copy of KanjiList below: it replaces the kanji objects by new
            // ones that know their word ids, and an earlier copy would keep the ones without.
            vocab.FinishPairs();
            // The bare index expression is there for its side effect, an entry for each kanji in
            // the user's data. The result lists words under kanji the user holds, so MatchResult
            // needs them for its "★".
            for (const auto& k : DataBaseManager::KanjiList)
                DataBaseManager::UserData_KanjiList[k->Kanji()];
            GameManager::Game_KanjiList = DataBaseManager::KanjiList;
            app.Switch(ScreenName::KanjiMatchingGame);
            auto* game = app.Controller<KanjiMatchingController>();
            ASSERT_NE(game, nullptr);
            // Ends the count-down at once; the few frames after it let the first question come up,
            // which IsAsking() confirms.
            game->SkipCountDownReady();
            app.Step(3);
            ASSERT_TRUE(game->IsAsking());
            // A question takes three picks: the kanji, the word, the meaning. This makes the first
            // two right, so the picture shows the last step with a combo running.
            if (c.shot == Shot::MatchChoices) {
                std::string right;
                // No break, so the last match in list order wins: for 日本 both 日 and 本 match and
                // `right` ends as 本.
                for (const auto& k : GameManager::Game_KanjiList)
                    if (game->answer->Word.find(k->Kanji()) != std::string::npos)
                        right = k->Kanji();
                game->SelectKanjiPerl(right);
                game->SelectMeaning(game->answerPosition);
            }
            if (c.shot == Shot::MatchResult) {
                // GamesApp starts this string with an ending of 00000, and a finished round turns
                // the ending into 00010. Putting it there beforehand leaves the round nothing to
                // change.
                GameManager::DailyTasksStep = "20261229-00010";  // done already: no notice over the list
                // Bounds the loop in case the result never opens; the assertion after it then
                // reports that. The vocabulary has 11 listings of a word under a kanji, and at
                // three questions each that makes 33, well below 100.
                int guard = 0;
                while (!game->resultPanel->ActiveSelf() && guard++ < 100) {
                    std::string right;
                    for (const auto& k : GameManager::Game_KanjiList)
                        if (game->answer->Word.find(k->Kanji()) != std::string::npos)
                            right = k->Kanji();
                    game->SelectKanjiPerl(right);
                    // The same call twice, for the word step and the meaning step.
                    // `answerPosition` is read anew for each call, as the right button may sit
                    // elsewhere in the next step.
                    game->SelectMeaning(game->answerPosition);
                    game->SelectMeaning(game->answerPosition);
                }
                ASSERT_TRUE(game->resultPanel->ActiveSelf());
            }
            break;
        }
    }
    // About 1.3 s of game time at 30 frames a second, well short of the 6 s a question step
    // allows.
    app.Step(40);

    // The recorder wraps the painter of the open frame, so the one Draw call both fills the
    // picture and collects the texts. It has to run between BeginFrame() and EndFrame(); the
    // picture is saved once the frame is closed.
    TextRecorder painter(platform.BeginFrame());
    app.engine.Draw(painter);
    platform.EndFrame();
    // parent_path() drops the last part of the share directory, so <build>/share gives
    // <build>/screenshots/games. A trailing slash in the macro would be all that is dropped, and
    // the pictures would land inside the share folder.
    const std::filesystem::path dir =
        std::filesystem::path(MIRELO_SHARE_DIR).parent_path() / "screenshots" / "games";
    // An existing folder is fine here; a real failure throws and fails the case.
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform.SaveScreenshot((dir / (c.name + ".png")).string()));
    // EXPECT rather than ASSERT, so one run reports each missing text, along with everything that
    // was drawn.
    for (const std::string& text : c.texts)
        EXPECT_NE(painter.texts.find(text), std::string::npos) << "\"" << text << "\" in:\n" << painter.texts;
}

// The lambda turns `name` into the test's suffix, so one picture can be run alone with a filter.
// Most pairs expect different words per language and so also check the translation; "Combo" and
// "★" are the same in both, and there a language difference shows only in the picture.
INSTANTIATE_TEST_SUITE_P(
    Games, GamesScreenshot,
    ::testing::Values(
        ShotCase{
            "flashcard_help_en", Shot::FlashHelp, Languages::English, {"Help", "Cards done / total cards"}},
        ShotCase{
            "flashcard_help_vi", Shot::FlashHelp, Languages::Vietnamese, {"Số thẻ đã xem / tổng số thẻ"}},
        ShotCase{"flashcard_front_en",
                 Shot::FlashFront,
                 Languages::English,
                 {"日", "0 / 1", "Known", "Later", "1/4"}},
        ShotCase{"flashcard_front_vi", Shot::FlashFront, Languages::Vietnamese, {"日", "Đã biết", "Để sau"}},
        ShotCase{"flashcard_back_en", Shot::FlashBack, Languages::English, {"day, sun"}},
        ShotCase{"flashcard_back_vi", Shot::FlashBack, Languages::Vietnamese, {"nhật: ngày, mặt trời"}},
        ShotCase{"flashcard_words_en", Shot::FlashWords, Languages::English, {"every day", "Sunday"}},
        ShotCase{"flashcard_words_vi", Shot::FlashWords, Languages::Vietnamese, {"mỗi nhật: mỗi ngày"}},
        ShotCase{"flashcard_pause_en", Shot::FlashPause, Languages::English, {"Sound volume", "Music"}},
        ShotCase{"flashcard_pause_vi", Shot::FlashPause, Languages::Vietnamese, {"Âm lượng", "Nhạc nền"}},
        ShotCase{"matching_question_en",
                 Shot::MatchQuestion,
                 Languages::English,
                 {"5 Kanji Group", "Skip this word"}},
        ShotCase{"matching_question_vi",
                 Shot::MatchQuestion,
                 Languages::Vietnamese,
                 {"Nhóm 5 Kanji", "Bỏ qua từ này"}},
        ShotCase{"matching_choices_en", Shot::MatchChoices, Languages::English, {"Combo"}},
        ShotCase{"matching_choices_vi", Shot::MatchChoices, Languages::Vietnamese, {"Combo"}},
        ShotCase{"matching_result_en", Shot::MatchResult, Languages::English, {"★"}},
        ShotCase{"matching_result_vi", Shot::MatchResult, Languages::Vietnamese, {"★"}}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return info.param.name; });

}  // namespace
