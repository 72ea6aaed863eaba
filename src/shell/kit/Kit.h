#pragma once
// The UI kit every scene builder uses: screens, panels and cards, labels, buttons, fields, and the
// columns and rows that stack them. A builder states order and spacing; the kit's StackLayout
// places the objects every frame. Sizes and text styles are those of kit/Sizes.h.
//
//   engine::Object* root = kit::Screen(scene);                  // root with the backdrop
//   engine::Object* page = kit::Panel(root, "PanelSignIn", kit::Shown::No);
//   kit::Column(page, {.spacing = kit::GAP, .padding = {.top = 260}});
//   kit::Label(page, "Title", kit::Words::Key("login.signin"), kit::Type::Title);
//   kit::Field(page, "InputEmail", kit::Hint::Plain("Email"), kit::Secret::No);
//   kit::Button(page, "ButtonLogin", kit::Words::Key("login.signin"), kit::PRIMARY, [] { ... });
//
// Every widget is created as the last child of its parent, under the name given (scripts and tests
// find it by that path); it has a LayoutElement with its size, so it stacks in a column and keeps
// that size anywhere else (centred in its parent until placed).

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "shell/kit/Sizes.h"
#include "shell/kit/StackLayout.h"

namespace kit {

struct PictureSpec;

// A text for a label, a caption or a hint: a text key, looked up by the screen's translators, or a
// text shown as it stands (names of providers, levels, marks).
struct Words {
    enum class Kind { Key, Plain };
    std::string text;
    Kind kind = Kind::Plain;
    static Words Key(std::string key) { return {std::move(key), Kind::Key}; }
    static Words Plain(std::string text) { return {std::move(text), Kind::Plain}; }
    static Words None() { return {}; }
};
using Hint = Words;

enum class Shown { Yes, No };
enum class Secret { No, Yes };
enum class Surface { Card, Dialog };

// How a column or row stacks: gap, padding inside, and where the stack sits in the object.
struct Stack {
    float spacing = GAP;
    engine::RectOffset padding{};
    engine::TextAnchor align = engine::TextAnchor::UpperCenter;
};

// ---- Containers ------------------------------------------------------------------------------------
// The scene's root, named after the scene and filling the screen, over an opaque backdrop.
engine::Object* Screen(engine::Scene& scene, engine::Color backdrop = ColorManager::Background);
// A child "Background" filling the parent with a colour, out of the parent's stack.
engine::Object* Backdrop(engine::Object* parent, engine::Color color = ColorManager::Background);
// A layer filling the parent. A hidden one translates its labels when it first shows.
engine::Object* Panel(engine::Object* parent, const std::string& name, Shown shown);
// A rounded box with a shadow (nine-slice picture), tinted; `size` is its layout size.
engine::Object* Card(engine::Object* parent, const std::string& name, engine::Vec2 size,
                     Surface surface = Surface::Card, engine::Color color = ColorManager::Card);
// Makes `object` stack its children (returns it).
engine::Object* Column(engine::Object* object, const Stack& stack = {});
engine::Object* Row(engine::Object* object, const Stack& stack = {});
// An empty child of a column that adds room: a fixed height, or (flexible) all the room left.
enum class Room { Fixed, Flexible };
engine::Object* Space(engine::Object* column, float height, Room room = Room::Fixed);
// Puts the object on the line of its previous sibling in a column.
engine::Object* SameLine(engine::Object* object);
// Keeps the object out of its parent's stack (placed by its own rect).
engine::Object* OutOfStack(engine::Object* object);
// Lets the object take the room left over in its column (a message above a card's button).
engine::Object* Grow(engine::Object* object);
// A vertical scroll view of `size` that clips its content: returns the content, a column as wide
// as the view that grows with its children (the view's ScrollRect scrolls it; see ScrollOf).
engine::Object* ScrollView(engine::Object* parent, const std::string& name, engine::Vec2 size,
                           const Stack& stack = {});
// The ScrollRect that scrolls a ScrollView's content (null for any other object).
engine::ScrollRect* ScrollOf(engine::Object* content);
// Sets the layout size (and the rect's size) of a widget.
engine::Object* Sized(engine::Object* object, engine::Vec2 size);

// ---- Widgets -----------------------------------------------------------------------------------------
// A label as wide as its column; `height` 0: as tall as its text. Centred text.
engine::Text* Label(engine::Object* parent, const std::string& name, const Words& words, Type type,
                    float height = 0);
// A text component on an existing object, filling it (captions, marks).
engine::Text* Caption(engine::Object* object, const Words& words, Type type);
// A button with a caption child "Text".
engine::Button* Button(engine::Object* parent, const std::string& name, const Words& caption,
                       const Look& look, engine::Vec2 size, std::function<void()> onClick);
engine::Button* Button(engine::Object* parent, const std::string& name, const Words& caption,
                       const Look& look, std::function<void()> onClick);
// A text field with children "Text" and "Placeholder".
engine::InputField* Field(engine::Object* parent, const std::string& name, const Hint& hint, Secret secret,
                          int characterLimit = FIELD_LIMIT);

// An on/off switch of `size`: a track with a child "Checkmark" that shows while it is on.
engine::Toggle* Switch(engine::Object* parent, const std::string& name, engine::Vec2 size = SWITCH);
// A list to choose one entry from: a field-like box whose child "Label" shows the chosen entry
// (entries shown as they stand) and a child "Arrow"; a tap opens the list.
engine::Dropdown* Choice(engine::Object* parent, const std::string& name,
                         const std::vector<std::string>& entries, engine::Vec2 size = CHOICE);
// A horizontal slider 0..1 of `size`: a track, its fill "Fill Area/Fill" and a round "Handle Slide
// Area/Handle".
engine::Slider* SliderBar(engine::Object* parent, const std::string& name, engine::Vec2 size = SLIDER);
// A bar that shows a value out of a maximum (set the slider's maxValue and value); it takes no
// input. A track in LevelBarNormal with a fill "Fill" in LevelBarActive.
engine::Slider* ProgressBar(engine::Object* parent, const std::string& name, engine::Vec2 size);

// The picture of a kit surface, or null when the assets are missing (plain colour then).
std::shared_ptr<engine::Sprite> Picture(const PictureSpec& spec);

}  // namespace kit
