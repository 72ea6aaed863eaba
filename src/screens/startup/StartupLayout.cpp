#include "screens/startup/StartupLayout.h"

#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LocaleTextTag.h"
#include "screens/startup/UserInfoController.h"

namespace startuplayout {

namespace {

constexpr float FORM_WIDTH = 960;
constexpr float AVATAR_GAP = 8;
constexpr int AVATAR_COLUMNS = 9;

}  // namespace

void PlaceTop(engine::Object* object, float top, engine::Vec2 size, float x) {
    object->rect.Place({0.5f, 1.0f}, {x, -top}, size);
}

engine::Object* Backdrop(engine::Object* parent, engine::Color color) {
    engine::Object* backdrop = parent->CreateChild("Background");
    backdrop->rect.Stretch();
    backdrop->AddComponent<engine::Image>()->color = color;
    return backdrop;
}

engine::Object* Card(engine::Object* parent, const std::string& name, float top, engine::Vec2 size) {
    engine::Object* card = parent->CreateChild(name);
    PlaceTop(card, top, size);
    card->AddComponent<engine::Image>()->color = CARD;
    return card;
}

engine::Text* Label(engine::Object* parent, const std::string& name, const std::string& text, float fontSize,
                    engine::Color color, bool key) {
    engine::Object* object = parent->CreateChild(name);
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    if (key)
        object->SetTag(std::string(LOCALE_TEXT_TAG));
    return label;
}

engine::Button* MakeButton(engine::Object* parent, const std::string& name, const std::string& text,
                           engine::Color fill, engine::Color textColor, std::function<void()> onClick,
                           bool key, float fontSize) {
    engine::Object* object = parent->CreateChild(name);
    object->AddComponent<engine::Image>()->color = fill;
    auto* button = object->AddComponent<engine::Button>();
    engine::Text* caption = Label(object, "Text", text, fontSize, textColor, key);
    caption->GetObject()->rect.SetAnchors({0, 0}, {1, 1}, {20, 8}, {-20, -8});
    if (onClick)
        button->onClick.Add(std::move(onClick));
    return button;
}

engine::Object* Logo(engine::Object* parent, float top, float size) {
    engine::Object* tile = parent->CreateChild("Logo");
    PlaceTop(tile, top, {size, size});
    tile->AddComponent<engine::Image>()->color = ColorManager::Primary;
    // A mark, not a text: it reads the same in every language.
    engine::Text* mark = Label(tile, "Mark", "字", size * 0.62f, BACKGROUND, false);
    mark->GetObject()->rect.Stretch();
    mark->fontStyle = engine::FontStyle::Bold;
    return tile;
}

float NameAndAvatarForm(engine::Object* parent, UserInfoController* controller, float top,
                        const std::string& nameTitleKey, const std::string& avatarTitleKey,
                        float avatarCell) {
    engine::Text* nameTitle = Label(parent, "TitleName", nameTitleKey, 46, TEXT);
    PlaceTop(nameTitle->GetObject(), top, {FORM_WIDTH, 70});
    nameTitle->fontStyle = engine::FontStyle::Bold;

    engine::Object* field = parent->CreateChild("InputName");
    PlaceTop(field, top + 90, {FORM_WIDTH, 120});
    field->AddComponent<engine::Image>()->color = engine::Color{1, 1, 1, 1};
    auto* input = field->AddComponent<engine::InputField>();
    input->characterLimit = 40;
    engine::Text* fieldText = Label(field, "Text", "", 48, engine::Color{0.1f, 0.1f, 0.12f, 1}, false);
    fieldText->GetObject()->rect.SetAnchors({0, 0}, {1, 1}, {30, 10}, {-30, -10});
    fieldText->alignment = engine::TextAnchor::MiddleLeft;
    fieldText->wrap = false;
    input->textComponent = fieldText;
    engine::Text* placeholder =
        Label(field, "Placeholder", "userinfo.entertext", 44, engine::Color{0.55f, 0.55f, 0.58f, 1}, false);
    placeholder->GetObject()->rect.SetAnchors({0, 0}, {1, 1}, {30, 10}, {-30, -10});
    placeholder->alignment = engine::TextAnchor::MiddleLeft;
    input->placeholder = placeholder;

    engine::Text* validation = Label(parent, "ValidationText", "", 36, ERROR_TEXT, false);
    PlaceTop(validation->GetObject(), top + 220, {FORM_WIDTH, 60});

    engine::Text* avatarTitle = Label(parent, "TitleAvatar", avatarTitleKey, 46, TEXT);
    PlaceTop(avatarTitle->GetObject(), top + 300, {FORM_WIDTH, 70});
    avatarTitle->fontStyle = engine::FontStyle::Bold;

    const int rows = (GameManager::MaxAvatarSprites + AVATAR_COLUMNS - 1) / AVATAR_COLUMNS;
    const float gridHeight = rows * avatarCell + (rows - 1) * AVATAR_GAP;
    const float gridWidth = AVATAR_COLUMNS * avatarCell + (AVATAR_COLUMNS - 1) * AVATAR_GAP;
    engine::Object* grid = parent->CreateChild("PanelAvatar");
    PlaceTop(grid, top + 390, {gridWidth, gridHeight});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {avatarCell, avatarCell};
    layout->spacing = {AVATAR_GAP, AVATAR_GAP};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = AVATAR_COLUMNS;

    // The template stays outside the grid so the grid lays out only its clones.
    engine::Object* avatar = parent->CreateChild("AvatarTemplate");
    PlaceTop(avatar, top + 390, {avatarCell, avatarCell});
    auto* picture = avatar->AddComponent<engine::Image>();
    picture->color = engine::Color{1, 1, 1, 0.25f};
    picture->preserveAspect = true;
    avatar->AddComponent<engine::Button>();
    avatar->SetActive(false);

    controller->avatarButtonTemplate = avatar;
    controller->panelAvatar = grid;
    controller->inputName = input;
    controller->validationText = validation;
    return top + 390 + gridHeight;
}

}  // namespace startuplayout
