#pragma once
// The shop screen's points-to-gold exchange: shows the user's points, what an exchange leaves and
// gives, and allows one exchange a day. The server converts the points; its new point value comes
// back through the point listener, which refreshes the panel.

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class ShopController : public engine::Component {
public:
    engine::Text* textPointFrom = nullptr;
    engine::Text* textPointTo = nullptr;
    engine::Text* textGoldTo = nullptr;
    engine::Text* textExchangeLimit = nullptr;
    engine::Button* buttonExchangePoint = nullptr;

    void DisplayExchangeButton();
    void ExchangePoint();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription onPoint_;
};
