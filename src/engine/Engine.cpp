#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/UI.h"

namespace engine {
namespace {

// Engines alive, oldest first; the newest is the current one.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

// Pixels the pointer must travel before a press becomes a drag (and stops being a click).
constexpr float DRAG_THRESHOLD = 10;

std::uint32_t HashName(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

template <typename I>
Object* FindHandler(Object* from) {
    for (Object* o = from; o; o = o->Parent())
        for (int i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->GetComponentAt(i);
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c))
                return o;
        }
    return nullptr;
}

template <typename I, typename F>
void Send(Object* target, F&& call) {
    if (!target)
        return;
    const Ref<Object> keep(target);
    for (int i = 0; keep && i < target->ComponentCount(); ++i) {
        Component* c = target->GetComponentAt(i);
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<I*>(c))
            call(*h);
    }
}

}  // namespace

Engine::Engine(EngineSettings settings)
    : settings_(settings),
      clock_(std::make_unique<SystemClock>()),
      tasks_(time_),
      scenes_(*this),
      screenSize_(settings.screenSize),
      safeArea_{0, 0, settings.screenSize.x, settings.screenSize.y} {
    LiveEngines().push_back(this);
}

Engine::~Engine() {
    focused_ = nullptr;
    scenes_.DestroyAll();
    auto& live = LiveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Engine* Engine::Current() {
    return LiveEngines().empty() ? nullptr : LiveEngines().back();
}

void Engine::SetClock(std::unique_ptr<Clock> clock) {
    if (clock)
        clock_ = std::move(clock);
}

Random& Engine::GetRandom(std::string_view stream) {
    auto it = randoms_.find(stream);
    if (it != randoms_.end())
        return it->second;
    const std::uint32_t seed = stream == "default" ? settings_.seed : settings_.seed ^ HashName(stream);
    return randoms_.emplace(std::string(stream), Random(seed)).first->second;
}

void Engine::Seed(std::uint32_t seed) {
    settings_.seed = seed;
    for (auto& [name, r] : randoms_)
        r.Seed(name == "default" ? seed : seed ^ HashName(name));
}

float Engine::CanvasScale() const {
    const Vec2 ref = settings_.canvas.referenceResolution;
    if (ref.x <= 0 || ref.y <= 0 || screenSize_.x <= 0 || screenSize_.y <= 0)
        return 1;
    const float m = std::clamp(settings_.canvas.matchWidthOrHeight, 0.0f, 1.0f);
    const double lw = std::log2(screenSize_.x / ref.x), lh = std::log2(screenSize_.y / ref.y);
    return static_cast<float>(std::exp2(lw + (lh - lw) * m));
}

Vec2 Engine::CanvasSize() const {
    const float s = CanvasScale();
    return {screenSize_.x / s, screenSize_.y / s};
}

Vec2 Engine::ScreenToCanvas(Vec2 px) const {
    const float s = CanvasScale();
    return {px.x / s, (screenSize_.y - px.y) / s};
}

Vec2 Engine::CanvasToScreen(Vec2 canvas) const {
    const float s = CanvasScale();
    return {canvas.x * s, screenSize_.y - canvas.y * s};
}

// ---- activation ----

void Engine::NotifyActivation(Component* component) {
    if (activationHold_ > 0) {
        pendingActivation_.emplace_back(component);
        return;
    }
    ProcessActivation(component);
}

void Engine::ResumeActivation() {
    if (--activationHold_ > 0)
        return;
    activationHold_ = 0;
    std::vector<Ref<Component>> pending;
    pending.swap(pendingActivation_);
    for (auto& ref : pending)
        if (Component* c = ref.Get())
            ProcessActivation(c);
}

void Engine::ProcessActivation(Component* c) {
    if (!c->object_ || c->destroyPending_)
        return;
    const Ref<Component> keep(c);
    if (c->object_->ActiveInHierarchy() && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!keep)
            return;
    }
    const bool objectActive = c->object_->ActiveInHierarchy();
    const bool want = objectActive && c->enabled_ && !c->destroyPending_;
    if (want && !c->enableNotified_) {
        c->enableNotified_ = true;
        c->OnEnable();
    } else if (!want && c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
    }
    if (keep && !c->object_->ActiveInHierarchy())
        tasks_.StopAll(c);
}

// ---- destroy ----

void Engine::ScheduleDestroy(Object* object) {
    object->MarkDestroyed();
    destroyObjects_.emplace_back(object);
}

void Engine::ScheduleDestroy(Component* component) {
    if (component->destroyPending_)
        return;
    component->destroyPending_ = true;
    destroyComponents_.emplace_back(component);
}

