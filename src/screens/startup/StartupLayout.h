#pragma once
// Layout helpers shared by the start-up screens (first screen, splash screen, account screen) and the
// Login screen: the palette, labels that hold text keys for the translators, buttons and the
// name-and-avatar form.
// Sizes are canvas units of the 1080x1920 portrait reference; y is measured down from the top.

#include <functional>
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

class UserInfoController;

namespace startuplayout {

inline constexpr engine::Color BACKGROUND{0.094f, 0.114f, 0.165f, 1};
inline constexpr engine::Color CARD{0.145f, 0.169f, 0.231f, 1};
inline constexpr engine::Color TEXT{0.95f, 0.95f, 0.96f, 1};
inline constexpr engine::Color MUTED{0.68f, 0.70f, 0.75f, 1};
inline constexpr engine::Color ERROR_TEXT{1.0f, 0.55f, 0.45f, 1};
inline constexpr engine::Color BUTTON_DARK_TEXT{0.12f, 0.10f, 0.06f, 1};
inline constexpr engine::Color SECONDARY{0.30f, 0.34f, 0.43f, 1};

// Places `object` with its top edge `top` below the parent's top, centred, of the given size.
void PlaceTop(engine::Object* object, float top, engine::Vec2 size, float x = 0);
// A full-screen coloured backdrop.
engine::Object* Backdrop(engine::Object* parent, engine::Color color);
// A card (rounded look is left to the palette) placed like PlaceTop.
engine::Object* Card(engine::Object* parent, const std::string& name, float top, engine::Vec2 size);
// A label. With `key` true its text is a text key, tagged for the translators.
engine::Text* Label(engine::Object* parent, const std::string& name, const std::string& text, float fontSize,
                    engine::Color color, bool key = true);
// A button with a label holding a text key (or a plain text when key is false).
engine::Button* MakeButton(engine::Object* parent, const std::string& name, const std::string& text,
                           engine::Color fill, engine::Color textColor, std::function<void()> onClick,
                           bool key = true, float fontSize = 40);
// The app's mark: a disc-like tile with the kanji for "letter".
engine::Object* Logo(engine::Object* parent, float top, float size);

// The name field, its check message and the avatar grid, wired to `controller`, from `top` down.
// Returns the y below the grid.
float NameAndAvatarForm(engine::Object* parent, UserInfoController* controller, float top,
                        const std::string& nameTitleKey, const std::string& avatarTitleKey,
                        float avatarCell = 100);

}  // namespace startuplayout
