#include "screens/startup/StartupScenes.h"

#include <string>

#include "core/ColorManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "screens/startup/FirstScreenController.h"
#include "screens/startup/LoadingDots.h"
#include "screens/startup/SplashScreenController.h"
#include "screens/startup/StartupLayout.h"
#include "screens/startup/UserInfoController.h"
#include "shell/ShellScenes.h"

using namespace startuplayout;

namespace {

constexpr engine::Vec2 WIDE_BUTTON{760, 130};

engine::Object* HiddenPanel(engine::Object* parent, const std::string& name) {
    engine::Object* panel = parent->CreateChild(name);
    panel->rect.Stretch();
    panel->AddComponent<HiddenTranslator>();
    panel->SetActive(false);
    return panel;
}

engine::Object* Screen(engine::Scene& scene) {
    engine::Object* root = scene.CreateRoot(scene.Name());
    root->rect.Stretch();
    Backdrop(root, BACKGROUND);
    return root;
}

}  // namespace

void BuildFirstScreen(engine::Scene& scene) {
    engine::Object* root = Screen(scene);
    Logo(root, 360, 320);
    auto* controller = root->AddComponent<FirstScreenController>();

    engine::Object* language = HiddenPanel(root, "PanelLanguage");
    PlaceTop(Label(language, "Intro", "splashscreen.language.introduce", 46, TEXT)->GetObject(), 860,
             {960, 120});
    PlaceTop(MakeButton(language, "ButtonVietnamese", "setting.language.vi", ColorManager::Primary,
                        BUTTON_DARK_TEXT, [controller] { controller->ChangeLanguage_vi(); })
                 ->GetObject(),
             1020, WIDE_BUTTON);
    PlaceTop(MakeButton(language, "ButtonEnglish", "setting.language.en", ColorManager::Primary,
                        BUTTON_DARK_TEXT, [controller] { controller->ChangeLanguage_en(); })
                 ->GetObject(),
             1190, WIDE_BUTTON);

    engine::Object* choose = HiddenPanel(root, "PanelChoose");
    PlaceTop(MakeButton(choose, "ButtonLogin", "firstscreen.createlogin", ColorManager::Primary,
                        BUTTON_DARK_TEXT, [controller] { controller->ShowLogin(); })
                 ->GetObject(),
             960, WIDE_BUTTON);
    PlaceTop(Label(choose, "Or", "share.or", 38, MUTED)->GetObject(), 1110, {400, 70});
    PlaceTop(MakeButton(choose, "ButtonGuest", "firstscreen.try", SECONDARY, TEXT,
                        [controller] { controller->LoginAnonymous(); })
                 ->GetObject(),
             1200, WIDE_BUTTON);

    engine::Object* error = HiddenPanel(root, "PanelError");
    engine::Text* message = Label(error, "Message", "firstscreen.error.retry", 42, TEXT);
    PlaceTop(message->GetObject(), 900, {960, 240});
    PlaceTop(MakeButton(error, "ButtonRetry", "share.retry", ColorManager::Primary, BUTTON_DARK_TEXT,
                        [controller] { controller->LoginAnonymous(); })
                 ->GetObject(),
             1190, WIDE_BUTTON);

    controller->panelLanguage = language;
    controller->panelChoose = choose;
    controller->panelError = error;
    CreateAudioPlayer(scene);
}

