/*
 * Steps an engine frame by frame and checks when coroutine tasks and delayed calls run, wait, end
 * and are torn down. StartTask runs a body up to its first wait, and after that the body moves on
 * inside Engine::Step, so counting steps measures a wait. Runner's bodies append to one shared
 * log, whose order is therefore the order in which they ran. Its canaryDeaths counter tells
 * whether a stopped task's frame is really gone. Delayed calls come last, as they follow another
 * rule than tasks when their owner is hidden.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::DT;

namespace {

// Counts its destruction, to tell that a stopped task's frame (and its locals) is gone.
struct Canary {
    // Points to a counter outside the task frame, because the canary dies with that frame. The
    // counter must outlive it.
    int* destroyed;
    ~Canary() { ++*destroyed; }
};

class Runner : public Component {
public:
    std::vector<std::string> log;
    int canaryDeaths = 0;

    // Leaves one log entry while waiting and two when done, so callers read the log size to see
    // whether the wait is over.
    Task WaitSeconds(double s) {
        log.push_back("begin");
        co_await Seconds(s);
        log.push_back("end");
    }
    Task Loop() {
        // A local of a coroutine lives in its frame across every wait. The loop has no exit, so
        // this destructor runs only when the frame itself is destroyed.
        Canary canary{&canaryDeaths};
        for (int i = 0;; ++i) {
            log.push_back("tick" + std::to_string(i));
            co_await NextFrame();
        }
    }
    Task Child() {
        log.push_back("child-begin");
        co_await NextFrame();
        log.push_back("child-end");
    }
    Task Parent() {
        log.push_back("parent-begin");
        // The child's first step runs at once, inside the parent's own first step, so
        // "child-begin" is logged before StartTask returns.
        co_await Child();
        log.push_back("parent-end");
    }
    Task Throws() {
        // Waits one frame so that the exception leaves the body during Step and not inside
        // StartTask.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

// Members are initialised in declaration order and each one uses the one before it, so the order
// must stay. The pointers refer to things that live inside the engine.
struct Fixture {
    Engine engine{enginetest::UnitSettings()};
    Scene* scene = engine.Scenes().CreateScene("test");
    Object* object = scene->CreateRoot("root");
    Runner* runner = object->AddComponent<Runner>();
};

}  // namespace

TEST(Task, FirstStepRunsInsideStart) {
    Fixture f;
    f.runner->StartTask(f.runner->WaitSeconds(1));
    EXPECT_EQ(f.runner->log, (std::vector<std::string>{"begin"}))
        << "the first step runs before StartTask returns";
}

TEST(Task, SecondsResumeAfterExactlyTheFramesTheyLast) {
    struct Case {
        double seconds;
        float dt;
        int frames;
    };
    // 1.0 s at 1/30 s takes 30 frames. The steps are floats and the waits doubles, so the sum need
    // not meet the wait exactly, yet rounding may not cost or save a frame. Waits of 0 and 0.01 s
    // are shorter than a frame and still take one.
    const Case cases[] = {{1.0, 1.0f / 30, 30}, {0.5, 1.0f / 30, 15}, {2.0, 1.0f / 60, 120},
                          {0.0, 1.0f / 30, 1},  {0.01, 1.0f / 30, 1}, {0.1, 0.1f, 1}};
    for (const Case& c : cases) {
        Fixture f;
        f.runner->StartTask(f.runner->WaitSeconds(c.seconds));
        int n = 0;
        // The bound turns a wait that does not end into a failed count instead of a hung test.
        while (f.runner->log.size() < 2 && n < 10000) {
            f.engine.Step(c.dt);
            ++n;
        }
        EXPECT_EQ(n, c.frames) << c.seconds << " s at dt " << c.dt;
    }
}

TEST(Task, TimeScaleZeroHoldsScaledWaitsOnly) {
    Fixture f;
    f.engine.SetTimeScale(0);
    bool realtimeDone = false, frameDone = false;
    struct Waiter : Component {
        Task Real(bool* done) {
            co_await SecondsRealtime(0.1);
            *done = true;
        }
        Task Frame(bool* done) {
            co_await NextFrame();
            *done = true;
        }
    };
    auto* w = f.object->AddComponent<Waiter>();
    f.runner->StartTask(f.runner->WaitSeconds(0.1));
    w->StartTask(w->Real(&realtimeDone));
    w->StartTask(w->Frame(&frameDone));
    // Ten steps make a third of a second, well over the 0.1 s that both timed waits ask for, so
    // only the time scale can hold the scaled one back.
    for (int i = 0; i < 10; ++i)
        f.engine.Step(DT);
    EXPECT_TRUE(frameDone);
    EXPECT_TRUE(realtimeDone);
    EXPECT_EQ(f.runner->log.size(), 1u) << "a scaled wait does not end while time is stopped";
}

TEST(Task, HidingOrDestroyingTheOwnerEndsTheTask) {
    for (const bool destroy : {false, true}) {
        Fixture f;
        f.runner->StartTask(f.runner->Loop());
        f.engine.Step(DT);
        // "tick0" comes from StartTask and "tick1" from the step.
        ASSERT_EQ(f.runner->log.size(), 2u);
        if (destroy) {
            Runner* r = f.runner;
            const int deathsBefore = r->canaryDeaths;
            Destroy(f.object);
            EXPECT_EQ(deathsBefore, 0);
            // Destroy is deferred, so the object still exists here and can be referenced. The
            // reference turns false once the step has removed it.
            Ref<Object> ref(f.object);
            f.engine.Step(DT);
            EXPECT_FALSE(ref) << "destroyed at the end of the frame";
            // The runner went with its object, so canaryDeaths can no longer be read and the
            // engine's task count stands in for it.
            EXPECT_EQ(f.engine.Tasks().Count(), 0u);
        } else {
            f.object->SetActive(false);
            // No step runs in between: the frame is destroyed inside SetActive.
            EXPECT_EQ(f.runner->canaryDeaths, 1) << "the task's frame is destroyed when its owner is hidden";
            for (int i = 0; i < 5; ++i)
                f.engine.Step(DT);
            EXPECT_EQ(f.runner->log.size(), 2u) << "a hidden owner's task never resumes";
            f.object->SetActive(true);
            f.engine.Step(DT);
            EXPECT_EQ(f.runner->log.size(), 2u) << "showing the owner again does not restart it";
        }
    }
}

TEST(Task, StopByHandleEndsOnlyThatTask) {
    Fixture f;
    const TaskHandle a = f.runner->StartTask(f.runner->Loop());
    // Ends after three frames (3 x 1/30 s = 0.1 s), which shows that stopping the other task left
    // this one running.
    f.runner->StartTask(f.runner->WaitSeconds(0.1));
    EXPECT_TRUE(f.runner->IsTaskRunning(a));
    f.runner->StopTask(a);
    EXPECT_FALSE(f.runner->IsTaskRunning(a));
    EXPECT_EQ(f.runner->canaryDeaths, 1);
    f.runner->StopTask(a);  // a second stop of an ended task does nothing
    for (int i = 0; i < 3; ++i)
        f.engine.Step(DT);
    EXPECT_EQ(f.runner->log, (std::vector<std::string>{"tick0", "begin", "end"}));
}

TEST(Task, NestedTaskResumesItsParentWhenItEnds) {
    Fixture f;
    f.runner->StartTask(f.runner->Parent());
    EXPECT_EQ(f.runner->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    // One step ends the child and also runs the parent to its end. Handing control back costs no
    // extra frame.
    f.engine.Step(DT);
    EXPECT_EQ(f.runner->log,
              (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
    EXPECT_EQ(f.engine.Tasks().Count(), 0u);
}

TEST(Task, UntilAndEndOfFrameWaitAtLeastOneFrame) {
    Fixture f;
    struct Waiter : Component {
        std::vector<std::string>* log;
        Task Pred(bool* flag) {
            co_await Until([flag] { return *flag; });
            log->push_back("until");
        }
        Task Eof() {
            co_await EndOfFrame();
            log->push_back("eof");
        }
        void Update(float) override { log->push_back("update"); }
    };
    auto* w = f.object->AddComponent<Waiter>();
    // Must be set before the step, since Update and both tasks write through this pointer.
    w->log = &f.runner->log;
    bool flag = true;
    w->StartTask(w->Pred(&flag));
    w->StartTask(w->Eof());
    EXPECT_TRUE(f.runner->log.empty()) << "an already true predicate still waits for the next frame";
    f.engine.Step(DT);
    // The order within one frame: Update, then waits on a predicate, then the end of the frame.
    EXPECT_EQ(f.runner->log, (std::vector<std::string>{"update", "until", "eof"}));
}

// Whether a task body may write `co_await X` for an X of this value category and type.
template <typename X>
concept DirectlyAwaitable =
    requires(Task::promise_type& p, X&& x) { p.await_transform(static_cast<X&&>(x)); };

TEST(Task, UntilRefusesATemporaryPredicateThatOwnsItsCaptures) {
    auto shared = std::make_shared<int>(0);
    int plain = 0;
    auto owning = [shared] { return *shared > 0; };
    // A raw pointer has nothing to release when it is destroyed, unlike the shared_ptr captured
    // above.
    auto pointing = [p = &plain] { return *p > 0; };
    // g++ 12 destroys such a temporary twice when it is built inside the co_await.
    static_assert(!DirectlyAwaitable<decltype(Until(std::move(owning)))>);
    static_assert(DirectlyAwaitable<decltype(Until(std::move(owning)))&>, "a named wait is fine");
    static_assert(DirectlyAwaitable<decltype(Until(owning))>, "an lvalue is copied, not destroyed twice");
    static_assert(DirectlyAwaitable<decltype(Until(std::move(pointing)))>);
    SUCCEED();
}

TEST(Task, NamedUntilWaitReleasesItsCapturesExactlyOnce) {
    struct Cases {
        const char* name;
        bool stopWhileWaiting;
    };
    for (const Cases c : {Cases{"resumed", false}, Cases{"stopped", true}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto gate = std::make_shared<bool>(false);
        struct Waiter : Component {
            int resumed = 0;
            Task Wait(std::shared_ptr<bool> gate) {
                auto opened = Until([gate] { return *gate; });
                // Drops the parameter's share, which leaves the predicate's copy as the one the
                // task holds while it waits.
                gate.reset();
                co_await opened;
                ++resumed;
            }
        };
        auto* w = f.object->AddComponent<Waiter>();
        const TaskHandle h = w->StartTask(w->Wait(gate));
        f.engine.Step(DT);
        EXPECT_EQ(w->resumed, 0);
        if (c.stopWhileWaiting)
            w->StopTask(h);
        else
            *gate = true;
        f.engine.Step(DT);
        EXPECT_EQ(w->resumed, c.stopWhileWaiting ? 0 : 1);
        // The one share left is the test's own. A higher count would mean a copy that was not
        // released.
        EXPECT_EQ(gate.use_count(), 1) << "every copy of the capture is released, none twice";
    }
}

TEST(Task, ExceptionEndsTheTaskAndIsLogged) {
    Fixture f;
    LogCapture capture;
    f.runner->StartTask(f.runner->Throws());
    f.engine.Step(DT);
    // The second step shows that the ended task is not resumed: the message must be logged once,
    // not twice.
    f.engine.Step(DT);
    EXPECT_EQ(f.engine.Tasks().Count(), 0u);
    EXPECT_EQ(capture.CountContaining("boom"), 1);
}

TEST(Task, StartingOnAHiddenObjectIsRefused) {
    Fixture f;
    f.object->SetActive(false);
    // Starts after the object is hidden, so the one error line counted below comes from StartTask.
    LogCapture capture;
    const TaskHandle h = f.runner->StartTask(f.runner->WaitSeconds(1));
    EXPECT_FALSE(h.Valid());
    EXPECT_TRUE(f.runner->log.empty());
    EXPECT_EQ(capture.ErrorLines().size(), 1u);
}

TEST(Invoke, RunsOnceAfterItsDelayUnlessCancelled) {
    Fixture f;
    int a = 0, b = 0, rep = 0;
    f.runner->Invoke("a", 0.5, [&] { ++a; });
    f.runner->Invoke("b", 0.5, [&] { ++b; });
    f.runner->InvokeRepeating("r", 0.1, 0.1, [&] { ++rep; });
    f.runner->CancelInvoke("b");
    EXPECT_TRUE(f.runner->IsInvoking("a"));
    EXPECT_FALSE(f.runner->IsInvoking("b"));
    for (int i = 0; i < 14; ++i)
        f.engine.Step(DT);
    EXPECT_EQ(a, 0) << "not before 0.5 s (15 frames)";
    f.engine.Step(DT);
    EXPECT_EQ(a, 1);
    // Brings the total to 45 frames. At three frames a call, the repeating one has then run 15
    // times.
    for (int i = 0; i < 30; ++i)
        f.engine.Step(DT);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(rep, 15) << "every 0.1 s for 1.5 s";
    f.object->SetActive(false);
    f.engine.Step(DT);
    f.engine.Step(DT);
    f.engine.Step(DT);
    EXPECT_EQ(rep, 16) << "delayed calls go on while the owner is hidden";
    Destroy(f.object);
    // After 48 frames the next call would be due in frame 51, the third of these steps, but the
    // owner is gone at the end of the first.
    for (int i = 0; i < 10; ++i)
        f.engine.Step(DT);
    EXPECT_EQ(rep, 16) << "and end with the owner";
}
