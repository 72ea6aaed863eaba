#pragma once
// The match screen's menus: the local seat's question panels, the auto button, the dead and result
// panels, and the two copies of the in-game top bar (the second for 3:4 screens). The builder makes
// them; AttachMatchMenus links them to a match once its seats exist.

namespace engine {
class Object;
}  // namespace engine

class InGameTopPanelController;
class KanjiBoardGameController;
class KanjiBoardGameScreen;
class MatchAutoPanel;
class MatchQuestionPanels;
class MatchResultPanels;

struct MatchMenus {
    MatchQuestionPanels* questions = nullptr;
    MatchAutoPanel* autoPanel = nullptr;
    MatchResultPanels* results = nullptr;  // a MatchView: add it to the match's views
    InGameTopPanelController* topPanel = nullptr;
};

// Builds the menus on the match screen's root (called once by the screen's builder).
void BuildMatchMenus(engine::Object* root);

// Shows the top bar for a screen of `width` x `height` and hides the other one; returns the bar
// in use. A screen is 3:4 when width / 3 equals height / 4 in integer division.
InGameTopPanelController* ChooseMatchTopPanel(engine::Object* root, int width, int height);

// Links the menus on `root` to the local seat of `match` (after its seats exist) and chooses the
// top bar for the screen size.
MatchMenus AttachMatchMenus(engine::Object* root, KanjiBoardGameController& match, int width, int height);

// The screen's part: the menus linked to its match, the end panels added to its views.
void AttachMatchPanels(KanjiBoardGameScreen& screen);
