#pragma once
// The scene builders of the card-game lobby: the mode screen (levels, computer-player match,
// tutorial offer) and the matchmaking overlay shown while a room fills.

namespace engine {
class Scene;
}  // namespace engine

void BuildGameNavOnline(engine::Scene& scene);
void BuildMatchingStatus(engine::Scene& scene);
