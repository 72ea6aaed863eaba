/*
 * Runs the slideshow from three pieces of shared state: whether to show at all, how many slides
 * loaded, and which one is current. Awake decides the first, and Start then clones one slide per
 * picture. Update opens the panel once the loaded count matches the picture list, and from then on
 * moves the row and fills the time bar. A step is refused while the row is still moving, so each
 * move starts from a settled position.
 */
#include "shell/ReleaseOverviewController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "userdata/GameStatus.h"

void ReleaseOverviewController::Awake() {
    // The versions are compared for inequality only, so any stored value other than the current
    // one counts as not seen.
    needToShow =
        GameManager::ViewedReleaseOverview != GameManager::CUR_APP_VERSION && GameManager::IsFinishTutorial;
}

void ReleaseOverviewController::Start() {
    if (!needToShow)
        return;
    // A picture without a matching description still gets a slide, with empty text.
    for (std::size_t i = 0; i < imageList.size(); ++i)
        Load(imageList[i], i < descriptionList.size() ? descriptionList[i] : std::string());
    SetArrows();
    // Read before the automatic advance first sets the bar to 0; read later, the full width would
    // be lost and the bar would never grow.
    if (timeTransform)
        panelTimeWidth = timeTransform->rect.sizeDelta.x;
    if (textVersion)
        textVersion->text = "Version " + GameManager::CUR_APP_VERSION;
}

void ReleaseOverviewController::Load(const std::string& name, const std::string& key) {
    std::shared_ptr<engine::Sprite> picture = engine::Resources::Default().LoadSprite(name);
    if (!picture) {
        // Leaving before readyCount is raised keeps it below the list's size, which is the
        // condition Update needs to open the panel.
        engine::LogError("release overview: picture " + name + " is missing");
        return;
    }
    engine::Object* slide = engine::Instantiate(*panelImage, panelImage->Parent());
    slide->rect.localScale = {1, 1, 1};
    slide->SetLocalPosition({0, 0, 0});
    if (engine::Object* image = slide->Find("Image"))
        image->GetComponent<engine::Image>()->sprite = std::move(picture);
    std::string text;
    // Each part between plus signs is translated and followed by a blank: "a+b" becomes the text
    // of a, a blank, the text of b and a blank. At the last part, end is the key's length, so
    // start passes it and the loop ends.
    if (key.find('+') != std::string::npos) {
        for (std::size_t start = 0; start <= key.size();) {
            std::size_t end = key.find('+', start);
            if (end == std::string::npos)
                end = key.size();
            text += LanguageManager::GetText(key.substr(start, end - start)) + " ";
            start = end + 1;
        }
    } else if (!key.empty()) {
        text = LanguageManager::GetText(key);
    }
    if (engine::Object* label = slide->Find("Text"))
        label->GetComponent<engine::Text>()->text = text;
    slide->SetActive(true);
    ++readyCount;
}

void ReleaseOverviewController::Update(float dt) {
    if (!needToShow)
        return;
    // Holds for one frame only, as the panel is active afterwards. The bar and the row start
    // moving in the next frame.
    if (readyCount == static_cast<int>(imageList.size()) && panelWrapper && !panelWrapper->ActiveSelf()) {
        panelWrapper->SetActive(true);
        StopAll();
        if (imageList.size() > 1)
            StartAutoAdvance();
        return;
    }
    if (slide_.active) {
        engine::Vec3 p = panelSlider->LocalPosition();
        // Tested before dt is added, so the frame after the time runs out writes the exact target.
        // With a Duration of 1 and steps of 0.25, the fifth frame lands there, and the next move
        // starts without a rounding error.
        if (slide_.t >= Duration) {
            isSliding = false;
            p.x = slide_.originX + slide_.length * static_cast<float>(slide_.direction);
            slide_.active = false;
        } else {
            slide_.t += dt;
            isSliding = true;
            p.x = slide_.originX + static_cast<float>(slide_.direction) *
                                       Helper::GetEaseOutValue(slide_.t, 0, slide_.length, Duration);
        }
        panelSlider->SetLocalPosition(p);
    }
    if (autoAdvance_) {
        // NextImage restarts the timer through StartAutoAdvance. Until then the bar grows in
        // proportion: with a full width of 860, it is 430 wide after 3 of the 6 seconds.
        if (slideTimer >= SLIDE_TIME) {
            NextImage(false);
        } else {
            slideTimer += dt;
            SetBarWidth(std::min(panelTimeWidth, panelTimeWidth / SLIDE_TIME * slideTimer));
        }
    }
}

void ReleaseOverviewController::StopAll() {
    // Only the flag changes, so after a manual step the bar stays at the width it had.
    autoAdvance_ = false;
}

void ReleaseOverviewController::StartAutoAdvance() {
    autoAdvance_ = true;
    slideTimer = 0;
    SetBarWidth(0);
}

void ReleaseOverviewController::SetBarWidth(float width) {
    if (timeTransform)
        timeTransform->rect.sizeDelta.x = width;
}

void ReleaseOverviewController::Slide(int direction, float length) {
    slide_ = {true, panelSlider->LocalPosition().x, length, 0, direction};
    // Taken at once, so that a tap in the same frame is ignored as well.
    isSliding = true;
}

void ReleaseOverviewController::Next() {
    NextImage(true);
}

void ReleaseOverviewController::Prev() {
    PrevImage(true);
}

void ReleaseOverviewController::NextImage(bool isManual) {
    if (isSliding)
        return;
    StopAll();
    if (!isManual)
        StartAutoAdvance();
    const int count = readyCount;
    curPosition += 1;
    // Past the last slide the row runs back over all the others: with four slides 860 apart, it
    // moves 2580 to the right.
    if (curPosition >= count) {
        Slide(+1, Distance * static_cast<float>(count - 1));
        curPosition = 0;
    } else {
        Slide(-1, Distance);
    }
    SetArrows();
}

void ReleaseOverviewController::PrevImage(bool isManual) {
    // There is no wrap backwards from the first slide.
    if (isSliding || curPosition <= 0)
        return;
    StopAll();
    if (!isManual)
        StartAutoAdvance();
    Slide(+1, Distance);
    curPosition -= 1;
    SetArrows();
}

// Hides the arrow that has nowhere to go, so the jump from the last slide to the first is left to
// the timer. With a single picture both arrows are hidden.
void ReleaseOverviewController::SetArrows() {
    const int last = static_cast<int>(imageList.size()) - 1;
    if (prevButton)
        prevButton->SetActive(curPosition != 0);
    if (nextButton)
        nextButton->SetActive(curPosition < last);
}

void ReleaseOverviewController::CloseReview() {
    GameManager::ViewedReleaseOverview = GameManager::CUR_APP_VERSION;
    GameStatus::SaveViewedReleaseOverview();
    // Without this, Update would find every slide ready and the panel hidden, and open it again.
    needToShow = false;
    StopAll();
    if (panelWrapper)
        panelWrapper->SetActive(false);
}
