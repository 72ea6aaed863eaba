#include "engine/Engine.h"
#include "screens/lobby/LobbyScenes.h"
#include "shell/kit/Kit.h"

// An overlay over every screen: a clear root until it has parts of its own (a backdrop here would
// hide the screen under it and take every tap).
void BuildMatchingStatus(engine::Scene& scene) {
    scene.CreateRoot(scene.Name())->rect.Stretch();
}
