#pragma once
// The release overview's layout, laid over a host screen's root (the home hub carries it).

namespace engine {
class Object;
}
class ReleaseOverviewController;

ReleaseOverviewController* BuildReleaseOverview(engine::Object* root);
