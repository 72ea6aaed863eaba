// Provider sign-in outside linking mode: the splash screen follows with the e-mail flag cleared and
// the user's own status lines kept; a provider step that ends without a user leaves the screen usable.

#include <gtest/gtest.h>

#include "engine/formats/SingleStringRecord.h"
#include "screens/login/FacebookLoginController.h"
#include "screens/login/LoginFlow.h"
#include "tests/signin/SignInHarness.h"

namespace {

using signin::SignInApp;

std::vector<std::string> StatusLines(const signin::fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const engine::formats::DecodedText decoded = engine::formats::DecodeSingleStringRecord(bytes);
    if (!decoded.ok)
        return {};
    std::vector<std::string> lines;
    std::istringstream split(decoded.text);
    for (std::string line; std::getline(split, line);)
        lines.push_back(line);
    return lines;
}

TEST(ProviderSignIn, LeadsToTheSplashClearsTheEmailFlagAndKeepsTheUsersOwnStatusLines) {
    const auto dir = signin::FreshFolder("provider");
    services::SignInSettings settings;
    settings.subject = "returning-user";
    settings.email = "returning@example.com";
    // Portrait at full size: the panels must read at 1080x1920 as well.
    SignInApp run(dir, settings, 1080, 1920);
    const std::string uid = run.ServerProviderSignUp("google", "returning-user", "returning@example.com");
    ASSERT_FALSE(uid.empty());
    // This user was on the device before: an e-mail flag left over and a finished tutorial.
    signin::fs::create_directories(dir / uid);
    const auto record = engine::formats::EncodeSingleStringRecord("1\n1\n0\n0\n0\n0\n\n0");
    std::ofstream(dir / uid / GameStatus::STATUS_FILE, std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));

    ASSERT_TRUE(run.Run(signin::TO_LOGIN));
    ASSERT_TRUE(run.Run(R"(
        screenshot $OUT/login-choose-1080.png
        tap Login/PanelChoose/ButtonGoogle
        wait-scene SplashScreen
    )"));
    ASSERT_TRUE(FireBaseManager::user);
    EXPECT_EQ(FireBaseManager::user->uid, uid);
    const auto lines = StatusLines(dir / uid / GameStatus::STATUS_FILE);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0") << "a provider sign-in clears the e-mail account flag";
    EXPECT_EQ(lines[1], "1") << "the user's finished tutorial survives the sign-in";
}

TEST(ProviderSignIn, AProviderStepWithoutAUserEndsTheOverlayOnTheErrorPanel) {
    SignInApp run(signin::FreshFolder("provider-cancel"));
    ASSERT_TRUE(run.Run(signin::TO_LOGIN));
    auto* facebook = run.Find<FacebookLoginController>();
    ASSERT_TRUE(facebook);
    // What the client reports when the person closes its page: no result, nobody logged in.
    login::ShowLoadingOverlay();
    facebook->WaitForMessage();
    facebook->AuthCallback(services::FacebookLoginResult{true, ""});
    ASSERT_TRUE(run.Run("frames 2"));
    EXPECT_TRUE(run.Visible("Login/PanelError"));
    EXPECT_EQ(run.TextAt("Login/PanelError/Card/TextErrorMessage"), "Signin was canceled.");
    auto* overlay = LoadingAnimationController::Instance();
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->wrapperPanelAnimation->ActiveSelf());
    EXPECT_TRUE(run.Loaded(ScreenName::Login));
    EXPECT_FALSE(FireBaseManager::auth->CurrentUser());
}

}  // namespace
