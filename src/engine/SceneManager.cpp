/*
 * Maps build indexes to builders and turns them into loaded scenes. Unloading or replacing clears
 * loaded_ and calls Destroy on the roots, so lookups skip the scene at once, but the Scene itself
 * stays in scenes_ until RemoveUnloaded finds it without roots. Async loads wait in pending_ until
 * AdvanceLoads runs them in order. The persistent scene is held apart from scenes_, so a replacing
 * load does not touch it; DestroyAll empties it.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(new Scene(engine, "DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

// Registering an index again replaces its name and builder.
void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    registry_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) const {
    return registry_.count(buildIndex) > 0;
}

// The map is ordered by index, so if two entries share a name the lowest index wins.
int SceneManager::BuildIndexOf(std::string_view name) const {
    for (const auto& [index, entry] : registry_)
        if (entry.name == name)
            return index;
    return -1;
}

const std::string* SceneManager::NameOf(int buildIndex) const {
    auto it = registry_.find(buildIndex);
    return it == registry_.end() ? nullptr : &it->second.name;
}

// Returns null only for an unknown index. A builder that throws a std::exception still yields a
// loaded scene holding whatever was created before the throw.
Scene* SceneManager::Build(int buildIndex) {
    auto it = registry_.find(buildIndex);
    if (it == registry_.end()) {
        LogError("No scene is registered with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(engine_, it->second.name, buildIndex)));
    // The raw pointer stays good even if the builder adds scenes and scenes_ reallocates, because
    // each Scene is held by its own unique_ptr.
    Scene* scene = scenes_.back().get();
    engine_.SuspendActivation();
    try {
        if (it->second.builder)
            it->second.builder(*scene);
    } catch (const std::exception& e) {
        LogError("Building scene " + it->second.name + " failed: " + e.what());
    }
    // Pairs with SuspendActivation above. The catch block does not return, so activation also
    // resumes after a logged builder failure.
    engine_.ResumeActivation();
    if (!GetActiveScene())
        active_ = scene;
    return scene;
}

void SceneManager::ReplaceAll() {
    for (auto& s : scenes_) {
        s->loaded_ = false;
        s->unloading_ = true;
        // GetRootObjects returns a copy, so the loop does not depend on roots_ staying unchanged
        // during Destroy.
        for (Object* r : s->GetRootObjects())
            Destroy(r);
    }
    active_ = nullptr;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    // Checked before ReplaceAll, so a wrong index leaves the loaded scenes as they were.
    if (!IsRegistered(buildIndex)) {
        LogError("No scene is registered with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    if (mode == LoadSceneMode::Single)
        ReplaceAll();
    return Build(buildIndex);
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("No scene is registered with the name " + std::string(name));
        return nullptr;
    }
    return LoadScene(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    if (!IsRegistered(buildIndex)) {
        LogError("No scene is registered with build index " + std::to_string(buildIndex));
        // The failed operation is never queued, so its progress stays 0 and IsDone stays false.
        op->failed_ = true;
        return op;
    }
    pending_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("No scene is registered with the name " + std::string(name));
        auto op = std::make_shared<AsyncOperation>();
        op->failed_ = true;
        return op;
    }
    return LoadSceneAsync(index);
}

// Handles at most one operation per call. The front one blocks those behind it while its
// allowSceneActivation is false; if it is already true, the operation passes 0.9 and finishes in
// the same call.
void SceneManager::AdvanceLoads() {
    if (pending_.empty())
        return;
    std::shared_ptr<AsyncOperation> op = pending_.front();
    if (op->progress_ < 0.9f)
        op->progress_ = 0.9f;
    if (!op->allowSceneActivation)
        return;
    // Removed before building, so a builder that queues another load finds the list in order; the
    // local shared_ptr keeps the operation alive.
    pending_.erase(pending_.begin());
    ReplaceAll();
    op->scene_ = Build(op->buildIndex_);
    op->progress_ = 1;
    op->done_ = true;
}

Scene* SceneManager::CreateScene(std::string name) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(engine_, std::move(name), -1)));
    if (!GetActiveScene())
        active_ = scenes_.back().get();
    return scenes_.back().get();
}

void SceneManager::UnloadScene(Scene* scene) {
    // Unloading twice does nothing the second time, and the persistent scene cannot be unloaded
    // this way. Null is accepted because the overloads below pass on the result of a lookup that
    // may fail.
    if (!scene || scene == persistent_.get() || !scene->loaded_)
        return;
    scene->loaded_ = false;
    scene->unloading_ = true;
    for (Object* r : scene->GetRootObjects())
        Destroy(r);
    if (active_ == scene)
        active_ = nullptr;
}

void SceneManager::UnloadScene(int buildIndex) {
    UnloadScene(GetSceneByBuildIndex(buildIndex));
}
void SceneManager::UnloadScene(std::string_view name) {
    UnloadScene(GetSceneByName(name));
}

void SceneManager::RemoveUnloaded() {
    // The objects of an unloading scene are gone after the destroy flush; the scene goes with them.
    scenes_.erase(
        std::remove_if(scenes_.begin(), scenes_.end(),
                       [](const std::unique_ptr<Scene>& s) { return s->unloading_ && s->roots_.empty(); }),
        scenes_.end());
}

void SceneManager::DestroyAll() {
    ReplaceAll();
    for (Object* r : persistent_->GetRootObjects())
        Destroy(r);
    pending_.clear();
    // The flush comes while the Scene objects still exist, since the destroyed objects belong to
    // them; only then are the scenes freed.
    engine_.FlushDestroyed();
    scenes_.clear();
    persistent_->roots_.clear();
}

int SceneManager::SceneCount() const {
    int n = 0;
    for (const auto& s : scenes_)
        if (s->loaded_)
            ++n;
    return n;
}

Scene* SceneManager::GetSceneAt(int index) const {
    int n = 0;
    for (const auto& s : scenes_)
        if (s->loaded_ && n++ == index)
            return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s->loaded_ && s->buildIndex_ == buildIndex)
            return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->loaded_ && s->name_ == name)
            return s.get();
    return nullptr;
}

// Falls back to the first loaded scene when none was chosen or the chosen one has been unloaded;
// null when nothing is loaded.
Scene* SceneManager::GetActiveScene() const {
    if (active_ && active_->loaded_)
        return active_;
    return GetSceneAt(0);
}

void SceneManager::SetActiveScene(Scene* scene) {
    if (scene && scene->loaded_)
        active_ = scene;
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out{persistent_.get()};
    for (const auto& s : scenes_)
        if (s->loaded_)
            out.push_back(s.get());
    return out;
}

Object* SceneManager::Find(std::string_view path) const {
    for (Scene* s : AllScenes())
        if (Object* o = s->Find(path))
            return o;
    return nullptr;
}

std::vector<Object*> SceneManager::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Scene* s : AllScenes())
        for (Object* r : s->GetRootObjects())
            r->Visit(Visibility::ActiveOnly, [&](Object& o) {
                if (o.CompareTag(tag))
                    out.push_back(&o);
                return true;
            });
    return out;
}

}  // namespace engine
