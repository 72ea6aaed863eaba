#pragma once
// The Facebook button of the Login screen: the Facebook client logs the user in with read
// permissions, and its current access token becomes the auth service's Facebook credential. While
// the client's own pages cover the app, game time stands still.

#include <string>
#include <vector>

#include "screens/login/ProviderLoginController.h"
#include "services/ProviderClients.h"

class FacebookLoginController : public ProviderLoginController {
public:
    static inline const std::vector<std::string> READ_PERMISSIONS = {"public_profile", "email"};

    void Login() override;
    void InitCallback();
    // Time scale 1 while the app is shown, 0 while the client's pages hide it.
    static void OnHideApp(bool isGameShown);
    void AuthCallback(const services::FacebookLoginResult& result);

    void Awake() override;
    std::string_view Kind() const override { return "FacebookLoginController"; }

protected:
    std::string_view ProviderName() const override { return "Facebook"; }

private:
    static services::FacebookSignIn* Client();
};
