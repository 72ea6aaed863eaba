/*
 * Implements the scene tree: ownership, activation, rectangle geometry, cloning and teardown. Each
 * object is owned by its parent's child list or by its scene's root list, and a move hands that
 * ownership from one list to another. Activation goes in two steps: RecomputeActive updates the
 * cached flags of a subtree and collects the affected components, then the caller passes them to
 * the engine. Geometry is not cached; WorldFrame and ParentFrame call each other up to the root,
 * where the canvas acts as the parent.
 */
#include "engine/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

Object::Object(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

Object::~Object() {
    // Components go before the children they may point at.
    components_.clear();
    children_.clear();
}

Engine* Object::GetEngine() const {
    return scene_ ? &scene_->GetEngine() : nullptr;
}

Object* Object::Root() {
    Object* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

void Object::SetActive(bool active) {
    if (active == activeSelf_)
        return;
    activeSelf_ = active;
    std::vector<Component*> changed;
    // Components are only collected here and notified afterwards, so callbacks see the flags of
    // the whole subtree already settled.
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
    if (Engine* e = GetEngine())
        for (Component* c : changed)
            e->NotifyActivation(c);
}

void Object::RecomputeActive(bool parentActive, std::vector<Component*>& changed) {
    const bool now = parentActive && activeSelf_;
    // Descendants depend on their ancestors only through this flag, so if it stays the same the
    // subtree needs no walk. Switching on an object under a hidden parent stops here: activeSelf_
    // changes, but no component is collected.
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    for (auto& c : components_)
        changed.push_back(c.get());
    for (auto& child : children_)
        child->RecomputeActive(now, changed);
}

Object* Object::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

int Object::GetSiblingIndex() const {
    // Roots have no parent, so their order is kept in the scene's list. The result is -1 while the
    // object is in neither list.
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = GetSiblingIndex();
    if (from < 0)
        return;
    // The index is the final position, counted after the object has been taken out. Moving A to 2
    // in A, B, C, D first leaves B, C, D, and the insert gives B, C, A, D.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to)
        return;
    std::unique_ptr<Object> self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

void Object::SetAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Gives the caller ownership; dropping the result would destroy this object and its subtree. The
// scene pointer is left as it was, and null is returned if the object was in no list.
std::unique_ptr<Object> Object::DetachFromParent() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == this) {
            // The pointer is moved out first, since erasing a slot that still owned the object
            // would delete it.
            std::unique_ptr<Object> self = std::move(*it);
            list.erase(it);
            parent_ = nullptr;
            return self;
        }
    return nullptr;
}

// A null parent means the root list of the object's current scene. An index that is negative or
// past the end appends.
void Object::AttachTo(Object* parent, std::unique_ptr<Object> self, int index) {
    Scene* scene = parent ? parent->scene_ : scene_;
    auto& list = parent ? parent->children_ : scene->roots_;
    parent_ = parent;
    if (scene != scene_)
        SetSceneRecursive(scene);
    if (index < 0 || index > static_cast<int>(list.size()))
        list.push_back(std::move(self));
    else
        list.insert(list.begin() + index, std::move(self));
}

void Object::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->SetSceneRecursive(scene);
}

