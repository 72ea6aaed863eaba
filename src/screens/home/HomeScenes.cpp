/*
 * Builds the home hub's object tree and fills in the pointers of the controller that runs it.
 * BuildWorldMapScene puts the controller on the screen's root and passes it to one builder for
 * each part of the page, which stores what it makes in the controller's fields. Taps go the other
 * way, through small lambdas that call the controller's methods. What the user sees on arrival is
 * decided later by the controller, which fills, shows and hides these objects. It finds several
 * children by name, so those names are part of the agreement between the two.
 */
#include "screens/home/HomeScenes.h"

#include <string>

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "screens/home/WorldMapController.h"
#include "shell/ButtonClickSoundController.h"
#include "shell/LinkAccountBonusButton.h"
#include "shell/ReleaseOverviewScene.h"
#include "shell/TopBottomPanelScene.h"
#include "shell/kit/Kit.h"

namespace {

using kit::Type;
using kit::Words;
using C = WorldMapController;

constexpr float WIDTH = 1080 - 2 * kit::SCREEN_MARGIN;
constexpr float ROW_TILE_WIDTH = 88;
constexpr float ROW_TILE_HEIGHT = 150;

// A section of the hub: a card stacking its content, translated when it first shows.
engine::Object* Section(engine::Object* page, const std::string& name, float height,
                        engine::Color color = ColorManager::Card) {
    // Returns the card itself, so a caller can add rows to it and also keep it as the panel to
    // show or hide. The vertical padding takes 36 units: a card of 100 has room for one 64-unit
    // text, as the cloud message uses it.
    engine::Object* card = kit::Card(page, name, {WIDTH, height}, kit::Surface::Card, color);
    kit::Column(card, {.spacing = 12, .padding = {kit::CARD_PADDING, kit::CARD_PADDING, 18, 18}});
    card->AddComponent<HiddenTranslator>();
    return card;
}

// A centred row as wide as a card's inside. Widths plus gaps should stay within those 900 units:
// the plan's four buttons take 260 + 220 + 180 + 160 = 820, and three gaps of 16 make it 868.
engine::Object* Line(engine::Object* parent, const std::string& name, float height, float spacing = 16) {
    return kit::Row(kit::Sized(parent->CreateChild(name), {WIDTH - 2 * kit::CARD_PADDING, height}),
                    {.spacing = spacing, .align = engine::TextAnchor::MiddleCenter});
}

// Adds the click sound and the hub's caption size to a kit button. The caption is found as the
// child named Text without a null check, so this has to run before that child is renamed, as the
// unlock button's is.
engine::Button* Small(engine::Object* parent, const std::string& name, const Words& caption,
                      const kit::Look& look, engine::Vec2 size, std::function<void()> onClick) {
    engine::Button* button = kit::Button(parent, name, caption, look, size, std::move(onClick));
    button->GetObject()->AddComponent<ButtonClickSoundController>();
    button->GetObject()->Find("Text")->GetComponent<engine::Text>()->fontSize = 30;
    return button;
}

// A notice: its text as a wide tap target, and a close mark where the notice has one.
engine::Text* NoticeText(engine::Object* card, const std::string& name, float height,
                         std::function<void()> onTap) {
    engine::Text* text = kit::Label(card, name, Words::None(), Type::Small, height);
    text->color = ColorManager::Text;
    // With a null callback the text gets no Button and is not made a tap target. The suggestion
    // uses it this way, as its actions sit on two separate buttons.
    if (onTap) {
        text->raycastTarget = true;
        text->GetObject()->AddComponent<engine::Button>()->onClick.Add(std::move(onTap));
    }
    return text;
}

// The study plan's card. Its contents add up to the card's height: 60 + 150 + 100 for the title,
// tiles and buttons, two gaps of 12 and 36 of padding give 370.
void BuildPlanPanel(engine::Object* page, C* c) {
    engine::Object* plan = Section(page, "PanelProgress", 370);
    c->panelProgress = plan;
    c->textTodayProgressKanji = kit::Label(plan, "TextTitle", Words::None(), Type::Heading, 60);
    c->textTodayProgressKanji->fontSize = 36;

    // This row is for kanji tiles alone. On a refill the controller destroys each child other than
    // the template, so a different kind of child put here would be lost.
    engine::Object* rows = Line(plan, "Rows", ROW_TILE_HEIGHT, 8);
    // The template tile. The controller hides it in Awake and clones it for the day's kanji. It
    // looks up Text, ButtonCheck, ButtonUncheck and ImageAd on the clones, so these names must
    // stay.
    engine::Object* tile =
        kit::Sized(rows->CreateChild("ButtonProgressKanji"), {ROW_TILE_WIDTH, ROW_TILE_HEIGHT});
    engine::Object* kanji = tile->CreateChild("Text");
    kanji->rect.SetAnchors({0, 0.45f}, {1, 1});
    kit::Caption(kanji, Words::None(), Type::Title)->fontSize = 60;
    // Both marks share one spot because SetRowTicked shows one and hides the other. They get no
    // tap action here, since it needs the clone's own kanji; ShowPanelProgress adds it to each
    // clone.
    engine::Button* check =
        kit::Button(tile, "ButtonCheck", Words::Plain("✓"), kit::PRIMARY, {64, 64}, nullptr);
    check->GetObject()->rect.Place({0.5f, 0}, {0, 4}, {64, 64});
    engine::Button* uncheck =
        kit::Button(tile, "ButtonUncheck", Words::Plain(""), kit::SECONDARY, {64, 64}, nullptr);
    uncheck->GetObject()->rect.Place({0.5f, 0}, {0, 4}, {64, 64});
    // The badge says that ticking this kanji costs a video. It starts visible, which suits a fresh
    // list: a tile is unticked there only when the slots have run out.
    engine::Object* ad = uncheck->GetObject()->CreateChild("ImageAd");
    ad->rect.Place({1, 1}, {14, 10}, {48, 30});
    ad->AddComponent<engine::Image>()->color = ColorManager::Danger;
    kit::Caption(ad, Words::Plain("AD"), Type::Small)->fontSize = 20;
    ad->GetComponent<engine::Text>();
    c->buttonProgressKanji = tile;

    engine::Object* buttons = Line(plan, "Buttons", 100);
    engine::Button* unlock = Small(buttons, "ButtonUnlock", Words::Key("share.unlock"), kit::PRIMARY,
                                   {260, 100}, [c] { c->UnlockProgress(); });
    // Renamed after Small has set the font size, because Small looks the child up as Text. While
    // the controller waits for gold, it swaps TextNormal for TextWaiting by these names.
    unlock->GetObject()->Find("Text")->SetName("TextNormal");
    engine::Object* waiting = unlock->GetObject()->CreateChild("TextWaiting");
    waiting->rect.Stretch();
    kit::Caption(waiting, Words::Plain("…"), Type::Button);
    waiting->SetActive(false);
    c->buttonUnlockProgress = unlock;
    Small(buttons, "ButtonFlashCard", Words::Key("worldmap.navigator.flashcard"), kit::SECONDARY, {220, 100},
          [c] { c->NavigateToFlashCardGame(); });
    Small(buttons, "ButtonDetails", Words::Key("share.detail"), kit::SECONDARY, {180, 100},
          [c] { c->NavigateToProgressDetails(); });
    Small(buttons, "ButtonClose", Words::Key("share.close"), kit::SECONDARY, {160, 100},
          [c] { c->ClosePanelProgress(); });
}

// UnlockProgress shows this card in place of the plan. The games started from here use the kanji
// just unlocked, which the controller still keeps in unlockTargets.
void BuildResultPanel(engine::Object* page, C* c) {
    engine::Object* result = Section(page, "PanelProgressResult", 300);
    c->panelProgressResult = result;
    c->textProgressUnlockSuccess = kit::Label(result, "TextResult", Words::None(), Type::Body, 140);
    c->textProgressUnlockSuccess->fontSize = 34;
    // The widths come to 840 and the gaps to 3 x 16 = 48, so 888 units are taken and only 12 are
    // left for a wider button.
    engine::Object* buttons = Line(result, "Buttons", 100);
    // The four buttons fit the card's inner width (900) with the row's three gaps.
    Small(buttons, "ButtonMatching", Words::Key("game.kanjimatchinggame"), kit::PRIMARY, {240, 100},
          [c] { c->NavigateToProgressQKMG(); });
    c->buttonProgressResultStartGame_KB =
        Small(buttons, "ButtonCardGame", Words::Key("game.kanjicardgame"), kit::PRIMARY, {240, 100}, [c] {
            c->NavigateToProgressKBGFocusMode();
        })->GetObject();
    Small(buttons, "ButtonFlashCard", Words::Key("worldmap.navigator.flashcard"), kit::SECONDARY, {200, 100},
          [c] { c->NavigateToFlashCardGame(); });
    Small(buttons, "ButtonClose", Words::Key("share.close"), kit::SECONDARY, {160, 100},
          [c] { c->ClosePanelProgressResult(); });
}

// One card per notice, in the order they stand on the page. They are built visible; the controller
// hides them on arrival and brings one back when it has something to say.
void BuildNotices(engine::Object* page, C* c) {
    engine::Object* cloud = Section(page, "PanelCloudMessage", 100);
    c->panelCloudMessage = cloud;
    // A tap opens the message's web link, if it has one, and leaves the card open. A tap on the
    // private message below marks it read and hides its card.
    c->textCloudMessage = NoticeText(cloud, "TextMessage", 64, [c] { c->HandleCloudMessageClick(); });

    engine::Object* priv = Section(page, "PanelPrivateMessage", 110);
    c->panelPrivateMessage = priv;
    c->textPrivateMessage = NoticeText(priv, "TextMessage", 74, [c] { c->UpdateReadPrivateMessage(); });

    engine::Object* release = Section(page, "PanelReleaseNotification", 110);
    c->panelReleaseNotification = release;
    c->textReleaseNotification = NoticeText(release, "TextMessage", 74, [c] { c->OpenNewRelease(); });

    engine::Object* suggestion = Section(page, "PanelSuggestion", 170);
    c->panelSuggestion = suggestion;
    c->textSuggestion = NoticeText(suggestion, "TextSuggestion", 70, nullptr);
    engine::Object* buttons = Line(suggestion, "Buttons", 70);
    Small(buttons, "ButtonOpen", Words::Key("share.detail"), kit::PRIMARY, {220, 70},
          [c] { c->OpenSuggestion(); });
    Small(buttons, "ButtonClose", Words::Key("share.close"), kit::SECONDARY, {220, 70},
          [c] { c->CloseSuggestion(); });

    engine::Object* room = Section(page, "PanelRoomOpened", 110, ColorManager::DialogHint);
    c->panelRoomOpened = room;
    c->textRoomOpened = NoticeText(room, "TextRoomOpened", 74, [c] { c->NavigateToKBGMulti(); });
    c->textRoomOpened->color = ColorManager::White;

    engine::Object* hint = Section(page, "PanelHintWord", 260);
    c->panelHintWord = hint;
    kit::Label(hint, "TextTitle", Words::Key("worldmap.wordreview.hintword"), Type::Small, 40);
    c->textHintWord = kit::Label(hint, "TextHintWord", Words::None(), Type::Heading, 120);
    Small(hint, "ButtonClose", Words::Key("share.close"), kit::SECONDARY, {200, 60},
          [c] { c->CloseHintWord(); });
}

void BuildDailyTasks(engine::Object* page, C* c) {
    engine::Object* daily = Section(page, "PanelDailyTasks", 400);
    c->panelDailyTasks = daily;
    engine::Object* head = Line(daily, "Head", 56);
    kit::Sized(kit::Caption(head->CreateChild("TextTitle"), Words::Key("worldmap.dailytasks.shortcut"),
                            Type::Heading)
                   ->GetObject(),
               {600, 56});
    c->textDailyTaskSteps =
        kit::Caption(kit::Sized(head->CreateChild("TextSteps"), {260, 56}), Words::None(), Type::Heading);
    c->textDailyTaskSteps->color = ColorManager::Primary;
    c->textDailyTaskSteps->alignment = engine::TextAnchor::MiddleRight;
    kit::Label(daily, "TextIntro", Words::Key("worldmap.dailytasks.intro"), Type::Small, 34)->fontSize = 26;

    struct Task {
        const char* name;
        const char* key;
        void (C::*go)();
        // Address of the controller's pointer for this row, written at the end of the loop.
        // CheckDailyTasks goes through those fields, so the order of this table only sets the
        // order on screen.
        engine::Object** field;
    };
    const Task tasks[] = {
        {"DailyTaskNews", "worldmap.dailytasks.readnews", &C::NavigateToDailyTaskNews, &c->dailyTaskNews},
        {"DailyTaskVideo", "worldmap.dailytasks.watchvideo", &C::NavigateToDailyTaskVideo,
         &c->dailyTaskVideo},
        {"DailyTaskKBG", "worldmap.dailytasks.playkbg", &C::NavigateToDailyTaskKBG, &c->dailyTaskKBG},
        {"DailyTaskKMG", "worldmap.dailytasks.playkmg", &C::NavigateToDailyTaskKMG, &c->dailyTaskKMG},
        {"DailyTaskFCG", "worldmap.dailytasks.playfcg", &C::NavigateToDailyTaskFCG, &c->dailyTaskFCG},
    };
    for (const Task& t : tasks) {
        // Copied out because the lambda outlives the table: tasks is local to this function, and a
        // captured reference to t would dangle by the time of a tap.
        auto go = t.go;
        engine::Object* row = kit::Sized(daily->CreateChild(t.name), {WIDTH - 2 * kit::CARD_PADDING, 48});
        row->AddComponent<engine::Image>()->color = ColorManager::Secondary;
        row->AddComponent<engine::Button>()->onClick.Add([c, go] { (c->*go)(); });
        row->AddComponent<ButtonClickSoundController>();
        engine::Object* label = row->CreateChild("Text");
        label->rect.SetAnchors({0, 0}, {1, 1}, {20, 0}, {-70, 0});
        engine::Text* text = kit::Caption(label, Words::Key(t.key), Type::Small);
        text->alignment = engine::TextAnchor::MiddleLeft;
        text->fontSize = 28;
        engine::Object* done = row->CreateChild("ImageDone");
        done->rect.Place({1, 0.5f}, {-16, 0}, {44, 44});
        done->AddComponent<engine::Image>()->color = ColorManager::Primary;
        kit::Caption(done, Words::Plain("✓"), Type::Small)->color = ColorManager::White;
        // Hidden until CheckDailyTasks finds the task done. It looks the mark up by the name
        // ImageDone.
        done->SetActive(false);
        *t.field = row;
    }
}

// These two rows stand on the page without a card, so each gets its own HiddenTranslator instead
// of the one Section adds.
void BuildNavigation(engine::Object* page, C* c) {
    engine::Object* quick = kit::Row(kit::Sized(page->CreateChild("QuickGames"), {WIDTH, 90}),
                                     {.spacing = 20, .align = engine::TextAnchor::MiddleCenter});
    quick->AddComponent<HiddenTranslator>();
    c->quickStartGameButton_KM =
        Small(quick, "QuickStartGameButton_KM", Words::Key("game.quickgame"), kit::PRIMARY, {460, 90}, [c] {
            c->NavigateToQKMG();
        })->GetObject();
    c->quickStartGameButton_KB = Small(quick, "QuickStartGameButton_KB", Words::Key("game.kanjicardgamebot"),
                                       kit::PRIMARY, {460, 90}, [c] { c->NavigateToKBGFocusMode(); })
                                     ->GetObject();

    engine::Object* nav = kit::Row(kit::Sized(page->CreateChild("Navigation"), {WIDTH, 120}),
                                   {.spacing = 12, .align = engine::TextAnchor::MiddleCenter});
    nav->AddComponent<HiddenTranslator>();
    struct Destination {
        const char* name;
        const char* key;
        void (C::*go)();
    };
    // A null key gives a button without a caption. The dictionary uses this because its two
    // captions are added by hand below.
    const Destination destinations[] = {
        {"ButtonDictionary", nullptr, &C::NavigateToDictionary},
        {"ButtonKanjiList", "worldmap.navigator.kanji", &C::NavigateToKanjiList},
        {"ButtonOfflineGame", "worldmap.navigator.offlinegame", &C::NavigateToOfflineGame},
        {"ButtonOnlineGame", "worldmap.navigator.onlinegame", &C::NavigateToOnlineGame},
        {"ButtonNews", "worldmap.navigator.news", &C::NavigateToNewsManager},
    };
    for (const Destination& d : destinations) {
        auto go = d.go;
        Small(nav, d.name, d.key ? Words::Key(d.key) : Words::None(), kit::SECONDARY, {180, 120},
              [c, go] { (c->*go)(); });
    }
    // The dictionary's caption (the user's words) has two placements: centred, and lower on a 4:3
    // screen where the button is shorter than it is wide by more.
    engine::Object* dictionary = nav->Find("ButtonDictionary");
    for (const char* name : {"LabelMyWords", "LabelMyWordsAdjusted"}) {
        engine::Object* label = dictionary->CreateChild(name);
        // The same -20 on both vertical offsets moves the caption down by 20 units without
        // changing its height. The names are compared as std::string, which tests their characters
        // and not their addresses.
        label->rect.SetAnchors({0, 0}, {1, 1}, {6, std::string(name) == "LabelMyWords" ? 0.0f : -20.0f},
                               {-6, std::string(name) == "LabelMyWords" ? 0.0f : -20.0f});
        engine::Text* caption = kit::Caption(label, Words::Key("worldmap.navigator.mywords"), Type::Small);
        caption->fontSize = 30;
        caption->color = ColorManager::Text;
    }
    c->labelMyWords = dictionary->Find("LabelMyWords");
    c->labelMyWordsAdjusted = dictionary->Find("LabelMyWordsAdjusted");
}

// The first-run tutorial's overlays: they cover the hub and carry their own buttons.
engine::Object* TutorialOverlay(engine::Object* root, const std::string& name, const char* key) {
    // Returns the inner card so that the caller can add buttons under the text. The overlay to
    // show or hide is the card's parent, which is why callers store Parent().
    engine::Object* panel = kit::OutOfStack(root->CreateChild(name));
    panel->rect.Stretch();
    panel->AddComponent<engine::Image>()->color = ColorManager::Dim;
    panel->AddComponent<HiddenTranslator>();
    engine::Object* card =
        kit::OutOfStack(kit::Card(panel, "Card", {900, 760}, kit::Surface::Card, ColorManager::DialogHint));
    kit::Column(card, {.spacing = 20, .padding = {40, 40, 40, 30}});
    kit::Grow(kit::Label(card, "Text", Words::Key(key), Type::Intro)->GetObject());
    card->Find("Text")->GetComponent<engine::Text>()->color = ColorManager::White;
    return card;
}

}  // namespace

