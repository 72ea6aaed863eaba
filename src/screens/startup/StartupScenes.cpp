/*
 * Builds the object trees of the first screen, the splash screen and the account screen, and
 * connects them to their controllers. A builder makes a root column, adds the controller, and then
 * lays out the widgets, whose click callbacks capture the controller's pointer. The finished
 * panels and widgets are stored in the controller's public fields. From then on the controllers
 * decide what shows. Parts that depend on the user's state are built inactive and get a
 * HiddenTranslator. The fields must be filled before a controller's Start runs, because
 * UserInfoController::Start uses several of them without a null check.
 */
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
#include "shell/kit/Kit.h"

using kit::Shown;
using kit::Type;
using kit::Words;

namespace {

// A hidden layer whose content is a centred column from `top` down.
engine::Object* Page(engine::Object* parent, const std::string& name, float top, float spacing) {
    // The first two padding values keep the screen margin at the sides and the third is the
    // distance from the top, so a page's height is tuned through `top` alone.
    return kit::Column(kit::Panel(parent, name, Shown::No),
                       {.spacing = spacing, .padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, top, 0}});
}

// Hidden until its controller shows it; translated then.
template <typename T>
T* Later(T* widget) {
    // Takes a widget and hands the same typed pointer back, so the call can wrap a kit factory and
    // the caller still gets its Text or Button. The translator and the active state belong to the
    // object that carries the widget, not to the widget itself.
    engine::Object* object = widget->GetObject();
    object->AddComponent<HiddenTranslator>();
    object->SetActive(false);
    return widget;
}

// The two language buttons of the first screen and the splash screen.
template <typename Controller>
void LanguageChoice(engine::Object* page, Controller* controller) {
    // The controller's type is a template parameter because the two screens use different classes;
    // a class fits if it has ChangeLanguage_vi and ChangeLanguage_en. The callbacks hold a plain
    // pointer, so the controller has to live as long as the buttons. It does so by sitting on the
    // root above the page.
    kit::Label(page, "Intro", Words::Key("splashscreen.language.introduce"), Type::Lead, 120);
    kit::Button(page, "ButtonVietnamese", Words::Key("setting.language.vi"), kit::PRIMARY,
                [controller] { controller->ChangeLanguage_vi(); });
    kit::Button(page, "ButtonEnglish", Words::Key("setting.language.en"), kit::PRIMARY,
                [controller] { controller->ChangeLanguage_en(); });
}

}  // namespace

// Puts three hidden pages under one root: the language choice, the choice between login and guest,
// and the error. None is visible until FirstScreenController activates it.
void BuildFirstScreen(engine::Scene& scene) {
    engine::Object* root = kit::Column(kit::Screen(scene), {.padding = {0, 0, 360, 0}});
    startuplayout::Logo(root, 320);
    // Added before the pages, since the button callbacks below copy this pointer when they are
    // created.
    auto* controller = root->AddComponent<FirstScreenController>();

    engine::Object* language = Page(root, "PanelLanguage", 860, 40);
    LanguageChoice(language, controller);

    engine::Object* choose = Page(root, "PanelChoose", 960, 20);
    kit::Button(choose, "ButtonLogin", Words::Key("firstscreen.createlogin"), kit::PRIMARY,
                [controller] { controller->ShowLogin(); });
    kit::Label(choose, "Or", Words::Key("share.or"), Type::Muted, 70);
    kit::Button(choose, "ButtonGuest", Words::Key("firstscreen.try"), kit::SECONDARY,
                [controller] { controller->LoginAnonymous(); });

    // Retry calls the same LoginAnonymous as the guest button, so this page serves a failed guest
    // sign-in and does not lead back to the login road.
    engine::Object* error = Page(root, "PanelError", 900, 50);
    kit::Label(error, "Message", Words::Key("firstscreen.error.retry"), Type::Body, 240);
    kit::Button(error, "ButtonRetry", Words::Key("share.retry"), kit::PRIMARY,
                [controller] { controller->LoginAnonymous(); });

    controller->panelLanguage = language;
    controller->panelChoose = choose;
    controller->panelError = error;
    CreateAudioPlayer(scene);
}

