#include "engine/Engine.h"
#include "screens/lobby/LobbyScenes.h"

// The overlay is loaded above every screen: until it shows the waiting list it must neither draw
// nor take taps, so its root has no backdrop.
void BuildMatchingStatus(engine::Scene& scene) {
    scene.CreateRoot(scene.Name())->rect.Stretch();
}
