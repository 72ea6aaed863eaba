#include "engine/Engine.h"
#include "screens/lobby/LobbyScenes.h"
#include "shell/kit/Kit.h"

void BuildGameNavOnline(engine::Scene& scene) {
    kit::Screen(scene);
}
