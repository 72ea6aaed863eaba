#pragma once
// The base of every behaviour attached to an Object: lifecycle callbacks, timed tasks, delayed
// calls, subscriptions that end with the component, and the hooks the draw, input and layout
// passes call.
//
// Lifecycle: Awake once, when the object is first active in the hierarchy after the component was
// added (scene builders and clones finish building first, so Awake sees the whole tree); OnEnable
// each time it becomes active and enabled (never twice in a row: showing a visible object does
// nothing); Start once, before its first Update; OnDisable when hidden, disabled or destroyed;
// OnDestroy at the end of the frame it was destroyed in (only if Awake ran). Hiding the object ends
// the component's tasks; disabling only the component (SetEnabled(false)) stops its Update.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {

class Object;
class Engine;
class CloneMap;
struct DrawContext;
struct RectTransform;

class Component : public Tracked {
public:
    Component() = default;
    // Copies settings only; a copy starts unattached, with no tasks and no subscriptions.
    Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Object* GetObject() const { return object_; }
    Engine* GetEngine() const;
    RectTransform& Rect() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Lifecycle.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void OnDestroy() {}

    // Draw pass: draws this component of an active object (after the components before it on the
    // same object, before the object's children).
    virtual void Draw(DrawContext& /*ctx*/) {}
    // Input: true if the object can be hit by a pointer because of this component.
    virtual bool IsRaycastTarget() const { return false; }
    // Clips the drawing and hit testing of the object's children to its rectangle.
    virtual bool ClipsChildren() const { return false; }

    // Layout: sizes along an axis (0 = x, 1 = y) in canvas units, negative = no opinion.
    virtual float MinSize(int /*axis*/) const { return -1; }
    virtual float PreferredSize(int /*axis*/) const { return -1; }
    virtual float FlexibleSize(int /*axis*/) const { return -1; }
    virtual bool IgnoresLayout() const { return false; }
    // Called top-down in the layout pass, once per axis (0 first), on active components.
    virtual void ApplyLayout(int /*axis*/) {}
    virtual bool DrivesLayout() const { return false; }

    // Cloning with Instantiate. The default cannot clone and logs; derive from Cloneable<Derived>
    // to clone by copy constructor. RemapReferences then points fields that refer into the cloned
    // subtree at their clones.
    virtual std::unique_ptr<Component> Clone() const;
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    // Short kind shown by the tree dump ("Button", "Text", ...); empty for plain behaviours.
    virtual std::string_view Kind() const { return {}; }

    // Lookups on the own object.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeHidden = false) const;

    // Timed tasks owned by this component (see Task.h). Starting on a hidden object logs an error
    // and returns an invalid handle.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle handle);
    void StopAllTasks();
    bool IsTaskRunning(TaskHandle handle) const;

    // Delayed calls by name: they run even while the object is hidden, and end with the component.
    void Invoke(std::string name, double seconds, std::function<void()> fn);
    void InvokeRepeating(std::string name, double seconds, double repeatSeconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Keeps a subscription until the component is destroyed.
    void Track(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }
    template <typename... A, typename F>
    void Listen(Event<A...>& event, F&& handler) {
        Track(event.Subscribe(std::forward<F>(handler)));
    }

    bool WasStarted() const { return started_; }

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    std::vector<Subscription> subscriptions_;
};

// Clone by copy constructor: class Foo : public Cloneable<Foo> { ... };
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Copies as an empty list: for events held by cloneable components (handlers added in code to a
// template capture the template, so clones start without them).
template <typename E>
class FreshOnCopy : public E {
public:
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) : E() {}
    FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
};

}  // namespace engine

#include "engine/Object.h"
