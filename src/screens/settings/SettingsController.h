#pragma once
// The settings screen's behaviour: the language, the daily reminder and its hour, the home screen's
// hint word, the study pack with its level, and adding the kanji of a level. Each change is stored
// at once as a user option; choices that touch the user's kanji or plan ask first. The volume
// sliders of the same screen are VolumeSettingController's.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Button;
class Dropdown;
class Object;
class Toggle;
}  // namespace engine

class SettingsController : public engine::Component {
public:
    // ---- Controls (set by the scene builder) -------------------------------------------------
    engine::Object* panelLanguage = nullptr;  // one button a language, each with one label
    engine::Toggle* toggleNotification = nullptr;
    engine::Dropdown* dropdownNotification = nullptr;  // consecutive whole hours
    engine::Toggle* toggleWorldHint = nullptr;
    std::vector<engine::Button*> progressButtonList;
    // The pack code of each pack button, in the same order ("s", "k"): the buttons show the packs'
    // names, so the code is kept beside them.
    std::vector<std::string> progressCodes;
    std::vector<engine::Button*> progressLevelButtonList;
    // The level of each pack-level button, in the same order (the buttons show "N5" ... "N1").
    std::vector<int> progressLevels;
    engine::Object* panelProgressLevel = nullptr;
    engine::Object* panelProgressLevelPopup = nullptr;
    engine::Button* buttonUnsetProgress = nullptr;

    // ---- State -----------------------------------------------------------------------------------
    bool isFinishedInit = false;
    int START_TIME = 0;  // the hour of the hour list's first entry
    int chosingLevel = 0;
    std::string chosingProgress;
    int chosingProgressLevel = 0;

    // ---- Operations of the controls -------------------------------------------------------------
    void ChangeLanguage_vi();
    void ChangeLanguage_en();
    void ChangeNotification();
    void SetNotificationTime();
    void ChangeWorldHint();
    void ChooseLevel(int level);
    void ChooseProgress(const std::string& progress);
    void ChooseProgressLevel(int level);
    void ChooseProgressLevelPopup(int level);
    void UnsetProgress();

    // The list position that shows a stored reminder hour: the hour's own entry, or the default
    // hour's when the text is no hour of the list (−1 and damaged values included).
    static int NotificationPosition(const std::string& stored, int startTime, int entries);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string_view Kind() const override { return "SettingsController"; }

private:
    // Fills the controls from the stored options, in the order the screen shows them.
    void Fill();
    void LoadLanguageSetting();
    void ChangeLanguage(const std::string& key);
    void UpdateLanguage(const std::string& locale);
    void RenderProgress();
    void StoreNotificationHour();
    void CheckChoosingLevel(int result);
    void CheckChoosingProgress(int result);
    void CheckChoosingProgressLevel(int result);
    void CheckUnsetProgress(int result);
    void Toast(const std::string& key);
};
