/*
 * Start either hides the button or gets the share client ready, and Share hands that client two
 * callbacks. The first parks the client's question in `answer_` until a panel button calls Answer;
 * the second passes the outcome to ShareCallback. Callbacks that use the button carry a Ref to it
 * and test that Ref first, since the client may call them after the button is destroyed.
 */
#include "shell/FacebookShareButton.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "userdata/FireBaseManager.h"

void FacebookShareButton::Start() {
    if (GameManager::SharedFacebook) {
        GetObject()->SetActive(false);
        return;
    }
    if (SocialShareClient::IsInitialized()) {
        SocialShareClient::ActivateApp();
        return;
    }
    const engine::Ref<engine::Component> self(this);
    SocialShareClient::Init(
        [this, self] {
            if (self)
                InitCallback();
        },
        // Outlives this button: the client is initialised once for the run.
        &FacebookShareButton::OnVisibility);
}

void FacebookShareButton::InitCallback() {
    if (SocialShareClient::IsInitialized())
        SocialShareClient::ActivateApp();
    else
        engine::LogError("Failed to initialize the share client");
}

void FacebookShareButton::OnVisibility(bool isGameShown) {
    if (engine::Engine* engine = engine::Engine::Current())
        engine->SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void FacebookShareButton::Share() {
    const engine::Ref<engine::Component> self(this);
    SocialShareClient::ShareLink(
        GameManager::FacebookPageURI,
        [this, self](std::function<void(bool)> answer) {
            // With the button gone nobody can be asked, so the client still gets a reply: not
            // posted.
            if (!self)
                return answer(false);
            answer_ = std::move(answer);
            if (panelAnswer)
                panelAnswer->SetActive(true);
        },
        [this, self](const ShareResult& result) {
            if (self)
                ShareCallback(result);
        });
}

void FacebookShareButton::Answer(bool posted) {
    if (panelAnswer)
        panelAnswer->SetActive(false);
    // Emptied before the call, so a second press finds nothing to answer and a question stored
    // during the call is kept.
    if (auto answer = std::exchange(answer_, nullptr))
        answer(posted);
}

void FacebookShareButton::ShareCallback(const ShareResult& result) {
    if (result.cancelled || !result.error.empty()) {
        engine::Log("ShareLink Error: " + result.error);
        return;
    }
    if (!result.postId.empty()) {
        engine::Log(result.postId);
        return;
    }
    FireBaseManager::UpdateSharedFacebook();
    engine::Log("ShareLink success!");
    GetObject()->SetActive(false);
}