// Blocks are created in reading order, as an earlier one stands higher in the scrolled column. The
// tutorial overlays come after them as children of the root, not of the page, so they do not
// scroll with it.
void BuildWorldMapScene(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    // The hub scrolls between the bars: several notices at once can make it taller than the room.
    engine::Object* page =
        kit::ScrollView(root, "Page", {1080, 1920 - HEADER_HEIGHT - FOOTER_HEIGHT},
                        {.spacing = 16, .padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, 16, 24}});
    // ScrollView returns the scrolled content, so the visible area is its parent. Anchoring that
    // between the footer and header offsets lets it follow a canvas taller or shorter than 1920.
    page->Parent()->rect.SetAnchors({0, 0}, {1, 1}, {0, FOOTER_HEIGHT}, {0, -HEADER_HEIGHT});
    // The controller must exist before the builders run, since they write into its fields. The
    // lambdas keep this plain pointer; their buttons hang below the same root and go away with it.
    auto* c = root->AddComponent<WorldMapController>();

    // The plan's name and grade, and the offer to link a guest account.
    engine::Object* top = kit::Row(kit::Sized(page->CreateChild("TopLine"), {WIDTH, 70}),
                                   {.spacing = 20, .align = engine::TextAnchor::MiddleCenter});
    top->AddComponent<HiddenTranslator>();
    c->textProgressLabel = kit::Caption(kit::Sized(top->CreateChild("TextProgressLabel"), {520, 70}),
                                        Words::None(), Type::Small);
    c->textProgressLabel->alignment = engine::TextAnchor::MiddleLeft;
    c->textProgressLabel->color = ColorManager::Primary;
    engine::Button* link = Small(top, "LinkAccountBonusButton", Words::Key("share.linkaccount"), kit::PRIMARY,
                                 {420, 70}, nullptr);
    link->GetObject()->AddComponent<LinkAccountBonusButton>();

    // This week's bonus word; a tap on it shows or hides what the word does in the card game.
    engine::Object* weekly = Section(page, "PanelWeeklyBonus", 84);
    // Lets the card grow when the intro opens: with the 48-unit line alone it needs 48 + 36 = 84,
    // and with the intro 48 + 12 + 150 + 36 = 246.
    weekly->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    engine::Object* weeklyLine = Line(weekly, "Line", 48);
    c->textWeeklyBonusHelp = kit::Caption(
        kit::Sized(weeklyLine->CreateChild("TextWeeklyBonusHelp"), {640, 48}), Words::None(), Type::Small);
    c->textWeeklyBonusHelp->alignment = engine::TextAnchor::MiddleLeft;
    c->textWeeklyBonusHelp->color = ColorManager::Text;
    c->textWeeklyBonus = kit::Caption(kit::Sized(weeklyLine->CreateChild("TextWeeklyBonus"), {240, 48}),
                                      Words::None(), Type::Small);
    c->textWeeklyBonus->alignment = engine::TextAnchor::MiddleRight;
    c->textWeeklyBonus->color = ColorManager::Primary;
    c->textWeeklyBonus->fontSize = 26;
    c->textWeeklyBonusHelpIntro =
        kit::Label(weekly, "TextWeeklyBonusHelpIntro", Words::None(), Type::Small, 150);
    c->textWeeklyBonusHelpIntro->fontSize = 24;
    engine::Object* intro = c->textWeeklyBonusHelpIntro->GetObject();
    intro->SetActive(false);
    // The whole card is the tap target. The lambda flips the intro's own active flag; the
    // controller writes the intro's text but does not change whether it is shown.
    weekly->AddComponent<engine::Button>()->onClick.Add([intro] { intro->SetActive(!intro->ActiveSelf()); });

    BuildNotices(page, c);
    BuildPlanPanel(page, c);
    BuildResultPanel(page, c);
    BuildDailyTasks(page, c);
    BuildNavigation(page, c);

    engine::Object* t1 = TutorialOverlay(root, "PanelTutorial1", "tutorial.step.1");
    engine::Object* t1Buttons = kit::Row(kit::Sized(t1->CreateChild("Buttons"), {820, 100}),
                                         {.spacing = 40, .align = engine::TextAnchor::MiddleCenter});
    Small(t1Buttons, "ButtonSkip", Words::Key("share.skip"), kit::SECONDARY, {300, 100},
          [c] { c->SkipTutorial(); });
    Small(t1Buttons, "ButtonNext", Words::Key("share.next"), kit::PRIMARY, {300, 100},
          [c] { c->NextTutorialStep2(); });
    c->panelTutorial1 = t1->Parent();

    engine::Object* t2 = TutorialOverlay(root, "PanelTutorial2", "tutorial.step.2");
    Small(t2, "ButtonKanjiList", Words::Key("worldmap.navigator.kanji"), kit::PRIMARY, {400, 100},
          [c] { c->NavigateToKanjiList(); });
    c->panelTutorial2 = t2->Parent();

    engine::Object* t8 = TutorialOverlay(root, "PanelTutorialStep8", "tutorial.step.8");
    Small(t8, "ButtonOfflineGame", Words::Key("worldmap.navigator.offlinegame"), kit::PRIMARY, {400, 100},
          [c] { c->NavigateToOfflineGame(); });
    c->panelTutorialStep8 = t8->Parent();
    // Hidden once the three fields are set. Start then brings up the first or the step 8 overlay
    // while the tutorial is unfinished.
    for (engine::Object* overlay : {c->panelTutorial1, c->panelTutorial2, c->panelTutorialStep8})
        overlay->SetActive(false);
    // What is new in this version, once, over the hub.
    BuildReleaseOverview(root);
}
