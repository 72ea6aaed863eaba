/*
 * Fills the settings screen from the stored options and writes the user's changes back. Fill runs
 * at Start and on later showings, and keeps isFinishedInit false while it sets the controls, so
 * the reminder and hint handlers store nothing until it is done. Changes of level, study pack and
 * reset go in two steps: one method asks for confirmation and a matching Check method acts on the
 * answer. RenderProgress redraws the pack and level marks from the stored options, not from the
 * members.
 */
#include "screens/settings/SettingsController.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "localization/TextTable.h"
#include "shell/ConfirmationController.h"
#include "shell/NotificationController.h"
#include "userdata/FireBaseManager.h"

namespace {

// A whole number, or nothing for any other text.
std::optional<int> WholeNumber(std::string_view text) {
    // The whole text must be digits with an optional minus: "07" gives 7 and "-1" gives -1, while
    // "7h", " 7", "+7", empty text and a number too large for int give nothing.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty())
        return std::nullopt;
    return value;
}

engine::Text* LabelOf(engine::Object* object) {
    return object ? object->GetComponentInChildren<engine::Text>(engine::Visibility::IncludeHidden) : nullptr;
}

// The mark of a button: its second image (the first is its own background).
engine::Image* MarkOf(engine::Button* button) {
    if (!button)
        return nullptr;
    // Hidden images count as well, since RenderProgress switches a mark's object off and must find
    // it again to switch it on.
    const auto images =
        button->GetObject()->GetComponentsInChildren<engine::Image>(engine::Visibility::IncludeHidden);
    return images.size() > 1 ? images[1] : nullptr;
}

constexpr int TYPE_CONFIRM_CANCEL = 2;

}  // namespace

// Turns a stored hour into a position in the hour list. With startTime 6 and 10 entries, "8" gives
// 2; "20" would be 14, past the end, so the default hour is tried, and 0 is the answer when that
// is out of range too. An empty list also gives 0.
int SettingsController::NotificationPosition(const std::string& stored, int startTime, int entries) {
    const auto inRange = [&](int hour) { return hour - startTime >= 0 && hour - startTime < entries; };
    const std::optional<int> hour = WholeNumber(stored);
    if (hour && inRange(*hour))
        return *hour - startTime;
    if (inRange(GameManager::DEFAULT_NOTIFICATION_TIME))
        return GameManager::DEFAULT_NOTIFICATION_TIME - startTime;
    return 0;
}

// The labels are translated in the screen's first frame (the translator starts before this
// controller), so the first filling waits for Start; later showings fill at once.
void SettingsController::Start() {
    Fill();
}

void SettingsController::OnEnable() {
    if (WasStarted())
        Fill();
}

void SettingsController::Fill() {
    isFinishedInit = false;
    // The list's first entry says which hour position 0 stands for, so this must come before
    // START_TIME is used below. Text that isn't a whole number counts as 0.
    if (dropdownNotification && !dropdownNotification->options.empty())
        START_TIME = WholeNumber(dropdownNotification->options.front().text).value_or(0);
    const std::string stored = FireBaseManager::GetOption(Options::NotificationTime);
    const bool on = stored != "-1";
    if (toggleNotification)
        toggleNotification->SetIsOnWithoutNotify(on);
    if (dropdownNotification) {
        dropdownNotification->interactable = on;
        // With the reminder off, the empty text makes the list show the default hour, or its first
        // entry when the default isn't in it.
        dropdownNotification->SetValueWithoutNotify(NotificationPosition(
            on ? stored : std::string(), START_TIME, static_cast<int>(dropdownNotification->options.size())));
    }
    if (toggleWorldHint)
        toggleWorldHint->SetIsOnWithoutNotify(FireBaseManager::GetOption(Options::IsTurnedOnWorldHint) ==
                                              "1");
    LoadLanguageSetting();
    isFinishedInit = true;
    RenderProgress();
}

void SettingsController::OnDisable() {
    isFinishedInit = false;
}

// ---- Language -------------------------------------------------------------------------------------

