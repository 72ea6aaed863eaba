// The pronunciation clips: how words are cut into parts, when the part clips start, and the
// recorded clips the asset tool ships.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/NullAudioBackend.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "shell/SoundParts.h"
#include "shell/WordSpeaker.h"
#include "tests/engine/TestSupport.h"
#include "tests/shell/ShellTestSupport.h"

namespace fs = std::filesystem;
using enginetest::DT;

namespace {

// Cuts with the real part list, so the expected pieces below depend on what SoundParts holds and
// not on a small test set.
std::vector<std::string> Cut(const std::string& word) {
    const std::unordered_set<std::string> parts(SoundParts().begin(), SoundParts().end());
    return CutIntoParts(word, parts);
}

TEST(SoundParts, CutsWordsGreedilyAndSkipsCharactersWithoutAPart) {
    struct Case {
        const char* word;
        std::vector<std::string> parts;
        const char* why;
    };
    // In the second word あ and あい are parts but あいか is not, so the cut falls after あい; then か and
    // かわ are parts but かわら is not. カ, ー and 、 are no parts themselves, so they are dropped one at
    // a time.
    const Case cases[] = {
        {"きょう", {"きょう"}, "a contracted long syllable is one part"},
        {"あいかわらず", {"あい", "かわ", "ら", "ず"}, "the cut stops at the first prefix that is no part"},
        {"カきょう", {"きょう"}, "a first character without a part is skipped"},
        {"ーあい、ず", {"あい", "ず"}, "the long-vowel mark and punctuation are skipped"},
        {"がっこう", {"がっこ", "う"}, "a fragment, then a syllable"},
        {"ん", {"ん"}, "a single character"},
        {"", {}, "nothing to speak"},
        {"abc", {}, "no part at all"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cut(c.word), c.parts) << c.word << ": " << c.why;
}

TEST(SoundParts, HoldsTheSyllablesFirstAndOnlyPartsTheCutCanReach) {
    const std::vector<std::string>& parts = SoundParts();
    ASSERT_GT(parts.size(), SOUND_SYLLABLE_ENTRIES);
    EXPECT_EQ(parts[0], "あ");
    EXPECT_EQ(parts[1], "ああ");
    EXPECT_EQ(parts[SOUND_SYLLABLE_ENTRIES - 1], "ぴょっ")
        << "the contracted forms with っ end the syllables";
    EXPECT_EQ(std::set<std::string>(parts.begin(), parts.end()).size(), parts.size()) << "no part twice";
    const std::unordered_set<std::string> set(parts.begin(), parts.end());
    for (const std::string& part : parts) {
        const std::vector<std::string> chars = SplitCharacters(part);
        std::string prefix;
        // Looks at proper prefixes alone, so a part of one character has none to check. The cut
        // grows a piece character by character and stops at the first miss, so a part with a
        // missing prefix would have a clip that is not played.
        for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
            prefix += chars[i];
            EXPECT_TRUE(set.contains(prefix)) << part << " is never reached: " << prefix << " is no part";
        }
    }
    // These two absences are what the cut of あいかわらず above relies on.
    EXPECT_FALSE(set.contains("あいか"));
    EXPECT_FALSE(set.contains("かわら"));
}

// A speaker on its own source, with clips of given lengths and the null backend's records.
struct SpeakerStage {
    // Members are destroyed in reverse order, so the options and the backend declared ahead of the
    // engine outlive it.
    shelltest::MemoryOptions options;
    engine::NullAudioBackend audio;
    engine::Engine engine{enginetest::UnitSettings()};
    engine::Scene* scene = engine.Scenes().CreateScene("speaker");
    engine::Object* root = scene->CreateRoot("root");
    WordSpeaker* speaker = nullptr;
    engine::AudioSource* source = nullptr;
    std::map<std::string, double> lengths;            // clip name → seconds; absent: no clip
    std::vector<std::pair<int, std::string>> starts;  // frame, clip

