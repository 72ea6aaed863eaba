#include "screens/login/LoginScenes.h"

#include <functional>
#include <string>

#include "core/ColorManager.h"
#include "core/ScreenManager.h"
#include "screens/startup/StartupLayout.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "localization/LanguageTranslator.h"
#include "screens/login/AppleLoginController.h"
#include "screens/login/FacebookLoginController.h"
#include "screens/login/GoogleLoginController.h"
#include "screens/login/LinkingModeScope.h"
#include "screens/login/PanelChangePasswordController.h"
#include "screens/login/PanelConfirmController.h"
#include "screens/login/PanelLoginErrorController.h"
#include "screens/login/PanelSignInController.h"
#include "screens/login/PanelSignUpController.h"

namespace {

// The start-up screens' palette and helpers, so the Login screen reads as one with them.
using startuplayout::BACKGROUND;
using startuplayout::CARD;
using startuplayout::ERROR_TEXT;
using startuplayout::Label;
using startuplayout::MUTED;
using startuplayout::PlaceTop;
using startuplayout::SECONDARY;
using startuplayout::TEXT;
constexpr engine::Color DARK_TEXT = startuplayout::BUTTON_DARK_TEXT;
constexpr engine::Color FIELD_TEXT{0.1f, 0.1f, 0.12f, 1};
constexpr engine::Color PLACEHOLDER{0.55f, 0.55f, 0.58f, 1};

constexpr engine::Vec2 WIDE_BUTTON{760, 130};
constexpr engine::Vec2 FIELD{880, 120};
constexpr float CONTENT_WIDTH = 900;

engine::Text* LabelAt(engine::Object* parent, const std::string& name, const std::string& text,
                      float fontSize, engine::Color color, bool key, float top, engine::Vec2 size) {
    engine::Text* label = Label(parent, name, text, fontSize, color, key);
    PlaceTop(label->GetObject(), top, size);
    return label;
}

engine::Button* ButtonAt(engine::Object* parent, const std::string& name, const std::string& text, bool key,
                         engine::Color fill, engine::Color textColor, float top, engine::Vec2 size,
                         std::function<void()> onClick) {
    engine::Button* button =
        startuplayout::MakeButton(parent, name, text, fill, textColor, std::move(onClick), key, 42);
    PlaceTop(button->GetObject(), top, size);
    return button;
}

// A white input box; the placeholder is a text key when `placeholderKey` is true.
engine::InputField* FieldAt(engine::Object* parent, const std::string& name, const std::string& placeholder,
                            bool placeholderKey, bool password, float top) {
    engine::Object* object = parent->CreateChild(name);
    PlaceTop(object, top, FIELD);
    object->AddComponent<engine::Image>()->color = engine::Color{1, 1, 1, 1};
    auto* field = object->AddComponent<engine::InputField>();
    field->characterLimit = 128;
    field->contentType = password ? engine::ContentType::Password : engine::ContentType::Standard;
    engine::Text* text = Label(object, "Text", "", 46, FIELD_TEXT, false);
    text->GetObject()->rect.SetAnchors({0, 0}, {1, 1}, {30, 10}, {-30, -10});
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->wrap = false;
    field->textComponent = text;
    engine::Text* hint = Label(object, "Placeholder", placeholder, 42, PLACEHOLDER, placeholderKey);
    hint->GetObject()->rect.SetAnchors({0, 0}, {1, 1}, {30, 10}, {-30, -10});
    hint->alignment = engine::TextAnchor::MiddleLeft;
    field->placeholder = hint;
    return field;
}

engine::Object* Panel(engine::Object* parent, const std::string& name, bool shown) {
    engine::Object* panel = parent->CreateChild(name);
    panel->rect.Stretch();
    if (!shown) {
        panel->AddComponent<HiddenTranslator>();
        panel->SetActive(false);
    }
    return panel;
}

engine::Object* Screen(engine::Scene& scene) {
    engine::Object* root = scene.CreateRoot(scene.Name());
    root->rect.Stretch();
    engine::Object* backdrop = root->CreateChild("Background");
    backdrop->rect.Stretch();
    backdrop->AddComponent<engine::Image>()->color = BACKGROUND;
    return root;
}

engine::Text* Title(engine::Object* parent, const std::string& key, float top) {
    engine::Text* title = LabelAt(parent, "Title", key, 64, TEXT, true, top, {CONTENT_WIDTH, 110});
    title->fontStyle = engine::FontStyle::Bold;
    return title;
}

engine::Text* ErrorLine(engine::Object* parent, float top) {
    return LabelAt(parent, "ErrorMessage", "", 36, ERROR_TEXT, false, top, {CONTENT_WIDTH, 110});
}

}  // namespace

