// The video layer on real media: test clips made by FFmpeg's encoders at test time, served by a
// loopback server, decoded by the engine's decoder and shown by its player.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/NullAudioBackend.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/VideoDecoder.h"
#include "engine/VideoPlayer.h"
#include "engine/sdl/SdlSprite.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestClip.h"

namespace {

using engine::VideoDecoder;
using engine::VideoFrame;
using testsupport::CLIP_COLOURS;
using testsupport::Rgb;

// Tests the video decoder directly on bytes in memory, then the player that downloads a clip,
// decodes it and shows it in a scene. The clip has a known colour for each second, so the colour
// at the centre of a picture tells which second is shown. Decoder tests call Open, Seek and
// NextFrame themselves. Player tests go through PlayerRig, which steps the engine by DT until a
// callback reports success or an error, so playback time follows the number of steps and not the
// clock.
constexpr float DT = 1.0f / 30;

const std::string& Clip() {
    // Encoded on first use and kept for the whole run, so the tests share one copy. An empty
    // string means that no clip could be made, which the decoder tests check first.
    static const std::string bytes = testsupport::TestClipBytes({});
    return bytes;
}

// The colour of the clip at the centre of a decoded picture is the one of its second (lossy coding
// moves it a little).
bool Near(const std::uint8_t* px, Rgb c) {
    // Compares the first three bytes, red, green and blue, and ignores alpha. A channel may be off
    // by up to 23 of 255.
    return std::abs(px[0] - c.r) < 24 && std::abs(px[1] - c.g) < 24 && std::abs(px[2] - c.b) < 24;
}
const std::uint8_t* Centre(const VideoFrame& f) {
    // Rows are packed without padding at 4 bytes per pixel. In a picture 64 wide the middle column
    // starts 32 * 4 = 128 bytes into its row.
    return f.rgba.data() + ((f.height / 2) * f.width + f.width / 2) * 4;
}

TEST(VideoDecoder, SeeksToASecondAndDecodesItsPicturesInOrder) {
    ASSERT_FALSE(Clip().empty()) << "the encoders made no test clip";
    std::string error;
    auto decoder = VideoDecoder::Open(Clip(), &error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_NEAR(decoder->Duration(), 8, 0.2);
    EXPECT_EQ(decoder->Width(), 64);
    EXPECT_TRUE(decoder->HasAudio());
    // The order covers a jump forwards, one back to the very start and one forwards again, on the
    // same decoder.
    for (int second : {2, 0, 5}) {
        ASSERT_TRUE(decoder->Seek(second));
        VideoFrame f;
        ASSERT_TRUE(decoder->NextFrame(&f));
        EXPECT_NEAR(f.time, second, 1e-3) << "a seek lands on the first picture of its second";
        EXPECT_TRUE(Near(Centre(f), CLIP_COLOURS[second])) << "second " << second;
        double last = f.time;
        // Reads at most 12 more pictures and stops early at the end of the clip; their times must
        // strictly rise.
        for (int i = 0; i < 12 && decoder->NextFrame(&f); ++i) {
            EXPECT_GT(f.time, last);
            last = f.time;
        }
    }
    const std::string wav = decoder->AudioAsWav(1, 2);
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // 44 bytes of WAV header plus 8000 samples of 2 bytes make 16044.
    EXPECT_EQ(wav.size(), 44u + 8000u * 2) << "one second of 8 kHz mono 16-bit sound";
}

TEST(VideoDecoder, RefusesHostileInputWithoutCrashing) {
    const std::string clip = Clip();
    ASSERT_FALSE(clip.empty());
    std::string noise(4096, '\0');
    // The fixed seed gives the same noise on each run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition.
    unsigned seed = 7;
    for (char& c : noise)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    std::string damaged = clip;
    // The first 200 bytes stay intact so the damage falls behind the start of the file. XOR with a
    // non-zero value changes each byte it touches.
    for (std::size_t i = 200; i < damaged.size(); i += 97)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    struct Case {
        const char* name;
        std::string bytes;
        bool mayOpen;  // a damaged or cut clip may still open; it must then end cleanly
    };
    const Case cases[] = {
        {"empty", "", false},
        {"noise", noise, false},
        {"a playlist that names other addresses", "#EXTM3U\n#EXTINF:1,\nhttp://127.0.0.1:1/a.ts\n", false},
        {"a concatenation naming a local file", "ffconcat version 1.0\nfile '/etc/passwd'\n", false},
        {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0'), false},
        {"larger than the cap", std::string(VideoDecoder::MAX_INPUT_BYTES + 1, 'x'), false},
        {"cut in half", clip.substr(0, clip.size() / 2), true},
        {"only the header", clip.substr(0, 300), true},
        {"bytes flipped all through", damaged, true},
    };
    for (const Case& c : cases) {
        std::string error;
        auto decoder = VideoDecoder::Open(c.bytes, &error);
        if (!c.mayOpen) {
            EXPECT_FALSE(decoder) << c.name;
            EXPECT_FALSE(error.empty()) << c.name << ": a refusal says why";
            continue;
        }
        // Refusing a damaged clip is as acceptable as opening it, so neither outcome fails the
        // test.
        if (!decoder)
            continue;
        VideoFrame f;
        int frames = 0;
        // The limit turns a decoder that never reports the end into a failed check instead of a
        // hang.
        while (decoder->NextFrame(&f) && frames < 1000)
            ++frames;
        EXPECT_LT(frames, 1000) << c.name << ": decoding ends";
        // The results are ignored on purpose: on damaged media these calls may fail, but they must
        // return.
        decoder->Seek(3);
        decoder->AudioAsWav(0, 9);
    }
}

// A player on its own object in a scene of a fresh engine.
struct PlayerRig {
    // Declared before the engine and so destroyed after it. The destructor's body runs before
    // either goes and clears the global backend pointer.
    engine::NullAudioBackend audio;
    engine::Engine engine;
    engine::VideoPlayer* player = nullptr;
    int prepared = 0;
    std::string error;

    PlayerRig() {
        engine::AudioBackend::SetCurrent(&audio);
        engine::Object* root = engine.Scenes().CreateScene("Video")->CreateRoot("Canvas");
        engine::Object* screen = root->CreateChild("Screen");
        screen->AddComponent<engine::Image>();
        player = screen->AddComponent<engine::VideoPlayer>();
        // The callbacks hold this rig's address, so a rig must stay where it was built and not be
        // copied or moved.
        player->prepareCompleted = [this] { ++prepared; };
        player->errorReceived = [this](const std::string& e) { error = e; };
        engine.Step(DT);
    }
    ~PlayerRig() { engine::AudioBackend::SetCurrent(nullptr); }
    // The download runs in real time on its thread: yields between frames, never sleeps.
    bool StepUntil(const std::function<bool()>& done) {
        // The wait is limited by steps, not by time, and the condition is tested once more after
        // the last step.
        for (int i = 0; i < 200000; ++i) {
            if (done())
                return true;
            engine.Step(DT);
            audio.Advance(DT);
            std::this_thread::yield();
        }
        return done();
    }
    Rgb Shown() const {
        // Gives black when there is no picture yet or it is of another sprite type, so a missing
        // picture fails the comparison with a coloured second.
        auto* sprite = dynamic_cast<engine::SdlSprite*>(player->Picture().get());
        if (!sprite)
            return {0, 0, 0};
        SDL_Surface* s = sprite->Surface();
        Uint8 r = 0, g = 0, b = 0;
        // The row is found through the pitch in bytes, since a surface's rows may be padded; the
        // pixel is then read as 32 bits and split by the surface's own format.
        const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch;
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[s->w / 2], s->format, &r, &g, &b);
        return {r, g, b};
    }
};

bool Same(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
}

TEST(VideoPlayer, PreparesFromAnAddressStartsAtTheSeekAndPlaysOnWithItsSound) {
    // The server is declared before the rig so that it outlives the player downloading from it.
    LoopbackHttpServer server(std::map<std::string, std::string>{
        {"/clip.mkv", LoopbackHttpServer::Reply(200, Clip(), "Content-Type: video/x-matroska\r\n")}});
    PlayerRig rig;
    rig.player->url = server.Url("/clip.mkv");
    rig.player->SetAudioStretch(1, 3);
    rig.player->Prepare();
    // The seek comes before any step has run, while the clip is still being prepared. It must be
    // remembered, so that preparing ends at second 1 with that picture showing.
    rig.player->Seek(1);
    // Waiting for an error as well ends the loop early on failure, and the next check prints the
    // reason.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.prepared > 0 || !rig.error.empty(); }));
    ASSERT_EQ(rig.prepared, 1) << rig.error;
    EXPECT_NEAR(rig.player->Time(), 1, 1e-3);
    EXPECT_TRUE(Same(rig.Shown(), CLIP_COLOURS[1]));
    EXPECT_EQ(rig.player->GetComponent<engine::Image>()->sprite, rig.player->Picture())
        << "pictures go to the Image of the player's object";

    rig.player->Play();
    ASSERT_NE(rig.player->Voice(), 0) << "the stretch's sound plays with the pictures";
    EXPECT_TRUE(rig.audio.IsPlaying(rig.player->Voice()));
    // 45 steps of 1/30 s are 1.5 s, which takes the time from 1 to 2.5.
    for (int i = 0; i < 45; ++i)
        rig.engine.Step(DT);
    EXPECT_NEAR(rig.player->Time(), 2.5, 0.01);
    EXPECT_TRUE(Same(rig.Shown(), CLIP_COLOURS[2])) << "1.5 s after second 1 shows second 2";

    rig.player->Seek(1);
    // No step runs between the seek and this check, so the seek itself must change the picture.
    EXPECT_TRUE(Same(rig.Shown(), CLIP_COLOURS[1]));
    rig.player->Stop();
    EXPECT_FALSE(rig.player->IsPlaying());
    EXPECT_EQ(rig.player->Voice(), 0);
}

TEST(VideoPlayer, AFailedPrepareReportsWhyAndNeverCompletes) {
    LoopbackHttpServer server(std::map<std::string, std::string>{
        {"/text", LoopbackHttpServer::Reply(200, "<html>not a clip</html>")}});
    const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/c";
    // Four ways to fail: a reply that is no media, a path the server does not have, a port where
    // nothing listens, and a file address.
    for (const std::string& url :
         {server.Url("/text"), server.Url("/missing"), closed, std::string("file:///etc/passwd")}) {
        // A new rig for each address starts with an empty error and a zero counter, so no result
        // carries over.
        PlayerRig rig;
        rig.player->url = url;
        rig.player->Prepare();
        ASSERT_TRUE(rig.StepUntil([&] { return !rig.error.empty(); })) << url;
        EXPECT_EQ(rig.prepared, 0) << url;
        EXPECT_FALSE(rig.player->IsPrepared());
        rig.player->Play();
        EXPECT_FALSE(rig.player->IsPlaying()) << url << ": nothing plays without media";
    }
}

}  // namespace
