#include "engine/Engine.h"
#include "screens/lobby/LobbyScenes.h"
#include "shell/kit/Kit.h"

// An overlay over every screen: until the matchmaking panel exists it is an empty root, which
// neither covers the screen below nor takes its taps.
void BuildMatchingStatus(engine::Scene& scene) {
    scene.CreateRoot(scene.Name())->rect.Stretch();
}
