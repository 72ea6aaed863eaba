/*
 * Builds the news screen's object tree in code and hands its parts to the controller through the
 * controller's public fields. The helpers at the top make the row templates and the dialog layers;
 * the scene function lays out the page first, then the templates, the end-state panels, the search
 * dialog, the article detail and the clip player. Lambdas pass taps on to the controller or the
 * player. The templates and dialog layers start hidden, and captions built without words start
 * empty.
 */
#include "screens/news/NewsScenes.h"

#include <string>

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/VideoPlayer.h"
#include "localization/HiddenTranslator.h"
#include "localization/LanguageTranslator.h"
#include "screens/news/NewsManagerController.h"
#include "screens/news/YoutubePlayer.h"
#include "shell/kit/Kit.h"

namespace {

using C = NewsManagerController;

constexpr float CONTENT_WIDTH = 1080 - 2 * kit::SCREEN_MARGIN;
constexpr float HEADER_HEIGHT = 110;
// What remains of the 1920-unit screen under the header. The 60 takes in the page's extra 20 of
// top padding and the 20 gap below the header, which leaves 20 spare.
constexpr float LIST_HEIGHT = 1920 - 2 * kit::BARS_HEIGHT - HEADER_HEIGHT - 60;
constexpr engine::Vec2 ARTICLE_ROW{CONTENT_WIDTH, 330};
// 300 by 169 is a 16:9 thumbnail, rounded up from 168.75.
constexpr engine::Vec2 CLIP_ROW{300, 169};
constexpr engine::Vec2 PLAY_BUTTON{90, 90};
constexpr engine::Vec2 DIALOG{CONTENT_WIDTH, 1300};
constexpr float DETAIL_TEXT = 27;
constexpr engine::Vec2 PLAYER_CARD{CONTENT_WIDTH, 700};
constexpr engine::Vec2 DIALOG_BUTTON{390, 110};
// 880 by 495 is exactly 16:9, so a widescreen clip fills it without borders.
constexpr engine::Vec2 PLAYER_PICTURE{880, 495};

// A caption filling part of its parent: anchors, then insets from them.
engine::Text* Part(engine::Object* parent, const std::string& name, engine::Vec2 anchorMin,
                   engine::Vec2 anchorMax, kit::Type type, engine::TextAnchor align) {
    engine::Object* o = parent->CreateChild(name);
    // The insets come off after the anchors, so neighbouring bands can overlap slightly while
    // their text stays apart.
    o->rect.SetAnchors(anchorMin, anchorMax, {30, 12}, {-30, -12});
    engine::Text* text = kit::Caption(o, kit::Words::None(), type);
    text->alignment = align;
    return text;
}

// The article row template: source and date on the first line, the title under them, the
// (empty) content at the bottom.
engine::Object* ArticleRow(engine::Object* parent) {
    engine::Object* row = kit::Card(parent, "panelArticleItem", ARTICLE_ROW, kit::Surface::Card);
    row->AddComponent<engine::Button>();
    // In the 330-unit row the source band starts at 257.4 and the title band ends at 264, but the
    // insets move those edges to 269.4 and 252, so the captions don't meet. The same holds for
    // title and content, at 58.2 and 40.8.
    Part(row, "TextSource", {0, 0.78f}, {0.6f, 1}, kit::Type::Small, engine::TextAnchor::MiddleLeft)->color =
        ColorManager::Information;
    Part(row, "TextDate", {0.6f, 0.78f}, {1, 1}, kit::Type::Small, engine::TextAnchor::MiddleRight)->color =
        ColorManager::Information;
    Part(row, "TextTitle", {0, 0.14f}, {1, 0.8f}, kit::Type::Body, engine::TextAnchor::UpperLeft);
    Part(row, "TextContent", {0, 0}, {1, 0.16f}, kit::Type::Small, engine::TextAnchor::MiddleLeft);
    row->SetActive(false);
    return row;
}

// A word's clips: a row of thumbnails; each opens the clip in the browser, its play mark plays it
// in the app.
engine::Object* ClipGroup(engine::Object* parent) {
    // As high as one clip row. Three thumbnails with their gaps take 3 * 300 + 2 * 20 = 940 units
    // of the width.
    engine::Object* group =
        kit::Row(kit::Sized(parent->CreateChild("panelVideoWrapper"), {CONTENT_WIDTH, CLIP_ROW.y}),
                 {.spacing = 20, .align = engine::TextAnchor::MiddleLeft});
    group->SetActive(false);
    return group;
}

engine::Object* ClipRow(engine::Object* parent) {
    engine::Object* row = kit::Sized(parent->CreateChild("panelVideoItem"), CLIP_ROW);
    engine::Object* picture = row->CreateChild("ImageThumbnail");
    picture->rect.Stretch();
    auto* image = picture->AddComponent<engine::Image>();
    image->color = ColorManager::Secondary;
    // The row is given no image of its own, so its button takes the thumbnail as its target
    // graphic.
    row->AddComponent<engine::Button>()->targetGraphic = image;
    engine::Button* play =
        kit::Button(row, "ButtonPlay", kit::Words::Plain("▶"), kit::PRIMARY, PLAY_BUTTON, {});
    // Anchored to the thumbnail's bottom right corner and moved 55 units in and up, so it lies
    // over the picture and leaves the rest of it to the row's own button.
    kit::OutOfStack(play->GetObject())->rect.Place({1, 0}, {-55, 55}, PLAY_BUTTON);
    row->SetActive(false);
    return row;
}

// A layer over the screen: a dim backdrop that takes the taps, and a card in the middle.
engine::Object* Dialog(engine::Object* root, const std::string& name, engine::Vec2 size,
                       engine::Object** panel) {
    *panel = kit::Panel(root, name, kit::Shown::No);
    // Callers need two objects: the layer written to *panel, which is what gets shown and hidden,
    // and the returned column inside the card, which takes the content.
    kit::Backdrop(*panel, ColorManager::Dim);
    engine::Object* card = kit::Card(*panel, "Card", size, kit::Surface::Card);
    return kit::Column(card, {.spacing = kit::GAP, .padding = {40, 40, 40, 40}});
}

}  // namespace

