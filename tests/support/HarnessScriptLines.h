#pragma once
// The script lines the headless app harnesses understand besides the driver's own, for the test
// programs that drive a whole app run (each harness keeps its own folders and frame bound):
//   wait-visible PATH   step frames until the object is shown (the services answer in real time)
//   wait-scene NAME     step frames until that scene is loaded
//   clear PATH          empty the input field at PATH
// "$OUT" in a line stands for the run's artifacts folder.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/ScriptDriver.h"
#include "engine/UI.h"

namespace testsupport {

inline bool Visible(const engine::ScriptDriver& driver, const std::string& path) {
    for (engine::Object* o : driver.Find(path))
        if (o->ActiveInHierarchy())
            return true;
    return false;
}

// How fast app time may run while a wait lasts, in app seconds per real second. The services answer
// in real time: unbounded, a wait on a loaded machine would step minutes or hours of app time (time-
// outs, expiries, cool-downs) before the server's answer came.
inline constexpr int WAIT_APP_TIME_RATE = 20;
// A wait fails once it has taken WAIT_LIMIT of real time and at least WAIT_MIN_FRAMES frames: a single
// frame may take seconds on a loaded machine (the content pass runs inside one), and that is not time
// spent waiting for the server.
inline constexpr std::chrono::seconds WAIT_LIMIT{20};
inline constexpr int WAIT_MIN_FRAMES = 600;

// Steps frames until `done`, at most WAIT_APP_TIME_RATE times as fast as real time, yielding between
// frames rather than sleeping. Fails (with a line saying how long it waited) as said above, or after
// `maxFrames` frames.
inline bool StepUntil(engine::ScriptDriver& driver, const std::function<bool()>& done, int maxFrames) {
    using Steady = std::chrono::steady_clock;
    const auto start = Steady::now();
    const auto frameReal = std::chrono::duration_cast<Steady::duration>(
        std::chrono::duration<double>(driver.FrameSeconds() / WAIT_APP_TIME_RATE));
    int frames = 0;
    for (; frames < maxFrames && (Steady::now() - start < WAIT_LIMIT || frames < WAIT_MIN_FRAMES); ++frames) {
        if (done())
            return true;
        while (Steady::now() < start + frameReal * frames)
            std::this_thread::yield();
        driver.StepFrames(1);
        std::this_thread::yield();
    }
    if (done())
        return true;
    const double waited = std::chrono::duration<double>(Steady::now() - start).count();
    ADD_FAILURE() << "gave up waiting after " << waited << " s of real time and " << frames << " frames ("
                  << frames * driver.FrameSeconds() << " s of app time)";
    return false;
}

inline bool RunHarnessLine(engine::Engine& app, engine::ScriptDriver& driver, std::string line,
                           const std::string& outDir, int maxFrames) {
    for (std::size_t at = line.find("$OUT"); at != std::string::npos; at = line.find("$OUT"))
        line.replace(at, 4, outDir);
    std::istringstream words(line);
    std::string command, argument;
    words >> command >> argument;
    if (command == "wait-visible")
        return StepUntil(
            driver, [&] { return Visible(driver, argument); }, maxFrames);
    if (command == "wait-scene")
        return StepUntil(
            driver, [&] { return app.Scenes().GetSceneByName(argument) != nullptr; }, maxFrames);
    if (command == "clear") {
        for (engine::Object* o : driver.Find(argument))
            if (auto* field = o->GetComponent<engine::InputField>()) {
                field->SetText("");
                driver.StepFrames(1);
                return true;
            }
        return false;
    }
    return driver.RunLine(line);
}

}  // namespace testsupport