void Engine::FlushDestroyed() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents_);
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || !c->object_)
                continue;
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->OnDisable();
            }
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
            tasks_.Forget(c);
            if (auto* t = dynamic_cast<ITextTarget*>(c))
                ClearFocus(t);
            auto& list = c->object_->components_;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    std::unique_ptr<Component> dead = std::move(*it);
                    list.erase(it);
                    break;
                }
        }
        std::vector<Ref<Object>> objects;
        objects.swap(destroyObjects_);
        for (auto& ref : objects) {
            Object* o = ref.Get();
            if (!o)
                continue;
            o->RunDestroyCallbacks();
            if (!ref)
                continue;
            if (focused_ && focusedOwner_ && focusedOwner_->GetObject()->IsSelfOrDescendantOf(o)) {
                focused_ = nullptr;
                focusedOwner_ = nullptr;
            }
            std::unique_ptr<Object> dead = o->DetachFromParent();
            dead.reset();
        }
    }
}

// ---- frames ----

std::vector<Object*> Engine::DrawOrderRoots() const {
    std::vector<Object*> roots;
    for (Scene* s : scenes_.AllScenes())
        for (Object* r : s->GetRootObjects())
            roots.push_back(r);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Object* a, const Object* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void Engine::RunUpdate(float dt) {
    std::vector<Ref<Component>> list;
    for (Object* r : DrawOrderRoots())
        r->Visit(Visibility::ActiveOnly, [&](Object& o) {
            for (auto& c : o.components_)
                list.emplace_back(c.get());
            return true;
        });
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (c && !c->started_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
    time_.phase = FramePhase::Update;
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (c && c->started_ && c->IsActiveAndEnabled())
            c->Update(dt);
    }
    time_.phase = FramePhase::Tasks;
    tasks_.TickWaits();
    tasks_.TickInvokes();
    time_.phase = FramePhase::LateUpdate;
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (c && c->started_ && c->IsActiveAndEnabled())
            c->LateUpdate(dt);
    }
}

void Engine::BeginFrame(float dt) {
    const float raw = dt < 0 ? 0 : dt;
    ++time_.frameCount;
    time_.unscaledDeltaTime = raw;
    time_.deltaTime = raw * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += raw;
    clock_->Advance(raw);

    time_.phase = FramePhase::Input;
    queue_.RunPending();
    std::vector<InputEvent> events;
    events.swap(input_);
    for (const auto& e : events)
        HandleInput(e);

    RunUpdate(time_.deltaTime);

    FlushDestroyed();
    scenes_.AdvanceLoads();
    time_.phase = FramePhase::Draw;
}

void Engine::Step(float dt) {
    BeginFrame(dt);
    Layout();
    FinishFrame();
}

void Engine::Step(float dt, Painter& painter) {
    framePainter_ = &painter;
    BeginFrame(dt);
    Draw(painter);
    FinishFrame();
    framePainter_ = nullptr;
}

Painter* Engine::MeasurePainter() const {
    if (measurePainter_)
        return measurePainter_;
    if (framePainter_)
        return framePainter_;
    return platformPainter_;
}

void Engine::DetachPlatform() {
    if (focused_ && platform_)
        platform_->StopTextInput();
    platform_ = nullptr;
    platformPainter_ = nullptr;
}

void Engine::FinishFrame() {
    time_.phase = FramePhase::EndOfFrame;
    tasks_.TickEndOfFrame();
    FlushDestroyed();
    scenes_.RemoveUnloaded();
    time_.phase = FramePhase::Idle;
}

bool Engine::RunFrame(Platform& platform, float dt) {
    platform_ = &platform;
    screenSize_ = platform.ScreenSize();
    safeArea_ = platform.SafeArea();
    InputEvent e;
    while (platform.PollEvent(e)) {
        if (e.kind == InputEvent::Kind::Quit)
            quit_ = true;
        input_.push_back(e);
        e = InputEvent{};
    }
    Painter& painter = platform.BeginFrame();
    platformPainter_ = &painter;
    Step(dt, painter);
    platform.EndFrame();
    return !quit_;
}

// ---- layout ----

void Engine::LayoutObject(Object& o, int axis) {
    if (!o.ActiveInHierarchy())
        return;
    // Own size first (fitters), then the children (groups), then deeper levels.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            if (!c->DrivesLayout() || !c->IsActiveAndEnabled())
                continue;
            const bool group = dynamic_cast<LayoutGroup*>(c) != nullptr;
            if ((pass == 0) == !group)
                c->ApplyLayout(axis);
        }
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        LayoutObject(*o.children_[i], axis);
}

void Engine::Layout() {
    if (layoutComponents_ == 0)
        return;
    const std::vector<Object*> roots = DrawOrderRoots();
    // Twice, so that sizes set by a fitter below a group reach the group in the same frame.
    for (int round = 0; round < 2; ++round)
        for (int axis = 0; axis < 2; ++axis)
            for (Object* r : roots)
                LayoutObject(*r, axis);
}

// ---- drawing ----

