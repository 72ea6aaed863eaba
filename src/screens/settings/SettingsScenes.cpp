/*
 * Builds the settings, about and shop screens as object trees. Each public function puts its
 * controllers on the root, adds controls to a scrolling page and hands over the ones the
 * controllers need through public fields. Control comes back through click and change callbacks,
 * which capture a raw controller pointer and forward to one of its methods, so no setting is read
 * or stored here. The order of the calls is the order on the page. Popups are children of the
 * root, not of the page, and start hidden.
 */
#include "screens/settings/SettingsScenes.h"

#include <string>
#include <vector>

#include "core/ColorManager.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "localization/LanguageTranslator.h"
#include "screens/settings/SettingsController.h"
#include "screens/settings/ShopController.h"
#include "shell/AboutController.h"
#include "shell/FacebookShareButton.h"
#include "shell/HelpController.h"
#include "shell/VolumeSettingController.h"
#include "shell/kit/Kit.h"

using kit::Shown;
using kit::Type;
using kit::Words;

namespace {

// The room between the two side margins. Content pads its column by the same SCREEN_MARGIN, so a
// line of this width just fills the page.
constexpr float CONTENT_WIDTH = 1080 - 2 * kit::SCREEN_MARGIN;
constexpr engine::Vec2 LINE{CONTENT_WIDTH, 130};  // a label with its control at the right
constexpr engine::Vec2 LANGUAGE_BUTTON{420, 110};
constexpr engine::Vec2 PACK_BUTTON{440, 110};
constexpr engine::Vec2 LEVEL_BUTTON{150, 110};
// This gives 18 entries: position p shows hour 6 + p, so position 14 shows 20. The hours must stay
// without gaps, because the controller works with consecutive hours.
constexpr int FIRST_HOUR = 6;  // the reminder list: whole hours 6 to 23
constexpr int LAST_HOUR = 23;
// All three level rows run through this array, so its order is the order on the screen. The bare
// number goes to the controller; the "N" is added for display.
constexpr int LEVELS[] = {5, 4, 3, 2, 1};  // N5 first
constexpr kit::Look LANGUAGE_LOOK{ColorManager::Secondary, ColorManager::White};

// The screen between the bars: a scroll view as wide as the screen.
engine::Object* Content(engine::Object* root) {
    // The returned object takes the page's entries, and the scroll view is its parent. The height
    // leaves out one bar at the top and one at the bottom.
    return kit::ScrollView(
        root, "Scroll", {1080, 1920 - 2 * kit::BARS_HEIGHT},
        {.spacing = kit::GAP, .padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, 40, 80}});
}

engine::Object* Line(engine::Object* parent, const std::string& name, float height = LINE.y) {
    // The sections that centre their buttons fetch the StackLayout of this row again and use it at
    // once, so the returned object must keep that layout.
    return kit::Row(kit::Sized(parent->CreateChild(name), {LINE.x, height}),
                    {.spacing = kit::GAP, .align = engine::TextAnchor::MiddleLeft});
}

// A label that takes the line's room left of its control.
engine::Text* LineLabel(engine::Object* line, const std::string& key, float height, Type type = Type::Body) {
    engine::Text* label = kit::Label(line, "Label", Words::Key(key), type, height);
    label->alignment = engine::TextAnchor::MiddleLeft;
    return label;
}

// The explanation beside a switch: its first line is sized by the text itself, the rest is the
// label's own small size.
engine::Text* SwitchLabel(engine::Object* line, const std::string& key, float height) {
    engine::Text* label = LineLabel(line, key, height, Type::Small);
    // Set after the label is made, so it replaces the colour that came with Type::Small.
    label->color = ColorManager::Text;
    return label;
}

// A mark under a button's caption: its second image.
void Mark(engine::Button* button) {
    engine::Object* mark = button->GetObject()->CreateChild("Mark");
    // The anchors span 15% to 85% of the button's width at its lower edge, and the offsets run
    // from 8 to 18 above it. That is a bar 10 high: 308 wide on a pack button of 440, 105 wide on
    // a level button of 150.
    mark->rect.SetAnchors({0.15f, 0}, {0.85f, 0}, {0, 8}, {0, 18});
    auto* image = mark->AddComponent<engine::Image>();
    image->color = ColorManager::Primary;
    // The bar lies over the button and must not catch the taps meant for it.
    image->raycastTarget = false;
}

