#include "screens/startup/StartupLayout.h"

#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/startup/UserInfoController.h"
#include "shell/kit/Kit.h"
#include "shell/kit/Pictures.h"

namespace startuplayout {

namespace {

constexpr float AVATAR_GAP = 8;
constexpr int AVATAR_COLUMNS = 9;

}  // namespace

engine::Object* Logo(engine::Object* parent, float size) {
    engine::Object* tile = kit::Card(parent, "Logo", {size, size}, kit::Surface::Card, ColorManager::Primary);
    // A mark, not a text: it reads the same in every language.
    engine::Object* mark = tile->CreateChild("Mark");
    mark->rect.Stretch();
    engine::Text* text = kit::Caption(mark, kit::Words::Plain("字"), kit::Type::Title);
    text->fontSize = size * 0.62f;
    text->color = ColorManager::Background;
    return tile;
}

void NameAndAvatarForm(engine::Object* column, UserInfoController* controller,
                       const std::string& nameTitleKey, const std::string& avatarTitleKey, float avatarCell) {
    kit::Label(column, "TitleName", kit::Words::Key(nameTitleKey), kit::Type::Heading, 70);
    // The controller looks the hint up itself: the field shows and hides it, so no translator sees it.
    engine::InputField* input =
        kit::Field(column, "InputName", kit::Hint::Plain("userinfo.entertext"), kit::Secret::No, 40);
    engine::Text* validation = kit::Label(column, "ValidationText", kit::Words::None(), kit::Type::Error, 60);
    kit::Label(column, "TitleAvatar", kit::Words::Key(avatarTitleKey), kit::Type::Heading, 70);

    const int rows = (GameManager::MaxAvatarSprites + AVATAR_COLUMNS - 1) / AVATAR_COLUMNS;
    const float gridHeight = rows * avatarCell + (rows - 1) * AVATAR_GAP;
    const float gridWidth = AVATAR_COLUMNS * avatarCell + (AVATAR_COLUMNS - 1) * AVATAR_GAP;
    engine::Object* grid = kit::Sized(column->CreateChild("PanelAvatar"), {gridWidth, gridHeight});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {avatarCell, avatarCell};
    layout->spacing = {AVATAR_GAP, AVATAR_GAP};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = AVATAR_COLUMNS;

    // The template stays outside the grid so the grid lays out only its clones; hidden, it takes
    // no place in the column, and it has no layout element of its own for its clones to inherit.
    engine::Object* avatar = column->CreateChild("AvatarTemplate");
    avatar->rect.sizeDelta = {avatarCell, avatarCell};
    auto* picture = avatar->AddComponent<engine::Image>();
    picture->color = engine::Color{1, 1, 1, 0.25f};
    picture->preserveAspect = true;
    avatar->AddComponent<engine::Button>();
    avatar->SetActive(false);

    controller->avatarButtonTemplate = avatar;
    controller->panelAvatar = grid;
    controller->inputName = input;
    controller->validationText = validation;
}

}  // namespace startuplayout
