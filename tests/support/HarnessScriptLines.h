#pragma once
// The script lines the headless app harnesses understand besides the driver's own, for the test
// programs that drive a whole app run (each harness keeps its own folders and frame bound):
//   wait-visible PATH   step frames until the object is shown (the services answer in real time)
//   wait-scene NAME     step frames until that scene is loaded
//   clear PATH          empty the input field at PATH
// "$OUT" in a line stands for the run's artifacts folder.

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

// Steps frames until `done`; the services answer on their own threads in real time, so this yields
// between frames rather than sleeping. Gives up after `maxFrames`, but never before a few seconds
// of real time: on a loaded machine frames run faster than the server answers.
inline bool StepUntil(engine::ScriptDriver& driver, const std::function<bool()>& done, int maxFrames) {
    const auto earliestGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < maxFrames || std::chrono::steady_clock::now() < earliestGiveUp; ++i) {
        if (done())
            return true;
        driver.StepFrames(1);
        std::this_thread::yield();
    }
    return done();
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