engine::Button* LevelButton(engine::Object* row, const std::string& name, int level,
                            std::function<void()> onClick) {
    // Level 5 with the name "ButtonLevel" gives the object "ButtonLevel5" and the caption "N5",
    // which is plain text and not a translation key.
    return kit::Button(row, name + std::to_string(level), Words::Plain("N" + std::to_string(level)),
                       kit::SECONDARY, LEVEL_BUTTON, std::move(onClick));
}

void LanguageSection(engine::Object* page, SettingsController* c) {
    kit::Label(page, "TitleLanguage", Words::Key("setting.language"), Type::Heading);
    engine::Object* row = Line(page, "PanelLanguage", LANGUAGE_BUTTON.y);
    // Line aligns to the left, for a label followed by a control; a row of buttons alone is
    // centred instead.
    row->GetComponent<kit::StackLayout>()->childAlignment = engine::TextAnchor::MiddleCenter;
    kit::Button(row, "ButtonVietnamese", Words::Key("setting.language.vi"), LANGUAGE_LOOK, LANGUAGE_BUTTON,
                [c] { c->ChangeLanguage_vi(); });
    kit::Button(row, "ButtonEnglish", Words::Key("setting.language.en"), LANGUAGE_LOOK, LANGUAGE_BUTTON,
                [c] { c->ChangeLanguage_en(); });
    // The controller gets the row, not the buttons, and expects one button a language in it, each
    // with one label. Any other child added to this row would break that.
    c->panelLanguage = row;
}

void VolumeSection(engine::Object* page) {
    kit::Space(page, 10);
    kit::Label(page, "TitleVolume", Words::Key("setting.soundvolume"), Type::Heading);
    // The height is the two lines of 90 and the single gap between them; a third line would need
    // 90 + GAP more.
    engine::Object* volumes = kit::Column(
        kit::Sized(page->CreateChild("PanelVolume"), {LINE.x, 2 * 90 + kit::GAP}), {.spacing = kit::GAP});
    // This controller sits on the volume panel and needs just the two sliders, so the section
    // takes no SettingsController.
    auto* controller = volumes->AddComponent<VolumeSettingController>();
    engine::Object* music = Line(volumes, "LineMusic", 90);
    LineLabel(music, "setting.music", 90);
    controller->musicVolumeSlider = kit::SliderBar(music, "SliderMusic", {480, 60});
    engine::Object* sound = Line(volumes, "LineSound", 90);
    LineLabel(sound, "setting.sound", 90);
    controller->soundVolumeSlider = kit::SliderBar(sound, "SliderSound", {480, 60});
}

void ReminderSection(engine::Object* page, SettingsController* c) {
    kit::Space(page, 10);
    kit::Label(page, "TitleReminder", Words::Key("setting.reminder"), Type::Heading);
    engine::Object* line = Line(page, "LineReminder", 150);
    SwitchLabel(line, "setting.reminder.label", 150);
    std::vector<std::string> hours;
    for (int hour = FIRST_HOUR; hour <= LAST_HOUR; ++hour)
        hours.push_back(std::to_string(hour));
    // Creation order is the order in the row: explanation, hour list, switch.
    c->dropdownNotification = kit::Choice(line, "DropdownNotification", hours, {180, 100});
    // The position sent by the event is dropped, as are the switches' new values below. The
    // controller's methods take no argument and have to read the control, so its pointer must be
    // set.
    c->dropdownNotification->onValueChanged.Add([c](int) { c->SetNotificationTime(); });
    c->toggleNotification = kit::Switch(line, "ToggleNotification");
    c->toggleNotification->onValueChanged.Add([c](bool) { c->ChangeNotification(); });
}

void HintSection(engine::Object* page, SettingsController* c) {
    kit::Space(page, 10);
    kit::Label(page, "TitleWorldHint", Words::Key("setting.worldhint"), Type::Heading);
    engine::Object* line = Line(page, "LineWorldHint", 150);
    SwitchLabel(line, "setting.worldhint.label", 150);
    c->toggleWorldHint = kit::Switch(line, "ToggleWorldHint");
    c->toggleWorldHint->onValueChanged.Add([c](bool) { c->ChangeWorldHint(); });
}

