#pragma once
// Gets a provider token from the server's identity page: in the user's browser, which comes back to a
// one-shot receiver of ours on 127.0.0.1 (the page redirects there with the token in the URL fragment,
// which a tiny page of the receiver hands back to it), or, headless, for an account named in the
// settings, by posting that account to the page directly.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "services/Endpoint.h"
#include "services/Lifetime.h"
#include "services/ServiceResult.h"
#include "services/Worker.h"

namespace services {

struct SignInSettings {
    // Headless sign-in: the account the identity page stands for (subject, e-mail). Empty subject: ask
    // the person in the browser.
    std::string subject;
    std::string email;
    // The Apple client exists only when this is on (no desktop offers that sign-in natively).
    bool appleEnabled = false;
    // How long the browser sign-in may take before it ends as cancelled.
    std::chrono::seconds browserTimeout{300};
};

class IdentityPage {
public:
    IdentityPage(Endpoint endpoint, PostFn post, SignInSettings settings);
    ~IdentityPage();
    IdentityPage(const IdentityPage&) = delete;
    IdentityPage& operator=(const IdentityPage&) = delete;

    // provider: "google", "apple" or "facebook"; nonce may be empty. Completes with the ID token.
    void Request(const std::string& provider, const std::string& nonce, Callback<std::string> done);
    const SignInSettings& Settings() const { return settings_; }

private:
    std::string ViaBrowser(const std::string& provider, const std::string& nonce, ServiceError* error);

    Endpoint endpoint_;
    PostFn post_;
    SignInSettings settings_;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    Lifetime lifetime_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace services
