/*
 * Builds the object trees of the Login and change-password screens in code and connects them to
 * their controllers. The Login screen is one root with five sibling panels, of which only the
 * choice panel starts visible; the controllers get pointers to the panels, fields and labels they
 * work with. Work runs in a fixed order: panels, then controllers, then the buttons whose handlers
 * capture those controllers, then the remaining pointers. The handlers hold plain pointers, so a
 * controller has to live as long as the buttons that call it.
 */
#include "screens/login/LoginScenes.h"

#include <string>

#include "core/ColorManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "localization/LanguageTranslator.h"
#include "shell/kit/Kit.h"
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

using kit::Hint;
using kit::Secret;
using kit::Shown;
using kit::Type;
using kit::Words;

// A page of the Login screen: a column from `top` down, centred.
engine::Object* Page(engine::Object* root, const std::string& name, Shown shown, float top) {
    // Both side margins are the same on every page and the bottom padding is 0; only the start
    // height differs, 300 for the choice and verification pages and 260 for the two forms.
    return kit::Column(kit::Panel(root, name, shown),
                       {.padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, top, 0}});
}

engine::Text* Title(engine::Object* page, const std::string& key) {
    return kit::Label(page, "Title", Words::Key(key), Type::Title, 110);
}

// Starts without words. The caller passes the returned label to a controller, which writes the
// messages into it while the screen runs.
engine::Text* ErrorLine(engine::Object* page) {
    return kit::Label(page, "ErrorMessage", Words::None(), Type::Error, 110);
}

}  // namespace

void BuildLoginScene(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    // Placed on the root and not on a panel, so that its OnDestroy goes with the whole screen and
    // not with a single page.
    auto* scope = root->AddComponent<LinkingModeScope>();

    // Panels are built first and wired afterwards: each controller refers to its neighbours.
    engine::Object* choose = Page(root, "PanelChoose", Shown::Yes, 300);
    engine::Object* signIn = Page(root, "PanelSignIn", Shown::No, 260);
    engine::Object* signUp = Page(root, "PanelSignUp", Shown::No, 260);
    engine::Object* confirm = Page(root, "PanelConfirm", Shown::No, 300);
    // A bare panel instead of a Page: the dimmed image belongs to the panel itself, and the column
    // layout goes to the card inside it.
    engine::Object* error = kit::Panel(root, "PanelError", Shown::No);

    // The controllers must exist before any button is made, because the click handlers below
    // capture these pointers by value; a pointer filled in later would not reach them.
    auto* signInController = signIn->AddComponent<PanelSignInController>();
    auto* signUpController = signUp->AddComponent<PanelSignUpController>();
    auto* confirmController = confirm->AddComponent<PanelConfirmController>();
    auto* errorController = error->AddComponent<PanelLoginErrorController>();

    // The error panel: a dimmed blocker with a card.
    error->AddComponent<engine::Image>()->color = ColorManager::Dim;
    engine::Object* card = kit::Column(kit::Card(error, "Card", {940, 560}), {.padding = {40, 40, 40, 50}});
    // This one label serves all three provider buttons, so a new failure replaces the text of the
    // one before.
    engine::Text* errorText = kit::Label(card, "TextErrorMessage", Words::None(), Type::Body);
    kit::Grow(errorText->GetObject());
    kit::Button(card, "ButtonClose", Words::Key("share.close"), kit::PRIMARY, {520, 120},
                [errorController] { errorController->ClosePanelError(); });

    // The choice panel: the providers, the e-mail way, and back.
    Title(choose, "firstscreen.login");
    kit::Label(choose, "Intro", Words::Key("firstscreen.createlogin"), Type::Intro, 90);
    struct Provider {
        const char* name;
        const char* caption;  // the providers' own names read the same in every language
        kit::Look look;
    };
    const Provider providers[] = {
        {"ButtonGoogle", "Google", kit::LIGHT},
        {"ButtonFacebook", "Facebook", {engine::Color{0.23f, 0.35f, 0.6f, 1}, ColorManager::Text}},
        // Last, so that where it hides itself the column closes up below the others.
        {"ButtonApple", "Apple", {engine::Color{0.05f, 0.05f, 0.06f, 1}, ColorManager::Text}},
    };
    // The index ties each entry to its controller type: 0 is Google, 1 is Facebook and anything
    // else is Apple. Reordering or extending `providers` means changing the branches and the loop
    // bound of 3 along with it.
    for (int i = 0; i < 3; ++i) {
        const Provider& p = providers[i];
        // Made without a handler, since the controller sits on the button's own object and cannot
        // be created until the button exists. The handler is added at the end of the loop body.
        engine::Button* button = kit::Button(choose, p.name, Words::Plain(p.caption), p.look, nullptr);
        engine::Object* object = button->GetObject();
        ProviderLoginController* controller = nullptr;
        if (i == 0)
            controller = object->AddComponent<GoogleLoginController>();
        else if (i == 1)
            controller = object->AddComponent<FacebookLoginController>();
        else
            controller = object->AddComponent<AppleLoginController>();
        // Set before the click handler is added, so no press can reach a controller that lacks its
        // error panel.
        controller->panelError = error;
        controller->textErrorMessage = errorText;
        // Captured by value: `controller` is a local of this pass and ends with it, while the
        // handler stays with the button. Login is virtual, so one handler form fits all three
        // providers.
        button->onClick.Add([controller] { controller->Login(); });
    }
    kit::Label(choose, "Or", Words::Key("share.or"), Type::Muted, 70);
    kit::Button(choose, "ButtonEmail", Words::Plain("Email"), kit::PRIMARY,
                [signInController] { signInController->ChooseLoginViaEmail(); });
    kit::Space(choose, kit::SECTION_GAP);
    kit::Button(choose, "ButtonBack", Words::Key("share.back"), kit::SECONDARY, {520, 110},
                [scope] { scope->Back(); });

    // E-mail sign-in.
    Title(signIn, "login.signin");
    // The sign-up page has fields with the same object names; the parent page is what tells the
    // two pairs apart.
    engine::InputField* signInMail = kit::Field(signIn, "InputEmail", Hint::Plain("Email"), Secret::No);
    engine::InputField* signInPass =
        kit::Field(signIn, "InputPassword", Hint::Key("login.password"), Secret::Yes);
    engine::Text* signInError = ErrorLine(signIn);
    kit::Button(signIn, "ButtonLogin", Words::Key("login.signin"), kit::PRIMARY,
                [signInController] { signInController->Login(); });
    kit::Button(signIn, "ButtonResetPassword", Words::Key("login.resetpassword"), kit::SECONDARY,
                kit::BUTTON_LOW, [signInController] { signInController->ResetPassword(); });
    kit::Button(signIn, "ButtonRegister", Words::Key("login.register"), kit::SECONDARY, kit::BUTTON_LOW,
                [signInController] { signInController->Register(); });
    // This controller gets all four pages, the choice panel included, because the e-mail button of
    // that panel calls it too. The sign-up controller below gets only the sign-in and verification
    // pages.
    signInController->PanelChoose = choose;
    signInController->PanelSignIn = signIn;
    signInController->PanelSignUp = signUp;
    signInController->PanelConfirm = confirm;
    signInController->errorMessage = signInError;
    signInController->inputField = signInMail;
    signInController->passField = signInPass;

    // Sign-up (or, in linking mode, the e-mail link).
    Title(signUp, "login.signup");
    engine::InputField* signUpMail = kit::Field(signUp, "InputEmail", Hint::Plain("Email"), Secret::No);
    engine::InputField* signUpPass =
        kit::Field(signUp, "InputPassword", Hint::Key("login.password"), Secret::Yes);
    engine::Text* signUpError = ErrorLine(signUp);
    // The returned buttons are kept because the controller receives both as pointers, besides
    // being called by them.
    engine::Button* create = kit::Button(signUp, "ButtonCreate", Words::Key("login.create"), kit::PRIMARY,
                                         [signUpController] { signUpController->Create(); });
    engine::Button* back = kit::Button(signUp, "ButtonBack", Words::Key("share.back"), kit::SECONDARY,
                                       kit::BUTTON_LOW, [signUpController] { signUpController->Back(); });
    signUpController->PanelSignIn = signIn;
    signUpController->PanelConfirm = confirm;
    signUpController->mailField = signUpMail;
    signUpController->passField = signUpPass;
    signUpController->createButton = create;
    signUpController->backButton = back;
    signUpController->errorMessage = signUpError;

    // Verification wait.
    Title(confirm, "login.confirmemail");
    kit::Label(confirm, "Intro", Words::Key("login.confirmemail.intro"), Type::Intro, 440);
    engine::Text* confirmError = ErrorLine(confirm);
    // The controller needs the button itself: ReloadUserStatus makes it unresponsive for a while
    // after each press.
    engine::Button* next = kit::Button(confirm, "ButtonContinue", Words::Key("share.continue"), kit::PRIMARY,
                                       [confirmController] { confirmController->ReloadUserStatus(); });
    confirmController->errorMessage = confirmError;
    confirmController->continueButton = next;

    // Above every other panel.
    error->SetAsLastSibling();
    root->AddComponent<LanguageTranslator>();
}

