#pragma once
// Layout helpers shared by the practice games' builders.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/UI.h"
#include "shell/kit/Kit.h"

namespace games {

// Places `object` by its top centre, `top` units below the top of its parent.
engine::Object* PlaceTop(engine::Object* object, float x, float top, engine::Vec2 size);
// A check box with its caption on the right.
engine::Toggle* CheckBox(engine::Object* parent, const std::string& name, const kit::Words& caption,
                         engine::Vec2 size);
// A small square button with a glyph caption, coloured as given.
engine::Button* IconButton(engine::Object* parent, const std::string& name, const std::string& glyph,
                           engine::Color color, engine::Vec2 size, std::function<void()> onClick);

}  // namespace games
