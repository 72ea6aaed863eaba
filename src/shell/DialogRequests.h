#pragma once
// The requests of one kind of app-wide dialog (confirmation, watch-ads): numbered for the run, each
// remembered with its asker's handlers until its outcome is delivered or the dialog drops it.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

template <typename Handlers>
class DialogRequests {
public:
    struct Pending {
        engine::Ref<engine::Component> requester;
        bool hasRequester = false;
        Handlers handlers;
        engine::Subscription subscription;
    };

    // Request numbers are never reused in a run, so a stale number can never match a later request.
    std::uint64_t next = 0;
    std::uint64_t lastShown = 0;
    std::map<std::uint64_t, Pending> pending;

    // A dialog's show: closes what it has open through close (which may itself ask again, so
    // whatever is open then is closed too) and opens the next request in current.
    template <typename Close>
    void Open(std::uint64_t& current, Close close) {
        while (current != 0) {
            const std::uint64_t replaced = current;
            current = 0;
            close(replaced);
        }
        current = ++next;
        lastShown = current;
    }

    // Raises a request through raise; the number a dialog gave it, or 0 when none took it.
    template <typename Raise>
    std::uint64_t Raised(Raise raise) {
        const std::uint64_t before = lastShown;
        raise();
        return lastShown == before ? 0 : lastShown;
    }

    void Add(std::uint64_t request, engine::Component* requester, Handlers handlers,
             engine::Subscription subscription) {
        Pending entry;
        entry.requester = requester;
        entry.hasRequester = requester != nullptr;
        entry.handlers = std::move(handlers);
        entry.subscription = std::move(subscription);
        pending.insert_or_assign(request, std::move(entry));
    }

    // Takes a request out for delivery: none when it is no longer pending or its requester was
    // destroyed. The caller holds the entry while its handler runs: a handler may ask again, and
    // the request's subscription ends only with the entry.
    std::optional<Pending> Take(std::uint64_t request) {
        auto it = pending.find(request);
        if (it == pending.end())
            return std::nullopt;
        std::optional<Pending> taken(std::move(it->second));
        pending.erase(it);
        if (taken->hasRequester && !taken->requester)
            return std::nullopt;
        return taken;
    }
};
