#pragma once
// The registry of a component kept once per run: found on first use across the loaded scenes, and
// claimed in Awake so that a later copy with the same tag removes itself while the registered one
// lives on.

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

// A component still counts while its object exists and is not marked for removal: an object
// destroyed this frame (the leaving screen's, during a switch) stays reachable until the frame ends.
inline bool IsLive(const Component* component) {
    return component != nullptr && component->GetObject() != nullptr &&
           !component->GetObject()->IsDestroyed();
}

// Shows or hides a part a screen may leave out (null).
inline void SetShown(Object* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

// What a claim in Awake does to the claiming object when it becomes the registered one.
enum class KeepOnClaim {
    AcrossSwitches,  // kept from now on
    WithScreen,      // goes with its screen unless Instance() finds and keeps it
};

enum class Claim {
    Registered,         // the claimant is now the registered instance
    AlreadyRegistered,  // it was already
    Duplicate,          // a live instance with the same tag holds the place: the claimant is destroyed
};

template <typename T>
class AppSingleton {
public:
    // The registered instance while it is live, else none.
    T* Live() const {
        T* registered = registered_.Get();
        return IsLive(registered) ? registered : nullptr;
    }

    // The live registered instance; when none is, the first live T of the loaded scenes (hidden ones
    // included), which is then registered and kept across screen switches.
    T* Instance() {
        if (T* registered = Live())
            return registered;
        Engine* engine = Engine::Current();
        if (engine == nullptr)
            return nullptr;
        for (T* found : engine->Scenes().template FindObjectsOfType<T>(Visibility::IncludeHidden)) {
            if (!IsLive(found))
                continue;
            registered_ = found;
            DontDestroyOnLoad(found->GetObject());
            return found;
        }
        return nullptr;
    }

    // Awake's part: a live registered instance with another tag is replaced by the claimant.
    Claim Register(T* self, KeepOnClaim keep) {
        if (T* registered = Live();
            registered != nullptr && registered->GetObject()->Tag() == self->GetObject()->Tag()) {
            if (registered == self)
                return Claim::AlreadyRegistered;
            Destroy(self->GetObject());
            return Claim::Duplicate;
        }
        registered_ = self;
        if (keep == KeepOnClaim::AcrossSwitches)
            DontDestroyOnLoad(self->GetObject());
        return Claim::Registered;
    }

    void Reset() { registered_ = nullptr; }

private:
    Ref<T> registered_;
};

}  // namespace engine
