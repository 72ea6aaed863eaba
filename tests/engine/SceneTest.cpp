/*
 * Checks how scenes are built, loaded, stacked and unloaded, and what survives that. Scenes are
 * registered with a builder function, and loading one runs the builder and then wakes its objects.
 * Immediate loads return with the new scene in place, while asynchronous loads, unloads and the
 * destruction of replaced objects need engine steps. Logs, events and counters that components
 * write to are declared before the engine, so they are destroyed after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::DT;

namespace {

// Logs lifecycle calls with the scene's name in front. The log pointer starts as null and is set
// by the builder after AddComponent, which works because Awake is held back until the builder has
// returned.
struct Tracer : Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Awake() override { log->push_back(name + ":awake"); }
    void OnEnable() override { log->push_back(name + ":enable"); }
    void Start() override { log->push_back(name + ":start"); }
    void OnDisable() override { log->push_back(name + ":disable"); }
    void OnDestroy() override { log->push_back(name + ":destroy"); }
};

struct Counter : Component {
    int* alive = nullptr;
    // Endless on purpose: it adds one per frame and has no exit of its own, so only the end of its
    // component can stop it.
    Task Count() {
        for (;;) {
            ++*alive;
            co_await NextFrame();
        }
    }
};

// Registers scenes 0..2, each with one root named after it and a Tracer on it.
void RegisterScenes(Engine& engine, std::vector<std::string>& log) {
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Scene" + std::to_string(i);
        // The log is captured by reference and must outlive the engine, but the name by value,
        // because it is a local of the loop and the builder runs later.
        engine.Scenes().Register(i, name, [&log, name](Scene& s) {
            Object* root = s.CreateRoot(name + "Root");
            auto* t = root->AddComponent<Tracer>();
            t->log = &log;
            t->name = name;
            log.push_back(name + ":built");
        });
    }
}

std::vector<std::string> LoadedNames(SceneManager& scenes) {
    std::vector<std::string> out;
    for (int i = 0; i < scenes.SceneCount(); ++i)
        out.push_back(scenes.GetSceneAt(i)->Name());
    return out;
}

}  // namespace

TEST(SceneManager, HeldBackLoadStopsAtNinetyPercentUntilAllowed) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine(enginetest::UnitSettings());
    RegisterScenes(engine, log);
    engine.Scenes().LoadScene(0);
    auto op = engine.Scenes().LoadSceneAsync(1);
    op->allowSceneActivation = false;
    // More frames than the load needs, to show that it waits for permission and is not merely
    // slow. The old scene stays loaded all that time.
    for (int i = 0; i < 5; ++i)
        engine.Step(DT);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(LoadedNames(engine.Scenes()), (std::vector<std::string>{"Scene0"}));
    op->allowSceneActivation = true;
    // One step after permission finishes the load and replaces the old scene.
    engine.Step(DT);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(LoadedNames(engine.Scenes()), (std::vector<std::string>{"Scene1"}));
    EXPECT_EQ(engine.Scenes().Find("Scene0Root"), nullptr);
}

TEST(SceneManager, AdditiveLoadsKeepTheirOrderAndDrawAbove) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine(enginetest::UnitSettings());
    RegisterScenes(engine, log);
    engine.Scenes().LoadScene(2);
    engine.Scenes().LoadScene(0, LoadSceneMode::Additive);
    engine.Scenes().LoadScene(1, LoadSceneMode::Additive);
    EXPECT_EQ(LoadedNames(engine.Scenes()), (std::vector<std::string>{"Scene2", "Scene0", "Scene1"}));
    // The argument is the registered index, not the position in the list: it removes Scene0, which
    // sits second, and leaves Scene2 in front.
    engine.Scenes().UnloadScene(0);
    engine.Step(DT);
    EXPECT_EQ(LoadedNames(engine.Scenes()), (std::vector<std::string>{"Scene2", "Scene1"}));
}

TEST(SceneManager, BuilderFinishesBeforeAwakeAndStartComesWithTheFirstFrame) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine(enginetest::UnitSettings());
    RegisterScenes(engine, log);
    engine.Scenes().LoadScene(0);
    EXPECT_EQ(log, (std::vector<std::string>{"Scene0:built", "Scene0:awake", "Scene0:enable"}));
    engine.Step(DT);
    // Loading does not call Start; it comes with the next step.
    EXPECT_EQ(log.back(), "Scene0:start");
    log.clear();
    engine.Scenes().LoadScene(1);
    engine.Step(DT);
    // The new scene is complete and has started before the old one is taken down at the end of the
    // frame, so for a while both exist.
    EXPECT_EQ(log, (std::vector<std::string>{"Scene1:built", "Scene1:awake", "Scene1:enable", "Scene1:start",
                                             "Scene0:disable", "Scene0:destroy"}));
}

TEST(SceneManager, PersistentObjectsSurviveSingleLoads) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine(enginetest::UnitSettings());
    RegisterScenes(engine, log);
    Scene* s0 = engine.Scenes().LoadScene(0);
    Object* keeper = s0->CreateRoot("Keeper");
    Object* child = keeper->CreateChild("Child");
    DontDestroyOnLoad(child);  // keeps its whole root
    auto op = engine.Scenes().LoadSceneAsync(1);
    engine.Step(DT);
    // An asynchronous load that is not held back is done within two steps.
    engine.Step(DT);
    ASSERT_TRUE(op->IsDone());
    // Compares the pointer, so the very same object must have survived and not a rebuilt copy.
    // Scene0Root shows that the rest of the old scene was still removed.
    EXPECT_EQ(engine.Scenes().Find("Keeper/Child"), child);
    EXPECT_EQ(engine.Scenes().Find("Scene0Root"), nullptr);
    EXPECT_NE(engine.Scenes().Find("Scene1Root"), nullptr);
}

TEST(SceneManager, UnloadEndsTasksAndSubscriptions) {
    // Event and counters come before the engine because the component's subscription and task
    // refer to them until it is destroyed.
    Event<> ping;
    int heard = 0, ticks = 0;
    Engine engine(enginetest::UnitSettings());
    engine.Scenes().Register(5, "Overlay", [&](Scene& s) {
        auto* c = s.CreateRoot("Root")->AddComponent<Counter>();
        c->alive = &ticks;
        c->Listen(ping, [&heard] { ++heard; });
    });
    Scene* overlay = engine.Scenes().LoadScene(5, LoadSceneMode::Additive);
    auto* counter = overlay->Find("Root")->GetComponent<Counter>();
    // StartTask runs the task at once up to its first wait, which makes ticks 1; the step resumes
    // it once for 2.
    counter->StartTask(counter->Count());
    engine.Step(DT);
    ping.Raise();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ticks, 2);
    engine.Scenes().UnloadScene(overlay);
    // The task must end before this step would resume it, or ticks would reach 3.
    engine.Step(DT);
    ping.Raise();
    EXPECT_EQ(heard, 1) << "the subscription ended with the component";
    EXPECT_EQ(ticks, 2) << "the task ended with the scene";
    EXPECT_EQ(engine.Scenes().SceneCount(), 0);
    EXPECT_EQ(ping.Count(), 0u);
}

TEST(SceneManager, UnknownIndexIsLoggedNotFatal) {
    Engine engine(enginetest::UnitSettings());
    LogCapture capture;
    EXPECT_EQ(engine.Scenes().LoadScene(42, LoadSceneMode::Additive), nullptr);
    // An unknown index still yields an operation object, so callers can use it without a null
    // check, but it never reports done here. Each of the two failed loads logs one error.
    auto op = engine.Scenes().LoadSceneAsync(43);
    engine.Step(DT);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(capture.ErrorLines().size(), 2u);
}

TEST(SceneManager, FindsByTagAndTypeAcrossLoadedScenes) {
    Engine engine(enginetest::UnitSettings());
    struct Manager : Component {};
    Scene* a = engine.Scenes().CreateScene("a");
    Scene* b = engine.Scenes().CreateScene("b");
    Object* x = a->CreateRoot("x");
    x->SetTag("Enemy");
    Object* hidden = a->CreateRoot("hidden");
    hidden->SetTag("Enemy");
    hidden->SetActive(false);
    // Despite its variable name this is the child z, which shows that the search goes below the
    // roots. Results follow the order of the scenes, and the inactive object is left out.
    Object* y = b->CreateRoot("y")->CreateChild("z");
    y->SetTag("Enemy");
    EXPECT_EQ(engine.Scenes().FindObjectsWithTag("Enemy"), (std::vector<Object*>{x, y}));

    Manager* m = y->AddComponent<Manager>();
    // This first lookup fills the cache, so the one after the destruction tests that a stale
    // pointer is not returned.
    EXPECT_EQ(FindFirst<Manager>(), m);
    Destroy(y);
    engine.Step(DT);
    EXPECT_EQ(FindFirst<Manager>(), nullptr) << "a cached singleton is dropped when it is destroyed";
}
