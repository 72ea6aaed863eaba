/*
 * Checks that a settings panel shows the stored music and sound volumes and writes a changed one
 * back only after its slider has rested. The fixture builds a hidden panel with two sliders, a
 * controller and an audio player on a running app, and fills the options in memory. Tests show the
 * panel, move a slider, step frames, and then read the list of writes the options recorded. Hiding
 * or destroying the panel stores both values, whether or not they changed.
 */
#include "shell/VolumeSettingController.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/UI.h"
#include "shell/VolumeText.h"

namespace {

using shelltest::ShellApp;
using Write = std::pair<Options, std::string>;

// A settings panel with the two sliders, hidden until a test shows it, and the audio player.
class VolumeSliders : public ::testing::Test {
protected:
    VolumeSliders() {
        engine::Scene& scene = *app.engine.Scenes().GetSceneAt(0);
        CreateAudioPlayer(scene, shelltest::FakeClips());
        panel = scene.GetRoot(0)->CreateChild("PanelSettings");
        // Hidden before the controller is added, so the sliders and the stored values below are in
        // place by the time the panel is first shown.
        panel->SetActive(false);
        music = panel->CreateChild("SliderMusic")->AddComponent<engine::Slider>();
        sound = panel->CreateChild("SliderSound")->AddComponent<engine::Slider>();
        auto* controller = panel->AddComponent<VolumeSettingController>();
        controller->musicVolumeSlider = music;
        controller->soundVolumeSlider = sound;
        app.options.values[Options::MusicVolume] = "0.5";
        app.options.values[Options::SoundVolume] = "1";
    }

    void Show() {
        panel->SetActive(true);
        app.Step();
    }
    float MusicSourceVolume() const {
        return AudioController::Instance()->Source(AudioSourceIndex::BGNormal)->volume;
    }

    ShellApp app;
    engine::Object* panel = nullptr;
    engine::Slider* music = nullptr;
    engine::Slider* sound = nullptr;
};

TEST_F(VolumeSliders, ShowingThePanelShowsTheStoredVolumes) {
    Show();
    EXPECT_FLOAT_EQ(music->Value(), 0.5f);
    EXPECT_FLOAT_EQ(sound->Value(), 1.0f);
    app.Step(30);
    EXPECT_TRUE(app.options.writes.empty()) << "a slider at rest on the stored value writes nothing";
}

TEST_F(VolumeSliders, AValueIsStoredOnlyOnceTheSliderHasRested) {
    Show();
    const float before = MusicSourceVolume();
    for (int frame = 0; frame < 90; ++frame) {  // three seconds of dragging
        // Runs from 0.2 to 0.645 and passes the stored 0.5 at frame 60; not even that may count as
        // rest.
        music->SetValue(0.2f + 0.005f * static_cast<float>(frame));
        app.Step();
    }
    EXPECT_TRUE(app.options.writes.empty()) << "nothing stored while the slider moves";
    EXPECT_EQ(MusicSourceVolume(), before) << "nothing heard while the slider moves";

    // The checks after 4 and 8 frames bracket the rest time: it is longer than the first pause and
    // over by the second.
    app.Step(4);  // 0.13 s of rest
    EXPECT_TRUE(app.options.writes.empty());
    app.Step(4);  // 0.27 s
    const std::string last = FormatVolume(music->Value());
    EXPECT_EQ(app.options.writes, (std::vector<Write>{{Options::MusicVolume, last}}));
    EXPECT_FLOAT_EQ(MusicSourceVolume(), music->Value() * AudioController::Instance()->originalAudioVolume[0])
        << "the stored value is applied to the player";
    app.Step(30);
    EXPECT_EQ(app.options.writes.size(), 1u) << "exactly one store";
}

TEST_F(VolumeSliders, MovingBackToTheStoredValueWithinTheRestTimeStoresNothing) {
    Show();
    music->SetValue(0.9f);
    app.Step(2);
    music->SetValue(0.5f);
    app.Step(30);
    EXPECT_TRUE(app.options.writes.empty());
}

TEST_F(VolumeSliders, HidingThePanelStoresBothOnceMusicFirst) {
    Show();
    app.Step(10);
    panel->SetActive(false);
    app.Step(10);
    EXPECT_EQ(app.options.writes,
              (std::vector<Write>{{Options::MusicVolume, "0.5"}, {Options::SoundVolume, "1"}}));
}

TEST_F(VolumeSliders, ValuesAreStoredInTheirShortTextForm) {
    struct Case {
        float value;
        const char* stored;
    };
    const Case cases[] = {{0.5f, "0.5"}, {1.0f, "1"}, {0.0f, "0"}, {0.75f, "0.75"}};
    Show();
    for (const Case& c : cases) {
        app.options.writes.clear();
        // A value equal to the stored one is not written, so the slider first goes elsewhere and
        // rests there; that write is cleared before the one under test.
        sound->SetValue(c.value == 1.0f ? 0.3f : 1.0f);  // away from the value first
        app.Step(10);
        app.options.writes.clear();
        sound->SetValue(c.value);
        app.Step(10);
        EXPECT_EQ(app.options.writes, (std::vector<Write>{{Options::SoundVolume, c.stored}})) << c.value;
    }
}

TEST_F(VolumeSliders, DestroyingTheShownPanelStoresBothOnce) {
    Show();
    engine::Destroy(panel);
    app.Step();
    // Two writes are one per slider; a second store during destruction would make four.
    EXPECT_EQ(app.options.writes.size(), 2u);
}

}  // namespace
