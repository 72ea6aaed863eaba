#pragma once
// The kanji list screen's layout: the filter row, the group caption, the overview and kanji
// scroll views (paged), the quick-game control, the tutorial hints and the popups it opens.

namespace engine {
class Scene;
}

void BuildKanjiListScene(engine::Scene& scene);