void Object::SetParent(Object* parent, Placement placement) {
    if (parent == parent_ && (parent || GetSiblingIndex() >= 0))
        return;
    // Such a move would make the parent chain a cycle, and the loops that climb it, as in Root,
    // would not end.
    if (parent && parent->IsSelfOrDescendantOf(this)) {
        LogError("Cannot move " + Path() + " under its own descendant " + parent->Path());
        return;
    }
    // Measured before detaching, because both values are derived from the old parent chain.
    const CanvasRect before = WorldRect();
    const Vec2 scaleBefore = WorldScale();
    std::unique_ptr<Object> self = DetachFromParent();
    if (!self)
        return;
    AttachTo(parent, std::move(self), -1);
    if (placement == Placement::KeepWorld) {
        Vec2 ppw, psw, pmin, psize;
        ParentFrame(ppw, psw, pmin, psize);
        // Divides out the new parent's scale: a world scale of 2 under a parent scaled by 4
        // becomes a local 0.5. A parent axis scaled to zero cannot be divided out, so the local
        // scale falls back to 1.
        const float sx = psw.x != 0 ? scaleBefore.x / psw.x : 1, sy = psw.y != 0 ? scaleBefore.y / psw.y : 1;
        rect.localScale.x = sx;
        rect.localScale.y = sy;
        // The world rectangle includes the old scale, so 200 units wide at scale 2 is a size of
        // 100.
        const Vec2 size{scaleBefore.x != 0 ? before.Width() / std::fabs(scaleBefore.x) : 0,
                        scaleBefore.y != 0 ? before.Height() / std::fabs(scaleBefore.y) : 0};
        // sizeDelta holds what the anchor span does not supply. For a size of 100 with anchors at
        // 0 and 1 in a parent 300 wide, it is 100 - 300 = -200.
        rect.sizeDelta = size - Mul(psize, rect.anchorMax - rect.anchorMin);
        // World pivot of the rect before the move, expressed in the new parent's frame.
        const Vec2 pivotWorld{before.min.x + before.Width() * rect.pivot.x,
                              before.min.y + before.Height() * rect.pivot.y};
        const Vec2 local{psw.x != 0 ? (pivotWorld.x - ppw.x) / psw.x : 0,
                         psw.y != 0 ? (pivotWorld.y - ppw.y) / psw.y : 0};
        // Solves WorldFrame's local pivot sum for anchoredPosition, so the two formulas must
        // change together.
        rect.anchoredPosition = local - (pmin + Mul(psize, Lerp(rect.anchorMin, rect.anchorMax, rect.pivot)));
    }
    std::vector<Component*> changed;
    // Runs after reattaching, as both the parent's flag and the engine come from the new place in
    // the tree.
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
    if (Engine* e = GetEngine())
        for (Component* c : changed)
            e->NotifyActivation(c);
}

Object* Object::CreateChild(std::string name) {
    auto child = std::unique_ptr<Object>(new Object(std::move(name), scene_));
    child->parent_ = this;
    // The child starts with activeSelf_ true, so its state in the hierarchy equals the parent's.
    // It has no components yet, so there is nobody to notify.
    child->activeInHierarchy_ = activeInHierarchy_;
    Object* raw = child.get();
    children_.push_back(std::move(child));
    return raw;
}

Object* Object::Find(std::string_view path) const {
    const Object* o = this;
    while (!path.empty() && o) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/Panel//Button" finds the same as "Panel/Button", and an
        // empty path returns this object.
        if (part.empty())
            continue;
        const Object* next = nullptr;
        for (const auto& c : o->children_)
            if (!c->destroyPending_ && c->name_ == part) {
                // The first match is final. If two children are called "Panel" and only the second
                // has a "Button", "Panel/Button" gives null.
                next = c.get();
                break;
            }
        o = next;
    }
    return const_cast<Object*>(o);
}

bool Object::IsSelfOrDescendantOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor)
            return true;
    return false;
}

std::string Object::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
    if (!component)
        return nullptr;
    Component* raw = component.get();
    // The owner is set before the engine hears of the component, so callbacks can already reach
    // their object.
    raw->object_ = this;
    components_.push_back(std::move(component));
    Engine* e = GetEngine();
    if (e && raw->DrivesLayout())
        e->LayoutComponentAdded();
    if (e && ActiveInHierarchy())
        e->NotifyActivation(raw);
    return raw;
}

Component* Object::GetComponentAt(int index) const {
    if (index < 0 || index >= ComponentCount())
        return nullptr;
    return components_[static_cast<std::size_t>(index)].get();
}

// Sets flags only, which makes the whole subtree read as inactive at once; the callbacks belong to
// RunDestroyCallbacks.
void Object::MarkDestroyed() {
    destroyPending_ = true;
    for (auto& c : children_)
        c->MarkDestroyed();
}

void Object::RunDestroyCallbacks() {
    Engine* e = GetEngine();
    // Loops by index, since a callback may add components or children and so invalidate iterators.
    // An object's own components are handled before its children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enableNotified_) {
            // Cleared before the call, so a repeated run does not notify the component twice;
            // awoken_ below works the same way.
            c->enableNotified_ = false;
            c->OnDisable();
        }
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
        // Set after the callbacks, so a component not marked earlier can still be found by
        // GetComponent while they run. Tasks and subscriptions are dropped last, which covers
        // those added by the callbacks too.
        c->destroyPending_ = true;
        if (e)
            e->Tasks().Forget(c);
        c->subscriptions_.clear();
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->RunDestroyCallbacks();
}

