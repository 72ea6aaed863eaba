/*
 * Keeps weak handles as a stack, last pushed on top; a destroyed object still takes up its place
 * and counts until it is popped.
 */
#include "cardgame/rules/ObjectPool.h"

void ObjectPool::Push(engine::Object* object) {
    objects_.emplace_back(object);
}

engine::Object* ObjectPool::Pop() {
    if (objects_.empty())
        return nullptr;
    engine::Object* top = objects_.back().Get();
    objects_.pop_back();
    return top;
}

engine::Object* ObjectPool::Top() const {
    return objects_.empty() ? nullptr : objects_.back().Get();
}

bool ObjectPool::Contains(const engine::Object* object) const {
    // Handles of destroyed objects read as null, so a null argument would match them.
    if (!object)
        return false;
    for (const auto& ref : objects_)
        if (ref.Get() == object)
            return true;
    return false;
}
