/*
 * Checks how the audio player starts, stops and fades its sources, how the volume options scale
 * them, and which player serves as the shared instance. Most tests get a fresh app with one player
 * in scene 0, write options as strings, call a play method and step frames. They then read either
 * a source's volume or what the app's audio has recorded as playing. The last tests deal with the
 * static instance: a second player with the same tag, one with another tag, and a lookup without a
 * registered player.
 */
#include "shell/AudioController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/UI.h"
#include "shell/ButtonClickSoundController.h"

namespace {

using shelltest::ShellApp;

bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class AudioPlayer : public ::testing::Test {
protected:
    AudioPlayer() {
        CreateAudioPlayer(*app.engine.Scenes().GetSceneAt(0), shelltest::FakeClips());
        // Kept so that later checks can tell whether Instance still gives this first player.
        player = AudioController::Instance();
    }
    float Volume(AudioSourceIndex index) const { return player->Source(index)->volume; }
    // The source's configured volume, kept apart from the current one because an option scales it:
    // with an option of "0.5" a source ends at half of this value.
    float Full(AudioSourceIndex index) const { return player->originalAudioVolume[static_cast<int>(index)]; }

    ShellApp app;
    AudioController* player = nullptr;
};

TEST_F(AudioPlayer, PlayWhileTheMenuMusicPlaysChangesNothing) {
    ASSERT_NE(player, nullptr);
    AudioController::Play(true);
    app.Step(200);  // the fade-in is over
    const float settled = Volume(AudioSourceIndex::BGNormal);
    app.options.values[Options::MusicVolume] = "0.1";
    // Emptied just before the second Play, so any record found afterwards was caused by that call.
    app.audio.ClearRecords();

    AudioController::Play(true);
    app.Step(3);
    EXPECT_TRUE(app.audio.Records().empty()) << "no stop, no restart, no volume change";
    EXPECT_EQ(Volume(AudioSourceIndex::BGNormal), settled) << "the new option is not applied";
}

TEST_F(AudioPlayer, MenuMusicFadesInFromSilenceByAFixedStepPerFrame) {
    app.options.values[Options::MusicVolume] = "0.5";
    const float target = 0.5f * Full(AudioSourceIndex::BGNormal);
    // Stops the menu music. If it were still playing, Play would change nothing, as the test above
    // shows, and there would be no fade to measure.
    player->PlayIngame1();  // coming back from a game
    app.Step();

    AudioController::Play(true);
    EXPECT_EQ(app.audio.Playing(), std::vector<std::string>{"BGNormal"}) << "the game music stopped";
    // Read before another frame has run and already one step above silence, so the fade takes its
    // first step within Play itself.
    std::vector<float> volumes{Volume(AudioSourceIndex::BGNormal)};
    // The limit of 200 frames ends the loop if the target is missed. Comparing floats exactly
    // works because the fade finishes on the target value itself, not on a sum of steps close to
    // it.
    for (int frame = 0; frame < 200 && volumes.back() != target; ++frame) {
        app.Step();
        volumes.push_back(Volume(AudioSourceIndex::BGNormal));
    }
    EXPECT_NEAR(volumes.front(), AudioController::FADE_STEP, 1e-6f) << "starts from silence";
    ASSERT_EQ(volumes.back(), target) << "ends exactly at the target";
    const int frames = static_cast<int>(volumes.size());
    const int expected = static_cast<int>(target / AudioController::FADE_STEP);
    // The allowance of 2 covers the fraction cut off in expected and a last step shorter than the
    // others.
    EXPECT_NEAR(frames, expected, 2) << "one step per frame, whatever the frame's length";
    // Leaves out the last difference, since that step is cut to land on the target. With five
    // volumes the loop checks i = 1, 2 and 3 and skips the step into the fifth.
    for (std::size_t i = 1; i + 1 < volumes.size(); ++i)
        EXPECT_NEAR(volumes[i] - volumes[i - 1], AudioController::FADE_STEP, 1e-5f) << "frame " << i;
}

TEST_F(AudioPlayer, MusicVolumeZeroSilencesTheLoopingSourcesOnly) {
    app.options.values[Options::MusicVolume] = "0";
    app.options.values[Options::SoundVolume] = "0.8";
    AudioController::Play(true);
    app.Step(2);
    for (int i = 0; i < AUDIO_SOURCE_COUNT; ++i) {
        const auto index = static_cast<AudioSourceIndex>(i);
        const engine::AudioSource* source = player->Source(index);
        // The loop flag decides which option applies: looping sources follow the music volume,
        // here 0, and the others the sound volume, here 0.8 of their configured value.
        const float expected = source->loop ? 0.0f : 0.8f * Full(index);
        EXPECT_FLOAT_EQ(source->volume, expected) << AudioSourceName(index);
    }
    // A volume of zero must not stop the source, or raising the slider later would have no music
    // to make audible.
    EXPECT_TRUE(player->IsPlaying(AudioSourceIndex::BGNormal)) << "the music plays, silently";
}

TEST_F(AudioPlayer, ASliderChangeDuringTheFadeAppliesAtOnceAndTheFadeEndsAtItsOwnTarget) {
    AudioController::Play(true);
    app.Step(10);
    app.options.values[Options::MusicVolume] = "1";
    // Lifts the music to its full volume in the middle of the fade. That is above the fade's own
    // target of half, so the fade finds itself past its end and sets that target within the next
    // two frames.
    player->UpdateVolume(false);
    EXPECT_FLOAT_EQ(Volume(AudioSourceIndex::BGNormal), Full(AudioSourceIndex::BGNormal));
    app.Step(2);
    EXPECT_FLOAT_EQ(Volume(AudioSourceIndex::BGNormal), 0.5f * Full(AudioSourceIndex::BGNormal))
        << "the target fixed when the fade started";
}

// PlayButtonClick does not read the option itself. No Play or UpdateVolume has run yet, so the
// source still has its configured volume and the 0.1 has no effect on this first click.
TEST_F(AudioPlayer, AClickBeforeAnyVolumeIsAppliedSoundsAtItsConfiguredVolume) {
    app.options.values[Options::SoundVolume] = "0.1";
    player->PlayButtonClick();
    ASSERT_FALSE(app.audio.Records().empty());
    const engine::AudioRecord& start = app.audio.Records().back();
    EXPECT_EQ(start.clip, "BTNormal");
    EXPECT_FLOAT_EQ(start.volume, Full(AudioSourceIndex::BTNormal));
}

// One row for each play method: the clip it must start and whether it silences the rest. The
// function takes the player as its argument, so a pointer to a member function fits.
struct PlayCase {
    const char* name;
    std::function<void(AudioController&)> play;
    const char* clip;
    bool stopsOthers;
};

TEST_F(AudioPlayer, EachPlayStartsItsSourceAndStopsTheOthersOnlyWhereItShould) {
    const PlayCase cases[] = {
        {"PlayNormal", &AudioController::PlayNormal, "BGNormal", true},
        {"PlayIngame1", &AudioController::PlayIngame1, "BGIngame1", true},
        {"PlayIngame2", &AudioController::PlayIngame2, "BGIngame2", true},
        {"PlayVictory", &AudioController::PlayVictory, "FXVictory", true},
        {"PlayWin", &AudioController::PlayWin, "FXWin", false},
        {"PlayLose", &AudioController::PlayLose, "FXLose", false},
        {"PlayNewTurn", &AudioController::PlayNewTurn, "FXNewTurn", false},
        {"PlayStartGame", &AudioController::PlayStartGame, "FXStartGame", false},
        {"PlayAttack", &AudioController::PlayAttack, "FXAttack", false},
        {"PlayCountDown", &AudioController::PlayCountDown, "FXCountDown", false},
        {"PlayNewRound", &AudioController::PlayNewRound, "FXNewRound", false},
        {"PlayCorrect", &AudioController::PlayCorrect, "FXCorrect", false},
        {"PlayIncorrect", &AudioController::PlayIncorrect, "FXIncorrect", false},
        {"PlayButtonClick", &AudioController::PlayButtonClick, "BTNormal", false},
        {"PlayLevelUp", &AudioController::PlayLevelUp, "FXLevelUp", false},
        {"PlayBoostedUp", &AudioController::PlayBoostedUp, "FXBoostedUp", false},
    };
    for (const PlayCase& c : cases) {
        // Each case starts from the same state: one music source and one effect playing, so that a
        // method that stops the others has both kinds to stop.
        player->Stop();
        player->Source(AudioSourceIndex::BGIngame2)->Play();
        player->Source(AudioSourceIndex::FXAttack)->Play();
        c.play(*player);
        const std::vector<std::string> playing = app.audio.Playing();
        EXPECT_TRUE(Has(playing, c.clip)) << c.name;
        const std::size_t others = std::count_if(playing.begin(), playing.end(),
                                                 [&](const std::string& clip) { return clip != c.clip; });
        if (c.stopsOthers) {
            EXPECT_EQ(others, 0u) << c.name << " stops every other source";
        } else {
            // At least one and not two, because a case may start a source that is already playing:
            // for PlayAttack the FXAttack clip is its own, which leaves BGIngame2 as the one
            // other.
            EXPECT_GE(others, 1u) << c.name << " leaves the others playing";
        }
    }
}

TEST_F(AudioPlayer, AClickButtonSoundsOverTheMusic) {
    AudioController::Play(false);
    engine::Object* button = app.engine.Scenes().GetSceneAt(0)->GetRoot(0)->CreateChild("Button");
    button->rect.Stretch();
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
    button->AddComponent<ButtonClickSoundController>();
    app.Step();
    // A tap through the engine and not a direct call, so the test also covers the link from the
    // button's click to the player.
    ASSERT_EQ(app.engine.Tap(button), engine::TapResult::Delivered);
    app.Step();
    const std::vector<std::string> playing = app.audio.Playing();
    EXPECT_TRUE(Has(playing, "BTNormal"));
    EXPECT_TRUE(Has(playing, "BGNormal")) << "the music goes on";
}

TEST_F(AudioPlayer, ASecondPlayerWithTheSameTagRemovesItselfAndTheFirstSurvivesSwitches) {
    AudioController::Play(false);
    app.Switch(ScreenName::SplashScreen);
    // Adds the second player while the first, carried over from the earlier screen, is still
    // playing. The count is taken after one more switch, when a single player must be left.
    CreateAudioPlayer(*app.engine.Scenes().GetSceneAt(0), shelltest::FakeClips());
    app.Switch(ScreenName::WorldMap);
    EXPECT_EQ(app.All<AudioController>().size(), 1u);
    EXPECT_EQ(AudioController::Instance(), player) << "the first player stays";
    EXPECT_TRUE(player->IsPlaying(AudioSourceIndex::BGNormal)) << "its music was not interrupted";
}

TEST_F(AudioPlayer, APlayerWithAnotherTagTakesOver) {
    engine::Object* root = app.engine.Scenes().GetSceneAt(0)->CreateRoot("GamePlayer");
    // The tag and the sources go on before the controller, because the controller becomes the
    // instance as soon as it is added, with no frame in between.
    root->SetTag("GamePlayer");
    for (int i = 0; i < AUDIO_SOURCE_COUNT; ++i)
        root->AddComponent<engine::AudioSource>();
    auto* newcomer = root->AddComponent<AudioController>();
    EXPECT_EQ(AudioController::Instance(), newcomer);
    app.Switch(ScreenName::KanjiList);
    EXPECT_EQ(AudioController::Instance(), newcomer) << "kept across switches as well";
}

TEST(AudioPlayerLookup, NoneWithoutAPlayerAndTheFirstFoundIsKeptAcrossSwitches) {
    ShellApp app;
    EXPECT_EQ(AudioController::Instance(), nullptr);
    AudioController::Play(true);  // nothing to play on: harmless
    CreateAudioPlayer(*app.engine.Scenes().GetSceneAt(0), shelltest::FakeClips());
    // Forgets the pointer but leaves the player in the scene, so the next Instance has to find it
    // by searching. The switch afterwards shows that a player found this way survives like a
    // registered one.
    AudioController::ResetInstance();  // as if it had never registered
    AudioController* found = AudioController::Instance();
    ASSERT_NE(found, nullptr);
    app.Switch(ScreenName::KanjiList);
    EXPECT_EQ(AudioController::Instance(), found);
}

}  // namespace