    SpeakerStage() {
        engine::AudioBackend::SetCurrent(&audio);
        source = root->AddComponent<engine::AudioSource>();
        speaker = root->AddComponent<WordSpeaker>();
        speaker->audioSource = engine::Ref<engine::AudioSource>(source);
        // Looks the length up at the moment of the call, so a test may fill the table after the
        // stage is built. A missing entry yields null, which stands for a part without a clip.
        speaker->loadClip = [this](std::string_view name) -> std::shared_ptr<engine::AudioClip> {
            auto it = lengths.find(std::string(name));
            if (it == lengths.end())
                return nullptr;
            return std::make_shared<shelltest::FakeClip>(it->first, it->second);
        };
        engine.Step(DT);
    }
    ~SpeakerStage() { engine::AudioBackend::SetCurrent(nullptr); }
    // Steps the engine first, then moves the backend's clock by the same time, then reads the new
    // records, so a clip started in a step is logged under that step's frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(DT);
            audio.Advance(DT);
            Collect(frame++);
        }
    }
    void Collect(int at) {
        // The cursor stays where it stopped, so a record is looked at once however many frames
        // follow.
        for (; seen < audio.Records().size(); ++seen)
            if (audio.Records()[seen].kind == engine::AudioRecord::Kind::Start)
                starts.emplace_back(at, audio.Records()[seen].clip);
    }
    // The constructor has already stepped once, so the first counted frame is 1.
    int frame = 1;
    std::size_t seen = 0;
};

TEST(WordSpeaker, PlaysThePartsOfAWordEachStartingHalfASecondBeforeThePreviousEnds) {
    SpeakerStage s;
    s.lengths = {
        {"SoundPart/あい", 1.0}, {"SoundPart/かわ", 1.2}, {"SoundPart/ら", 0.8}, {"SoundPart/ず", 0.6}};
    s.speaker->PlayWord("あいかわらず");
    s.Frames(90);
    // Starts at 0 (next frame), 0.5, 0.5 + 0.7, 1.2 + 0.3 s: frames 1, 16, 37, 46.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "SoundPart/あい"}, {16, "SoundPart/かわ"}, {37, "SoundPart/ら"}, {46, "SoundPart/ず"}};
    ASSERT_EQ(s.starts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.starts[i].second, expected[i].second);
        EXPECT_NEAR(s.starts[i].first, expected[i].first, 1) << expected[i].second;
    }
}

TEST(WordSpeaker, SkipsPartsWithoutAClipAndStartsEarlyAfterAShortPart) {
    SpeakerStage s;
    // かわ has no clip: the delay stays; ら is shorter than the overlap, so ず starts before it.
    s.lengths = {{"SoundPart/あい", 1.0}, {"SoundPart/ら", 0.3}, {"SoundPart/ず", 0.6}};
    // あい leaves the next start at 0.5 s and かわ without a clip does not move it, so ら starts there.
    // ず then comes at 0.3 s, which is frame 10.
    s.speaker->PlayWord("あいかわらず");
    s.Frames(60);
    std::map<std::string, int> at;
    for (const auto& [frame, clip] : s.starts)
        at[clip] = frame;
    // Checked before the lookups below, since the index operator of a map adds a missing key.
    EXPECT_EQ(at.size(), 3u);
    EXPECT_EQ(at.count("SoundPart/かわ"), 0u);
    EXPECT_NEAR(at["SoundPart/あい"], 1, 1);
    EXPECT_NEAR(at["SoundPart/ら"], 16, 1);
    EXPECT_NEAR(at["SoundPart/ず"], 10, 1) << "0.5 + 0.3 − 0.5 s: before the short part it follows";
}

TEST(WordSpeaker, PlaysAnIdiomFromItsClipAtTheSoundVolume) {
    SpeakerStage s;
    s.options.values[Options::SoundVolume] = "0.25";
    s.lengths = {{"YojiTracks/いっしょうけんめい", 1.5}};
    s.speaker->PlayYoji("いっしょうけんめい");
    s.Frames(1);
    ASSERT_EQ(s.starts.size(), 1u);
    EXPECT_EQ(s.starts[0].second, "YojiTracks/いっしょうけんめい");
    EXPECT_FLOAT_EQ(s.source->volume, 0.25f);

    s.options.values[Options::SoundVolume] = "0";
    s.speaker->PlayYoji("なにもない");  // no clip
    s.Frames(1);
    EXPECT_EQ(s.starts.size(), 1u) << "nothing sounds";
    EXPECT_FLOAT_EQ(s.source->volume, 0.0f) << "the volume is still set";
}

