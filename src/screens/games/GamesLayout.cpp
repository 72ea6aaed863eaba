/*
 * Assembles small widgets from plain engine objects: each helper creates or places an object, sets
 * its rect and returns the part the caller goes on to use. The helpers keep no state; the object
 * tree holds the result.
 */
#include "screens/games/GamesLayout.h"

#include "core/ColorManager.h"

namespace games {

engine::Object* PlaceTop(engine::Object* object, float x, float top, engine::Vec2 size) {
    // Leaving the stack comes first, as a layout would otherwise decide the position. `top` counts
    // downwards and y upwards, so a top of 100 becomes y = -100.
    kit::OutOfStack(object);
    object->rect.Place({0.5f, 1}, {x, -top}, size);
    return object;
}

engine::Toggle* CheckBox(engine::Object* parent, const std::string& name, const kit::Words& caption,
                         engine::Vec2 size) {
    engine::Object* box = kit::Sized(parent->CreateChild(name), size);
    engine::Object* square = box->CreateChild("Box");
    // The square's side is the box height: a size of {400, 60} gives a 60 by 60 square and a label
    // starting at 80.
    square->rect.Place({0, 0.5f}, {0, 0}, {size.y, size.y});
    square->rect.pivot = {0, 0.5f};
    auto* frame = square->AddComponent<engine::Image>();
    frame->color = ColorManager::White;
    engine::Object* mark = square->CreateChild("Checkmark");
    mark->rect.SetAnchors({0, 0}, {1, 1}, {10, 10}, {-10, -10});
    auto* check = mark->AddComponent<engine::Image>();
    check->color = ColorManager::Primary;
    auto* toggle = box->AddComponent<engine::Toggle>();
    toggle->targetGraphic = frame;
    toggle->graphic = check;
    // An empty caption creates no "Label" child at all.
    if (!caption.text.empty()) {
        engine::Object* label = box->CreateChild("Label");
        label->rect.SetAnchors({0, 0}, {1, 1}, {size.y + 20, 0}, {0, 0});
        kit::Caption(label, caption, kit::Type::Body)->alignment = engine::TextAnchor::MiddleLeft;
    }
    return toggle;
}

engine::Button* IconButton(engine::Object* parent, const std::string& name, const std::string& glyph,
                           engine::Color color, engine::Vec2 size, std::function<void()> onClick) {
    engine::Object* object = kit::Sized(parent->CreateChild(name), size);
    // Fully transparent, but it is the surface that receives the taps, since icon and glyph both
    // turn raycastTarget off.
    object->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    auto* button = object->AddComponent<engine::Button>();
    if (onClick)
        button->onClick.Add(std::move(onClick));
    engine::Object* icon = object->CreateChild("Icon");
    icon->rect.Stretch();
    auto* image = icon->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    engine::Object* text = icon->CreateChild("Glyph");
    text->rect.Stretch();
    auto* caption = kit::Caption(text, kit::Words::Plain(glyph), kit::Type::Body);
    caption->color = ColorManager::White;
    caption->alignment = engine::TextAnchor::MiddleCenter;
    caption->raycastTarget = false;
    return button;
}

}  // namespace games
