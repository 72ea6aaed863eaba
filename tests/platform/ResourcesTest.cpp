/*
 * Checks how Resources turns names into sprites and sound clips, from a folder of assets and from
 * bytes in memory. The fixture writes small real PNG and WAV files into a TempDir, along with a
 * text file and a false picture, and points a Resources at that folder. The tests then load by
 * name, by folder and by wrong names, and use a LogCapture to see what was reported. Nothing here
 * opens a window or a sound device.
 */
#include "engine/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/Files.h"
#include "engine/Log.h"
#include "tests/platform/TempDir.h"

namespace engine {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// Makes a picture of one opaque colour in the given size. It returns void because ASSERT_EQ leaves
// the function with a plain return.
void WritePng(const fs::path& path, int w, int h) {
    fs::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF336699);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// A PCM WAV file of the given length: 8 kHz, mono, 16-bit silence.
void WriteWav(const fs::path& path, double seconds) {
    fs::create_directories(path.parent_path());
    // The cast cuts to whole samples before doubling, so the data never ends in half a sample: 1.5
    // s gives 12000 samples and 24000 bytes.
    const std::uint32_t rate = 8000, dataBytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the number in the byte order of the machine, which suits the little-endian WAV format
    // on a little-endian host.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size field leaves out the first 8 bytes of the file. With 24000 bytes of data it holds
    // 24036: 36 for the headers that follow, plus the data.
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second follow from the sample rate and 2 bytes per mono sample: 16000. The decoder
    // can derive the clip length from these fields, so they must agree.
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(dataBytes);
    out << std::string(dataBytes, '\0');
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written out of name order, so a sorted listing cannot come about by the order of
        // creation alone.
        WritePng(dir / "Avatar/Avatar-07.png", 64, 48);
        WritePng(dir / "Avatar/Avatar-01.png", 8, 8);
        WritePng(dir / "Avatar/Avatar-10.png", 16, 8);
        std::ofstream(dir / "Avatar/notes.txt") << "not a picture";
        std::ofstream(dir / "Avatar/Broken.png") << "not a png either";
        WriteWav(dir / "Sounds/Tap.wav", 1.5);
    }
    TempDir dir;
    // Declared after the folder, as it is built from its path. It exists before SetUp fills the
    // folder, so files must be found at the time of loading.
    Resources resources{dir.Path()};
};

TEST_F(ResourcesTest, SpritesByName) {
    auto sprite = resources.LoadSprite("Avatar/Avatar-07");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 64);
    EXPECT_EQ(sprite->Height(), 48);
    EXPECT_EQ(sprite->Name(), "Avatar/Avatar-07");
    // Compares pointers, not contents: the second load must hand out the same object.
    EXPECT_EQ(resources.LoadSprite("Avatar/Avatar-07"), sprite) << "loaded once, then shared";
    EXPECT_NE(resources.LoadSprite("Avatar/Avatar-07.png"), nullptr) << "a name with its extension works too";
}

TEST_F(ResourcesTest, MissingOrBadResourcesAreNullAndLoggedOnce) {
    LogCapture log;
    struct Case {
        // Covers a missing file, one that cannot be decoded, a path that climbs out of the folder,
        // an absolute path and an empty name.
        const char* name;
    } cases[] = {{"Avatar/Avatar-99"}, {"Avatar/Broken"}, {"../outside"}, {"/etc/hostname"}, {""}};
    for (const auto& c : cases) {
        EXPECT_EQ(resources.LoadSprite(c.name), nullptr) << c.name;
        EXPECT_EQ(resources.LoadAudioClip(c.name), nullptr) << c.name;
    }
    const int logged = static_cast<int>(log.ErrorLines().size());
    // Five names, each tried as a sprite and as a clip, make at least 10 error lines; a failure
    // may write more than one, so there is no exact count.
    EXPECT_GE(logged, 2 * static_cast<int>(std::size(cases)));
    resources.LoadSprite("Avatar/Avatar-99");
    // The count must stay as it was, which means failures are remembered as well as successes.
    EXPECT_EQ(static_cast<int>(log.ErrorLines().size()), logged) << "a known miss is not logged every frame";
}

TEST_F(ResourcesTest, AllSpritesOfAFolderSortedByName) {
    const auto all = resources.LoadAllSprites("Avatar");
    std::vector<std::string> names;
    for (const auto& s : all)
        names.push_back(s->Name());
    // Names come back with their folder and without the extension, so they can be passed to
    // LoadSprite again.
    EXPECT_EQ(names, (std::vector<std::string>{"Avatar/Avatar-01", "Avatar/Avatar-07", "Avatar/Avatar-10"}))
        << "pictures only, sorted, undecodable ones skipped";
    EXPECT_TRUE(resources.LoadAllSprites("Nothing").empty());
    // Leaving the base folder yields an empty list, the same as a folder that does not exist.
    EXPECT_TRUE(resources.LoadAllSprites("../..").empty());
}

TEST_F(ResourcesTest, ClipLengthWithoutASoundDevice) {
    auto clip = resources.LoadAudioClip("Sounds/Tap");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 1.5, 1e-3);
}

TEST(SpriteFromBytes, DecodesPicturesAndRejectsGarbage) {
    TempDir dir;
    WritePng(dir / "p.png", 5, 7);
    const auto bytes = Files::ReadAll(dir / "p.png");
    ASSERT_TRUE(bytes);
    auto sprite = Resources::SpriteFromBytes(*bytes, "download");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 5);
    EXPECT_EQ(sprite->Height(), 7);
    LogCapture log;
    EXPECT_EQ(Resources::SpriteFromBytes("<html>not found</html>", "page"), nullptr);
    // Half of a valid file still starts like a PNG, so this fails in the decoding and not at the
    // first look. A partly decoded picture must not be handed out.
    EXPECT_EQ(Resources::SpriteFromBytes(bytes->substr(0, bytes->size() / 2), "cut"), nullptr);
    EXPECT_EQ(Resources::SpriteFromBytes("", "empty"), nullptr);
}

}  // namespace
}  // namespace engine
