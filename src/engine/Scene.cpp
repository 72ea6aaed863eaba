/*
 * Owns the root objects of a scene and looks them up by index or path. Callers get raw pointers;
 * the scene keeps ownership. Destroyed roots that are still in roots_ are passed over by Find and
 * GetRootObjects, while RootCount and GetRoot still count them.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    roots_.clear();
}

Object* Scene::CreateRoot(std::string name) {
    auto root = std::unique_ptr<Object>(new Object(std::move(name), this));
    root->rect.Stretch();
    Object* raw = root.get();
    roots_.push_back(std::move(root));
    return raw;
}

Object* Scene::GetRoot(int index) const {
    if (index < 0 || index >= RootCount())
        return nullptr;
    return roots_[static_cast<std::size_t>(index)].get();
}

std::vector<Object*> Scene::GetRootObjects() const {
    std::vector<Object*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_)
        if (!r->IsDestroyed())
            out.push_back(r.get());
    return out;
}

Object* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->IsDestroyed() || r->Name() != first)
            continue;
        if (slash == std::string_view::npos)
            return r.get();
        // Root names may repeat, so a root that lacks the rest of the path does not end the
        // search; the next root of that name is tried.
        if (Object* o = r->Find(path.substr(slash + 1)))
            return o;
    }
    return nullptr;
}

}  // namespace engine