void BuildLoginScene(engine::Scene& scene) {
    engine::Object* root = Screen(scene);
    auto* scope = root->AddComponent<LinkingModeScope>();

    // Panels are built first and wired afterwards: each controller refers to its neighbours.
    engine::Object* choose = Panel(root, "PanelChoose", true);
    engine::Object* signIn = Panel(root, "PanelSignIn", false);
    engine::Object* signUp = Panel(root, "PanelSignUp", false);
    engine::Object* confirm = Panel(root, "PanelConfirm", false);
    engine::Object* error = Panel(root, "PanelError", false);

    auto* signInController = signIn->AddComponent<PanelSignInController>();
    auto* signUpController = signUp->AddComponent<PanelSignUpController>();
    auto* confirmController = confirm->AddComponent<PanelConfirmController>();
    auto* errorController = error->AddComponent<PanelLoginErrorController>();

    // The error panel: a dimmed blocker with a card.
    error->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.6f};
    engine::Object* card = error->CreateChild("Card");
    PlaceTop(card, 640, {940, 560});
    card->AddComponent<engine::Image>()->color = CARD;
    engine::Text* errorText = Label(card, "TextErrorMessage", "", 42, TEXT, false);
    errorText->GetObject()->rect.SetAnchors({0, 0.35f}, {1, 1}, {40, 0}, {-40, -40});
    engine::Button* close =
        ButtonAt(card, "ButtonClose", "share.close", true, ColorManager::Primary, DARK_TEXT, 0, {520, 120},
                 [errorController] { errorController->ClosePanelError(); });
    close->GetObject()->rect.Place({0.5f, 0.0f}, {0, 50}, {520, 120});

    // The choice panel: the providers, the e-mail way, and back.
    Title(choose, "firstscreen.login", 300);
    LabelAt(choose, "Intro", "firstscreen.createlogin", 40, MUTED, true, 430, {CONTENT_WIDTH, 90});
    struct Provider {
        const char* name;
        const char* caption;  // the providers' own names read the same in every language
        engine::Color fill;
        engine::Color text;
        float top;
    };
    const Provider providers[] = {
        {"ButtonGoogle", "Google", engine::Color{1, 1, 1, 1}, FIELD_TEXT, 600},
        {"ButtonFacebook", "Facebook", engine::Color{0.23f, 0.35f, 0.6f, 1}, TEXT, 760},
        // Last, so that where it hides itself no gap opens between the others.
        {"ButtonApple", "Apple", engine::Color{0.05f, 0.05f, 0.06f, 1}, TEXT, 920},
    };
    for (int i = 0; i < 3; ++i) {
        const Provider& p = providers[i];
        engine::Object* object = choose->CreateChild(p.name);
        PlaceTop(object, p.top, WIDE_BUTTON);
        object->AddComponent<engine::Image>()->color = p.fill;
        auto* button = object->AddComponent<engine::Button>();
        Label(object, "Text", p.caption, 44, p.text, false)->GetObject()->rect.Stretch();
        ProviderLoginController* controller = nullptr;
        if (i == 0)
            controller = object->AddComponent<GoogleLoginController>();
        else if (i == 1)
            controller = object->AddComponent<FacebookLoginController>();
        else
            controller = object->AddComponent<AppleLoginController>();
        controller->panelError = error;
        controller->textErrorMessage = errorText;
        button->onClick.Add([controller] { controller->Login(); });
    }
    LabelAt(choose, "Or", "share.or", 38, MUTED, true, 1080, {400, 70});
    ButtonAt(choose, "ButtonEmail", "Email", false, ColorManager::Primary, DARK_TEXT, 1170, WIDE_BUTTON,
             [signInController] { signInController->ChooseLoginViaEmail(); });
    ButtonAt(choose, "ButtonBack", "share.back", true, SECONDARY, TEXT, 1380, {520, 110},
             [scope] { scope->Back(); });

    // E-mail sign-in.
    Title(signIn, "login.signin", 260);
    engine::InputField* signInMail = FieldAt(signIn, "InputEmail", "Email", false, false, 430);
    engine::InputField* signInPass = FieldAt(signIn, "InputPassword", "login.password", true, true, 590);
    engine::Text* signInError = ErrorLine(signIn, 730);
    ButtonAt(signIn, "ButtonLogin", "login.signin", true, ColorManager::Primary, DARK_TEXT, 860, WIDE_BUTTON,
             [signInController] { signInController->Login(); });
    ButtonAt(signIn, "ButtonResetPassword", "login.resetpassword", true, SECONDARY, TEXT, 1020, {760, 110},
             [signInController] { signInController->ResetPassword(); });
    ButtonAt(signIn, "ButtonRegister", "login.register", true, SECONDARY, TEXT, 1160, {760, 110},
             [signInController] { signInController->Register(); });
    signInController->PanelChoose = choose;
    signInController->PanelSignIn = signIn;
    signInController->PanelSignUp = signUp;
    signInController->PanelConfirm = confirm;
    signInController->errorMessage = signInError;
    signInController->inputField = signInMail;
    signInController->passField = signInPass;

    // Sign-up (or, in linking mode, the e-mail link).
    Title(signUp, "login.signup", 260);
    engine::InputField* signUpMail = FieldAt(signUp, "InputEmail", "Email", false, false, 430);
    engine::InputField* signUpPass = FieldAt(signUp, "InputPassword", "login.password", true, true, 590);
    engine::Text* signUpError = ErrorLine(signUp, 730);
    engine::Button* create =
        ButtonAt(signUp, "ButtonCreate", "login.create", true, ColorManager::Primary, DARK_TEXT, 860,
                 WIDE_BUTTON, [signUpController] { signUpController->Create(); });
    engine::Button* back = ButtonAt(signUp, "ButtonBack", "share.back", true, SECONDARY, TEXT, 1020,
                                    {760, 110}, [signUpController] { signUpController->Back(); });
    signUpController->PanelSignIn = signIn;
    signUpController->PanelConfirm = confirm;
    signUpController->mailField = signUpMail;
    signUpController->passField = signUpPass;
    signUpController->createButton = create;
    signUpController->backButton = back;
    signUpController->errorMessage = signUpError;

    // Verification wait.
    Title(confirm, "login.confirmemail", 300);
    LabelAt(confirm, "Intro", "login.confirmemail.intro", 40, MUTED, true, 440, {CONTENT_WIDTH, 440});
    engine::Text* confirmError = ErrorLine(confirm, 900);
    engine::Button* next =
        ButtonAt(confirm, "ButtonContinue", "share.continue", true, ColorManager::Primary, DARK_TEXT, 1030,
                 WIDE_BUTTON, [confirmController] { confirmController->ReloadUserStatus(); });
    confirmController->errorMessage = confirmError;
    confirmController->continueButton = next;

    // Above every other panel.
    error->SetAsLastSibling();
    root->AddComponent<LanguageTranslator>();
}

