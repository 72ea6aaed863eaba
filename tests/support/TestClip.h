#pragma once
// Short test videos made by the test itself through FFmpeg's encoders (nothing is downloaded): a
// Matroska file with an MPEG-4 picture track whose picture is one solid colour per second (the
// colours of CLIP_COLOURS, in order, repeating; a light bar moves along the top edge) and, when asked, a
// 16-bit PCM sine tone. A key frame starts every second, so a seek to a whole second lands on its colour.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

struct Rgb {
    std::uint8_t r, g, b;
};
inline constexpr std::array<Rgb, 8> CLIP_COLOURS{{{230, 30, 30},
                                                  {30, 200, 40},
                                                  {30, 60, 230},
                                                  {240, 220, 40},
                                                  {220, 40, 220},
                                                  {40, 220, 220},
                                                  {250, 250, 250},
                                                  {20, 20, 20}}};

struct ClipSpec {
    int seconds = 8;
    int fps = 10;
    int width = 64, height = 48;
    bool sound = true;
};

// Writes the clip; false with the reason in `error`.
bool WriteTestClip(const std::filesystem::path& path, const ClipSpec& spec, std::string* error);
// The clip's bytes ("" on failure), written through a file in the temporary folder.
std::string TestClipBytes(const ClipSpec& spec);

}  // namespace testsupport
