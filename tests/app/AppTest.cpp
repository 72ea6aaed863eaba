/*
 * Runs the whole program in-process through RunApp and checks its exit status, printed text and
 * screenshot, then tests AppOptions::Parse on its own. The scripted tests write a script to a
 * temporary path, pass it in headless options with a callback that registers one scene, and delete
 * their files afterwards.
 */
#include "app/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HelloScene.h"
#include "engine/SceneManager.h"
#include "tests/platform/TestScenes.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps simultaneous runs apart, while the same name gives the same path within a
// run: process 123 and "data" give mirelo-app-123-data. The clean-up lines rely on this to find
// the folder that Headless chose.
fs::path TempPath(const std::string& name) {
    return fs::temp_directory_path() / ("mirelo-app-" + std::to_string(::getpid()) + "-" + name);
}

AppOptions Headless(const fs::path& script) {
    AppOptions o;
    o.headless = true;
    o.scriptFile = script.string();
    o.dataDir = TempPath("data").string();
    o.seed = 7;
    return o;
}

void Write(const fs::path& p, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before RunApp reads it.
    std::ofstream(p) << text;
}

// Pixels of the PNG that differ from its top-left pixel (the background).
int ForegroundPixels(const fs::path& png, int x0, int y0, int x1, int y1) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded)
        return -1;
    // Converting to four bytes per pixel lets a pixel be compared as one integer and a row be
    // stepped by the width.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const auto* px = static_cast<const std::uint32_t*>(s->pixels);
    const std::uint32_t background = px[0];
    int n = 0;
    // The end bounds are exclusive and clipped to the image, so a screenshot smaller than expected
    // lowers the count instead of reading outside the surface.
    for (int y = y0; y < y1 && y < s->h; ++y)
        for (int x = x0; x < x1 && x < s->w; ++x)
            n += px[y * s->w + x] != background;
    SDL_FreeSurface(s);
    return n;
}

TEST(App, ScriptRunsHeadlessAndTheScreenshotShowsTheText) {
    const fs::path script = TempPath("hello.script"), shot = TempPath("hello.png");
    Write(
        script,
        "frames 2\nexpect Canvas/Japanese 毎日、漢字を学ぼう\nexpect Canvas/Vietnamese Học chữ Hán mỗi ngày\n"
        "screenshot " +
            shot.string() + "\n");
    std::ostringstream out, err;
    const int status = RunApp(Headless(script), out, err,
                              [](engine::SceneManager& s) { s.Register(0, "Hello", &BuildHelloScene); });
    EXPECT_EQ(status, 0) << out.str() << err.str();
    // 540x960: the Japanese line sits at 40..50 % of the height from the top, the Vietnamese below it.
    EXPECT_GT(ForegroundPixels(shot, 0, 384, 540, 480), 500) << "the Japanese line is blank";
    // Rows 480 to 575 are 50 to 60 % of the 960 high screen; row 480 is not in the band above, so
    // no pixel counts for both lines.
    EXPECT_GT(ForegroundPixels(shot, 0, 480, 540, 576), 500) << "the Vietnamese line is blank";
    fs::remove(script);
    fs::remove(shot);
    fs::remove_all(TempPath("data"));
}

TEST(App, FailingScriptGivesANonZeroStatus) {
    const fs::path script = TempPath("fail.script");
    // The tap changes the label to "one", so expecting "zero" has to fail.
    Write(script, "tap Canvas/Button\nexpect Canvas/Label zero\n");
    std::ostringstream out, err;
    const int status = RunApp(Headless(script), out, err, [](engine::SceneManager& s) {
        s.Register(0, "Counter", &apptest::BuildCounterScene);
    });
    EXPECT_EQ(status, 1);
    // The output must quote the text actually found, not just report a failure.
    EXPECT_NE(out.str().find("\"one\""), std::string::npos) << out.str();
    fs::remove(script);
    fs::remove_all(TempPath("data"));
}

TEST(App, CommandLineErrorsAndHelp) {
    const std::string dataDir = TempPath("cli-data").string();
    // Help ends with 0, an unknown argument with 2, and a script that can't be read with 1, the
    // same status as a failed expectation.
    struct Case {
        std::vector<const char*> args;
        int status;
        const char* printed;
    } cases[] = {
        {{"mirelo", "--help"}, 0, "usage: mirelo"},
        {{"mirelo", "--bogus"}, 2, "unknown argument"},
        {{"mirelo", "--headless", "--data-dir", dataDir.c_str(), "--script", "/nonexistent/script"},
         1,
         "cannot read script"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(RunApp(static_cast<int>(argv.size()), argv.data(), out, err), c.status) << c.args[1];
        // Both streams are joined before the search, so the test does not fix which one carries
        // the text.
        EXPECT_NE((out.str() + err.str()).find(c.printed), std::string::npos) << out.str() << err.str();
    }
    fs::remove_all(dataDir);
}

TEST(AppOptions, ParsesEveryFlag) {
    std::string error;
    // Covers both spellings, "--name value" and "--name=value". The seed 4294967295 is 2^32 - 1,
    // the largest that fits 32 unsigned bits; the next test has 4294967296 refused.
    const auto o = AppOptions::Parse({"--data-dir", "/tmp/d", "--server=http://127.0.0.1:9000", "--headless",
                                      "--script", "s.txt", "--screenshot", "shot.png", "--frames", "12",
                                      "--seed", "4294967295", "--size", "720x1280", "--open-notification"},
                                     error);
    // ASSERT stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->serverUrl, "http://127.0.0.1:9000");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scriptFile, "s.txt");
    EXPECT_EQ(o->screenshotFile, "shot.png");
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->seed, 4294967295u);
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    EXPECT_TRUE(o->openNotification);
}

TEST(AppOptions, RejectsBadValues) {
    // Covers a missing value, negative and non-numeric numbers, a seed one past the limit, a size
    // without its height or with zeros, a server without a scheme, a value given to a plain
    // switch, an empty folder and a stray word.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},       {"--frames", "-1"}, {"--frames", "ten"}, {"--seed", "4294967296"},
        {"--seed", "-3"},   {"--size", "540"},  {"--size", "0x0"},   {"--server", "127.0.0.1"},
        {"--headless=yes"}, {"--data-dir", ""}, {"stray"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(AppOptions::Parse(args, error)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        // A refusal must also explain itself through the error text.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
