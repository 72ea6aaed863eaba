#pragma once
// Small scenes the script driver and app tests run against.
//
//   Canvas/Label            Text "zero"; the button sets it to "one"
//   Canvas/Button           Button with an Image, label Canvas/Button/Caption "Press"
//   Canvas/Covered          Button under Canvas/Blocker (a full-cover image): taps are refused
//   Canvas/Name             InputField with its Text at Canvas/Name/Text
//   Canvas/Popup            hidden object
//   Canvas/Off              Button that is not interactable
//   Canvas/Handle           records the drags it receives (DragRecorder)

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace apptest {

// Writes what it receives into the label at Canvas/Label: "begin x,y", then "end x,y" (pixels).
class DragRecorder : public engine::Component,
                     public engine::IBeginDrag,
                     public engine::IDrag,
                     public engine::IEndDrag {
public:
    engine::Text* label = nullptr;
    int moves = 0;
    bool IsRaycastTarget() const override { return true; }
    void OnBeginDrag(const engine::PointerEvent&) override { moves = 0; }
    void OnDrag(const engine::PointerEvent&) override { ++moves; }
    void OnEndDrag(const engine::PointerEvent& e) override {
        label->text = "dragged to " + std::to_string(static_cast<int>(e.position.x)) + "," +
                      std::to_string(static_cast<int>(e.position.y)) + (moves > 0 ? " with moves" : "");
    }
};

inline void BuildCounterScene(engine::Scene& scene) {
    using namespace engine;
    Object* canvas = scene.CreateRoot("Canvas");
    Object* labelObject = canvas->CreateChild("Label");
    labelObject->rect.Place({0.5f, 0.85f}, {0, 0}, {800, 120});
    Text* label = labelObject->AddComponent<Text>();
    label->text = "zero";

    Object* buttonObject = canvas->CreateChild("Button");
    buttonObject->rect.Place({0.5f, 0.6f}, {0, 0}, {500, 160});
    buttonObject->AddComponent<Image>();
    Button* button = buttonObject->AddComponent<Button>();
    Object* caption = buttonObject->CreateChild("Caption");
    caption->rect.Stretch();
    caption->AddComponent<Text>()->text = "Press";
    button->onClick.Add([label] { label->text = "one"; });

    Object* covered = canvas->CreateChild("Covered");
    covered->rect.Place({0.5f, 0.3f}, {0, 0}, {300, 100});
    covered->AddComponent<Image>();
    covered->AddComponent<Button>()->onClick.Add([label] { label->text = "covered was tapped"; });
    Object* blocker = canvas->CreateChild("Blocker");
    blocker->rect.Place({0.5f, 0.3f}, {0, 0}, {600, 300});
    blocker->AddComponent<Image>()->color = Color{0, 0, 0, 0.5f};

    Object* nameObject = canvas->CreateChild("Name");
    nameObject->rect.Place({0.5f, 0.1f}, {0, 0}, {800, 120});
    nameObject->AddComponent<Image>();
    InputField* field = nameObject->AddComponent<InputField>();
    Object* fieldText = nameObject->CreateChild("Text");
    fieldText->rect.Stretch();
    field->textComponent = fieldText->AddComponent<Text>();

    Object* popup = canvas->CreateChild("Popup");
    popup->AddComponent<Text>()->text = "hidden words";
    popup->SetActive(false);

    Object* off = canvas->CreateChild("Off");
    off->rect.Place({0.1f, 0.95f}, {0, 0}, {100, 60});
    off->AddComponent<Image>();
    off->AddComponent<Button>()->interactable = false;

    Object* handle = canvas->CreateChild("Handle");
    handle->rect.Place({0.9f, 0.3f}, {0, 0}, {100, 100});
    handle->AddComponent<DragRecorder>()->label = label;
}

}  // namespace apptest