// Frames: a frame is the world (canvas) position of a pivot and the accumulated scale.
void Object::ParentFrame(Vec2& pivotWorld, Vec2& scaleWorld, Vec2& parentMin, Vec2& parentSize) const {
    if (parent_) {
        parent_->WorldFrame(pivotWorld, scaleWorld, parentSize);
        // The parent's lower corner relative to its own pivot, before scaling: pivot 0.5 and size
        // 200 give -100.
        parentMin = Mul(parent_->rect.pivot, parentSize) * -1.0f;
        return;
    }
    // A root is placed as if its parent filled the canvas with a centred pivot. For 1080 by 1920
    // the pivot is at (540, 960) and the corner at (-540, -960).
    const Vec2 canvas = scene_ ? scene_->GetEngine().CanvasSize() : Vec2{1080, 1920};
    pivotWorld = canvas * 0.5f;
    scaleWorld = {1, 1};
    parentSize = canvas;
    parentMin = canvas * -0.5f;
}

void Object::WorldFrame(Vec2& pivotWorld, Vec2& scaleWorld, Vec2& size) const {
    Vec2 ppw, psw, pmin, psize;
    ParentFrame(ppw, psw, pmin, psize);
    size = rect.SizeIn(psize);
    // Corner, plus anchor point, plus offset. In a parent 400 wide with pivot 0.5, anchors at 1
    // and an offset of -50 give -200 + 400 - 50 = 150. If that parent has scale 2 and its pivot at
    // 540, the world pivot is 840.
    const Vec2 localPivot =
        pmin + Mul(psize, Lerp(rect.anchorMin, rect.anchorMax, rect.pivot)) + rect.anchoredPosition;
    pivotWorld = ppw + Mul(psw, localPivot);
    // The object's own scale goes into scaleWorld but not into its pivot, so scaling leaves the
    // pivot in place.
    scaleWorld = Mul(psw, Vec2{rect.localScale.x, rect.localScale.y});
}

Vec2 Object::Size() const {
    Vec2 pw, sw, size;
    WorldFrame(pw, sw, size);
    return size;
}

Vec2 Object::WorldScale() const {
    Vec2 pw, sw, size;
    WorldFrame(pw, sw, size);
    return sw;
}

