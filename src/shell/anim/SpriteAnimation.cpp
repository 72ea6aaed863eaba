/*
 * Start walks the whole scene once and fills sprites with the tagged objects by number. Update
 * then counts frames: while duration runs, the image at position_new fades in over the one at
 * position_old. When duration has reached 0, one frame hides the old image, turns the step at
 * either end of the strip and moves both positions on.
 */
#include "shell/anim/SpriteAnimation.h"

#include <string>

#include "engine/Scene.h"

namespace anim {

void SpriteAnimation::Start() {
    sprites.assign(MAX_FRAMES, nullptr);
    auto collect = [&](engine::Object& o) {
        if (!o.CompareTag("SpriteAnimation"))
            return true;
        const std::string& name = o.Name();
        const std::size_t open = name.find('(');
        // "a(3)" goes to slot 3 and "a(12)" to slot 1, as a single digit is read; of two objects
        // with the same digit the one visited later stays.
        if (open == std::string::npos || open + 1 >= name.size() || name[open + 1] < '0' ||
            name[open + 1] > '9')
            return true;
        const int position = name[open + 1] - '0';

        sprites[static_cast<std::size_t>(position)] = &o;
        return true;
    };
    for (engine::Object* root : GetObject()->GetScene()->GetRootObjects())
        root->Visit(engine::Visibility::ActiveOnly, collect);
    // Frames are numbered from 0 without gaps; anything past a gap is not part of the strip.
    int frames = 0;
    while (frames < MAX_FRAMES && sprites[static_cast<std::size_t>(frames)])
        ++frames;
    sprites.resize(static_cast<std::size_t>(frames));
}

engine::Image* SpriteAnimation::ImageAt(int position) const {
    if (position < 0 || position >= static_cast<int>(sprites.size()) ||
        !sprites[static_cast<std::size_t>(position)])
        return nullptr;
    return sprites[static_cast<std::size_t>(position)]->GetComponent<engine::Image>();
}

void SpriteAnimation::Update(float) {
    // One frame cannot cross-fade into itself.
    if (sprites.size() < 2)
        return;
    if (duration > 0) {
        if (threshold >= 0) {
            // Moved behind its siblings, so that the new image covers it while fading in.
            if (engine::Object* old = sprites[static_cast<std::size_t>(position_old)])
                old->SetAsFirstSibling();
            // threshold runs from 50 down to 1 here, so alpha climbs from 0 to 0.98 in steps of
            // 0.02.
            if (engine::Image* image = ImageAt(position_new))
                image->color.a = 1 - 0.02f * static_cast<float>(threshold);
            --threshold;
        }
        --duration;
        return;
    }
    duration = 50;
    threshold = 50;
    if (engine::Image* image = ImageAt(position_old))
        image->color.a = 0;
    // The turn comes before the move, which keeps position_new inside the strip: with three images
    // it goes 1, 2, 1, 0, 1.
    if (position_new >= static_cast<int>(sprites.size()) - 1)
        step = -1;
    if (position_new <= 0)
        step = 1;
    position_old = position_new;
    position_new += step;
}

}  // namespace anim