void BuildChangePasswordScene(engine::Scene& scene) {
    // There is a single page here, so the column is laid directly on the screen and the controller
    // sits on that same object.
    engine::Object* root = kit::Column(
        kit::Screen(scene), {.spacing = 24, .padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, 240, 0}});
    auto* controller = root->AddComponent<PanelChangePasswordController>();
    Title(root, "share.changepassword");
    // Each field under its label.
    struct Entry {
        const char* label;
        const char* key;
        const char* field;
        // Points at a pointer member of the controller, so that the loop can store each new field
        // straight where the controller looks for it.
        engine::InputField** target;
    };
    // Table order is screen order: current password, new password, confirmation. The new one goes
    // to passField, which Confirm reads, so swapping targets would send the wrong text as the new
    // password.
    const Entry entries[] = {
        {"LabelCurrentPassword", "login.password", "InputCurrentPassword", &controller->currentPassField},
        {"LabelPassword", "login.newpassword", "InputPassword", &controller->passField},
        {"LabelPasswordConfirm", "login.newpasswordconfirm", "InputPasswordConfirm",
         &controller->passConfirmField},
    };
    for (const Entry& e : entries) {
        kit::Label(root, e.label, Words::Key(e.key), Type::Muted, 60);
        *e.target = kit::Field(root, e.field, Hint::None(), Secret::Yes);
    }
    controller->errorMessage = ErrorLine(root);
    kit::Button(root, "ButtonChange", Words::Key("login.changepassword.change"), kit::PRIMARY,
                [controller] { controller->Confirm(); });
    kit::Button(root, "ButtonBack", Words::Key("share.back"), kit::SECONDARY, kit::BUTTON_LOW,
                [controller] { controller->Back(); });
    root->AddComponent<LanguageTranslator>();
}
