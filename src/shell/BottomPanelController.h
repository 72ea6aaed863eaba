#pragma once
// The footer bar of the main screens: the five destinations, the first-run tutorial's cover and
// its step-7 hint (go back home), and the notice that another user opened an online room.

#include "engine/Component.h"

class BottomPanelController : public engine::Component {
public:
    engine::Object* panelTutorialCover = nullptr;
    engine::Object* panelTutorialStep7 = nullptr;
    engine::Object* panelRoomOpened = nullptr;

    void NavigateToWorldMap();
    void NavigateToShop();
    void NavigateToStatistics();
    void NavigateToSettings();
    void NavigateToAbout();
    void ShowRoomOpenedPanel();

    void Start() override;
    std::string_view Kind() const override { return "BottomPanelController"; }
};
