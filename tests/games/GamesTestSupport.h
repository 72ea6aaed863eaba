/*
 * Builds the global state a game test runs on and takes it down again. Content goes into the
 * static containers of DataBaseManager, while the app object resets the singletons, installs a
 * silent audio backend, names a signed-in user and loads a first scene. A test adds kanji, then
 * the words that refer to them, then has the word ids written back into the kanji, and only after
 * that copies the kanji list for the matching game and switches screens. Because this state is
 * static, one vocabulary and one app can live at a time; both clear up in their destructors.
 */
#pragma once
// The practice games on a headless app: the games' real screens, the shell's overlays, empty
// stand-ins for the rest; a small vocabulary of made-up kanji and words; the user's files in a
// fresh folder of the test's own. Frames are stepped at a fixed dt; nothing sleeps.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ScreenTable.h"
#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/NullAudioBackend.h"
#include "engine/Scene.h"
#include "shell/AudioController.h"
#include "shell/LoadingAnimationController.h"
#include "shell/NotificationController.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace gamestest {

// 30 frames make one second of game time, so Step(200) is about 6.7 s.
constexpr float DT = 1.0f / 30.0f;

// Adds nothing to Component; it exists so that Switch() has something of its own to start a task
// on.
class Host : public engine::Component {};

// The n-th CJK ideograph from U+4E00, as UTF-8.
inline std::string Ideograph(int n) {
    // The three-byte form below fits U+0800 to U+FFFF. For n = 0 the code point 0x4E00 splits into
    // 4, 0x38 and 0, giving the bytes E4 B8 80, which is 一. Keep n between 0 and 0x51FF to stay
    // inside the block that ends at U+9FFF.
    const unsigned cp = 0x4E00u + static_cast<unsigned>(n);
    std::string s;
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

// Content and user data of one test.
class Vocabulary {
public:
    // Clears on the way in as well as out, since the containers are static and may hold what
    // earlier code in the same process left. Copying is deleted because the copy's destructor
    // would empty content still in use.
    Vocabulary() { Clear(); }
    ~Vocabulary() { Clear(); }
    Vocabulary(const Vocabulary&) = delete;
    Vocabulary& operator=(const Vocabulary&) = delete;

    // Static, so a test that loops over cases can start each from nothing without a new
    // Vocabulary. Any further static container that the helpers fill has to be added here, or its
    // content leaks into the next test.
    static void Clear() {
        DataBaseManager::KanjiList = {};
        DataBaseManager::KanjiDict = {};
        DataBaseManager::VocabList = {};
        DataBaseManager::VocabDict = {};
        DataBaseManager::VocabDictByKanji = {};
        DataBaseManager::YojiDict = {};
        DataBaseManager::UserData_KanjiList = {};
        DataBaseManager::UserData_VocabCheck = {};
        DataBaseManager::UserData_LeantKanjiCheck = {};
        DataBaseManager::UserData_Bookmarks = {};
    }

    // A kanji of `grade`; its words are added with Word().
    std::shared_ptr<KanjiInstant> Kanji(int n, int grade) { return Kanji(Ideograph(n), grade); }
    // Registers the kanji in the list, the dictionary and the words-by-kanji table. The empty list
    // in the last one means that a kanji without words is found with no words rather than not
    // found.
    std::shared_ptr<KanjiInstant> Kanji(const std::string& kanji, int grade,
                                        const std::string& reading = "よみ",
                                        const std::string& meaningEn = "meaning",
                                        const std::string& meaningVi = "nghĩa") {
        // Only the grade varies between test kanji; the other two sort values are the same for all
        // of them.
        KanjiSortValues values{"一", 3, grade};
        // The arguments go by position: the second empty vector of strings is the list of word
        // ids, which stays empty until FinishPairs().
        auto k = std::make_shared<KanjiInstant>(kanji, meaningEn, meaningVi, reading, "a", 2,
                                                std::vector<std::string>{}, std::array<std::string, 3>{},
                                                values, std::vector<std::string>{}, 0, "", "", "");
        DataBaseManager::KanjiList.push_back(k);
        DataBaseManager::KanjiDict.Insert(k->Kanji(), k);
        DataBaseManager::VocabDictByKanji.Insert(k->Kanji(), {});
        return k;
    }
    // A word written with the given kanji (and a kana), listed under each of them.
    std::shared_ptr<WordInstant> Word(const std::string& id,
                                      const std::vector<std::shared_ptr<KanjiInstant>>& kanji,
                                      const std::string& pronounce = "よみかた", int popularRank = 0) {
        // The text is the given kanji in order plus い: 一 and 丁 make 一丁い. The popular rank defaults
        // to 0.
        auto w = std::make_shared<WordInstant>();
        w->ID = id;
        for (const auto& k : kanji)
            w->Word += k->Kanji();
        w->Word += "い";
        w->Pronounce = pronounce;
        w->MeaningEn = "meaning of " + id;
        w->MeaningVi = "nghĩa của " + id;
        w->PopularRank = popularRank;
        DataBaseManager::VocabList.push_back(w);
        DataBaseManager::VocabDict.Insert(id, w);
        // The same object is shared by all the lists, so a later change to the word shows under
        // each of its kanji. Words keep the order in which they were added.
        for (const auto& k : kanji)
            DataBaseManager::VocabDictByKanji[k->Kanji()].push_back(w);
        return w;
    }
    // Gives every kanji its word list (the ids listed under it), as the content loader does.
    void FinishPairs() {
        // Taken by reference, because the list entry itself is replaced at the end of the loop
        // body.
        for (auto& k : DataBaseManager::KanjiList) {
            std::vector<std::string> ids;
            if (const auto* words = DataBaseManager::VocabDictByKanji.Find(k->Kanji()))
                for (const auto& w : *words)
                    ids.push_back(w->ID);
            // The ids go in through the constructor, so a new object is built from the old one's
            // values. A pointer returned earlier by Kanji() still refers to the old object: its
            // text is right, but it has no word ids.
            auto copy = std::make_shared<KanjiInstant>(
                k->Kanji(), k->MeaningEn(), k->MeaningVi(), k->Reading(), k->Furigana(), k->MaxLevel(),
                k->Components(), k->Similar(), k->SValues(), ids, 0, "", "", "");
            *DataBaseManager::KanjiDict.Find(k->Kanji()) = copy;
            // List and dictionary end up sharing the new object. This comes last, as the
            // dictionary lookup above still reads the old `k`.
            k = copy;
        }
    }
    // A word of its own text and meanings.
    std::shared_ptr<WordInstant> Word(const std::string& id,
                                      const std::vector<std::shared_ptr<KanjiInstant>>& kanji,
                                      const std::string& text, const std::string& pronounce,
                                      const std::string& meaningEn, const std::string& meaningVi) {
        // Three arguments select the overload above, which does all the listing. The fields are
        // overwritten afterwards through the shared pointer, so the lists see the final text, and
        // the trailing い is gone.
        auto w = Word(id, kanji, pronounce);
        w->Word = text;
        w->MeaningEn = meaningEn;
        w->MeaningVi = meaningVi;
        return w;
    }
};

// Create it after the vocabulary if both are locals or members, so that the screens are destroyed
// before the content they show.
class GamesApp {
public:
    // The resets come first and the user, folder and daily string after them, so that these values
    // survive. A test likewise has to set its own GameManager values after this constructor.
    explicit GamesApp(engine::EngineSettings settings = DefaultSettings()) : engine(settings) {
        engine::Files::SetShareDir(MIRELO_SHARE_DIR);
        GameManager::Reset();
        FireBaseManager::ResetForTests();
        NotificationController::ResetInstance();
        AudioController::ResetInstance();
        LoadingAnimationController::ResetInstance();
        engine::AudioBackend::SetCurrent(&audio);
        // A fixed seed makes the engine's random draws repeat from run to run.
        engine.Seed(7);
        // The name of a parameterised test contains a slash, which gives two folder levels;
        // create_directories() makes both. Removing the folder first drops files left by a run
        // that was cut short.
        folder =
            std::filesystem::temp_directory_path() /
            ("mirelo-games-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GameStatus::curPath = folder.string();
        GameStatus::curPath_ext.clear();
        services::User user;
        user.uid = "player1";
        FireBaseManager::user = user;
        // The starting value the tests compare with: a finished matching round changes its ending
        // to 00010.
        GameManager::DailyTasksStep = "20261229-00000";
        // Real screens are registered before the loop below, which gives an empty stretched root
        // to each index still free. A test for another game has to add its screen to this list, or
        // Controller() finds nothing.
        for (ScreenName screen :
             {ScreenName::Confirmation, ScreenName::WatchAdsConfirmation, ScreenName::LoadingScreen,
              ScreenName::FlashCardGame, ScreenName::KanjiMatchingGame})
            RegisterScreen(engine.Scenes(), screen);
        for (ScreenName screen : ScreenManager::ScreenList) {
            const int index = ScreenManager::BuildIndexOf(screen);
            if (!engine.Scenes().IsRegistered(index))
                engine.Scenes().Register(
                    index, std::string(ScreenManager::NameOf(screen)),
                    [](engine::Scene& scene) { scene.CreateRoot(scene.Name())->rect.Stretch(); });
        }
        // Provides the scene and root that the first Switch() starts its task on.
        engine.Scenes().LoadScene(ScreenManager::BuildIndexOf(ScreenName::FirstScreen));
    }
    // Scenes go first, while the singletons and the audio backend they may use still exist. The
    // backend pointer is cleared before `audio` itself is destroyed.
    ~GamesApp() {
        engine.Scenes().DestroyAll();
        engine::AudioBackend::SetCurrent(nullptr);
        AudioController::ResetInstance();
        LoadingAnimationController::ResetInstance();
        NotificationController::ResetInstance();
        FireBaseManager::ResetForTests();
        GameManager::Reset();
        std::filesystem::remove_all(folder);
    }
    GamesApp(const GamesApp&) = delete;
    GamesApp& operator=(const GamesApp&) = delete;

    static engine::EngineSettings DefaultSettings() {
        engine::EngineSettings s;
        s.screenSize = {1080, 1920};
        return s;
    }

    // Engine and audio advance by the same dt in each frame, so sound time keeps pace with game
    // time.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(DT);
            audio.Advance(DT);
        }
    }
    // The switch is a task and needs frames to finish, so four are stepped before returning.
    // Callers can fetch the new controller straight away, but should not reuse object pointers
    // from the screen they left.
    void Switch(ScreenName screen, bool isNeedTopBottom = false) {
        engine::Object* root = engine.Scenes().GetSceneAt(0)->GetRoot(0);
        root->AddComponent<Host>()->StartTask(ScreenManager::SwitchToScreen(screen, isNeedTopBottom));
        Step(4);
    }
    engine::Object* Root() { return engine.Scenes().GetSceneAt(0)->GetRoot(0); }
    // Null when the current screen holds no such controller, for instance because the switch did
    // not take place; tests assert on it before use.
    template <typename T>
    T* Controller() {
        return Root()->GetComponentInChildren<T>(true);
    }
    // The middle part has to match the uid given to the user in the constructor.
    std::string UserFile(const std::string& name) const { return (folder / "player1" / name).string(); }

    // Declared before `engine`, so it is destroyed after it.
    engine::NullAudioBackend audio;
    engine::Engine engine;
    std::filesystem::path folder;
};

}  // namespace gamestest
