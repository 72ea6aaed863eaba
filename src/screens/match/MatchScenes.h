#pragma once
// The scene builder of the card-game match screen: the seat container with its seat panel
// template (three rows of slot frames, the card container and the sell area) and the two card
// object templates. Object names are the paths tests and the match controller look up.

#include <string>

namespace engine {
class Object;
class Scene;
}  // namespace engine

void BuildKanjiBoardGame(engine::Scene& scene);
// The screen as the app opens it: the scene above with its controller (KanjiBoardGameScreen).
void BuildKanjiBoardGameScreen(engine::Scene& scene);

// A card object: 7 texts and 15 images in the order CardObjectView addresses them.
engine::Object* BuildCardObject(engine::Object* parent, const std::string& name);
// Makes a card object draggable and tappable on the local seat (the interactive template).
void InteractiveCard(engine::Object* card);
