#pragma once
// A stack of hidden screen objects kept for reuse. The pool holds weak handles: the objects stay
// owned by the scene tree, so one that was destroyed meanwhile reads as gone and is never handed
// out again.

#include <cstddef>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

class ObjectPool {
public:
    void Push(engine::Object* object);
    // The top object, removed from the pool; null when the pool is empty. A destroyed top object
    // is removed and comes back as null.
    engine::Object* Pop();
    // The top object without removing it (null when empty or destroyed).
    engine::Object* Top() const;
    bool Contains(const engine::Object* object) const;
    std::size_t Count() const { return objects_.size(); }
    void Clear() { objects_.clear(); }

private:
    std::vector<engine::Ref<engine::Object>> objects_;
};