void BuildSplashScreen(engine::Scene& scene) {
    engine::Object* root = Screen(scene);
    Logo(root, 420, 300);
    auto* controller = root->AddComponent<SplashScreenController>();

    // Three dots: the loading state needs no words.
    engine::Object* loading = root->CreateChild("TextLoading");
    PlaceTop(loading, 900, {240, 40});
    for (int i = 0; i < 3; ++i) {
        engine::Object* dot = loading->CreateChild("Dot" + std::to_string(i + 1));
        dot->rect.Place({0.5f, 0.5f}, {(i - 1) * 80.0f, 0}, {36, 36});
        dot->AddComponent<engine::Image>()->color = ColorManager::Primary;
    }
    loading->AddComponent<LoadingDots>();

    engine::Text* error = Label(root, "TextError", "splashscreen.error.retry", 42, TEXT);
    PlaceTop(error->GetObject(), 860, {960, 240});
    error->GetObject()->AddComponent<HiddenTranslator>();
    error->GetObject()->SetActive(false);

    engine::Button* retry = MakeButton(root, "ButtonRetry", "share.retry", ColorManager::Primary,
                                       BUTTON_DARK_TEXT, [controller] { controller->Retry(); });
    PlaceTop(retry->GetObject(), 1130, WIDE_BUTTON);
    retry->GetObject()->AddComponent<HiddenTranslator>();
    retry->GetObject()->SetActive(false);

    engine::Text* longWait = Label(root, "TextLongWait", "splashscreen.loading.linking", 36, MUTED);
    PlaceTop(longWait->GetObject(), 1320, {900, 160});
    longWait->GetObject()->AddComponent<HiddenTranslator>();
    longWait->GetObject()->SetActive(false);

    engine::Object* language = HiddenPanel(root, "PanelLanguage");
    Backdrop(language, BACKGROUND);
    PlaceTop(Label(language, "Intro", "splashscreen.language.introduce", 46, TEXT)->GetObject(), 760,
             {960, 120});
    PlaceTop(MakeButton(language, "ButtonVietnamese", "setting.language.vi", ColorManager::Primary,
                        BUTTON_DARK_TEXT, [controller] { controller->ChangeLanguage_vi(); })
                 ->GetObject(),
             920, WIDE_BUTTON);
    PlaceTop(MakeButton(language, "ButtonEnglish", "setting.language.en", ColorManager::Primary,
                        BUTTON_DARK_TEXT, [controller] { controller->ChangeLanguage_en(); })
                 ->GetObject(),
             1090, WIDE_BUTTON);

    engine::Object* level = HiddenPanel(root, "PanelLevel");
    Backdrop(level, BACKGROUND);
    engine::Text* levelTitle = Label(level, "Title", "splashscreen.userlevel.choselevel", 56, TEXT);
    levelTitle->fontStyle = engine::FontStyle::Bold;
    PlaceTop(levelTitle->GetObject(), 300, {960, 100});
    PlaceTop(Label(level, "Intro", "splashscreen.userlevel.intro", 40, MUTED)->GetObject(), 430, {960, 260});
    PlaceTop(Label(level, "Yes", "splashscreen.userlevel.yes", 42, TEXT)->GetObject(), 760, {960, 140});
    constexpr float GRADE_BUTTON = 160, GRADE_GAP = 24;
    for (int grade = 5; grade >= 1; --grade) {
        const float x = (5 - grade - 2) * (GRADE_BUTTON + GRADE_GAP);
        // "N5".."N1" are the levels' own names in every language.
        engine::Button* button = MakeButton(
            level, "ButtonN" + std::to_string(grade), "N" + std::to_string(grade), ColorManager::Primary,
            BUTTON_DARK_TEXT, [controller, grade] { controller->ChooseLevel(grade); }, false);
        PlaceTop(button->GetObject(), 940, {GRADE_BUTTON, GRADE_BUTTON}, x);
    }
    PlaceTop(MakeButton(level, "ButtonSkip", "splashscreen.userlevel.no", SECONDARY, TEXT,
                        [controller] { controller->UnChooseLevel(); })
                 ->GetObject(),
             1220, {960, 150});

    engine::Object* init = HiddenPanel(root, "PanelInit");
    Backdrop(init, BACKGROUND);
    auto* form = init->AddComponent<UserInfoController>();
    const float bottom = NameAndAvatarForm(init, form, 240, "splashscreen.userinfo.chosename",
                                           "splashscreen.userinfo.choseavatar");
    engine::Button* confirm = MakeButton(init, "ButtonConfirm", "share.confirm", ColorManager::Primary,
                                         BUTTON_DARK_TEXT, [form] { form->ConfirmUpdate(); });
    PlaceTop(confirm->GetObject(), bottom + 60, WIDE_BUTTON);
    form->buttonConfirm = confirm;

    controller->textLoading = loading;
    controller->textError = error->GetObject();
    controller->textLongWait = longWait->GetObject();
    controller->buttonRetry = retry->GetObject();
    controller->panelLanguage = language;
    controller->panelLevel = level;
    controller->panelInit = init;
}