void PackSection(engine::Object* page, SettingsController* c) {
    kit::Space(page, 10);
    kit::Label(page, "TitleProgress", Words::Key("setting.chooseprogress"), Type::Heading);
    kit::Label(page, "IntroProgress", Words::Key("setting.chooseprogress.label"), Type::Intro);
    engine::Object* packs = Line(page, "PanelProgress", PACK_BUTTON.y);
    packs->GetComponent<kit::StackLayout>()->childAlignment = engine::TextAnchor::MiddleCenter;
    for (const char* code : {"s", "k"}) {
        // The callback captures a copy of this string, so each button keeps its own code after the
        // loop. Code "s" gives the object "ButtonProgress_s" and the key "share.progress.s".
        const std::string pack = code;
        engine::Button* button =
            kit::Button(packs, "ButtonProgress_" + pack, Words::Key("share.progress." + pack), kit::SECONDARY,
                        PACK_BUTTON, [c, pack] { c->ChooseProgress(pack); });
        Mark(button);
        // Button and code are appended in the same pass, since they belong together by position:
        // entry 0 is "s" in both lists, entry 1 is "k".
        c->progressButtonList.push_back(button);
        c->progressCodes.push_back(pack);
    }
    // Of the 190 units the gap takes 20 and the button row 110, which leaves 60 for the label.
    // Label and row share this parent, so one pointer covers both.
    engine::Object* levels =
        kit::Column(kit::Sized(page->CreateChild("PanelProgressLevel"), {LINE.x, 190}), {.spacing = 20});
    kit::Label(levels, "Label", Words::Key("setting.chooseprogresslevel"), Type::Lead);
    engine::Object* row = Line(levels, "Levels", LEVEL_BUTTON.y);
    row->GetComponent<kit::StackLayout>()->childAlignment = engine::TextAnchor::MiddleCenter;
    for (int level : LEVELS) {
        engine::Button* button =
            LevelButton(row, "ButtonProgressLevel", level, [c, level] { c->ChooseProgressLevel(level); });
        Mark(button);
        // Paired by position like the packs: progressLevels reads 5, 4, 3, 2, 1 beside the buttons
        // N5 to N1.
        c->progressLevelButtonList.push_back(button);
        c->progressLevels.push_back(level);
    }
    c->panelProgressLevel = levels;
    // A child of the page and not of the level panel, so hiding that panel leaves this button in
    // place.
    c->buttonUnsetProgress =
        kit::Button(page, "ButtonUnsetProgress", Words::Key("setting.chooseprogress.unset"), kit::DANGER,
                    kit::BUTTON_LOW, [c] { c->UnsetProgress(); });
}

void LevelSection(engine::Object* page, SettingsController* c) {
    kit::Space(page, 10);
    kit::Label(page, "TitleLevel", Words::Key("setting.chooselevel"), Type::Heading);
    engine::Object* row = Line(page, "PanelLevel", LEVEL_BUTTON.y);
    row->GetComponent<kit::StackLayout>()->childAlignment = engine::TextAnchor::MiddleCenter;
    // These look like the pack's level buttons but call ChooseLevel, which concerns the kanji of a
    // level. They get no mark and are not kept in a list.
    for (int level : LEVELS)
        LevelButton(row, "ButtonLevel", level, [c, level] { c->ChooseLevel(level); });
}

// The level question right after a pack was chosen: one tap stores the level.
void LevelPopup(engine::Object* root, SettingsController* c) {
    engine::Object* popup = kit::Panel(root, "PanelProgressLevelPopup", Shown::No);
    kit::Backdrop(popup, ColorManager::Dim);
    // Inside the side padding 940 - 80 = 860 remain, the width of the row; five buttons of 150 and
    // four gaps of 20 need 830. In height, 340 less 100 padding, 40 spacing and the 110 row leaves
    // 90 for the message.
    engine::Object* card =
        kit::Column(kit::Card(popup, "Card", {940, 340}, kit::Surface::Dialog, ColorManager::DialogCard),
                    {.spacing = 40, .padding = {40, 40, 60, 40}});
    kit::Label(card, "Message", Words::Key("setting.chooseprogresslevel"), Type::Dialog);
    engine::Object* row = kit::Row(kit::Sized(card->CreateChild("Levels"), {860, LEVEL_BUTTON.y}),
                                   {.spacing = 20, .align = engine::TextAnchor::MiddleCenter});
    // Calls the popup's own method, not the ChooseProgressLevel of the page's row, so the
    // controller can tell the two apart.
    for (int level : LEVELS)
        kit::Button(row, "ButtonLevel" + std::to_string(level), Words::Plain("N" + std::to_string(level)),
                    kit::DIALOG_PRIMARY, LEVEL_BUTTON, [c, level] { c->ChooseProgressLevelPopup(level); });
    c->panelProgressLevelPopup = popup;
}

