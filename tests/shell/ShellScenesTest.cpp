// The overlay screens and the audio player as the app builds them, from the shipped assets.

#include "shell/ShellScenes.h"

#include <gtest/gtest.h>

#include <string>

#include "ShellTestSupport.h"
#include "engine/UI.h"

namespace {

using shelltest::ShellApp;

TEST(ShellScenes, TheAudioPlayerHasEveryShippedClipAndTheTunesLoop) {
    ShellApp app;
    CreateAudioPlayer(*app.engine.Scenes().GetSceneAt(0));
    AudioController* player = AudioController::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->audioSources.size(), static_cast<std::size_t>(AUDIO_SOURCE_COUNT));
    // Going through every index also ties the source names to the files: a clip that is missing or
    // misnamed leaves a null pointer and stops the test with its name.
    for (int i = 0; i < AUDIO_SOURCE_COUNT; ++i) {
        const auto index = static_cast<AudioSourceIndex>(i);
        const engine::AudioSource* source = player->Source(index);
        ASSERT_NE(source->clip, nullptr) << "Audio/" << AudioSourceName(index) << " is shipped";
        EXPECT_GT(source->clip->Length(), 0.0) << AudioSourceName(index);
        // The tunes hold the lowest indices, up to and including BGIngame2. This comparison
        // depends on that order, so a tune placed after it would be expected not to loop.
        const bool tune = i <= static_cast<int>(AudioSourceIndex::BGIngame2);
        EXPECT_EQ(source->loop, tune) << AudioSourceName(index) << ": only the three tunes are music";
    }
}

TEST(ShellScenes, TheLoadingOverlayShowsTheShippedTiles) {
    ShellApp app;
    app.Switch(ScreenName::KanjiList);
    LoadingAnimationController* overlay = LoadingAnimationController::Instance();
    ASSERT_NE(overlay, nullptr);
    // The image component and its sprite are checked apart, since a tile can have the component
    // and still lack its picture.
    for (engine::Object* tile :
         {overlay->objectTop, overlay->objectRight, overlay->objectBottom, overlay->objectLeft}) {
        const auto* image = tile->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->sprite, nullptr) << tile->Name() << " has its picture";
    }
}

}  // namespace
