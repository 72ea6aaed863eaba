#pragma once
// One loaded screen: its root objects in order. Scenes are made by their builders (registered
// with the SceneManager by build index) and destroyed by unloading.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Engine;

class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }  // -1 for scenes made at run time
    bool IsLoaded() const { return loaded_; }
    Engine& GetEngine() const { return *engine_; }

    // A root object that fills the screen canvas.
    Object* CreateRoot(std::string name);
    int RootCount() const { return static_cast<int>(roots_.size()); }
    Object* GetRoot(int index) const;
    std::vector<Object*> GetRootObjects() const;
    // By a path of names from a root ("Canvas/Panel/Button"); hidden objects included.
    Object* Find(std::string_view path) const;

private:
    friend class SceneManager;
    friend class Object;
    friend class Engine;
    friend void DontDestroyOnLoad(Object*);
    friend Tracked* InstantiateFind(const Object&, Object*, const Tracked*);
    Scene(Engine& engine, std::string name, int buildIndex);

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    bool unloading_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
