#pragma once
// Multicast events with subscription tokens.
//
// A raise calls the handlers of the list as it stood when the raise began, in subscription order,
// so a handler that subscribes or unsubscribes during a raise changes only later raises. Lists are
// replaced whole with a compare-and-swap loop and never edited in place; a raise on another thread
// therefore always walks a complete list.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Ends one subscription when destroyed (or on Reset). Movable, not copyable. A subscription that
// outlives its event is harmless.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (cancel_) std::exchange(cancel_, nullptr)();
    }
    // Keeps the subscription for the event's whole life.
    void Detach() { cancel_ = nullptr; }
    bool Active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a handler; the returned id removes exactly this subscription. Adding the same callable
    // twice makes it run twice.
    Id Add(Handler handler) {
        const Id id = state_->nextId.fetch_add(1) + 1;
        auto entry = std::make_shared<Entry>(Entry{id, std::move(handler)});
        Replace([&](const List& old) {
            auto next = std::make_shared<List>(old);
            next->push_back(entry);
            return next;
        });
        return id;
    }

    // Removes the subscription with this id; unknown ids do nothing.
    void Remove(Id id) { RemoveFrom(*state_, id); }

    // Adds a handler whose subscription ends with the returned token.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const Id id = Add(std::move(handler));
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) RemoveFrom(*s, id);
        });
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = state_->list.load();
        for (const auto& entry : *list) entry->handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t Count() const { return state_->list.load()->size(); }
    void Clear() {
        Replace([](const List&) { return std::make_shared<List>(); });
    }

private:
    struct Entry {
        Id id;
        Handler handler;
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    struct State {
        std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};
        std::atomic<Id> nextId{0};
    };

    template <typename Build>
    static void ReplaceIn(State& s, Build build) {
        std::shared_ptr<const List> old = s.list.load();
        for (;;) {
            std::shared_ptr<const List> next = build(*old);
            if (s.list.compare_exchange_weak(old, next)) return;
        }
    }
    template <typename Build>
    void Replace(Build build) {
        ReplaceIn(*state_, build);
    }
    static void RemoveFrom(State& s, Id id) {
        ReplaceIn(s, [id](const List& old) {
            auto next = std::make_shared<List>();
            for (const auto& e : old)
                if (e->id != id) next->push_back(e);
            return next;
        });
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
