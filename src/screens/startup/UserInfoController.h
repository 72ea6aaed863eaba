#pragma once
// The account screen and the first-run form: the user changes the name (checked as it is typed)
// and the avatar, sees how the account signs in, signs out, changes the password or, as a guest,
// starts linking the account. The first-run form is the same component without the account panels;
// its confirmation leads home.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Button;
class InputField;
class Sprite;
class Text;
}  // namespace engine

class UserInfoController : public engine::Component {
public:
    engine::Object* avatarButtonTemplate = nullptr;
    engine::Object* panelAvatar = nullptr;
    engine::Button* buttonConfirm = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::InputField* inputName = nullptr;
    engine::Text* validationText = nullptr;
    engine::Text* textEmail = nullptr;
    engine::Object* panelLogout = nullptr;  // none on the first-run form
    engine::Object* panelLinkAccount = nullptr;
    engine::Object* panelLinkedType = nullptr;
    engine::Object* imageGoogle = nullptr;
    engine::Object* imageApple = nullptr;
    engine::Object* imageFacebook = nullptr;
    engine::Object* imageEmail = nullptr;

    std::vector<std::shared_ptr<engine::Sprite>> AvatarSprites;
    std::vector<engine::Object*> AvatarButtons;
    int selectedAvatar = 0;
    bool isFinishSettingName = false;
    bool isFinishSettingAvatar = true;

    static inline const std::string LOGOUT_QUESTION = "Do you really want to Logout?";

    void ChoseAvatar(int id);
    void OnNameEdit();
    void ConfirmUpdate();
    void Logout();
    void ChangePassword();
    void ClosePanel();
    void LinkAccount();
    void ConfirmUserNameInput();
    void GetUserLinkedType();
    void OnLogout(int result);

    void Start() override;
    void Update(float dt) override;
    std::string_view Kind() const override { return "UserInfoController"; }

private:
    void Highlight(int position, float othersAlpha, bool dimOthers);
    bool leaving_ = false;
};
