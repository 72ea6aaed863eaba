#pragma once
// Guards completions posted to the main thread against their client having been destroyed meanwhile:
// the client owns a Lifetime, posted functions hold a weak copy and do nothing once it has expired.
// Both the destruction and the posted functions run on the main thread, so the check cannot race.

#include <functional>
#include <memory>
#include <utility>

#include "services/ServiceResult.h"

namespace services {

class Lifetime {
public:
    // Posts fn to the main thread, to run only while this Lifetime exists.
    void Post(const PostFn& post, std::function<void()> fn) const {
        std::weak_ptr<int> weak = token_;
        post([weak, fn = std::move(fn)] {
            if (weak.lock())
                fn();
        });
    }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace services
