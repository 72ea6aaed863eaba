#pragma once
// A weak reference to an object or component: reads as null once the target is destroyed. Hold
// one wherever a pointer could outlive its target (completions posted from other threads, caches
// of singletons, tasks that look at other objects).

#include <memory>

namespace engine {

// Base of everything a Ref can point to.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) : alive_(std::make_shared<char>(0)) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() = default;
    std::weak_ptr<char> LifeToken() const { return alive_; }

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target)
            token_ = target->LifeToken();
    }
    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
