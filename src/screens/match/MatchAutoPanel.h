#pragma once
// The local seat's auto-arrange button and its confirmation: a press runs the planner at once
// when the user chose not to be asked again (option 12 "1"), otherwise asks first; the button
// hides after a run and comes back 3 s later unless the seat's fight is under way. The seat's
// autoPanel flag (set at each new round, cleared when the shopping countdown ends) decides when
// the button may show.

#include <string_view>

#include "engine/Component.h"
#include "engine/Task.h"

class KanjiBoardGameShopManager;
class KanjiBoardGameSimulateController;
namespace engine {
class Object;
class Toggle;
}  // namespace engine

class MatchAutoPanel : public engine::Component {
public:
    static constexpr double SHOW_AGAIN_SECONDS = 3.0;

    KanjiBoardGameSimulateController* seat = nullptr;  // the local seat; none: hidden
    KanjiBoardGameShopManager* shop = nullptr;         // its shop, which takes the absorbed cards

    engine::Object* panelAuto = nullptr;
    engine::Object* panelAutoConfirmation = nullptr;
    engine::Toggle* toggleHideAutoConfirmation = nullptr;

    void ShowAutoConfirmation();
    void ConfirmAuto();
    void HideAutoConfirmation();
    void HideAutoPanel();
    void SetAuto();

    void Update(float dt) override;
    std::string_view Kind() const override { return "MatchAutoPanel"; }

private:
    engine::Task WaitForAutoAndShow();
    engine::TaskHandle wait_;
};