// The questions and answers of the help texts, over the screen.
void HelpPanel(engine::Object* root, engine::Object* page, HelpController* help) {
    // Cover, text and close button are three separate panels, and HelpController must be given all
    // three.
    engine::Object* cover = kit::Panel(root, "PanelHelpCover", Shown::No);
    kit::Backdrop(cover, ColorManager::Dim);
    engine::Object* panel = kit::Panel(root, "PanelHelp", Shown::No);
    engine::Object* text =
        kit::ScrollView(panel, "Scroll", {1000, 1200}, {.spacing = 20, .padding = {40, 40, 40, 40}});
    // Position and background go on the scroll view, the parent of the text column, so the card
    // stays still while the text scrolls.
    text->Parent()->rect.anchoredPosition = {0, 60};
    text->Parent()->AddComponent<engine::Image>()->color = ColorManager::Card;
    // Each topic needs two keys: "earngold" uses "helper.question.earngold" and
    // "helper.answer.earngold".
    for (const char* topic : {"learnkanji", "levelupkanji", "earngold", "linkaccount"}) {
        const std::string name = topic;
        kit::Label(text, "Question_" + name, Words::Key("helper.question." + name), Type::Heading);
        kit::Label(text, "Answer_" + name, Words::Key("helper.answer." + name), Type::Body);
    }
    engine::Object* close = kit::Panel(root, "PanelHelpClose", Shown::No);
    // The text area is 1200 high and raised by 60, so its lower edge lies at 60 - 600 = -540; -630
    // puts the button's position 90 below that.
    kit::Button(close, "ButtonCloseHelp", Words::Key("share.close"), kit::PRIMARY, kit::BUTTON_SMALL,
                [help] { help->HideHelp(); })
        ->GetObject()
        ->rect.anchoredPosition = {0, -630};
    help->panelCover = cover;
    help->panelText = panel;
    help->buttonCloseHelp = close;
    // Lists the whole scroll view of the settings, not just the column of entries inside it.
    help->needToHideObjects = {page->Parent()};
}

}  // namespace

void BuildSettingsScene(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    root->AddComponent<LanguageTranslator>();
    // The controllers must exist before the sections are built, because these store control
    // pointers in them and capture them in callbacks.
    auto* controller = root->AddComponent<SettingsController>();
    auto* help = root->AddComponent<HelpController>();
    engine::Object* page = Content(root);
    LanguageSection(page, controller);
    VolumeSection(page);
    ReminderSection(page, controller);
    HintSection(page, controller);
    PackSection(page, controller);
    LevelSection(page, controller);
    kit::Space(page, kit::SECTION_GAP);
    kit::Button(page, "ButtonHelp", Words::Key("share.help"), kit::SECONDARY, kit::BUTTON_LOW,
                [help] { help->ShowHelp(); });
    // Both hang on the root, so they do not scroll with the page. HelpPanel also needs the page,
    // to reach its scroll view.
    LevelPopup(root, controller);
    HelpPanel(root, page, help);
}

void BuildAboutScene(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    root->AddComponent<LanguageTranslator>();
    auto* about = root->AddComponent<AboutController>();
    engine::Object* page = Content(root);
    kit::Label(page, "TextIntroduce", Words::Key("about.info.introduce"), Type::Body);
    kit::Space(page, kit::SECTION_GAP);
    kit::Button(page, "ButtonWikiaKanji", Words::Plain("Jōyō kanji"), kit::SECONDARY, kit::BUTTON_LOW,
                [about] { about->LinkToWikiaKanji(); });
    kit::Button(page, "ButtonWikiaArticle", Words::Plain("日本語"), kit::SECONDARY, kit::BUTTON_LOW,
                [about] { about->LinkToWikiaArticle(); });
    kit::Button(page, "ButtonOuterSite", Words::Plain("KANJIDIC"), kit::SECONDARY, kit::BUTTON_LOW,
                [about] { about->LinkToOuterSite(); });
}