void Engine::Draw(Painter& painter) {
    Painter* previous = framePainter_;
    framePainter_ = &painter;
    const Vec2 target = painter.TargetSize();
    if (target.x > 0 && target.y > 0 && !platform_)
        screenSize_ = target;
    Layout();
    const Vec2 canvas = CanvasSize();
    for (Object* r : DrawOrderRoots())
        DrawObject(*r, painter, 1, canvas * 0.5f, {1, 1}, canvas * -0.5f, canvas);
    framePainter_ = previous;
}

void Engine::DrawObject(Object& o, Painter& painter, float alpha, Vec2 ppw, Vec2 psw, Vec2 pmin, Vec2 psize) {
    if (!o.ActiveInHierarchy())
        return;
    const RectTransform& rt = o.rect;
    const Vec2 size = rt.SizeIn(psize);
    const Vec2 localPivot =
        pmin + Mul(psize, Lerp(rt.anchorMin, rt.anchorMax, rt.pivot)) + rt.anchoredPosition;
    const Vec2 pw = ppw + Mul(psw, localPivot);
    const Vec2 sw = Mul(psw, Vec2{rt.localScale.x, rt.localScale.y});
    const Vec2 a = pw - Mul(sw, Mul(rt.pivot, size));
    const Vec2 b = pw + Mul(sw, Mul(Vec2{1 - rt.pivot.x, 1 - rt.pivot.y}, size));
    const float s = CanvasScale();
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const RectPx rect{x0 * s, screenSize_.y - y1 * s, (x1 - x0) * s, (y1 - y0) * s};

    bool clips = false;
    for (const auto& c : o.components_) {
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()))
            alpha *= g->alpha;
        clips = clips || c->ClipsChildren();
    }
    if (alpha <= 0)
        return;
    DrawContext ctx{painter, rect, alpha, s * std::fabs(sw.y), &o};
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->IsActiveAndEnabled())
            c->Draw(ctx);
    }
    if (clips)
        painter.PushClip(rect);
    const Vec2 childMin = Mul(rt.pivot, size) * -1.0f;
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        DrawObject(*o.children_[i], painter, alpha, pw, sw, childMin, size);
    if (clips)
        painter.PopClip();
}

// ---- input ----

Object* Engine::HitTest(Vec2 px) const {
    Object* best = nullptr;
    struct Walker {
        Vec2 px;
        Object*& best;
        void Walk(Object& o, bool haveClip, RectPx clip) {
            if (!o.ActiveInHierarchy())
                return;
            bool clips = false;
            for (const auto& c : o.components_) {
                if (!c->IsActiveAndEnabled())
                    continue;
                if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !g->blocksRaycasts)
                    return;
                clips = clips || c->ClipsChildren();
            }
            const RectPx r = o.ScreenRect();
            const bool inside = r.Contains(px.x, px.y) && (!haveClip || clip.Contains(px.x, px.y));
            if (inside)
                for (const auto& c : o.components_)
                    if (c->IsActiveAndEnabled() && c->IsRaycastTarget()) {
                        best = &o;
                        break;
                    }
            if (clips) {
                clip = haveClip ? Intersect(clip, r) : r;
                haveClip = true;
            }
            for (std::size_t i = 0; i < o.children_.size(); ++i)
                Walk(*o.children_[i], haveClip, clip);
        }
    } walker{px, best};
    for (Object* r : DrawOrderRoots())
        walker.Walk(*r, false, {});
    return best;
}

Object* Engine::ClickTarget(Object* hit) const {
    return FindHandler<IPointerClick>(hit);
}

void Engine::SetFocus(ITextTarget* target, Component* owner) {
    if (focused_ == target)
        return;
    if (focused_) {
        ITextTarget* old = focused_;
        focused_ = nullptr;
        focusedOwner_ = nullptr;
        old->OnFocusLost();
    }
    focused_ = target;
    focusedOwner_ = Ref<Component>(owner);
    if (platform_)
        platform_->StartTextInput();
}

void Engine::ClearFocus(const ITextTarget* target) {
    if (!focused_ || (target && focused_ != target))
        return;
    focused_ = nullptr;
    focusedOwner_ = nullptr;
    if (platform_)
        platform_->StopTextInput();
}

void Engine::PointerDown(Vec2 px) {
    press_ = Press{};
    press_.down = true;
    press_.start = press_.last = px;
    Object* hit = HitTest(px);
    if (focused_) {
        Component* owner = focusedOwner_.Get();
        if (!owner || !hit || !hit->IsSelfOrDescendantOf(owner->GetObject())) {
            ITextTarget* old = focused_;
            ClearFocus(old);
            old->OnFocusLost();
        }
    }
    if (!hit)
        return;
    press_.hit = Ref<Object>(hit);
    press_.clickTarget = Ref<Object>(ClickTarget(hit));
    PointerEvent e{px, px, {}, {}, hit, false};
    Send<IPointerDown>(FindHandler<IPointerDown>(hit), [&](IPointerDown& h) { h.OnPointerDown(e); });
}