// Stacks the logo, the loading row and the messages in one column, then adds three hidden pages
// with backdrops: language, level and the first-run form. Two controllers work here:
// SplashScreenController on the root and UserInfoController on the form's page.
void BuildSplashScreen(engine::Scene& scene) {
    engine::Object* root = kit::Column(kit::Screen(scene), {.spacing = 40, .padding = {60, 60, 420, 0}});
    startuplayout::Logo(root, 300);
    auto* controller = root->AddComponent<SplashScreenController>();
    kit::Space(root, 100);

    // Three dots: the loading state needs no words.
    engine::Object* loading = kit::Row(kit::Sized(root->CreateChild("TextLoading"), {240, 40}),
                                       {.spacing = 44, .align = engine::TextAnchor::MiddleCenter});
    // Three dots of 36 with two gaps of 44 take 108 + 88 = 196 units, which fits the row's width
    // of 240. A change to the size or the spacing has to keep that sum within the row.
    for (int i = 0; i < 3; ++i)
        kit::Sized(loading->CreateChild("Dot" + std::to_string(i + 1)), {36, 36})
            ->AddComponent<engine::Image>()
            ->color = ColorManager::Primary;
    loading->AddComponent<LoadingDots>();

    // The error text, the retry button and the long-wait text start inactive. The controller later
    // receives their objects, not the widgets, because what it switches is the object's active
    // state.
    engine::Text* error =
        Later(kit::Label(root, "TextError", Words::Key("splashscreen.error.retry"), Type::Body, 240));
    engine::Button* retry = Later(kit::Button(root, "ButtonRetry", Words::Key("share.retry"), kit::PRIMARY,
                                              [controller] { controller->Retry(); }));
    engine::Text* longWait =
        Later(kit::Label(root, "TextLongWait", Words::Key("splashscreen.loading.linking"), Type::Note, 160));

    engine::Object* language = Page(root, "PanelLanguage", 760, 40);
    kit::Backdrop(language);
    LanguageChoice(language, controller);

    engine::Object* level = Page(root, "PanelLevel", 300, 30);
    kit::Backdrop(level);
    kit::Label(level, "Title", Words::Key("splashscreen.userlevel.choselevel"), Type::Title, 100);
    kit::Label(level, "Intro", Words::Key("splashscreen.userlevel.intro"), Type::Intro, 260);
    kit::Label(level, "Yes", Words::Key("splashscreen.userlevel.yes"), Type::Body, 140);
    kit::Space(level, 10);
    // One line of five, N5 first; "N5".."N1" are the levels' own names in every language.
    for (int grade = 5; grade >= 1; --grade) {
        // The grade is captured by value, so a button keeps its own number after the loop has
        // moved on: the one named ButtonN3 calls ChooseLevel(3). A capture by reference would
        // refer to a loop variable that is gone by the time of the tap.
        engine::Button* button =
            kit::Button(level, "ButtonN" + std::to_string(grade), Words::Plain("N" + std::to_string(grade)),
                        kit::PRIMARY, {160, 160}, [controller, grade] { controller->ChooseLevel(grade); });
        // N5 opens the line and N4 to N1 are joined to it. The five buttons take 5 × 160 = 800
        // units before gaps, less than the 960 of the skip button below.
        if (grade != 5)
            kit::SameLine(button->GetObject());
    }
    kit::Space(level, 10);
    kit::Button(level, "ButtonSkip", Words::Key("splashscreen.userlevel.no"), kit::SECONDARY, {960, 150},
                [controller] { controller->UnChooseLevel(); });

    engine::Object* init = Page(root, "PanelInit", 240, 20);
    kit::Backdrop(init);
    // The form's controller sits on this page and not on the root. Its account fields, panelLogout
    // among them, stay null here; UserInfoController::Start reads that as the first-run form and
    // stops before the account panels.
    auto* form = init->AddComponent<UserInfoController>();
    startuplayout::NameAndAvatarForm(init, form, "splashscreen.userinfo.chosename",
                                     "splashscreen.userinfo.choseavatar");
    // The 20 taken off equals the spacing given to this page, so the two numbers should change
    // together.
    kit::Space(init, kit::SECTION_GAP - 20);
    // Must be set before the form runs: UserInfoController::Update writes to buttonConfirm every
    // frame without a null check.
    form->buttonConfirm = kit::Button(init, "ButtonConfirm", Words::Key("share.confirm"), kit::PRIMARY,
                                      [form] { form->ConfirmUpdate(); });

    controller->textLoading = loading;
    controller->textError = error->GetObject();
    controller->textLongWait = longWait->GetObject();
    controller->buttonRetry = retry->GetObject();
    controller->panelLanguage = language;
    controller->panelLevel = level;
    controller->panelInit = init;
}

