#pragma once
// Cross-fades a strip of images back and forth, one after another: the shown objects tagged
// "SpriteAnimation" of the scene, each at the position of the digit after the first "(" of its name
// (up to ten, numbered from 0 without gaps). A cross-fade lasts 50 frames plus one to switch;
// counted in frames, not time.
#include <vector>

#include "engine/Component.h"
#include "engine/UI.h"

namespace anim {

class SpriteAnimation : public engine::Cloneable<SpriteAnimation> {
public:
    static constexpr int MAX_FRAMES = 10;

    std::vector<engine::Object*> sprites;
    int duration = 50;
    int threshold = 50;
    int position_old = 0;
    int position_new = 1;
    int step = 1;

    void Start() override;
    void Update(float dt) override;

private:
    engine::Image* ImageAt(int position) const;
};

}  // namespace anim