void SettingsController::LoadLanguageSetting() {
    ChangeLanguage("setting.language." + FireBaseManager::GetOption(Options::Language));
}

// Colours the buttons and stores nothing; storing is left to UpdateLanguage. The chosen button is
// found by comparing its visible label with the translated text of key, so the two must stay
// identical.
void SettingsController::ChangeLanguage(const std::string& key) {
    if (!panelLanguage)
        return;
    // An unknown key (no language chosen yet) has no text, and the empty text marks no button.
    const std::string chosen =
        LanguageManager::Table().Find(key) != nullptr ? LanguageManager::GetText(key) : std::string();
    for (int i = 0; i < panelLanguage->ChildCount(); ++i)
        if (engine::Text* label = LabelOf(panelLanguage->GetChild(i)))
            label->color =
                !chosen.empty() && label->text == chosen ? ColorManager::Primary : ColorManager::White;
}

void SettingsController::ChangeLanguage_vi() {
    ChangeLanguage("setting.language.vi");
    UpdateLanguage("vi");
}

void SettingsController::ChangeLanguage_en() {
    ChangeLanguage("setting.language.en");
    UpdateLanguage("en");
}

void SettingsController::UpdateLanguage(const std::string& locale) {
    FireBaseManager::UpdateOption(Options::Language, locale, true);
    GameManager::GameLanguage = GameManager::GetLanguage(locale);
    Toast("setting.notification.donechangelanguage");
}

// ---- Reminder and hint word ---------------------------------------------------------------------

void SettingsController::StoreNotificationHour() {
    // The reverse of NotificationPosition: START_TIME 6 and position 2 store "8". Without a
    // dropdown the first hour is stored.
    const int hour = START_TIME + (dropdownNotification ? dropdownNotification->Value() : 0);
    FireBaseManager::UpdateOption(Options::NotificationTime, std::to_string(hour), true);
}

void SettingsController::ChangeNotification() {
    if (!isFinishedInit || !toggleNotification)
        return;
    const bool on = toggleNotification->IsOn();
    if (dropdownNotification)
        dropdownNotification->interactable = on;
    // Turning the reminder on stores the hour the list shows at that moment. Turning it off writes
    // "-1" over the hour, so the earlier choice is gone and the next Fill shows the default.
    if (on)
        StoreNotificationHour();
    else
        FireBaseManager::UpdateOption(Options::NotificationTime, "-1", true);
}

void SettingsController::SetNotificationTime() {
    // While the reminder is off the hour must not be stored: it would replace "-1", and the next
    // Fill would show the reminder as on.
    if (toggleNotification && toggleNotification->IsOn() && isFinishedInit)
        StoreNotificationHour();
}

void SettingsController::ChangeWorldHint() {
    if (!isFinishedInit || !toggleWorldHint)
        return;
    FireBaseManager::UpdateOption(Options::IsTurnedOnWorldHint, toggleWorldHint->IsOn() ? "1" : "0", true);
}

// ---- Levels and study pack ---------------------------------------------------------------------

void SettingsController::Toast(const std::string& key) {
    if (NotificationController* toast = NotificationController::Instance())
        toast->ShowNotification(LanguageManager::GetText(key));
}

void SettingsController::ChooseLevel(int level) {
    // Kept in a member because the callback receives just the result, not the level that was asked
    // about.
    chosingLevel = level;
    ConfirmationController::Ask(this, LanguageManager::GetText("setting.confirmation.setlevel.upgraded"),
                                TYPE_CONFIRM_CANCEL, 0, [this](int result) { CheckChoosingLevel(result); });
}

void SettingsController::CheckChoosingLevel(int result) {
    // 1 is the confirming answer; with another result nothing is unlocked and no toast appears.
    if (result != 1)
        return;
    FireBaseManager::UnlockAllKanji(KanjiInstant::GradeType, "[" + std::to_string(chosingLevel) + "]", false);
    // Shown whatever the unlock did (refused, nothing to unlock): a later toast replaces it.
    Toast("setting.notification.donechangelevel");
}

