#pragma once
// Loaded scenes and the registry of scene builders. A single-mode load replaces every loaded scene
// (objects kept with DontDestroyOnLoad survive); additive loads add scenes above the ones already
// loaded, in the order they were loaded.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene.h"

namespace engine {

class Engine;

// Creates a screen's objects and attaches its components. Awake/OnEnable of what it creates run
// after it returns, so components can find the whole tree in Awake.
using SceneBuilder = std::function<void(Scene&)>;

// A running single-mode load. progress reaches 0.9 one frame after the call and stays there while
// allowSceneActivation is false; once allowed, the next frame replaces the scenes, progress
// becomes 1 and isDone true.
class AsyncOperation {
public:
    bool allowSceneActivation = true;
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    Scene* LoadedScene() const { return scene_; }

private:
    friend class SceneManager;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    Scene* scene_ = nullptr;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(int buildIndex, std::string name, SceneBuilder builder);
    bool IsRegistered(int buildIndex) const;
    int BuildIndexOf(std::string_view name) const;  // -1 if unknown
    const std::string* NameOf(int buildIndex) const;

    // Single mode, activation possibly held back. Unknown indexes log an error and return an
    // operation that never completes.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Immediate load: Additive builds the scene now, above the loaded ones; Single replaces all
    // loaded scenes now (do not call it from inside an Update: use LoadSceneAsync there).
    Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // An empty scene made at run time (tests, tools), loaded additively.
    Scene* CreateScene(std::string name);
    // Destroys the scene's objects at the end of the frame (their tasks and subscriptions end)
    // and removes it from the loaded list.
    void UnloadScene(Scene* scene);
    void UnloadScene(int buildIndex);
    void UnloadScene(std::string_view name);

    // Loaded scenes in load order (later ones draw above), not counting the persistent one.
    int SceneCount() const;
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetSceneByName(std::string_view name) const;
    // The first loaded scene unless set otherwise; new objects without a parent go there.
    Scene* GetActiveScene() const;
    void SetActiveScene(Scene* scene);
    // Holds the objects that survive single-mode loads; drawn below the loaded scenes.
    Scene& PersistentScene() { return *persistent_; }

    // Every scene an object can live in, persistent first, then in load order.
    std::vector<Scene*> AllScenes() const;
    // By a path from a root, searching every scene in order.
    Object* Find(std::string_view path) const;
    // Active objects with the tag, scene by scene in hierarchy order.
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType(Visibility visibility = Visibility::ActiveOnly) const {
        for (Scene* s : AllScenes())
            for (Object* r : s->GetRootObjects())
                if (T* t = r->GetComponentInChildren<T>(visibility))
                    return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(Visibility visibility = Visibility::ActiveOnly) const {
        std::vector<T*> out;
        for (Scene* s : AllScenes())
            for (Object* r : s->GetRootObjects())
                for (T* t : r->GetComponentsInChildren<T>(visibility))
                    out.push_back(t);
        return out;
    }

    // Frame loop hooks: advance pending loads, and remove unloaded scenes once their objects are gone.
    void AdvanceLoads();
    void RemoveUnloaded();
    void DestroyAll();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    Scene* Build(int buildIndex);
    void ReplaceAll();

    Engine& engine_;
    std::map<int, Entry> registry_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
};

}  // namespace engine
