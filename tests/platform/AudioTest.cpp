/*
 * Checks the audio layer at three levels: the silent backend by itself, the backend that
 * AudioBackend::Open hands out, and the AudioSource component on top. The silent backend keeps its
 * own clock and a log of AudioRecord entries, so the tests move time with Advance and then compare
 * the log or the list of playing clips. For the component tests a fixture makes its own silent
 * backend the current one, so that what a source plays can be read back from there. The device
 * test needs a working mixer and a shipped sound, and skips itself when Open fell back to the null
 * backend.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/NullAudioBackend.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// Stands in for a decoded clip: it has just a name and a length in seconds, with no samples behind
// it. That is enough for a backend that merely tracks what would be heard.
class FakeClip : public AudioClip {
public:
    FakeClip(std::string name, double length) : name_(std::move(name)), length_(length) {}
    double Length() const override { return length_; }
    const std::string& Name() const override { return name_; }

private:
    std::string name_;
    double length_;
};

using Kind = AudioRecord::Kind;

TEST(NullAudioBackend, RecordsWhatWouldPlay) {
    NullAudioBackend audio;
    const FakeClip music("Music", 10), tap("Tap", 0.2);
    const VoiceId m = audio.Play(music, 0.5f, true);
    const VoiceId t = audio.Play(tap, 2.0f, false);
    EXPECT_NE(m, t);
    EXPECT_TRUE(audio.IsPlaying(m));
    EXPECT_TRUE(audio.IsPlaying(t));
    // The step is chosen to pass the 0.2 s of Tap, so its voice ends by the clock and not by a
    // Stop call. That natural end shows up in the log below as End, while the stopped music gives
    // Stop.
    audio.Advance(0.25);
    EXPECT_FALSE(audio.IsPlaying(t)) << "a one-off clip ends after its length";
    EXPECT_TRUE(audio.IsPlaying(m)) << "a looping clip goes on";
    audio.SetVolume(m, 0.25f);
    audio.Stop(m);
    audio.Stop(m);
    EXPECT_FALSE(audio.IsPlaying(m));
    // The order matters as well as the content. Tap was started at 2.0 and is logged at 1.0, its
    // End comes before the later volume change, and the Stop entry carries the volume in force at
    // that moment, 0.25, and not the 0.5 of the start.
    const std::vector<AudioRecord> expected{
        {Kind::Start, m, "Music", 0.5f, true}, {Kind::Start, t, "Tap", 1.0f, false},
        {Kind::End, t, "Tap", 1.0f, false},    {Kind::Volume, m, "Music", 0.25f, true},
        {Kind::Stop, m, "Music", 0.25f, true},
    };
    EXPECT_EQ(audio.Records(), expected) << "volumes are clamped to 0..1; a second Stop records nothing";
}

TEST(AudioBackend, OpeningNeverFails) {
    // With no sound card this falls back (dummy driver or null); it must never throw or exit.
    auto device = AudioBackend::Open(AudioChoice::Device);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->Name().empty());
    EXPECT_EQ(AudioBackend::Open(AudioChoice::Null)->Name(), "null");
}

// A shipped clip on the device backend (SDL's dummy driver in tests): it plays, loops until stopped,
// and a stopped voice's handle stays stopped.
TEST(AudioBackend, TheDeviceBackendPlaysAndStopsAShippedClip) {
    auto device = AudioBackend::Open(AudioChoice::Device);
    ASSERT_NE(device, nullptr);
    // Open may legally return the null backend, and the checks below are about real voices, so
    // that case is skipped and not failed.
    if (device->Name() == "null")
        GTEST_SKIP() << "no mixer on this machine, not even on the dummy driver";
    Resources resources(std::filesystem::path(MIRELO_SHARE_DIR) / "assets");
    const auto clip = resources.LoadAudioClip("Audio/BTNormal");
    ASSERT_NE(clip, nullptr) << "the button sound is shipped";
    EXPECT_GT(clip->Length(), 0.0);
    const VoiceId music = device->Play(*clip, 0.5f, true);
    const VoiceId click = device->Play(*clip, 1.0f, false);
    // Zero is no valid handle for a voice that started. These are ASSERTs because the later checks
    // mean nothing without two live voices.
    ASSERT_NE(music, 0);
    ASSERT_NE(click, 0);
    EXPECT_NE(music, click) << "each play is a voice of its own";
    EXPECT_TRUE(device->IsPlaying(music));
    device->Stop(music);
    EXPECT_FALSE(device->IsPlaying(music));
    EXPECT_TRUE(device->IsPlaying(click)) << "stopping one voice leaves the other";
    // Started after music was stopped, so a backend that reuses the freed slot still has to give
    // out a different handle.
    const VoiceId again = device->Play(*clip, 1.0f, true);
    EXPECT_NE(again, music) << "a new voice never takes a stopped voice's handle";
    // Asked again on purpose: the old handle must not report the newly started voice as its own.
    EXPECT_FALSE(device->IsPlaying(music));
    device->StopAll();
    EXPECT_FALSE(device->IsPlaying(click) || device->IsPlaying(again));
}

// Gives each test a looping source at volume 0.8 whose sound goes to the fixture's silent backend.
// The raw pointers are plain views into the engine's scene; the fixture does not delete them.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the source exists, so whatever the tests later do with it reaches this
        // backend.
        AudioBackend::SetCurrent(&audio);
        scene = engine.Scenes().CreateScene("audio");
        object = scene->CreateRoot("Player");
        source = object->AddComponent<AudioSource>();
        source->clip = music;
        source->loop = true;
        source->volume = 0.8f;
    }
    // The backend is a member of the fixture and goes away with it, so it is withdrawn while it is
    // still alive. Otherwise a later test could find a dead one as current.
    void TearDown() override { AudioBackend::SetCurrent(nullptr); }

    NullAudioBackend audio;
    Engine engine;
    Scene* scene = nullptr;
    Object* object = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> music = std::make_shared<FakeClip>("Music", 30);
    std::shared_ptr<AudioClip> coin = std::make_shared<FakeClip>("Coin", 0.5);
};

TEST_F(AudioSourceTest, PlayRestartsOneShotsStackAndStopEndsAll) {
    source->Play();
    source->Play();
    source->PlayOneShot(coin);
    source->PlayOneShot(coin, 0.5f);
    EXPECT_EQ(audio.Playing(), (std::vector<std::string>{"Music", "Coin", "Coin"}))
        << "Play restarts its own clip; one-shots go on top";
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->ClipLength(), 30);
    // Worked out: 0.5 from the call times 0.8 from the source gives 0.4.
    EXPECT_FLOAT_EQ(audio.Records().back().volume, 0.4f) << "one-shot volume is scaled by the source's";
    source->Stop();
    EXPECT_TRUE(audio.Playing().empty());
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeChangesFollowAndHidingStops) {
    source->Play();
    source->volume = 0.3f;
    // The new volume is a plain field write; the test looks for its effect on the running voice
    // after a frame step.
    engine.Step(1.0f / 30);
    ASSERT_FALSE(audio.Records().empty());
    EXPECT_EQ(audio.Records().back().kind, Kind::Volume);
    EXPECT_FLOAT_EQ(audio.Records().back().volume, 0.3f);
    // No step follows, so hiding the object must silence it at once.
    object->SetActive(false);
    EXPECT_TRUE(audio.Playing().empty()) << "a hidden object's sounds stop";
}

TEST_F(AudioSourceTest, OneOffClipEndsOnTheStepClock) {
    source->clip = coin;
    // The fixture turns looping on, and a looping clip would not end.
    source->loop = false;
    source->Play();
    // Coin lasts 0.5 s: after 0.4 s it is still running, and after 0.6 s in total it has ended.
    audio.Advance(0.4);
    EXPECT_TRUE(source->IsPlaying());
    audio.Advance(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace engine
