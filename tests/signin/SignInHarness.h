#pragma once
// One headless run of the app for the sign-in tests: an engine on a stepped clock, the services with
// the embedded server (data under the run's folder, mails in <folder>/server/outbox), the start-up,
// shell and sign-in screens, and the script driver. Besides the driver's lines:
//   wait-visible PATH   step frames until the object is shown (the services answer in real time)
//   wait-scene NAME     step frames until that scene is loaded
//   clear PATH          empty the input field at PATH

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/ScriptDriver.h"
#include "engine/UI.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/startup/FirstScreenController.h"
#include "screens/startup/SplashScreenController.h"
#include "screens/startup/StartupScenes.h"
#include "services/Backend.h"
#include "shell/LoadingAnimationController.h"
#include "shell/NotificationController.h"
#include "shell/NotificationScene.h"
#include "shell/ShellScenes.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

#include "../support/AppHarness.h"
#include "screens/login/LoginScenes.h"

namespace signin {

namespace fs = std::filesystem;

inline fs::path Artifacts() {
    fs::path dir = fs::temp_directory_path() / "mirelo-signin-shots";
    fs::create_directories(dir);
    return dir;
}

inline fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("mirelo-signin-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class Host : public engine::Component {};

// A blocking HTTP call to the server on 127.0.0.1 (for the mails' links and their forms).
inline int HttpCall(const std::string& url, const std::string& formBody = "", bool post = false) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) -> size_t { return size * n; });
    if (post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, formBody.c_str());
    }
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return static_cast<int>(status);
}

struct Mail {
    std::string to, kind, link, code;
};

class SignInApp : public testsupport::AppHarness {
public:
    // The frames a wait may take before the line fails.
    static constexpr int MAX_FRAMES = 30000;

    explicit SignInApp(fs::path dataDir, services::SignInSettings signIn = {}, int width = 540,
                       int height = 960)
        : AppHarness(MAX_FRAMES), dataDir_(std::move(dataDir)) {
        StartEngine(dataDir_, width, height, 5, engine::MakeTime(2026, 12, 26, 20, 0, 0, 7 * 3600), 7 * 3600);
        services::BackendOptions bo = TestBackendOptions(dataDir_, std::chrono::milliseconds(5000));
        bo.signIn = std::move(signIn);
        StartBackend(std::move(bo));

        RegisterAppScenes(app->Scenes());
        app->Scenes().LoadScene(0);
        StartDriver();
    }

    // Runs the script lines; false (with the driver's output as a test failure) at the first that fails.
    bool Run(const std::string& script) {
        std::istringstream in(script);
        std::string line;
        while (std::getline(in, line)) {
            const auto first = line.find_first_not_of(' ');
            if (first == std::string::npos)
                continue;
            if (!Line(line.substr(first))) {
                ADD_FAILURE() << "failed: " << line << "\n" << log.str();
                return false;
            }
        }
        return true;
    }

    bool Line(std::string line) {
        return testsupport::RunHarnessLine(*app, *driver, std::move(line), Artifacts().string(), MAX_FRAMES);
    }

    std::string TextAt(const std::string& path) const {
        for (engine::Object* o : driver->Find(path))
            if (auto text = engine::ScriptDriver::TextOf(*o))
                return *text;
        return "<none>";
    }

    bool Loaded(ScreenName screen) const {
        return app->Scenes().GetSceneByName(ScreenManager::NameOf(screen)) != nullptr;
    }

    void SwitchFromCurrent(ScreenName screen, bool bars) {
        engine::Object* root = app->Scenes().GetSceneAt(0)->GetRoot(0);
        root->AddComponent<Host>()->StartTask(ScreenManager::SwitchToScreen(screen, bars));
    }

    // The mails of the outbox, oldest first.
    std::vector<Mail> Outbox() const {
        std::vector<fs::path> files;
        const fs::path dir = dataDir_ / "server" / "outbox";
        if (fs::exists(dir))
            for (const auto& entry : fs::directory_iterator(dir))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::vector<Mail> mails;
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            const std::string body = text.str();
            Mail mail;
            const auto to = body.find("To: <");
            if (to != std::string::npos)
                mail.to = body.substr(to + 5, body.find('>', to) - to - 5);
            const auto link = body.find("http://127.0.0.1");
            if (link != std::string::npos)
                mail.link = body.substr(link, body.find_first_of("\r\n", link) - link);
            mail.kind = body.find("mode=verifyEmail") != std::string::npos ? "verifyEmail" : "resetPassword";
            const auto code = mail.link.find("code=");
            if (code != std::string::npos)
                mail.code = mail.link.substr(code + 5);
            mails.push_back(mail);
        }
        return mails;
    }

    // A provider account made straight on the server through the identity page; returns its uid.
    std::string ServerProviderSignUp(const std::string& provider, const std::string& subject,
                                     const std::string& email) {
        const services::HttpJsonAnswer token =
            services::HttpJson(backend->GetEndpoint(), "POST", "/idp/" + provider,
                               services::Json{{"subject", subject}, {"email", email}});
        EXPECT_FALSE(token.error);
        const services::HttpJsonAnswer user = services::HttpJson(
            backend->GetEndpoint(), "POST", "/auth/provider/signin",
            services::Json{{"provider", provider}, {"idToken", token.body.value("idToken", "")}});
        EXPECT_FALSE(user.error) << (user.error ? user.error->message : "");
        return user.error ? "" : user.body["user"].value("uid", "");
    }

    std::string AdminToken() const { return backend->EmbeddedServer()->AdminToken(); }

    // The server's value at a database path, read past the rules (null when absent).
    services::Json ServerValue(const std::string& path) const {
        return services::HttpJson(backend->GetEndpoint(), "GET", "/db/" + path + ".json", services::Json(),
                                  AdminToken())
            .body;
    }

    // An account made straight on the server (as another device would); returns its uid.
    std::string ServerSignUp(const std::string& email, const std::string& password, bool verified) {
        const services::HttpJsonAnswer a =
            services::HttpJson(backend->GetEndpoint(), "POST", "/auth/signup",
                               services::Json{{"email", email}, {"password", password}});
        EXPECT_FALSE(a.error) << (a.error ? a.error->message : "");
        if (a.error)
            return "";
        if (verified) {
            const std::size_t before = Outbox().size();
            services::HttpJson(backend->GetEndpoint(), "POST", "/auth/verify/send", services::Json::object(),
                               a.body.value("token", ""));
            const auto mails = Outbox();
            EXPECT_EQ(mails.size(), before + 1);
            if (!mails.empty()) {
                EXPECT_EQ(HttpCall(mails.back().link), 200);
            }
        }
        return a.body["user"].value("uid", "");
    }

private:
    fs::path dataDir_;
};

// From a fresh first screen to the Login screen: English, then "Create new account or login".
inline const char* TO_LOGIN = R"(
    wait-visible FirstScreen/PanelLanguage
    tap FirstScreen/PanelLanguage/ButtonEnglish
    tap FirstScreen/PanelChoose/ButtonLogin
    wait-scene Login
    wait-visible Login/PanelChoose
    frames 1
)";

}  // namespace signin
