#pragma once
// The release overview: once per app version, after the tutorial, a slideshow of what is new laid
// over its host screen. The four pictures ship with the app (generated assets); each slide carries a
// translated description. Slides advance by themselves every SLIDE_TIME seconds with a bar that
// fills meanwhile, or are stepped with the arrows (which ends the automatic advance for the rest of
// the showing); closing records the version as seen (GameStatus::SaveViewedReleaseOverview).
//
// A picture that does not load is logged and the overview stays hidden for the life of its host,
// without recording the version, so it is offered again on the next visit.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Text;
}

class ReleaseOverviewController : public engine::Component {
public:
    // Resource names of the pictures, and the text keys of their descriptions in the same order ("+"
    // joins several keys shown one after the other).
    std::vector<std::string> imageList{"ReleaseOverview/Slide-1", "ReleaseOverview/Slide-2",
                                       "ReleaseOverview/Slide-3", "ReleaseOverview/Slide-4"};
    std::vector<std::string> descriptionList{"kanjiboard.hint.auto", "kanjiboard.hint.yoji",
                                             "setting.chooseprogress+setting.chooseprogress.label",
                                             "worldmap.dailytasks.intro"};
    int readyCount = 0;
    bool needToShow = false;
    int curPosition = 0;
    bool isSliding = false;
    float Distance = 640;
    float Duration = 1;
    static constexpr float SLIDE_TIME = 6;
    float slideTimer = 0;
    engine::Object* timeTransform = nullptr;
    float panelTimeWidth = 0;

    // Layout: the overlay, the moving row of slides, the hidden slide template (children "Image" and
    // "Text"), the arrows, the bar and the version label.
    engine::Object* panelWrapper = nullptr;
    engine::Object* panelSlider = nullptr;
    engine::Object* panelImage = nullptr;
    engine::Object* nextButton = nullptr;
    engine::Object* prevButton = nullptr;
    engine::Object* panelProgress = nullptr;
    engine::Text* textVersion = nullptr;

    void Next();
    void Prev();
    void NextImage(bool isManual);
    void PrevImage(bool isManual);
    void CloseReview();

    bool IsAutoAdvancing() const { return autoAdvance_; }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    std::string_view Kind() const override { return "ReleaseOverviewController"; }

private:
    void Load(const std::string& name, const std::string& key);
    void SetArrows();
    void StopAll();
    void StartAutoAdvance();
    void Slide(int direction, float length);
    void SetBarWidth(float width);

    bool autoAdvance_ = false;
    struct SlideState {
        bool active = false;
        float originX = 0, length = 0, t = 0;
        int direction = 0;
    } slide_;
};
