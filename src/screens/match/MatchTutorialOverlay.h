#pragma once
// The tutorial overlay of the first offline match on screen, drawn from the match's tutorial state
// every frame: the darkened backdrop and its text, the countdown held by a gate, and a copy of each
// control the step lets the player use, laid over the real control at its place and size (followed
// each frame, so a layout that settles a frame late still lines up). A tap on a copy runs the
// step's action. An online match never shows it.

#include <string_view>
#include <vector>

#include "cardgame/match/MatchViews.h"
#include "cardgame/rules/TutorialOverlayState.h"
#include "engine/Component.h"

class KanjiBoardGameController;
class MatchInfoPanel;
class MatchQuestionPanels;
namespace engine {
class Object;
class Text;
}  // namespace engine

class MatchTutorialOverlay : public engine::Component {
public:
    KanjiBoardGameController* match = nullptr;
    MatchQuestionPanels* questions = nullptr;  // the boost question's real controls
    MatchInfoPanel* info = nullptr;            // the upgrade list's
    engine::Object* seatPanel = nullptr;       // the local seat's panel (shop and bench)

    engine::Object* panelTutorial = nullptr;  // the overlay, over everything but the bars
    engine::Object* panelBackdrop = nullptr;
    engine::Text* textIntro = nullptr;
    engine::Text* textCountDown = nullptr;       // the held countdown's copy
    engine::Object* panelWrapperFull = nullptr;  // the copies
    engine::Object* cursor = nullptr;
    engine::Object* copyTemplate = nullptr;  // a button with a caption "Text"

    // The real object a copy of `kind` stands for; null when it is not on screen.
    engine::Object* SourceOf(const TutorialCopy& copy) const;
    // The copy objects, in the order of the state's copies.
    const std::vector<engine::Object*>& Copies() const { return copies_; }

    void Update(float dt) override;
    std::string_view Kind() const override { return "MatchTutorialOverlay"; }

private:
    void Place(engine::Object* copy, const engine::Object& source) const;
    std::vector<engine::Object*> copies_;
    std::vector<TutorialCopyKind> kinds_;
};