void BuildChangePasswordScene(engine::Scene& scene) {
    engine::Object* root = Screen(scene);
    auto* controller = root->AddComponent<PanelChangePasswordController>();
    Title(root, "share.changepassword", 240);
    LabelAt(root, "LabelCurrentPassword", "login.password", 38, MUTED, true, 390, {FIELD.x, 60});
    engine::InputField* current = FieldAt(root, "InputCurrentPassword", "", false, true, 450);
    LabelAt(root, "LabelPassword", "login.newpassword", 38, MUTED, true, 610, {FIELD.x, 60});
    engine::InputField* pass = FieldAt(root, "InputPassword", "", false, true, 670);
    LabelAt(root, "LabelPasswordConfirm", "login.newpasswordconfirm", 38, MUTED, true, 830, {FIELD.x, 60});
    engine::InputField* again = FieldAt(root, "InputPasswordConfirm", "", false, true, 890);
    engine::Text* error = ErrorLine(root, 1030);
    ButtonAt(root, "ButtonChange", "login.changepassword.change", true, ColorManager::Primary, DARK_TEXT,
             1160, WIDE_BUTTON, [controller] { controller->Confirm(); });
    ButtonAt(root, "ButtonBack", "share.back", true, SECONDARY, TEXT, 1320, {760, 110},
             [controller] { controller->Back(); });
    controller->errorMessage = error;
    controller->currentPassField = current;
    controller->passField = pass;
    controller->passConfirmField = again;
    root->AddComponent<LanguageTranslator>();
}
