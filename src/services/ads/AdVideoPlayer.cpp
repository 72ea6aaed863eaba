#include "services/ads/AdVideoPlayer.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"

namespace services::ads {

namespace {

engine::Text* Label(engine::Object* parent, const std::string& name, engine::Vec2 position, float size) {
    engine::Object* o = parent->CreateChild(name);
    o->rect.Place({0.5f, 0.5f}, position, {1000, size * 2});
    auto* text = o->AddComponent<engine::Text>();
    text->fontSize = size;
    text->color = engine::Color{1, 1, 1, 1};
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return text;
}

}  // namespace

AdVideoPlayer* AdVideoPlayer::Play(engine::Engine& engine, const std::string& network, float seconds,
                                   std::function<void(VideoOutcome)> done) {
    engine::Scene* scene = engine.Scenes().GetSceneAt(0);
    if (scene == nullptr) {
        if (done)
            done(VideoOutcome::Skipped);
        return nullptr;
    }
    engine::Object* root = scene->CreateRoot("AdVideo");
    root->rect.Stretch();
    root->sortingOrder = SORTING_ORDER;
    // Opaque and catching every tap: the screen below is out of reach while the video plays.
    root->AddComponent<engine::Image>()->color = engine::Color{0.04f, 0.04f, 0.05f, 1};
    auto* player = root->AddComponent<AdVideoPlayer>();
    player->done_ = std::move(done);
    player->remaining = seconds;
    Label(root, "Title", {0, 200}, 56)->text = network;
    player->countdown = Label(root, "Countdown", {0, 0}, 120);
    engine::Object* close = root->CreateChild("ButtonClose");
    close->rect.Place({1, 1}, {-90, -90}, {120, 120});
    close->AddComponent<engine::Image>()->color = engine::Color{1, 1, 1, 0.2f};
    close->AddComponent<engine::Button>()->onClick.Add([player] { player->Close(); });
    Label(close, "Text", {0, 0}, 56)->text = "✕";
    player->Update(0);
    return player;
}

void AdVideoPlayer::Update(float dt) {
    remaining = std::max(0.0f, remaining - dt);
    if (countdown != nullptr)
        countdown->text = remaining > 0 ? std::to_string(static_cast<int>(std::ceil(remaining))) : "✓";
}

void AdVideoPlayer::Close() {
    Finish(remaining > 0 ? VideoOutcome::Skipped : VideoOutcome::Watched);
    engine::Destroy(GetObject());
}

void AdVideoPlayer::OnDestroy() {
    Finish(VideoOutcome::Skipped);
}

void AdVideoPlayer::Finish(VideoOutcome outcome) {
    auto done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(outcome);
}

}  // namespace services::ads
