#pragma once
// Shows or hides a panel; a panel shown for the first time has its labels translated at once
// rather than in the next frame, so no frame shows the bare text keys.

namespace engine {
class Object;
}

void ShowTranslated(engine::Object* panel, bool show);
