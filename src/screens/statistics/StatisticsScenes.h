#pragma once
// The statistics screen's layout: in one scrolling column, the mastered kanji per grade (rows made
// from a template), today's kanji with the button that opens them, the matching scores, the
// user's rank and badge, the rank table and the top players.

namespace engine {
class Scene;
}

void BuildStatisticsScene(engine::Scene& scene);
