#pragma once
// The news screen's clip player: plays the stretch start..end of a clip in a loop, from the media the
// video-link resolver gives for its id, in a frame over the screen. The app's own sound stops while a
// clip plays and the menu music comes back when the frame closes.
//
//   idle -> preparing (Play) -> playing in a loop (ready) -> idle (ClosePlayerFrame, screen closes)
//   A Play while preparing or playing starts again from idle.

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/VideoPlayer.h"

class YoutubePlayer : public engine::Component {
public:
    engine::Object* playerFrame = nullptr;
    engine::VideoPlayer* videoPlayer = nullptr;
    float start = 0;
    float end = 5;
    std::optional<std::string> videoId;

    void Play();
    void ClosePlayerFrame();

    bool IsLooping() const { return looping_; }

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;
    std::string_view Kind() const override { return "YoutubePlayer"; }

private:
    void Ready();
    void Detach();
    // The player may go first when the screen's objects are destroyed.
    engine::VideoPlayer* Player() const { return player_.Get(); }

    engine::Ref<engine::VideoPlayer> player_;
    bool looping_ = false;
};
