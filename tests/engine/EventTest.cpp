/*
 * Exercises events, the queue of functions posted to an engine, and log capture. The event tests
 * raise an event, change its subscriptions by id, by handle or by destroying a component, and
 * raise again to see who still hears it. The queue tests post functions and then call Step,
 * because posted work runs inside a step and not inside Post. Locals that handlers or posted
 * functions write to are declared before those are registered, as they are captured by reference.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "tests/engine/TestSupport.h"

using namespace engine;

TEST(Event, HandlerRemovedDuringARaiseDoesNotStopTheOthers) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler because that handler captures it by reference. It gets
    // its real value when the second Add returns, which is before any raise.
    Event<int>::Id second = 0;
    e.Add([&](int) {
        calls.push_back("first");
        e.Remove(second);
    });
    second = e.Add([&](int) { calls.push_back("second"); });
    e.Add([&](int) { calls.push_back("third"); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}))
        << "the raise walks its own list";
    calls.clear();
    // The first handler calls Remove with the same id again here, so removing an id that is
    // already gone has to be harmless.
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(Event, DoubleSubscriptionRunsTwiceAndEndsSeparately) {
    Event<> e;
    int n = 0;
    auto handler = [&n] { ++n; };
    Subscription a = e.Subscribe(handler);
    // The same callable is added twice and must yield two independent entries: the first raise
    // adds 2, and after one handle is reset the next raise adds 1, giving 3.
    Subscription b = e.Subscribe(handler);
    e.Raise();
    EXPECT_EQ(n, 2);
    a.Reset();
    e.Raise();
    EXPECT_EQ(n, 3);
}

TEST(Event, ComponentSubscriptionsEndWithTheComponent) {
    Event<std::string> e;
    std::string got;
    Engine engine(enginetest::UnitSettings());
    struct Listener : Component {};
    Object* o = engine.Scenes().CreateScene("s")->CreateRoot("o");
    auto* l = o->AddComponent<Listener>();
    l->Listen(e, [&got](const std::string& s) { got += s; });
    e.Raise("a");
    Destroy(l);
    // Destroy takes full effect at the end of a frame, so a step is needed before the component
    // and its subscription are gone.
    engine.Step(enginetest::DT);
    e.Raise("b");
    EXPECT_EQ(got, "a");
    EXPECT_EQ(o->ComponentCount(), 0);
}

TEST(MainThreadQueue, PostsFromManyThreadsRunNextFrameInOrderPerThread) {
    Engine engine(enginetest::UnitSettings());
    constexpr int THREADS = 8, PER_THREAD = 200;
    std::vector<std::pair<int, int>> ran;  // touched only on this thread, by the posted functions
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&engine, &ran, t] {
            for (int i = 0; i < PER_THREAD; ++i)
                engine.Post([&ran, t, i] { ran.emplace_back(t, i); });
        });
    // Joining before the step guarantees that all 8 x 200 = 1600 posts are queued, which is why
    // the exact size can be asserted after a single frame.
    for (auto& th : threads)
        th.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs on the posting threads";
    engine.Step(enginetest::DT);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(THREADS * PER_THREAD));
    // Holds, per thread, the value of i expected next. Posts of different threads may interleave
    // freely; a gap or swap within one thread breaks the match.
    std::vector<int> next(THREADS, 0);
    for (auto [t, i] : ran) {
        EXPECT_EQ(i, next[static_cast<std::size_t>(t)]) << "thread " << t << " out of order";
        next[static_cast<std::size_t>(t)] = i + 1;
    }
}

TEST(MainThreadQueue, PostedWhileRunningWaitsForTheNextFrame) {
    Engine engine(enginetest::UnitSettings());
    int inner = 0;
    // The outer function runs in the first step and queues the inner one, which must not join the
    // batch already running. Otherwise a function that reposts itself would keep a frame from
    // ending.
    engine.Post([&] { engine.Post([&] { ++inner; }); });
    engine.Step(enginetest::DT);
    EXPECT_EQ(inner, 0);
    engine.Step(enginetest::DT);
    EXPECT_EQ(inner, 1);
}

TEST(MainThreadQueue, AThrowingPostDoesNotDropTheOthers) {
    Engine engine(enginetest::UnitSettings());
    LogCapture capture;
    std::vector<int> ran;
    engine.Post([&] { ran.push_back(1); });
    engine.Post([] { throw std::runtime_error("broken completion"); });
    engine.Post([&] { ran.push_back(2); });
    // An int is not a std::exception, so this covers the path where a handler for std::exception
    // alone would let the error escape.
    engine.Post([] { throw 42; });
    engine.Post([&] { ran.push_back(3); });
    engine.Step(enginetest::DT);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(capture.ErrorLines().size(), 2u);
}

TEST(Log, CaptureCountsLinesAndSeparatesErrors) {
    LogCapture capture;
    Log("Cannot find language key: x");
    LogError("disk full");
    Log("Cannot find language key: x2");
    // Count compares whole lines: the line ending in x2 contains this text too but is not counted,
    // while CountContaining finds both.
    EXPECT_EQ(capture.Count("Cannot find language key: x"), 1);
    EXPECT_EQ(capture.CountContaining("language key"), 2);
    EXPECT_EQ(capture.ErrorLines(), (std::vector<std::string>{"disk full"}));
}