void BuildUserInfoScreen(engine::Scene& scene) {
    engine::Object* root = Screen(scene);
    auto* controller = root->AddComponent<UserInfoController>();
    // The bars cover about 200 units at the top and at the bottom.
    const float bottom =
        NameAndAvatarForm(root, controller, 220, "userinfo.updatename", "userinfo.updateavatar", 88);

    engine::Button* confirm = MakeButton(root, "ButtonConfirm", "share.update", ColorManager::Primary,
                                         BUTTON_DARK_TEXT, [controller] { controller->ConfirmUpdate(); });
    PlaceTop(confirm->GetObject(), bottom + 20, {440, 110}, -250);
    engine::Button* cancel = MakeButton(root, "ButtonCancel", "share.cancel", SECONDARY, TEXT,
                                        [controller] { controller->ClosePanel(); });
    PlaceTop(cancel->GetObject(), bottom + 20, {440, 110}, 250);
    controller->buttonConfirm = confirm;
    controller->buttonCancel = cancel;

    const float accountTop = bottom + 150;
    engine::Object* link = Card(root, "PanelLinkAccount", accountTop, {960, 280});
    engine::Text* intro = Label(link, "Intro", "share.linkaccount.intro", 30, MUTED);
    intro->GetObject()->rect.SetAnchors({0, 0.0f}, {1, 1}, {30, 130}, {-30, -12});
    engine::Button* linkButton =
        MakeButton(link, "ButtonLinkAccount", "share.linkaccount", ColorManager::Primary, BUTTON_DARK_TEXT,
                   [controller] { controller->LinkAccount(); });
    linkButton->GetObject()->rect.Place({0.5f, 0.0f}, {0, 20}, {560, 100});

    engine::Object* linked = Card(root, "PanelLinkedType", accountTop, {960, 280});
    engine::Text* email = Label(linked, "TextEmail", "", 38, TEXT, false);
    email->GetObject()->rect.SetAnchors({0, 0.55f}, {1, 1}, {200, 0}, {-30, -10});
    email->alignment = engine::TextAnchor::MiddleLeft;
    struct Icon {
        const char* name;
        const char* mark;
        engine::Color color;
        engine::Object** field;
    };
    const Icon icons[] = {
        {"ImageGoogle", "G", engine::Color{0.86f, 0.27f, 0.22f, 1}, &controller->imageGoogle},
        {"ImageApple", "A", engine::Color{0.6f, 0.6f, 0.62f, 1}, &controller->imageApple},
        {"ImageFacebook", "f", engine::Color{0.23f, 0.35f, 0.6f, 1}, &controller->imageFacebook},
        {"ImageEmail", "@", ColorManager::Primary, &controller->imageEmail},
    };
    for (int i = 0; i < 4; ++i) {
        engine::Object* icon = linked->CreateChild(icons[i].name);
        icon->rect.Place({0.0f, 1.0f}, {30.0f + (i % 2) * 80.0f, -20.0f - (i / 2) * 0.0f}, {64, 64});
        icon->AddComponent<engine::Image>()->color = icons[i].color;
        Label(icon, "Mark", icons[i].mark, 40, TEXT, false)->GetObject()->rect.Stretch();
        *icons[i].field = icon;
    }
    engine::Button* password = MakeButton(linked, "ButtonChangePassword", "share.changepassword", SECONDARY,
                                          TEXT, [controller] { controller->ChangePassword(); });
    password->GetObject()->rect.Place({0.5f, 0.0f}, {0, 20}, {560, 100});
    controller->textEmail = email;

    engine::Object* logout = root->CreateChild("PanelLogout");
    PlaceTop(logout, accountTop + 300, {960, 90});
    engine::Button* logoutButton =
        MakeButton(logout, "ButtonLogout", "share.logout", engine::Color{0.55f, 0.22f, 0.2f, 1}, TEXT,
                   [controller] { controller->Logout(); });
    logoutButton->GetObject()->rect.Stretch();

    controller->panelLinkAccount = link;
    controller->panelLinkedType = linked;
    controller->panelLogout = logout;
    // Hidden until the controller knows the account; each is translated when it first shows.
    for (engine::Object* panel : {link, linked, logout}) {
        panel->AddComponent<HiddenTranslator>();
        panel->SetActive(false);
    }
    // Every label sits under exactly one translator, so none is looked up twice (a panel the
    // controller shows in the first frame would otherwise meet a screen-wide translator too).
    for (const char* shown : {"TitleName", "TitleAvatar", "ButtonConfirm", "ButtonCancel"})
        root->Find(shown)->AddComponent<HiddenTranslator>();
}