void BuildNewsManagerScene(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    root->AddComponent<LanguageTranslator>();
    // The lambdas below capture c as a plain pointer. This works because the controller sits on
    // the root above the buttons; moved to an object that goes away earlier, it would leave the
    // handlers dangling.
    auto* c = root->AddComponent<C>();
    engine::Object* page = kit::Column(
        root->CreateChild("Page"),
        {.spacing = 20,
         .padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, kit::BARS_HEIGHT + 20, kit::BARS_HEIGHT}});
    page->rect.Stretch();

    // The parts, 250 + 270 + 280 + 100, and three gaps of 20 make 960 units, which have to fit in
    // CONTENT_WIDTH when a width changes.
    engine::Object* header =
        kit::Row(kit::Sized(page->CreateChild("PanelHeader"), {CONTENT_WIDTH, HEADER_HEIGHT}),
                 {.spacing = 20, .align = engine::TextAnchor::MiddleLeft});
    engine::Object* title = kit::Sized(header->CreateChild("TextTitle"), {250, HEADER_HEIGHT});
    kit::Caption(title, kit::Words::Key("worldmap.navigator.news"), kit::Type::Heading)->alignment =
        engine::TextAnchor::MiddleLeft;
    engine::Object* current = kit::Sized(header->CreateChild("textCurSearch"), {270, HEADER_HEIGHT});
    c->textCurSearch = kit::Caption(current, kit::Words::None(), kit::Type::Title);
    c->textCurSearch->alignment = engine::TextAnchor::MiddleLeft;
    c->textCurSearch->color = ColorManager::Primary;
    c->buttonEdit =
        kit::Button(header, "buttonEdit", kit::Words::Key("share.edit"), kit::SECONDARY, {280, 100}, [c] {
            c->OpenSearchInput();
        })->GetObject();
    c->buttonRefresh =
        kit::Button(header, "buttonRefresh", kit::Words::Plain("↻"), kit::PRIMARY, {100, 100}, [c] {
            c->Refresh();
        })->GetObject();

    // The call returns the content object, the parent for the cloned rows, so the scroll component
    // is looked up from it afterwards.
    c->panelArticleContainer = kit::ScrollView(page, "scrollRectMain", {CONTENT_WIDTH, LIST_HEIGHT},
                                               {.spacing = 24, .padding = {0, 0, 0, 40}});
    c->panelArticleContainer->SetName("panelArticleContainer");
    c->scrollRectMain = kit::ScrollOf(c->panelArticleContainer);

    // Templates, out of the list: the rows are clones.
    engine::Object* templates = kit::OutOfStack(root->CreateChild("Templates"));
    c->panelArticleItem = ArticleRow(templates);
    c->panelVideoWrapper = ClipGroup(templates);
    c->panelVideoItem = ClipRow(templates);
    // Switching off the holder too keeps the templates out of sight even if one of them is
    // activated by itself.
    templates->SetActive(false);

    // The two end states of a visit.
    c->panelInternetError = kit::Panel(root, "panelInternetError", kit::Shown::No);
    kit::Column(c->panelInternetError, {.padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, 700, 0}});
    kit::Label(c->panelInternetError, "Text", kit::Words::Key("share.error.internet"), kit::Type::Lead);
    c->panelEmpty = kit::Panel(root, "panelEmpty", kit::Shown::No);
    kit::Column(c->panelEmpty, {.padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, 700, 0}});
    kit::Label(c->panelEmpty, "Text", kit::Words::Key("newsmanager.empty"), kit::Type::Lead);

    // The search panel.
    engine::Object* search = Dialog(root, "panelSearchInput", {CONTENT_WIDTH, 450}, &c->panelSearchInput);
    kit::Label(search, "TextHint", kit::Words::Key("newsmanager.inputerror"), kit::Type::Muted);
    c->inputSearch =
        kit::Field(search, "inputSearch", kit::Hint::Key("share.placeholder.text"), kit::Secret::No);
    // Runs on changes of the text, so the controller can react while the user is still typing.
    c->inputSearch->onValueChanged.Add([c](const std::string&) { c->OnInputChanged(); });
    engine::Object* searchButtons = kit::Row(kit::Sized(search->CreateChild("Buttons"), {880, 120}),
                                             {.spacing = 40, .align = engine::TextAnchor::MiddleCenter});
    kit::Button(searchButtons, "ButtonClose", kit::Words::Key("share.close"), kit::SECONDARY, DIALOG_BUTTON,
                [c] { c->CloseSearchInput(); });
    c->buttonSearch =
        kit::Button(searchButtons, "buttonSearch", kit::Words::Key("dictionary.navigate.search"),
                    kit::PRIMARY, DIALOG_BUTTON, [c] { c->Search(); })
            ->GetObject();
    // Shown only after a check finds something, later than its panel.
    c->buttonSearch->AddComponent<HiddenTranslator>();

    // The article detail: the article text (tap to open it), the word's kanji, the headline's words.
    engine::Object* details = Dialog(root, "panelDetails", DIALOG, &c->panelDetails);
    // 1300 - 240 gives a 1060-unit scroll area; the 240 is for the card's padding of 40 above and
    // below, the gap and the close button.
    engine::Object* detailContent = kit::ScrollView(details, "scrollRectDetail", {880, DIALOG.y - 240},
                                                    {.spacing = kit::GAP, .padding = {0, 0, 0, 30}});
    c->scrollRectDetail = kit::ScrollOf(detailContent);
    engine::Object* open = kit::Column(kit::Card(detailContent, "ButtonOpenArticle", {880, 260},
                                                 kit::Surface::Card, ColorManager::Secondary),
                                       {.padding = {24, 24, 20, 20}});
    c->buttonOpenArticle = open->AddComponent<engine::Button>();
    // The label's 220 is the card's 260 less the 20 of padding above and below.
    c->textContentDetail = kit::Label(open, "textContentDetail", kit::Words::None(), kit::Type::Body, 220);
    c->textContentDetail->alignment = engine::TextAnchor::UpperLeft;
    c->textKanjiDetail = kit::Label(detailContent, "textKanjiDetail", kit::Words::None(), kit::Type::Body);
    c->textKanjiDetail->alignment = engine::TextAnchor::UpperLeft;
    // Small, so that the kanji and words the panel sizes up in its markup stand out.
    c->textKanjiDetail->fontSize = DETAIL_TEXT;
    c->textWordListDetail =
        kit::Label(detailContent, "textWordListDetail", kit::Words::None(), kit::Type::Body);
    c->textWordListDetail->alignment = engine::TextAnchor::UpperLeft;
    c->textWordListDetail->fontSize = DETAIL_TEXT;
    kit::Button(details, "ButtonClose", kit::Words::Key("share.close"), kit::SECONDARY, kit::BUTTON_HALF,
                [c] { c->CloseDetailPanel(); });

    // The clip player's frame.
    engine::Object* playerFrame = nullptr;
    engine::Object* frame = Dialog(root, "PlayerFrame", PLAYER_CARD, &playerFrame);
    engine::Object* picture = kit::Sized(frame->CreateChild("VideoPlayer"), PLAYER_PICTURE);
    auto* screen = picture->AddComponent<engine::Image>();
    screen->color = ColorManager::White;
    // A clip of another shape keeps its proportions inside the 16:9 area instead of being
    // stretched.
    screen->preserveAspect = true;
    // The player component sits on the root and not in the frame, since the frame is hidden until
    // a clip is ready and it is the player that shows it.
    auto* player = root->AddComponent<YoutubePlayer>();
    player->playerFrame = playerFrame;
    player->videoPlayer = picture->AddComponent<engine::VideoPlayer>();
    kit::Button(frame, "ButtonClose", kit::Words::Key("share.close"), kit::SECONDARY, kit::BUTTON_HALF,
                [player] { player->ClosePlayerFrame(); });
    c->youtubePlayer = player;
}
