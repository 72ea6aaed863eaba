#pragma once
// The rewarded-video buttons of the two ad networks as screens place them: a button with the
// caption "share.watch", a video mark ("PanelVideoIcon") and a cap mark ("PanelVideoMax").

#include <string>

#include "shell/RewardAdsManager.h"

namespace engine {
class Object;
}

engine::Object* CreateRewardAdsButton(engine::Object* parent, const std::string& name, AdButtonMode mode);
engine::Object* CreateRewardedVideoButton(engine::Object* parent, const std::string& name, AdButtonMode mode);
