/*
 * Runs the form for the user's name and avatar and, where panelLogout is set, the account panels.
 * Start fills the form from the stored options. Typing and tapping then set two flags, which
 * Update turns into the state of the confirm button, and ConfirmUpdate stores both options and
 * goes to the world map. Avatar positions count from 0 in the grid and from 1 in selectedAvatar
 * and the stored option. Once leaving_ is set by a confirmation or a sign-out, neither can run
 * again on this component.
 */
#include "screens/startup/UserInfoController.h"

#include <algorithm>
#include <cctype>

#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/startup/ShowTranslated.h"
#include "screens/startup/StartupRules.h"
#include "shell/ConfirmationController.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

void UserInfoController::Start() {
    validationText->text.clear();
    // The hint under an empty field is shown and hidden by the field, so no translator sees it.
    if (auto* hint = dynamic_cast<engine::Text*>(inputName->placeholder))
        hint->text = LanguageManager::GetText(hint->text);

    AvatarSprites = engine::Resources::Default().LoadAllSprites("Avatar");
    // The list's index must equal the grid position, so it starts empty. The loop tests i + 1 <
    // size because size() is unsigned: with no pictures, size() - 1 would wrap to a huge number.
    // With 10 pictures it makes 9 buttons.
    AvatarButtons.clear();
    // The last picture stands for online computer players and is not offered.
    for (std::size_t i = 0; i + 1 < AvatarSprites.size(); ++i) {
        engine::Object* button = engine::Instantiate(*avatarButtonTemplate, panelAvatar);
        button->SetName("Avatar" + std::to_string(i + 1));
        button->SetActive(true);
        if (auto* image = button->GetComponent<engine::Image>())
            image->sprite = AvatarSprites[i];
        // Copied into a constant of its own so that the callback captures this button's position
        // by value.
        const int position = static_cast<int>(i);
        if (auto* control = button->GetComponent<engine::Button>())
            control->onClick.Add([this, position] { ChoseAvatar(position); });
        AvatarButtons.push_back(button);
    }

    const int buttons = static_cast<int>(AvatarButtons.size());
    // The button count goes in so that the rule can reject a stored avatar that has no button. A
    // result of 45 gives selectedAvatar 46.
    const int position = startup::AvatarButtonFor(FireBaseManager::GetOption(Options::Avatar), buttons);
    selectedAvatar = position + 1;
    // With dimOthers false the alpha of 0 is not used: the other buttons keep the template's
    // colour until the user taps one.
    Highlight(position, 0, false);

    const std::string name = FireBaseManager::GetOption(Options::UserName);
    // Filled without notifying, and before the listener is added, so opening the form shows no
    // validation message.
    inputName->SetTextWithoutNotify(name.empty() ? GameManager::DefaultName() : name);
    inputName->onValueChanged.Add([this](const std::string&) { OnNameEdit(); });
    inputName->onSubmit.Add([this](const std::string&) { ConfirmUserNameInput(); });

    if (!panelLogout)
        return;
    // No user at all counts as a guest, which also keeps the isAnonymous test from reading a null
    // pointer.
    const bool guest = !FireBaseManager::user || FireBaseManager::user->isAnonymous;
    // A guest has no way back into its record once signed out, so it gets the link offer instead.
    ShowTranslated(panelLogout, !guest);
    ShowTranslated(panelLinkAccount, guest);
    ShowTranslated(panelLinkedType, !guest);
    if (!guest)
        GetUserLinkedType();
}

void UserInfoController::Update(float) {
    buttonConfirm->interactable = isFinishSettingName && isFinishSettingAvatar && !leaving_;
}

// Gives the button at `position` full white, which leaves its picture untinted. The others change
// only when dimOthers is set, and buttons without an image are skipped.
void UserInfoController::Highlight(int position, float othersAlpha, bool dimOthers) {
    for (int i = 0; i < static_cast<int>(AvatarButtons.size()); ++i) {
        auto* image = AvatarButtons[static_cast<std::size_t>(i)]->GetComponent<engine::Image>();
        if (!image)
            continue;
        if (i == position)
            image->color = engine::Color{1, 1, 1, 1};
        else if (dimOthers)
            image->color = engine::Color{1, 1, 1, othersAlpha};
    }
}

