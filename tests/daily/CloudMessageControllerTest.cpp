// Push messages from the real server into GameManager: the last one wins, and only a web address is
// kept as its link.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "services/Backend.h"
#include "tests/daily/DailyTestSupport.h"
#include "tests/support/ServerClock.h"
#include "userdata/CloudMessageController.h"

namespace dailytest {
namespace {

// Runs each test against its own backend with an embedded server in a fresh folder. The loop is
// declared before the backend and so outlives it, which matters because the backend posts its
// callbacks to the loop.
class CloudMessageControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = FreshDir("push");
        ResetRun(dir_ / "data");
        // The instance is static and would otherwise carry over from an earlier test in the same
        // process.
        CloudMessageController::ResetInstance();
        services::BackendOptions o;
        o.dataDir = dir_;
        o.post = loop_.Post();
        o.passwordCost = mirelo::PasswordHashCost::Minimum;
        // The server takes its time from the same test day as the loop, so both sides agree on the
        // date.
        o.serverClockMs = testsupport::ServerClock(TestDayAtNoon());
        std::string error;
        backend_ = services::Backend::Start(o, &error);
        ASSERT_TRUE(backend_) << error;
        // Empty until the callback has run, so the wait below ends on failure as well as on
        // success, and the next check tells the two apart.
        std::optional<services::Result<services::User>> signedIn;
        backend_->GetAuth().SignInAnonymously(
            [&](services::Result<services::User> r) { signedIn = std::move(r); });
        ASSERT_TRUE(loop_.StepUntil([&] { return signedIn.has_value(); }));
        ASSERT_TRUE(signedIn->IsDone()) << signedIn->FailureText();
        ASSERT_TRUE(loop_.StepUntil([&] { return backend_->GetDatabase().IsConnected(); }));
        scene_ = loop_.engine.Scenes().CreateScene("home");
    }
    void TearDown() override {
        CloudMessageController::ResetInstance();
        // The backend works inside this folder, so it has to be gone before the folder is deleted.
        backend_.reset();
        loop_.StepFrames(1);
        ResetRun(dir_ / "data");
        std::filesystem::remove_all(dir_);
    }

    // Held by a weak reference: a copy may remove itself in the frame it awakes.
    engine::Ref<CloudMessageController> CreateController(const std::string& tag) {
        engine::Object* o = scene_->CreateRoot("CloudMessage");
        o->SetTag(tag);
        const engine::Ref<CloudMessageController> c(o->AddComponent<CloudMessageController>());
        // Gives the component time to awake and, if it is a copy, to be destroyed; the returned
        // reference is then empty.
        loop_.StepFrames(2);
        return c;
    }
    // Sends a push and waits until its title arrived.
    void Push(const std::string& title, const std::string& link) {
        ASSERT_GE(backend_->EmbeddedServer()->Push(title, link, ""), 1) << "a connection got the push";
        // Only the title is waited for, so each push in a test needs a title of its own: with a
        // repeated one the wait would end before the new message came. Callers read the link
        // straight afterwards.
        ASSERT_TRUE(loop_.StepUntil([&] { return GameManager::CloudMessage == title; })) << title;
    }

    Loop loop_{TestDayAtNoon()};
    std::filesystem::path dir_;
    std::unique_ptr<services::Backend> backend_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(CloudMessageControllerTest, LastMessageWinsAndOnlyWebLinksAreKept) {
    CreateController("CloudMessage");
    engine::LogCapture log;

    Push("New words this week", "https://example.org/news");
    EXPECT_EQ(GameManager::CloudMessageLink, "https://example.org/news");

    // This valid link also prepares the next step, where a rejected address must clear it and not
    // leave it in place.
    Push("Second", "https://example.org/second");
    EXPECT_EQ(GameManager::CloudMessageLink, "https://example.org/second") << "the second message wins";

    Push("Script", "javascript:alert(document.cookie)");
    EXPECT_EQ(GameManager::CloudMessageLink, "")
        << "dropped, and the older link is not kept under the new title";
    // Counted before the file address is pushed, so the single entry belongs to the script link.
    EXPECT_EQ(log.CountContaining("not an http or https address"), 1) << "the drop was logged";

    Push("Local file", "file:///etc/passwd");
    EXPECT_EQ(GameManager::CloudMessageLink, "");

    Push("No link", "");
    EXPECT_EQ(GameManager::CloudMessageLink, "") << "a message without a body is shown and opens nothing";
}

TEST_F(CloudMessageControllerTest, SecondComponentWithTheSameTagRemovesItself) {
    const engine::Ref<CloudMessageController> first = CreateController("CloudMessage");
    ASSERT_TRUE(first);
    ASSERT_EQ(CloudMessageController::Instance(), first.Get());
    // The first controller is still alive here, so this one finds the instance taken and removes
    // itself; Instance must go on naming the first.
    const engine::Ref<CloudMessageController> second = CreateController("CloudMessage");
    EXPECT_FALSE(second) << "the copy destroyed its object";
    EXPECT_EQ(CloudMessageController::Instance(), first.Get());

    // The one subscription left: the message arrives once, through the first component.
    Push("Only once", "https://example.org/x");
    EXPECT_EQ(GameManager::CloudMessageLink, "https://example.org/x");
}

}  // namespace
}  // namespace dailytest
