/*
 * Assembles the bar, the room invitation and two dialogs under one full-size holder and wires them
 * to a single controller. That controller is added first, because the handlers created after it
 * capture its pointer. Parts it must show or hide later are built, switched off and stored in its
 * fields. From then on a tap calls the controller, which works on those stored objects.
 */
#include "shell/InGameTopPanel.h"

#include "localization/HiddenTranslator.h"
#include "shell/VolumeSettingController.h"
#include "shell/kit/Kit.h"

namespace {
constexpr float BAR_HEIGHT = 130;
constexpr engine::Vec2 BAR_BUTTON{110, 110};
constexpr engine::Vec2 PANEL_SIZE{940, 1560};
}  // namespace

InGameTopPanelController* BuildInGameTopPanel(engine::Object* root,
                                              const std::vector<std::string>& helpKeys) {
    engine::Object* holder = root->CreateChild("InGameTopPanel");
    holder->rect.Stretch();
    auto* bar = holder->AddComponent<InGameTopPanelController>();

    engine::Object* row = holder->CreateChild("Bar");
    // The vertical offsets are -150 and -20 from the top edge, which leaves a gap of 20 and gives
    // the row its height of 130.
    row->rect.SetAnchors({0, 1}, {1, 1}, {kit::SCREEN_MARGIN / 2, -BAR_HEIGHT - 20},
                         {-kit::SCREEN_MARGIN / 2, -20});
    kit::Row(row, {.spacing = 24, .align = engine::TextAnchor::MiddleRight});
    kit::Button(row, "ButtonSetting", kit::Words::Plain("II"), kit::SECONDARY, BAR_BUTTON,
                [bar] { bar->ShowSetting(); });
    kit::Button(row, "ButtonHelp", kit::Words::Plain("?"), kit::SECONDARY, BAR_BUTTON,
                [bar] { bar->ShowHelp(); });
    kit::Button(row, "ButtonQuit", kit::Words::Plain("X"), kit::DANGER, BAR_BUTTON,
                [bar] { bar->QuitGame(true); });

    // The invitation to a room another user just opened, under the bar; a tap joins its level.
    engine::Button* room =
        kit::Button(holder, "panelRoomOpened", kit::Words::None(), kit::SECONDARY,
                    {1080 - 2 * kit::SCREEN_MARGIN, 90}, [bar] { bar->NavigateToKBGMulti(); });
    // The anchor point lies 170 below the top edge. With the pivot on the strip's upper edge, the
    // strip starts there, 20 under the bar, which ends at 150.
    room->GetObject()->rect.Place({0.5f, 1}, {0, -BAR_HEIGHT - 40}, {1080 - 2 * kit::SCREEN_MARGIN, 90});
    room->GetObject()->rect.pivot = {0.5f, 1};
    // Relies on kit::Button giving the button a child named "Text" that holds a Text component,
    // even though the button is created without words.
    bar->textRoomOpened = room->GetObject()->Find("Text")->GetComponent<engine::Text>();
    bar->textRoomOpened->fontSize = 34;
    room->GetObject()->SetActive(false);
    bar->panelRoomOpened = room->GetObject();

    // A dimmed layer under each panel closes it when tapped outside the card.
    auto closeLayer = [&](const std::string& name, std::function<void()> onClick) {
        engine::Object* layer = holder->CreateChild(name);
        layer->rect.Stretch();
        layer->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
        layer->AddComponent<engine::Button>()->onClick.Add(std::move(onClick));
        layer->SetActive(false);
        return layer;
    };
    bar->buttonCloseSetting = closeLayer("ButtonCloseSetting", [bar] { bar->CloseSetting(); });
    engine::Object* setting =
        kit::Column(kit::Card(holder, "PanelSetting", {PANEL_SIZE.x, 760}, kit::Surface::Dialog),
                    {.spacing = kit::GAP, .padding = {60, 60, 70, 60}});
    kit::Label(setting, "Title", kit::Words::Key("setting.soundvolume"), kit::Type::Heading);
    // The same volume options as the settings screen, so a player can turn the music down mid-game.
    auto* volumes = setting->AddComponent<VolumeSettingController>();
    auto volumeLine = [&](const std::string& name, const char* key) {
        // The width is 940 - 120 = 820, the card less its side padding of 60 each. The label,
        // spacing and slider take 280 + 20 + 480 = 780 of it.
        engine::Object* line = kit::Row(kit::Sized(setting->CreateChild(name), {PANEL_SIZE.x - 120, 90}),
                                        {.spacing = 20, .align = engine::TextAnchor::MiddleCenter});
        engine::Text* label = kit::Caption(kit::Sized(line->CreateChild("Label"), {280, 90}),
                                           kit::Words::Key(key), kit::Type::Body);
        label->alignment = engine::TextAnchor::MiddleLeft;
        return kit::SliderBar(line, "Slider", {480, 60});
    };
    volumes->musicVolumeSlider = volumeLine("LineMusic", "setting.music");
    volumes->soundVolumeSlider = volumeLine("LineSound", "setting.sound");
    // Takes up the height left over, which pushes the two buttons to the bottom of the card.
    kit::Space(setting, 0, kit::Room::Flexible);
    kit::Button(setting, "ButtonQuitGame", kit::Words::Key("share.exitgame"), kit::DANGER, kit::BUTTON_SMALL,
                [bar] { bar->QuitGame(true); });
    kit::Button(setting, "ButtonResume", kit::Words::Key("share.close"), kit::PRIMARY, kit::BUTTON_SMALL,
                [bar] { bar->CloseSetting(); });
    setting->AddComponent<HiddenTranslator>();
    setting->SetActive(false);
    bar->panelSetting = setting;

    // The layer and the card's close button both go through CloseHelp, so OnCloseHelp is raised
    // whichever one is tapped.
    bar->buttonCloseHelp = closeLayer("ButtonCloseHelp", [bar] { bar->CloseHelp(); });
    engine::Object* help = kit::Column(kit::Card(holder, "PanelHelp", PANEL_SIZE, kit::Surface::Dialog),
                                       {.spacing = 20, .padding = {60, 60, 70, 60}});
    kit::Label(help, "Title", kit::Words::Key("share.help"), kit::Type::Heading);
    // Lines are named Help0, Help1 and so on in the order of the keys; an empty list leaves just
    // the title and the close button.
    for (std::size_t i = 0; i < helpKeys.size(); ++i)
        kit::Label(help, "Help" + std::to_string(i), kit::Words::Key(helpKeys[i]), kit::Type::Body);
    kit::Space(help, 0, kit::Room::Flexible);
    kit::Button(help, "ButtonClose", kit::Words::Key("share.close"), kit::PRIMARY, kit::BUTTON_SMALL,
                [bar] { bar->CloseHelp(); });
    help->AddComponent<HiddenTranslator>();
    help->SetActive(false);
    bar->panelHelp = help;
    return bar;
}
