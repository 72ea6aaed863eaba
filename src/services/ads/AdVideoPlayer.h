#pragma once
// The rewarded "video" of our ad-network stand-ins: a full-screen panel over the active screen with
// the network's name, a countdown and a close control. Closing after the countdown is a view
// watched to its end; closing before it is a skipped view.
//
// Objects (for scripts): root "AdVideo" > "Title", "Countdown", "ButtonClose".

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace services::ads {

enum class VideoOutcome { Watched, Skipped };

class AdVideoPlayer : public engine::Component {
public:
    static constexpr float DEFAULT_SECONDS = 5;  // length of a stand-in video
    static constexpr int SORTING_ORDER = 95;     // above the loading overlay, below the toast

    // Puts the panel on the active screen; `done` runs once, when the user closes it (or with
    // Skipped when the screen goes away under it).
    static AdVideoPlayer* Play(engine::Engine& engine, const std::string& network, float seconds,
                               std::function<void(VideoOutcome)> done);

    float remaining = 0;
    engine::Text* countdown = nullptr;

    void Close();
    void Update(float dt) override;
    void OnDestroy() override;
    std::string_view Kind() const override { return "AdVideoPlayer"; }

private:
    void Finish(VideoOutcome outcome);
    std::function<void(VideoOutcome)> done_;
};

}  // namespace services::ads
