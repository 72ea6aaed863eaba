#pragma once
// A node of the scene tree: name, tag, active flag, ordered children (owned), a rectangle and the
// components attached to it. Objects are created by their scene or parent and destroyed at the end
// of the frame (Destroy); a Ref<Object> tells whether one still exists.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"

namespace engine {

class Scene;
class Engine;

enum class Placement { KeepLocal, KeepWorld };
enum class Visibility { ActiveOnly, IncludeHidden };

class Object : public Tracked {
public:
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_ && !destroyPending_; }
    // Showing an object that is already shown (or hiding a hidden one) changes nothing.
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyPending_; }

    Object* Parent() const { return parent_; }
    Scene* GetScene() const { return scene_; }
    Engine* GetEngine() const;
    Object* Root();

    int ChildCount() const { return static_cast<int>(children_.size()); }
    Object* GetChild(int index) const;  // null when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Moves the object under another parent (last child); null makes it a root of its scene.
    // Moving an object under its own descendant is refused and logged.
    void SetParent(Object* parent, Placement placement = Placement::KeepLocal);
    Object* CreateChild(std::string name);
    // Descendant by a "/"-separated chain of names ("Panel/Button"); hidden ones included.
    Object* Find(std::string_view path) const;
    bool IsSelfOrDescendantOf(const Object* ancestor) const;
    // "Root/Panel/Button".
    std::string Path() const;

    // Roots only: canvases of higher order draw above and take input first.
    int sortingOrder = 0;

    RectTransform rect;
    Vec2 Size() const;             // canvas units
    CanvasRect WorldRect() const;  // canvas units of the screen canvas, y up, scale applied
    RectPx ScreenRect() const;     // pixels of the target, y down
    Vec2 WorldScale() const;
    // The pivot relative to the parent's pivot, in the parent's units (z kept as set).
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 position);

    // Components. Awake/OnEnable of an added component run at once if the object is active and no
    // builder is running, else when it first becomes active.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const;

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        return out;
    }
    // Self first, then descendants depth-first in child order. ActiveOnly skips hidden subtrees
    // (and returns nothing when this object is hidden).
    template <typename T>
    T* GetComponentInChildren(Visibility visibility = Visibility::ActiveOnly) const {
        T* found = nullptr;
        VisitConst(visibility, [&](const Object& o) {
            if (!found)
                found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeHidden) const {
        return GetComponentInChildren<T>(includeHidden ? Visibility::IncludeHidden : Visibility::ActiveOnly);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(Visibility visibility = Visibility::ActiveOnly) const {
        std::vector<T*> out;
        VisitConst(visibility, [&](const Object& o) {
            for (T* t : o.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeHidden) const {
        return GetComponentsInChildren<T>(includeHidden ? Visibility::IncludeHidden : Visibility::ActiveOnly);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }

    // Depth-first walk in child order; the visitor returns false to stop the whole walk.
    template <typename F>
    bool Visit(Visibility visibility, F&& visit) {
        if (destroyPending_)
            return true;
        if (visibility == Visibility::ActiveOnly && !ActiveInHierarchy())
            return true;
        if (!visit(*this))
            return false;
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (!children_[i]->Visit(visibility, visit))
                return false;
        return true;
    }
    template <typename F>
    bool VisitConst(Visibility visibility, F&& visit) const {
        return const_cast<Object*>(this)->Visit(visibility, [&](Object& o) { return visit(o); });
    }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class Component;
    friend Tracked* InstantiateFind(const Object&, Object*, const Tracked*);
    friend void DontDestroyOnLoad(Object*);
    Object(std::string name, Scene* scene);

    std::unique_ptr<Object> DetachFromParent();
    void AttachTo(Object* parent, std::unique_ptr<Object> self, int index);
    void SetSceneRecursive(Scene* scene);
    void RecomputeActive(bool parentActive, std::vector<Component*>& changed);
    void UpdateActivation();
    void MarkDestroyed();
    void RunDestroyCallbacks();
    void ParentFrame(Vec2& pivotWorld, Vec2& scaleWorld, Vec2& parentMin, Vec2& parentSize) const;
    void WorldFrame(Vec2& pivotWorld, Vec2& scaleWorld, Vec2& size) const;
    std::unique_ptr<Object> CloneTree(Scene* scene, std::unordered_map<const Tracked*, Tracked*>& map) const;

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Maps objects and components of a cloned template to their clones; anything outside the template
// maps to itself.
class CloneMap {
public:
    explicit CloneMap(const std::unordered_map<const Tracked*, Tracked*>& map) : map_(map) {}
    template <typename T>
    T* operator()(T* original) const {
        if (!original)
            return nullptr;
        auto it = map_.find(static_cast<const Tracked*>(original));
        return it == map_.end() ? original : static_cast<T*>(it->second);
    }

private:
    const std::unordered_map<const Tracked*, Tracked*>& map_;
};

// Deep clone of a template (hidden or not; the clone keeps the template's active flag and its
// components' settings) as the last child of parent, keeping its local rect values. A null parent
// makes the clone a root of the template's scene.
Object* Instantiate(const Object& original, Object* parent);
// Clones the component's object and returns the clone's matching component.
// Clones the object and returns what `counterpartOf` (an object or component of the template)
// became in the clone (the clone's root when counterpartOf is null).
Tracked* InstantiateFind(const Object& original, Object* parent, const Tracked* counterpartOf);
// Clones the component's object and returns the clone's matching component.
template <typename T>
T* Instantiate(const T& component, Object* parent) {
    return dynamic_cast<T*>(InstantiateFind(*component.GetObject(), parent, &component));
}
// Removes the object (with its subtree) at the end of the frame; it reads as hidden at once.
void Destroy(Object* object);
void Destroy(Component* component);
// Keeps a root object (or the root of the given object) across single-mode scene loads.
void DontDestroyOnLoad(Object* object);

template <typename T>
T* Component::GetComponent() const {
    return object_ ? object_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeHidden) const {
    return object_ ? object_->GetComponentInChildren<T>(includeHidden) : nullptr;
}

}  // namespace engine
