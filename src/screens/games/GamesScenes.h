#pragma once
// Scene builders of the practice games and their hub (layout only; the controllers hold the
// behaviour).
#include "engine/Event.h"
#include "engine/Painter.h"
#include "engine/Scene.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

void BuildFlashCardGame(engine::Scene& scene);
void BuildKanjiMatchingGame(engine::Scene& scene);

// Builds a kanji picker (the kanji list in select mode) filling `parent` of `size`, and returns
// the event it raises with the tapped kanji button. The app supplies it: the list is another
// screen area's.
using KanjiPickerBuilder = engine::Event<engine::Button*>* (*)(engine::Object* parent, engine::Vec2 size);
// The offline games hub; without a picker the selector offers the top five only.
void BuildGameNavOffline(engine::Scene& scene, KanjiPickerBuilder picker);
