/*
 * Carries a share through opening the page, asking the user and posting the result, with all state
 * in one static ShareState. The visibility callback given to Init hears false when the question
 * starts and true once it is answered.
 */
#include "shell/SocialShareClient.h"

#include <memory>

#include "engine/Browser.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

struct ShareState {
    bool initialized = false;
    int activations = 0;
    SocialShareClient::Visibility visibility;
};

ShareState& State() {
    static ShareState state;
    return state;
}

// Completions run at the start of a later frame on the main thread, never inside the caller.
void Complete(SocialShareClient::Done done, ShareResult result) {
    engine::Engine* engine = engine::Engine::Current();
    // Without a running engine there is no later frame to post to, so the result is dropped.
    if (!engine || !done)
        return;
    engine->Post([done = std::move(done), result = std::move(result)] { done(result); });
}

void Covered(bool isGameShown) {
    if (State().visibility)
        State().visibility(isGameShown);
}

}  // namespace

bool SocialShareClient::IsInitialized() {
    return State().initialized;
}

void SocialShareClient::Init(std::function<void()> onInit, Visibility onVisibility) {
    // Set before onInit runs, so IsInitialized is already true inside that callback.
    State().initialized = true;
    State().visibility = std::move(onVisibility);
    if (onInit)
        onInit();
}

void SocialShareClient::ActivateApp() {
    ++State().activations;
}

int SocialShareClient::Activations() {
    return State().activations;
}

void SocialShareClient::ShareLink(const std::string& url, Ask ask, Done done) {
    // A refused address returns before Covered(false), so the app is not reported covered for it.
    if (!engine::Browser::Open(url)) {
        Complete(std::move(done), {false, "the share page " + url + " cannot be opened", {}});
        return;
    }
    Covered(false);
    // With nobody to ask, the share counts as cancelled.
    if (!ask) {
        Covered(true);
        Complete(std::move(done), {true, {}, {}});
        return;
    }
    // The answer may come once only; a second reply is ignored.
    auto pending = std::make_shared<Done>(std::move(done));
    ask([pending](bool posted) {
        if (!*pending)
            return;
        Covered(true);
        // The exchange empties the shared Done, which is how a second reply is recognised; each
        // copy of the answer function sees it through the shared pointer.
        Complete(std::exchange(*pending, nullptr), posted ? ShareResult{} : ShareResult{true, {}, {}});
    });
}

void SocialShareClient::Reset() {
    State() = ShareState{};
}