void SettingsController::ChooseProgress(const std::string& progress) {
    chosingProgress = progress;
    ConfirmationController::Ask(this, LanguageManager::GetText("setting.confirmation.setprogress.upgraded"),
                                TYPE_CONFIRM_CANCEL, 0,
                                [this](int result) { CheckChoosingProgress(result); });
}

void SettingsController::CheckChoosingProgress(int result) {
    if (result == 1) {
        FireBaseManager::UpdateOption(Options::CurrentProgress, chosingProgress, true);
        Toast("setting.notification.donechangeprogress");
        // The pack's level is a separate option, so its popup opens right after the pack is
        // stored.
        if (panelProgressLevelPopup)
            panelProgressLevelPopup->SetActive(true);
    }
    // Runs after a refusal too, so the marks show what is stored.
    RenderProgress();
}

void SettingsController::ChooseProgressLevel(int level) {
    chosingProgressLevel = level;
    ConfirmationController::Ask(
        this, LanguageManager::GetText("setting.confirmation.setprogresslevel.upgraded"), TYPE_CONFIRM_CANCEL,
        0, [this](int result) { CheckChoosingProgressLevel(result); });
}

void SettingsController::ChooseProgressLevelPopup(int level) {
    chosingProgressLevel = level;
    // This path asks for no confirmation: passing 1 goes straight to the confirmed branch.
    CheckChoosingProgressLevel(1);
}

void SettingsController::CheckChoosingProgressLevel(int result) {
    if (result == 1) {
        FireBaseManager::UpdateOption(Options::CurrentProgressGrade, std::to_string(chosingProgressLevel),
                                      true);
        Toast("setting.notification.donechangeprogresslevel");
        // Comes after UpdateOption, so the new grade has already been handed over when this runs.
        DataBaseManager::GetProgress();
        GameManager::IsClosedProgressPanel = false;
    }
    RenderProgress();
    if (panelProgressLevelPopup)
        panelProgressLevelPopup->SetActive(false);
}

void SettingsController::UnsetProgress() {
    ConfirmationController::Ask(this, LanguageManager::GetText("setting.confirmation.unsetprogress"),
                                TYPE_CONFIRM_CANCEL, 0, [this](int result) { CheckUnsetProgress(result); });
}

void SettingsController::CheckUnsetProgress(int result) {
    if (result == 1) {
        DataBaseManager::ResetProgress();
        Toast("setting.notification.doneunsetprogress");
    }
    RenderProgress();
}

void SettingsController::RenderProgress() {
    const std::string progress = FireBaseManager::GetOption(Options::CurrentProgress);
    for (std::size_t i = 0; i < progressButtonList.size(); ++i) {
        engine::Image* mark = MarkOf(progressButtonList[i]);
        const std::string code = i < progressCodes.size() ? progressCodes[i] : std::string();
        if (mark)
            mark->GetObject()->SetActive(code == progress);
    }
    // Both "0" and empty text mean that no pack is chosen: the unset button is then locked and the
    // level panel hidden, so the level marks below need no update.
    const bool none = progress == "0" || progress.empty();
    if (buttonUnsetProgress)
        buttonUnsetProgress->interactable = !none;
    if (panelProgressLevel)
        panelProgressLevel->SetActive(!none);
    if (none)
        return;
    const std::optional<int> grade = WholeNumber(FireBaseManager::GetOption(Options::CurrentProgressGrade));
    for (std::size_t i = 0; i < progressLevelButtonList.size(); ++i) {
        engine::Image* mark = MarkOf(progressLevelButtonList[i]);
        if (!mark)
            continue;
        // A stored grade that isn't a whole number matches no level, and a button beyond the end
        // of progressLevels is never the chosen one.
        const bool chosen = grade && i < progressLevels.size() && progressLevels[i] == *grade;
        mark->GetObject()->SetActive(true);
        // Level marks stay visible and differ in strength, unlike the pack marks, which are
        // switched on and off.
        mark->color.a = chosen ? 1.0f : 0.25f;
    }
}
