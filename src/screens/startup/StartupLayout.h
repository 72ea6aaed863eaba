#pragma once
// Pieces of the start-up screens (first screen, splash screen, account screen) built on the UI kit:
// the app's mark and the name-and-avatar form.

#include <string>

namespace engine {
class Object;
}  // namespace engine

class UserInfoController;

namespace startuplayout {

// The app's mark: a rounded tile with the kanji for "letter", `size` square.
engine::Object* Logo(engine::Object* parent, float size);

// Appends the name field, its check message and the avatar grid to a column, wired to `controller`.
void NameAndAvatarForm(engine::Object* column, UserInfoController* controller,
                       const std::string& nameTitleKey, const std::string& avatarTitleKey,
                       float avatarCell = 100);

}  // namespace startuplayout