// Uses the same controller and form as the first run, but also fills panelLogout and the other
// account fields. That is what makes UserInfoController::Start go on to the account part.
void BuildUserInfoScreen(engine::Scene& scene) {
    // The bars cover the top and the bottom of the screen.
    engine::Object* root =
        kit::Column(kit::Screen(scene), {.spacing = 20, .padding = {60, 60, kit::BARS_HEIGHT, 0}});
    auto* controller = root->AddComponent<UserInfoController>();
    startuplayout::NameAndAvatarForm(root, controller, "userinfo.updatename", "userinfo.updateavatar", 88);

    controller->buttonConfirm = kit::Button(root, "ButtonConfirm", Words::Key("share.update"), kit::PRIMARY,
                                            kit::BUTTON_HALF, [controller] { controller->ConfirmUpdate(); });
    engine::Button* cancel = kit::Button(root, "ButtonCancel", Words::Key("share.cancel"), kit::SECONDARY,
                                         kit::BUTTON_HALF, [controller] { controller->ClosePanel(); });
    // Joins Cancel to the line of the button made just before it, so Confirm has to be created
    // first.
    kit::SameLine(cancel->GetObject());
    controller->buttonCancel = cancel;
    kit::Space(root, 0);

    const kit::Stack inCard{.spacing = 20, .padding = {kit::CARD_PADDING, kit::CARD_PADDING, 12, 20}};
    // The guest's card. It has the same size as the card for linked accounts below, and Start
    // shows one of the two, so the layout keeps its height either way.
    engine::Object* link = kit::Column(kit::Card(root, "PanelLinkAccount", {960, 280}), inCard);
    kit::Grow(kit::Label(link, "Intro", Words::Key("share.linkaccount.intro"), Type::Small)->GetObject());
    kit::Button(link, "ButtonLinkAccount", Words::Key("share.linkaccount"), kit::PRIMARY, kit::BUTTON_SMALL,
                [controller] { controller->LinkAccount(); });

    engine::Object* linked =
        kit::Column(kit::Card(root, "PanelLinkedType", {960, 280}),
                    {.spacing = 20, .padding = {kit::CARD_PADDING, kit::CARD_PADDING, 20, 20}});
    // The account's kind (one mark shows) and its address on one line.
    struct Icon {
        const char* name;
        const char* mark;
        engine::Color color;
        // Address of the controller's own pointer field. It lets the loop store the new icon
        // straight into the matching member.
        engine::Object** field;
    };
    const Icon icons[] = {
        {"ImageGoogle", "G", engine::Color{0.86f, 0.27f, 0.22f, 1}, &controller->imageGoogle},
        {"ImageApple", "A", engine::Color{0.6f, 0.6f, 0.62f, 1}, &controller->imageApple},
        {"ImageFacebook", "f", engine::Color{0.23f, 0.35f, 0.6f, 1}, &controller->imageFacebook},
        {"ImageEmail", "@", ColorManager::Primary, &controller->imageEmail},
    };
    // The loop variable has to stay a reference: the first icon is recognised by comparing
    // addresses with icons[0]. A copy would never match, and the first icon would be joined to the
    // line above as well.
    for (const Icon& i : icons) {
        engine::Object* icon = kit::Sized(linked->CreateChild(i.name), {64, 64});
        if (&i != &icons[0])
            kit::SameLine(icon);
        *i.field = icon;
        icon->AddComponent<engine::Image>()->color = i.color;
        engine::Object* mark = icon->CreateChild("Mark");
        mark->rect.Stretch();
        kit::Caption(mark, Words::Plain(i.mark), Type::Intro)->color = ColorManager::Text;
    }
    // Built without words because it shows an address, not a translated text; GetUserLinkedType
    // fills it through textEmail.
    engine::Text* email = kit::Label(linked, "TextEmail", Words::None(), Type::Body, 64);
    email->fontSize = 38;
    email->alignment = engine::TextAnchor::MiddleLeft;
    kit::SameLine(email->GetObject());
    kit::Space(linked, 0, kit::Room::Flexible);
    kit::Button(linked, "ButtonChangePassword", Words::Key("share.changepassword"), kit::SECONDARY,
                kit::BUTTON_SMALL, [controller] { controller->ChangePassword(); });
    controller->textEmail = email;

    // The button fills its wrapper exactly, and the controller hides or shows the wrapper through
    // panelLogout.
    engine::Object* logout = kit::Sized(root->CreateChild("PanelLogout"), {960, 90});
    kit::Button(logout, "ButtonLogout", Words::Key("share.logout"), kit::DANGER, {960, 90},
                [controller] { controller->Logout(); });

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
