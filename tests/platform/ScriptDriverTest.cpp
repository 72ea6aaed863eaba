/*
 * Drives a real engine and a small counter scene with text scripts and checks the results of the
 * script commands. Rig wires engine, output stream and driver together, and Run feeds a whole
 * script through the driver while RunLine tries a single command. Failures are judged by the
 * return value, the exit code and the messages in the output stream. Objects are named by their
 * path in the scene, and the tests read the label to see whether a command took effect.
 */
#include "engine/ScriptDriver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"
#include "tests/platform/TestScenes.h"

namespace engine {
namespace {

// An engine showing the counter scene, driven without drawing.
struct Rig {
    // Registers and loads the scene, then steps one frame so that the scene is running before the
    // first command arrives.
    Rig() {
        engine.Scenes().Register(0, "Counter", &apptest::BuildCounterScene);
        engine.Scenes().LoadScene(0);
        engine.Step(1.0f / 30);
    }
    // The name passed along is what the driver puts before the line number in its messages.
    bool Run(const std::string& script) {
        std::istringstream in(script);
        return driver.Run(in, "test.script");
    }
    Engine engine{EngineSettings{}};
    std::ostringstream out;
    // Declared last because it takes the engine and the stream, which therefore exist before it
    // and outlive it.
    ScriptDriver driver{engine, nullptr, out};
};

TEST(ScriptDriver, TapOnAButtonChangesTheLabel) {
    Rig rig;
    // The extra blanks around "one" are deliberate: spaces around the expected text do not count.
    EXPECT_TRUE(rig.Run("expect Canvas/Label zero\ntap Canvas/Button\nexpect Canvas/Label   one  \n"))
        << rig.out.str();
    EXPECT_EQ(rig.driver.ExitCode(), 0);
}

TEST(ScriptDriver, FailingExpectStopsAndSaysWhatItFound) {
    Rig rig;
    EXPECT_FALSE(rig.Run("# a comment\n\nexpect Canvas/Label two\ntap Canvas/Button\n"));
    EXPECT_NE(rig.driver.ExitCode(), 0);
    const std::string out = rig.out.str();
    EXPECT_NE(out.find("test.script:3"), std::string::npos) << out;
    EXPECT_NE(out.find("\"zero\""), std::string::npos) << "the text found is printed: " << out;
    EXPECT_NE(out.find("\"two\""), std::string::npos) << out;
    const auto label = rig.driver.Find("Canvas/Label");
    // Find returns a list because a path can match several objects; here exactly one is needed
    // before it is used.
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(ScriptDriver::TextOf(*label[0]), "zero") << "the line after the failure must not run";
}

TEST(ScriptDriver, CommandOutcomes) {
    // A missing object counts as hidden, but it cannot be tapped or have its text checked. With a
    // wildcard one matching object is enough. Text can be read from a hidden popup, though tapping
    // it fails, as does tapping a covered button. Counts that are not numbers, are negative or are
    // far too large are refused, while comments and blank lines succeed without doing anything.
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"expect-visible Canvas/Button", true},
        {"expect-hidden Canvas/Popup", true},
        {"expect-visible Canvas/Popup", false},
        {"expect-hidden Canvas/Button", false},
        {"expect-hidden Canvas/Missing", true},
        {"expect-visible Canvas/Missing", false},
        {"expect Canvas/*/Caption Press", true},
        {"expect */Label zero", true},
        {"expect Canvas/Button Press", true},
        {"expect Canvas/Popup hidden words", true},
        {"expect Canvas/Missing zero", false},
        {"expect Canvas/* zero", true},
        {"tap Canvas/Covered", false},
        {"tap Canvas/Popup", false},
        {"tap Canvas/Missing", false},
        {"drag Canvas/Button 10 20", true},
        {"drag Canvas/Button ten 20", false},
        {"frames 3", true},
        {"frames x", false},
        {"seconds -1", false},
        {"frames 1e20", false},
        {"seconds 1e12", false},
        {"screenshot shot.png", false},
        {"frobnicate", false},
        {"# tap Canvas/Covered", true},
        {"   ", true},
    };
    for (const auto& c : cases) {
        // A new rig for each line, because commands such as drag or frames change the scene and
        // could sway the next case.
        Rig rig;
        EXPECT_EQ(rig.driver.RunLine(c.line), c.ok) << c.line << "\n" << rig.out.str();
    }
}

TEST(ScriptDriver, DragEndsAtTheGivenScreenPixel) {
    Rig rig;
    // The scene writes the drop point to the label, so the text proves both the end position and
    // that moves were sent on the way.
    EXPECT_TRUE(rig.Run("drag Canvas/Handle 100 200\nexpect Canvas/Label dragged to 100,200 with moves\n"))
        << rig.out.str();
}

TEST(ScriptDriver, SecondsStepTheFramesTheyTake) {
    Rig rig;
    ASSERT_TRUE(rig.Run("seconds 1\n"));
    // One second is 30 frames. The frame stepped by Rig itself is not counted.
    EXPECT_EQ(rig.driver.FramesRun(), 30);
    ASSERT_TRUE(rig.Run("frames 5\nseconds 0.5\n"));
    // The count runs on across scripts: 30, plus 5, plus 15 for half a second, makes 50.
    EXPECT_EQ(rig.driver.FramesRun(), 50);
}

TEST(ScriptDriver, TypeEntersKanaAndVietnamese) {
    Rig rig;
    // The typed text holds a blank and multi-byte characters, so everything after the path must be
    // taken as one piece and arrive unchanged.
    EXPECT_TRUE(rig.Run("type Canvas/Name こんにちは Việt\nexpect Canvas/Name こんにちは Việt\n"))
        << rig.out.str();
}

TEST(ScriptDriver, QuitEndsTheScript) {
    Rig rig;
    // The expect line would fail if it ran, as the label reads "zero"; the true result shows that
    // the script ended at quit, and as a success.
    EXPECT_TRUE(rig.Run("quit\nexpect Canvas/Label never\n"));
    EXPECT_TRUE(rig.driver.QuitRequested());
}

TEST(ScriptDriver, DumpListsTheActiveTree) {
    Rig rig;
    ASSERT_TRUE(rig.Run("dump\n"));
    const std::string dump = rig.out.str();
    EXPECT_NE(dump.find("Canvas/Label  [Text] \"zero\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("Canvas/Button  [Button] interactable"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Canvas/Off  [Button] not-interactable"), std::string::npos) << dump;
    // The popup is in the scene but inactive, so its path must not appear at all. The disabled
    // button above is listed, since being unusable is not the same as being hidden.
    EXPECT_EQ(dump.find("Canvas/Popup"), std::string::npos) << "hidden objects are left out";
}

}  // namespace
}  // namespace engine
