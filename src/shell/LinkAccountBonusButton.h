#pragma once
// A button that offers a guest who has finished the tutorial to link the account (for a bonus that
// the server credits once the link date is recorded). Its press opens the Login screen in linking
// mode. For an account that is no guest it hides and makes sure the link date is recorded.

#include "engine/Component.h"

class LinkAccountBonusButton : public engine::Component {
public:
    void CheckLinkAccount();
    void HideButton();
    void LinkAccount();

    void Awake() override;
    std::string_view Kind() const override { return "LinkAccountBonusButton"; }
};