void Engine::PointerMove(Vec2 px) {
    if (!press_.down) {
        press_.last = px;
        return;
    }
    const Vec2 delta = px - press_.last;
    press_.last = px;
    Object* hit = press_.hit.Get();
    if (!hit)
        return;
    PointerEvent e{px, press_.start, delta, {}, hit, press_.dragging};
    if (!press_.dragging) {
        const Vec2 d = px - press_.start;
        if (std::hypot(d.x, d.y) < DRAG_THRESHOLD)
            return;
        Object* target = FindHandler<IBeginDrag>(hit);
        if (!target)
            target = FindHandler<IDrag>(hit);
        if (!target)
            return;
        press_.dragging = true;
        press_.dragTarget = Ref<Object>(target);
        press_.clickTarget = nullptr;  // a drag is not a click
        e.dragging = true;
        Send<IBeginDrag>(target, [&](IBeginDrag& h) { h.OnBeginDrag(e); });
    }
    Send<IDrag>(press_.dragTarget.Get(), [&](IDrag& h) { h.OnDrag(e); });
}

void Engine::PointerUp(Vec2 px) {
    if (!press_.down)
        return;
    const Press p = press_;
    press_ = Press{};
    press_.last = px;
    Object* hit = p.hit.Get();
    if (!hit)
        return;
    PointerEvent e{px, p.start, px - p.last, {}, hit, p.dragging};
    Send<IPointerUp>(FindHandler<IPointerUp>(hit), [&](IPointerUp& h) { h.OnPointerUp(e); });
    if (p.dragging) {
        Send<IEndDrag>(p.dragTarget.Get(), [&](IEndDrag& h) { h.OnEndDrag(e); });
        return;
    }
    Object* target = p.clickTarget.Get();
    if (!target)
        return;
    // A click needs the release over the same control that was pressed.
    if (ClickTarget(HitTest(px)) != target)
        return;
    Send<IPointerClick>(target, [&](IPointerClick& h) { h.OnPointerClick(e); });
}

void Engine::Wheel(Vec2 px, Vec2 amount) {
    Object* hit = HitTest(px);
    PointerEvent e{px, px, {}, amount, hit, false};
    Send<IScroll>(FindHandler<IScroll>(hit), [&](IScroll& h) { h.OnScroll(e); });
}

void Engine::HandleInput(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::PointerDown:
            PointerDown({event.x, event.y});
            break;
        case InputEvent::Kind::PointerUp:
            PointerUp({event.x, event.y});
            break;
        case InputEvent::Kind::PointerMove:
            PointerMove({event.x, event.y});
            break;
        case InputEvent::Kind::Wheel:
            Wheel(press_.last, {event.x, event.y});
            break;
        case InputEvent::Kind::TextInput:
            if (focused_)
                focused_->OnTextInput(event.text);
            break;
        case InputEvent::Kind::KeyDown:
            if (focused_)
                focused_->OnKey(event.key);
            break;
        case InputEvent::Kind::Quit:
            quit_ = true;
            break;
    }
}

TapResult Engine::Tap(Object* object) {
    if (!object || !object->ActiveInHierarchy())
        return TapResult::NotVisible;
    const RectPx r = object->ScreenRect();
    const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    Object* hit = HitTest(c);
    if (!hit)
        return TapResult::NotVisible;
    if (!hit->IsSelfOrDescendantOf(object) && ClickTarget(hit) != object)
        return TapResult::Blocked;
    PointerDown(c);
    PointerUp(c);
    return TapResult::Delivered;
}

bool Engine::Click(Object* object) {
    if (!object || !object->ActiveInHierarchy())
        return false;
    const RectPx r = object->ScreenRect();
    const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    bool any = false;
    PointerEvent e{c, c, {}, {}, object, false};
    Send<IPointerClick>(object, [&](IPointerClick& h) {
        any = true;
        h.OnPointerClick(e);
    });
    return any;
}

TapResult Engine::Drag(Object* object, Vec2 to, int steps) {
    if (!object || !object->ActiveInHierarchy())
        return TapResult::NotVisible;
    const RectPx r = object->ScreenRect();
    const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    Object* hit = HitTest(c);
    if (!hit)
        return TapResult::NotVisible;
    if (!hit->IsSelfOrDescendantOf(object) && !object->IsSelfOrDescendantOf(hit))
        return TapResult::Blocked;
    PointerDown(c);
    const int n = std::max(1, steps);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        PointerMove({c.x + (to.x - c.x) * t, c.y + (to.y - c.y) * t});
    }
    PointerUp(to);
    return TapResult::Delivered;
}

}  // namespace engine