// Takes the 0-based grid position: the third button passes 2 and selectedAvatar becomes 3.
void UserInfoController::ChoseAvatar(int id) {
    Highlight(id, 0.25f, true);
    isFinishSettingAvatar = true;
    selectedAvatar = id + 1;
}

void UserInfoController::OnNameEdit() {
    const std::string key = startup::CheckUserName(inputName->GetText());
    if (key.empty()) {
        validationText->text.clear();
        isFinishSettingName = true;
        return;
    }
    validationText->text = LanguageManager::GetText(key);
    isFinishSettingName = false;
}

void UserInfoController::ConfirmUpdate() {
    // Checked again here because Update disables the button only on its next run; a second tap
    // before that is stopped by leaving_.
    if (!(isFinishSettingName && isFinishSettingAvatar) || leaving_)
        return;
    leaving_ = true;
    // The name check looks at the text as typed, so the blanks at its ends are removed only now,
    // on saving.
    FireBaseManager::UpdateOption(Options::UserName, startup::TrimName(inputName->GetText()), true);
    FireBaseManager::UpdateOption(Options::Avatar, std::to_string(selectedAvatar), true);
    StartTask(ScreenManager::SwitchToScreen(ScreenName::WorldMap, true));
}

void UserInfoController::Logout() {
    const bool asked =
        ConfirmationController::Ask(this, LOGOUT_QUESTION, 1, 0, [this](int result) { OnLogout(result); });
    // Without a dialog the callback is not expected, so the user stays signed in and the log is
    // the only trace.
    if (!asked)
        engine::LogError("No confirmation dialog is loaded; the sign-out question was not asked");
}

// Only the answer 1 signs out; any other result leaves the account as it is.
void UserInfoController::OnLogout(int result) {
    if (result != 1 || leaving_)
        return;
    leaving_ = true;
    FireBaseManager::IsEmailTypeAccount = false;
    // Saved before SignOut, while the user is still in memory.
    GameStatus::SaveStatus();
    // Also forgets the user in memory, so nothing of this account reaches the next one.
    FireBaseManager::SignOut();
    StartTask(ScreenManager::SwitchToScreen(ScreenName::FirstScreen, false));
}

void UserInfoController::ChangePassword() {
    StartTask(ScreenManager::SwitchToScreen(ScreenName::ChangePassword, false));
}

void UserInfoController::ClosePanel() {
    StartTask(ScreenManager::SwitchToScreen(ScreenName::WorldMap, true));
}

void UserInfoController::LinkAccount() {
    // Set before the switch starts, so that it already holds when the login screen opens.
    FireBaseManager::IsLinkingAccount = true;
    StartTask(ScreenManager::SwitchToScreen(ScreenName::Login, false));
}

// Submitting the field stores nothing; it only takes the focus away. Saving is left to
// ConfirmUpdate.
void UserInfoController::ConfirmUserNameInput() {
    if (engine::Engine* engine = GetEngine())
        engine->SetFocus(nullptr, nullptr);
}

// Shows the address and the marks of the sign-in kinds. Ids are compared in lower case and by
// substring, so "google.com" sets the Google mark. The three flags are independent of each other,
// and the email mark is what remains when none of them matched.
void UserInfoController::GetUserLinkedType() {
    textEmail->text = FireBaseManager::user ? FireBaseManager::user->email : std::string();
    bool apple = false, google = false, facebook = false;
    if (FireBaseManager::user) {
        for (const auto& entry : FireBaseManager::user->providers) {
            std::string id = entry.providerId;
            // The parameter is unsigned char because std::tolower is undefined for negative
            // values, which a plain char can hold.
            std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
            apple = apple || id.find("apple") != std::string::npos;
            google = google || id.find("google") != std::string::npos;
            facebook = facebook || id.find("facebook") != std::string::npos;
        }
    }
    imageApple->SetActive(apple);
    imageGoogle->SetActive(google);
    imageFacebook->SetActive(facebook);
    imageEmail->SetActive(!apple && !google && !facebook);
}