namespace {

// One value of the exchange: a big number over its caption (a text, or the coin for gold).
engine::Text* Value(engine::Object* row, const std::string& name, const Words& caption) {
    // The number's 90, the gap of 10 and the coin's 60 add up to 160 of the 170 units.
    engine::Object* box = kit::Column(kit::Sized(row->CreateChild(name), {230, 170}), {.spacing = 10});
    engine::Text* number = kit::Label(box, "Number", Words::None(), Type::Title, 90);
    number->color = ColorManager::Primary;
    // An empty caption selects the coin: GoldTo passes Words::None(), the two point values pass a
    // key.
    if (caption.text.empty()) {
        engine::Object* coin = kit::Sized(box->CreateChild("ImageGold"), {60, 60});
        coin->AddComponent<engine::Image>()->sprite = engine::Resources::Default().LoadSprite("Shell/Coin");
    } else {
        kit::Label(box, "Caption", caption, Type::Small);
    }
    return number;
}

// A sign between two values ("→", "+").
void Sign(engine::Object* row, const char* sign) {
    kit::Caption(kit::Sized(row->CreateChild("Sign"), {60, 170}), Words::Plain(sign), Type::Heading);
}

void ShareButton(engine::Object* root, engine::Object* page) {
    // Made without a click action, because the share component is added to the button's own object
    // and can only be captured once both exist.
    engine::Button* button =
        kit::Button(page, "ButtonShare", Words::Key("shop.share"), kit::SECONDARY, kit::BUTTON_LOW, nullptr);
    auto* share = button->GetObject()->AddComponent<FacebookShareButton>();
    button->onClick.Add([share] { share->Share(); });
    // The question once the page is open in the browser: did the post go out?
    engine::Object* panel = kit::Panel(root, "PanelShareAnswer", Shown::No);
    kit::Backdrop(panel, ColorManager::Dim);
    engine::Object* card =
        kit::Column(kit::Card(panel, "Card", {940, 300}, kit::Surface::Dialog, ColorManager::DialogCard),
                    {.spacing = 40, .padding = {40, 40, 50, 40}});
    kit::Label(card, "Message", Words::Key("shop.share.question"), Type::Dialog);
    engine::Object* buttons = kit::Row(kit::Sized(card->CreateChild("Buttons"), {860, kit::BUTTON_DIALOG.y}),
                                       {.spacing = 60, .align = engine::TextAnchor::MiddleCenter});
    // Confirm and cancel both reach Answer, as true and false, so the component hears of a refusal
    // too.
    kit::Button(buttons, "ButtonConfirm", Words::Key("share.confirm"), kit::DIALOG_PRIMARY,
                kit::BUTTON_DIALOG, [share] { share->Answer(true); });
    kit::Button(buttons, "ButtonCancel", Words::Key("share.cancel"), kit::DIALOG_CANCEL, kit::BUTTON_DIALOG,
                [share] { share->Answer(false); });
    share->panelAnswer = panel;
}

}  // namespace

void BuildShopScene(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    root->AddComponent<LanguageTranslator>();
    auto* shop = root->AddComponent<ShopController>();
    engine::Object* page = Content(root);
    kit::Label(page, "Title", Words::Key("shop.exchangepoints"), Type::Title);
    kit::Label(page, "TextPointIntro", Words::Key("shop.pointintro"), Type::Intro);
    engine::Object* card = kit::Column(kit::Card(page, "PanelExchange", {CONTENT_WIDTH, 470}),
                                       {.spacing = kit::GAP, .padding = {40, 40, 40, 40}});
    // The width is the card's less its side padding of 2 * 40. Three values of 230, two signs of
    // 60 and four gaps of 20 need 890.
    engine::Object* values = kit::Row(kit::Sized(card->CreateChild("Values"), {CONTENT_WIDTH - 80, 170}),
                                      {.spacing = 20, .align = engine::TextAnchor::MiddleCenter});
    // The number texts stay empty until ShopController writes them. Its refresh skips pointers
    // that are still null, so it may run before these lines.
    shop->textPointFrom = Value(values, "PointFrom", Words::Key("share.points"));
    Sign(values, "\u2192");
    shop->textPointTo = Value(values, "PointTo", Words::Key("share.points"));
    Sign(values, "+");
    shop->textGoldTo = Value(values, "GoldTo", Words::None());
    shop->buttonExchangePoint =
        kit::Button(card, "ButtonExchangePoint", Words::Key("shop.exchangepoints"), kit::PRIMARY,
                    kit::BUTTON_SMALL, [shop] { shop->ExchangePoint(); });
    shop->textExchangeLimit = kit::Label(card, "TextExchangeLimit", Words::None(), Type::Muted);
    kit::Space(page, kit::SECTION_GAP);
    ShareButton(root, page);
}
