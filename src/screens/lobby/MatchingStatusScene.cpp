#include "engine/Engine.h"
#include "screens/lobby/LobbyScenes.h"
#include "shell/kit/Kit.h"

void BuildMatchingStatus(engine::Scene& scene) {
    kit::Screen(scene);
}