// The level of a WAV file's voice: the root mean square of its loudest 50 ms (16-bit PCM,
// 0..32767), so the silence after a part's voice does not count.
double Level(const fs::path& path) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // A file that cannot be loaded gives −1, which a silent file with its 0 cannot be confused
    // with.
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes))
        return -1;
    const auto* samples = reinterpret_cast<const Sint16*>(buffer);
    const std::size_t n = bytes / 2;
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(spec.freq) / 20);
    double best = 0;
    // Windows overlap by half, so a short loud passage split by the edge of one window lies
    // further inside the next.
    for (std::size_t from = 0; from < n; from += window / 2) {
        double sum = 0;
        const std::size_t to = std::min(n, from + window);
        for (std::size_t i = from; i < to; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        // Divides by the full window even for a shorter last piece, so a few loud samples at the
        // end do not pass for a voice.
        best = std::max(best, std::sqrt(sum / static_cast<double>(window)));
    }
    SDL_FreeWAV(buffer);
    return best;
}

TEST(PronunciationClips, EveryPartAndTheIdiomsHaveARecordedClipThatIsNotSilent) {
    const fs::path assets = fs::path(MIRELO_SHARE_DIR) / "assets";
    int silent = 0, missing = 0;
    for (const std::string& part : SoundParts()) {
        const fs::path clip = assets / "SoundPart" / (part + ".wav");
        const double level = Level(clip);
        // The missing case comes first because −1 is also below 500. The comma expression raises
        // the counter and streams an empty text.
        if (level < 0)
            ADD_FAILURE() << "no clip for part " << part << (++missing, "");
        else if (level < 500)
            ADD_FAILURE() << "part " << part << " is silent (level " << level << ")" << (++silent, "");
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(silent, 0);
    std::size_t idioms = 0;
    for (const auto& entry : fs::directory_iterator(assets / "YojiTracks"))
        idioms += entry.path().extension() == ".wav";
    EXPECT_GT(idioms, 2000u) << "the vocabulary's idioms";
    EXPECT_GT(Level(assets / "YojiTracks" / "いっしょうけんめい.wav"), 500);
}

// The clips on the device backend (SDL's dummy driver in tests): the mixer takes the recorded
// format and keeps the clip's length, which the joining of parts counts on.
TEST(PronunciationClips, TheMixerPlaysAClipAtItsRecordedLength) {
    auto device = engine::AudioBackend::Open(engine::AudioChoice::Device);
    ASSERT_NE(device, nullptr);
    // Asking for the device can still yield the null backend, which has no mixer to test.
    if (device->Name() == "null")
        GTEST_SKIP() << "no mixer on this machine, not even on the dummy driver";
    const fs::path assets = fs::path(MIRELO_SHARE_DIR) / "assets";
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV((assets / "SoundPart" / "きょう.wav").c_str(), &spec, &buffer, &bytes), nullptr);
    // Two bytes a sample and one channel: 32000 bytes at 16000 samples a second would be one
    // second.
    const double recorded = static_cast<double>(bytes) / 2 / spec.freq;
    SDL_FreeWAV(buffer);
    engine::Resources resources(assets);
    const auto clip = resources.LoadAudioClip("SoundPart/きょう");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), recorded, 0.01);
    EXPECT_GT(clip->Length(), WordSpeaker::PART_OVERLAP_SECONDS) << "the voice and its silent tail";
    const engine::VoiceId voice = device->Play(*clip, 1.0f, false);
    EXPECT_NE(voice, 0);
    EXPECT_TRUE(device->IsPlaying(voice));
    // Stops the voice while its clip is still alive; the clip is released before the device.
    device->StopAll();
}

}  // namespace
