#pragma once
// Scene builders of the practice games (layout only; the controllers hold the behaviour).
#include "engine/Scene.h"

void BuildFlashCardGame(engine::Scene& scene);
void BuildKanjiMatchingGame(engine::Scene& scene);
