#pragma once
// The frame loop: owns the scenes, time, clock, random streams, main-thread queue and task
// scheduler, and runs one frame as
//   posted functions -> input -> Start/Update -> task waits -> delayed calls -> LateUpdate
//   -> destroy -> scene loads -> layout -> draw -> end-of-frame tasks -> destroy.
// Step(dt) runs a frame without a platform (tests, the headless driver); RunFrame drives a
// Platform. Only the main thread may call into an Engine; other threads use Post.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/MainThreadQueue.h"
#include "engine/Painter.h"
#include "engine/PointerEvent.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/TaskScheduler.h"
#include "engine/Time.h"

namespace engine {

// Canvas units: a reference resolution scaled to the screen; match 0 follows the width, 1 the
// height, in between blends the two (logarithmically).
struct CanvasScaler {
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    static constexpr Vec2 PORTRAIT{1080, 1920};
    static constexpr Vec2 THREE_BY_FOUR{1536, 2048};
};

struct EngineSettings {
    Vec2 screenSize{540, 960};  // pixels, until a platform reports its own
    CanvasScaler canvas;
    int targetFrameRate = 30;  // the platform loop's cap; <= 0: as fast as possible
    bool vSync = false;
    std::uint32_t seed = 1;
};

// Context of one draw call: the target, the object's pixel rect, inherited alpha, and the
// factor from canvas units to pixels for this object (canvas scale times world scale).
struct DrawContext {
    Painter& painter;
    RectPx rect;
    float alpha = 1;
    float pixelsPerUnit = 1;
    Object* object = nullptr;
};

enum class TapResult { Delivered, Blocked, NotVisible };

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this program (the newest one still alive; main thread only).
    static Engine* Current();

    SceneManager& Scenes() { return scenes_; }
    TaskScheduler& Tasks() { return tasks_; }
    MainThreadQueue& Queue() { return queue_; }
    void Post(std::function<void()> fn) { queue_.Post(std::move(fn)); }

    // Time.
    const Time& GetTime() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale; }
    int TargetFrameRate() const { return settings_.targetFrameRate; }
    void SetTargetFrameRate(int fps) { settings_.targetFrameRate = fps; }
    bool VSync() const { return settings_.vSync; }
    void SetVSync(bool on) { settings_.vSync = on; }
    Clock& GetClock() { return *clock_; }
    void SetClock(std::unique_ptr<Clock> clock);

    // Random streams by name, each seeded from the engine's seed and its name.
    Random& GetRandom(std::string_view stream = "default");
    void Seed(std::uint32_t seed);

    // Screen and canvas.
    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
    RectPx SafeArea() const { return safeArea_; }
    void SetSafeArea(RectPx area) { safeArea_ = area; }
    CanvasScaler& Canvas() { return settings_.canvas; }
    float CanvasScale() const;  // pixels per canvas unit
    Vec2 CanvasSize() const;    // the screen in canvas units
    Vec2 ScreenToCanvas(Vec2 px) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;

    // Frames.
    void Step(float dt);                    // one frame, no drawing
    void Step(float dt, Painter& painter);  // one frame drawn into the painter
    // Polls the platform's events, steps and draws a frame; false once Quit was seen. The engine
    // keeps using the platform (text input, measuring) until DetachPlatform.
    bool RunFrame(Platform& platform, float dt);
    void DetachPlatform();
    // The layout and draw passes only. Without a platform, the painter's target size becomes the
    // screen size.
    void Draw(Painter& painter);
    void Layout();
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // Measures text for layout: the painter set here, else the one of the frame being drawn, else
    // the platform's; none in pure tests (labels then estimate their size).
    Painter* MeasurePainter() const;
    void SetMeasurePainter(Painter* painter) { measurePainter_ = painter; }

    // Input: events are handled in the input phase of the next frame, in order.
    void QueueInput(const InputEvent& event) { input_.push_back(event); }
    void HandleInput(const InputEvent& event);  // at once
    // The topmost object that takes pointers at a pixel, or null.
    Object* HitTest(Vec2 px) const;
    // A tap at the centre of the object through the hit test: delivered only if the hit lands on
    // the object or inside it.
    TapResult Tap(Object* object);
    // Calls the click handlers of the object directly (no hit test).
    bool Click(Object* object);
    // Presses at the object's centre, moves to `to` (pixels) in `steps` moves, releases.
    TapResult Drag(Object* object, Vec2 to, int steps = 4);
    // Text focus (InputField).
    ITextTarget* Focused() const { return focused_; }
    void SetFocus(ITextTarget* target, Component* owner);
    void ClearFocus(const ITextTarget* target);

    // Frame loop internals used by Object and Component.
    void ScheduleDestroy(Object* object);
    void ScheduleDestroy(Component* component);
    void FlushDestroyed();
    void SuspendActivation() { ++activationHold_; }
    void ResumeActivation();
    void NotifyActivation(Component* component);
    void LayoutComponentAdded() { ++layoutComponents_; }
    Platform* CurrentPlatform() const { return platform_; }

private:
    void BeginFrame(float dt);
    void FinishFrame();
    void RunUpdate(float dt);
    void ProcessActivation(Component* c);
    void DrawObject(Object& o, Painter& painter, float alpha, Vec2 pivotWorld, Vec2 scaleWorld,
                    Vec2 parentMin, Vec2 parentSize);
    void LayoutObject(Object& o, int axis);
    std::vector<Object*> DrawOrderRoots() const;
    Object* ClickTarget(Object* hit) const;
    void PointerDown(Vec2 px);
    void PointerMove(Vec2 px);
    void PointerUp(Vec2 px);
    void Wheel(Vec2 px, Vec2 amount);

    EngineSettings settings_;
    Time time_;
    std::unique_ptr<Clock> clock_;
    std::map<std::string, Random, std::less<>> randoms_;
    MainThreadQueue queue_;
    TaskScheduler tasks_;
    SceneManager scenes_;
    Vec2 screenSize_;
    RectPx safeArea_;
    bool quit_ = false;
    Painter* measurePainter_ = nullptr;
    Painter* framePainter_ = nullptr;     // only while a frame draws into it
    Painter* platformPainter_ = nullptr;  // the platform's, kept between frames
    Platform* platform_ = nullptr;
    std::vector<InputEvent> input_;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    int activationHold_ = 0;
    std::vector<Ref<Component>> pendingActivation_;
    int layoutComponents_ = 0;

    // Pointer state (one pointer: the mouse is the first touch).
    struct Press {
        bool down = false;
        Vec2 start, last;
        Ref<Object> hit;          // object under the pointer at the down
        Ref<Object> clickTarget;  // nearest ancestor with a click handler
        Ref<Object> dragTarget;   // nearest ancestor with drag handlers, once dragging
        bool dragging = false;
    } press_;
    ITextTarget* focused_ = nullptr;
    Ref<Component> focusedOwner_;
};

// The first component of type T across the loaded scenes, found on first use and kept while it
// lives (a singleton found by type).
template <typename T>
T* FindFirst() {
    static Ref<T> cached;
    if (T* t = cached.Get())
        return t;
    Engine* e = Engine::Current();
    if (!e)
        return nullptr;
    T* found = e->Scenes().FindObjectOfType<T>(Visibility::ActiveOnly);
    if (!found)
        found = e->Scenes().FindObjectOfType<T>(Visibility::IncludeHidden);
    cached = Ref<T>(found);
    return found;
}

}  // namespace engine
