#pragma once
// Builds the in-game top bar on a game screen's root: the settings, help and quit buttons along the
// top, and the settings and help panels (hidden) above the game. The help panel lists the game's
// help texts by key.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "shell/InGameTopPanelController.h"

InGameTopPanelController* BuildInGameTopPanel(engine::Object* root, const std::vector<std::string>& helpKeys);