CanvasRect Object::WorldRect() const {
    Vec2 pw, sw, size;
    WorldFrame(pw, sw, size);
    const Vec2 a = pw - Mul(sw, Mul(rect.pivot, size));
    const Vec2 b = pw + Mul(sw, Mul(Vec2{1 - rect.pivot.x, 1 - rect.pivot.y}, size));
    // A negative scale swaps the corners. With scale -1, width 100 and pivot 0 at 200, a is 200
    // and b is 100, so they are sorted again.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

RectPx Object::ScreenRect() const {
    const CanvasRect r = WorldRect();
    if (!scene_)
        return {r.min.x, r.min.y, r.Width(), r.Height()};
    const Engine& e = scene_->GetEngine();
    const float s = e.CanvasScale();
    // The top edge in canvas units becomes y on screen: max.y 1800 at scale 0.5 on a 960 pixel
    // high screen gives 960 - 900 = 60.
    return {r.min.x * s, e.ScreenSize().y - r.max.y * s, r.Width() * s, r.Height() * s};
}

Vec3 Object::LocalPosition() const {
    Vec2 ppw, psw, pmin, psize;
    ParentFrame(ppw, psw, pmin, psize);
    const Vec2 p =
        pmin + Mul(psize, Lerp(rect.anchorMin, rect.anchorMax, rect.pivot)) + rect.anchoredPosition;
    return {p.x, p.y, rect.localZ};
}

void Object::SetLocalPosition(Vec3 position) {
    Vec2 ppw, psw, pmin, psize;
    ParentFrame(ppw, psw, pmin, psize);
    // Inverse of LocalPosition; only the offset changes, not the anchors or the size.
    rect.anchoredPosition =
        Vec2{position.x, position.y} - (pmin + Mul(psize, Lerp(rect.anchorMin, rect.anchorMax, rect.pivot)));
    rect.localZ = position.z;
}

std::unique_ptr<Object> Object::CloneTree(Scene* scene,
                                          std::unordered_map<const Tracked*, Tracked*>& map) const {
    auto o = std::unique_ptr<Object>(new Object(name_, scene));
    o->tag_ = tag_;
    o->activeSelf_ = activeSelf_;
    // Starts as inactive whatever the template's state, so that RecomputeActive later sees a
    // change and collects the components of an active clone.
    o->activeInHierarchy_ = false;
    o->rect = rect;
    o->sortingOrder = sortingOrder;
    map[this] = o.get();
    Engine* e = scene ? &scene->GetEngine() : nullptr;
    for (const auto& c : components_) {
        if (c->destroyPending_)
            continue;
        std::unique_ptr<Component> copy = c->Clone();
        if (!copy)
            continue;
        copy->object_ = o.get();
        map[c.get()] = copy.get();
        // Copies do not pass through AddComponent, so the engine is told of layout components
        // here.
        if (e && copy->DrivesLayout())
            e->LayoutComponentAdded();
        o->components_.push_back(std::move(copy));
    }
    for (const auto& child : children_) {
        if (child->destroyPending_)
            continue;
        auto cc = child->CloneTree(scene, map);
        cc->parent_ = o.get();
        o->children_.push_back(std::move(cc));
    }
    return o;
}

Tracked* InstantiateFind(const Object& original, Object* parent, const Tracked* counterpartOf) {
    Scene* scene = parent ? parent->scene_ : original.scene_;
    if (!scene)
        return nullptr;
    std::unordered_map<const Tracked*, Tracked*> map;
    std::unique_ptr<Object> clone = original.CloneTree(scene, map);
    Object* raw = clone.get();
    auto& list = parent ? parent->children_ : scene->roots_;
    raw->parent_ = parent;
    // The clone joins the tree before anything is notified, so its callbacks can see their parent.
    list.push_back(std::move(clone));
    const CloneMap remap(map);
    // Waits until the whole tree is cloned, since a component may refer to an object copied after
    // it. It must also come before the notifications, or callbacks would still work on the
    // template's objects.
    raw->VisitConst(Visibility::IncludeHidden, [&](const Object& o) {
        for (const auto& c : o.components_)
            c->RemapReferences(remap);
        return true;
    });
    std::vector<Component*> changed;
    raw->RecomputeActive(parent ? parent->activeInHierarchy_ : true, changed);
    Engine& e = scene->GetEngine();
    for (Component* c : changed)
        e.NotifyActivation(c);
    if (!counterpartOf)
        return raw;
    auto it = map.find(counterpartOf);
    // Null when the counterpart was not cloned, for instance because it was pending destruction or
    // its Clone returned null.
    return it == map.end() ? nullptr : it->second;
}

Object* Instantiate(const Object& original, Object* parent) {
    // The cast holds because a null counterpart makes InstantiateFind return the clone's root, or
    // null.
    return static_cast<Object*>(InstantiateFind(original, parent, nullptr));
}

void Destroy(Object* object) {
    if (!object || object->IsDestroyed())
        return;
    if (Engine* e = object->GetEngine())
        e->ScheduleDestroy(object);
}

void Destroy(Component* component) {
    if (!component || !component->GetObject())
        return;
    if (Engine* e = component->GetEngine())
        e->ScheduleDestroy(component);
}

void DontDestroyOnLoad(Object* object) {
    if (!object || !object->GetScene())
        return;
    // The whole tree above the given object moves with it, so siblings are kept as well.
    Object* root = object->Root();
    Engine& e = object->GetScene()->GetEngine();
    Scene& persistent = e.Scenes().PersistentScene();
    if (root->GetScene() == &persistent)
        return;
    std::unique_ptr<Object> self = root->DetachFromParent();
    if (!self)
        return;
    // Must follow the detach, which finds the old root list through scene_. Active flags need no
    // update, as a root's state does not depend on its scene.
    root->SetSceneRecursive(&persistent);
    persistent.roots_.push_back(std::move(self));
}

}  // namespace engine
