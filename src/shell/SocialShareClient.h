#pragma once
// The app's client of the social network's share feature, a stand-in with that feature's shape:
// initialisation with an initialised and a visibility callback, the app's activation report, and
// a link share answered by a result (cancelled, error text, post id). A share opens the link's
// page in the browser and then asks the user, through the app's own question, whether the post
// was made; the result reaches the caller on the main thread, like every service completion.

#include <functional>
#include <string>

struct ShareResult {
    bool cancelled = false;
    std::string error;   // empty: none
    std::string postId;  // empty: the network gave none
};

class SocialShareClient {
public:
    SocialShareClient() = delete;

    using Visibility = std::function<void(bool isGameShown)>;
    using Done = std::function<void(const ShareResult&)>;
    // Asks the user whether the post was made; the app calls `answer` once with the reply.
    using Ask = std::function<void(std::function<void(bool posted)> answer)>;

    static bool IsInitialized();
    static void Init(std::function<void()> onInit, Visibility onVisibility);
    // Reports that the app was activated (counted by the network; nothing more here).
    static void ActivateApp();
    static int Activations();
    // Shares `url`: the page opens in the browser (an address the browser refuses ends the share
    // with an error), the app is reported covered until the user has answered `ask`, and `done`
    // gets the result in a later frame.
    static void ShareLink(const std::string& url, Ask ask, Done done);

    // Back to uninitialised (tests, a change of user).
    static void Reset();
};
