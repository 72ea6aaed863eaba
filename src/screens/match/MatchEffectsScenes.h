#pragma once
// The scene parts of the match screen's effects and displays, added to the scene that
// BuildKanjiBoardGame made: the seat badges strip and its badge template, the loading panel, the
// fight displays and stat labels on the seat panel template, the trail and floating-text
// templates, and the generated pictures on the card templates and slot frames. Object names are
// the paths the match effects look up.

#include <memory>
#include <string_view>

namespace engine {
class Object;
class Sprite;
}  // namespace engine

void BuildMatchEffects(engine::Object* root);

// A generated picture of the match ("Match/<name>"), or null when the assets are missing (the
// objects then draw plain colour boxes).
std::shared_ptr<engine::Sprite> MatchPicture(std::string_view name);
