/*
 * Builds the matching game's screen and ties it to its controller. One KanjiMatchingController
 * goes on the root first; the elements are then made one after another and stored in its public
 * pointers, and the skip, count-down and play-again buttons call back into it. The time bar,
 * question, choices, cover, combo, answer marks, count-down and result all start switched off and
 * wait for the game to show them. The choice button, kanji button and result row are made once
 * each, without content, so the controller has to supply their words.
 */
#include "core/ColorManager.h"
#include "localization/HiddenTranslator.h"
#include "localization/LanguageTranslator.h"
#include "screens/games/GamesLayout.h"
#include "screens/games/GamesScenes.h"
#include "screens/games/KanjiMatchingController.h"
#include "shell/InGameTopPanel.h"
#include "shell/anim/BlashOutObject.h"
#include "shell/anim/FadeInObject.h"
#include "shell/anim/QuickShowObject.h"
#include "shell/anim/SlideInObject.h"
#include "shell/anim/SparkBurst.h"

namespace {

constexpr float CONTENT_WIDTH = 940;
constexpr engine::Vec2 KANJI_BUTTON{160, 160};
constexpr engine::Vec2 CHOICE{900, 130};

// A big mark that shows for a moment after an answer.
engine::Object* Mark(engine::Object* parent, const std::string& name, const std::string& glyph,
                     engine::Color color) {
    // The right and the wrong mark share this position and size, so they would lie on top of each
    // other if both were on. Keep the fade-in (0.2) shorter than the showing time (0.6), or the
    // mark is gone before it can be fully seen.
    engine::Object* mark = parent->CreateChild(name);
    games::PlaceTop(mark, 330, 300, {200, 200});
    auto* text = kit::Caption(mark, kit::Words::Plain(glyph), kit::Type::Title);
    text->fontSize = 150;
    text->color = color;
    text->alignment = engine::TextAnchor::MiddleCenter;
    mark->AddComponent<anim::QuickShowObject>()->timeToShow = 0.6f;
    mark->AddComponent<anim::FadeInObject>()->duration = 0.2f;
    mark->SetActive(false);
    return mark;
}

}  // namespace

void BuildKanjiMatchingGame(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    root->AddComponent<LanguageTranslator>();
    // Added before its elements exist because the button actions below capture this pointer. Its
    // element pointers stay null until the lines further down fill them, so nothing may use them
    // before this function has finished.
    auto* c = root->AddComponent<KanjiMatchingController>();

    engine::Object* title =
        kit::Label(root, "TextTitle", kit::Words::Key("game.kanjimatchinggame"), kit::Type::Title, 90)
            ->GetObject();
    title->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
    games::PlaceTop(title, -60, 40, {CONTENT_WIDTH - 120, 90});

    // Score and word count share one row: both are 480 wide at y 180, and their offsets of -230
    // and 230 put them side by side. The score is aligned left and the count right, so the two
    // texts grow towards each other from the outer edges.
    c->textScore = kit::Label(root, "TextScore", kit::Words::Plain("0"), kit::Type::Heading, 70);
    c->textScore->alignment = engine::TextAnchor::MiddleLeft;
    c->textScore->color = ColorManager::Primary;
    games::PlaceTop(c->textScore->GetObject(), -230, 180, {480, 70});
    c->currentWords = kit::Label(root, "CurrentWords", kit::Words::Plain(" / "), kit::Type::Heading, 70);
    c->currentWords->alignment = engine::TextAnchor::MiddleRight;
    games::PlaceTop(c->currentWords->GetObject(), 230, 180, {480, 70});

    // The time bar shrinks towards its left end.
    engine::Object* time = root->CreateChild("PanelTime");
    kit::OutOfStack(time);
    // The offset of half the content width to the left of the middle is the bar's left end. The
    // pivot is set to that top left corner so that a change of width moves the right end alone: at
    // 470 of 940 the bar runs from -470 to 0. With a centred pivot it would shrink from both
    // sides.
    time->rect.Place({0.5f, 1}, {-CONTENT_WIDTH / 2, -270}, {CONTENT_WIDTH, 20});
    time->rect.pivot = {0, 1};
    time->AddComponent<engine::Image>()->color = ColorManager::Primary;
    time->SetActive(false);
    c->panelTime = time;

    // The kanji picked and its info, the word once found.
    c->textKanjiValue = kit::Label(root, "TextKanjiValue", kit::Words::None(), kit::Type::Title, 200);
    c->textKanjiValue->fontSize = 130;
    games::PlaceTop(c->textKanjiValue->GetObject(), -300, 320, {300, 220});
    c->textKanjiInfo = kit::Label(root, "TextKanjiInfo", kit::Words::None(), kit::Type::Body, 220);
    c->textKanjiInfo->alignment = engine::TextAnchor::MiddleLeft;
    games::PlaceTop(c->textKanjiInfo->GetObject(), 150, 320, {620, 220});
    c->textWordInfo = kit::Label(root, "TextWordInfo", kit::Words::None(), kit::Type::Lead, 100);
    games::PlaceTop(c->textWordInfo->GetObject(), 0, 560, {CONTENT_WIDTH, 100});

    // The question: the reading, with the skip controls.
    engine::Object* questionCard = kit::Card(root, "PanelQuestion", {CONTENT_WIDTH, 420});
    games::PlaceTop(questionCard, 0, 700, {CONTENT_WIDTH, 420});
    engine::Object* reading = questionCard->CreateChild("Question");
    // The reading takes the upper 60% of the card. The lower 40% of 420 is 168, which holds the
    // skip buttons: 30 margin plus 110 height makes 140, so 28 stay free between them and the
    // reading.
    reading->rect.SetAnchors({0, 0.4f}, {1, 1}, {30, 0}, {-30, -20});
    c->question = kit::Caption(reading, kit::Words::None(), kit::Type::Title);
    c->question->fontSize = 80;
    c->question->alignment = engine::TextAnchor::MiddleCenter;
    reading->AddComponent<anim::SlideInObject>()->Duration = 0.4f;
    engine::Button* skip =
        kit::Button(questionCard, "ButtonSkip", kit::Words::Key("kanjimatching.info.skipword"),
                    kit::SECONDARY, {420, 110}, [c] { c->SkipThisWord(); });
    skip->GetObject()->rect.Place({0, 0}, {30, 30}, {420, 110});
    c->buttonSkip = skip->GetObject();
    engine::Button* skipAll =
        kit::Button(questionCard, "ButtonSkipAll", kit::Words::Key("kanjimatching.info.skipall"),
                    kit::SECONDARY, {420, 110}, [c] { c->SkipAll(); });
    // Mirrors the other skip button from the right corner. The two fit the 940 wide card with a
    // gap of 40: the left one ends at 30 + 420 = 450 and this one begins at 940 - 450 = 490. Wider
    // buttons would close that gap.
    skipAll->GetObject()->rect.Place({1, 0}, {-30, 30}, {420, 110});
    // The label is looked up as the button's child named "Text". That child must exist, since its
    // component is read straight from the result; the test covers the missing component alone.
    if (auto* label = skipAll->GetObject()->Find("Text")->GetComponent<engine::Text>())
        label->fontSize = 28;
    c->buttonSkipAll = skipAll->GetObject();
    questionCard->AddComponent<HiddenTranslator>();
    questionCard->SetActive(false);
    c->panelQuestion = questionCard;

    // The four choices, in the question's place.
    engine::Object* meanings = root->CreateChild("PanelMeanings");
    // Same top and width as the question card, so the two are meant to be shown in turn, not
    // together. The height suits KanjiMatchingController::CHOICES: 4 buttons of 130 and 3 gaps of
    // 20 need 580 of the 600. A fifth would need 730 and run past y 1400, where the kanji row
    // begins.
    games::PlaceTop(meanings, 0, 700, {CONTENT_WIDTH, 600});
    kit::Column(meanings, {.spacing = 20});
    // Has neither words nor a click action yet. Both must be set for each question step before a
    // press can count as an answer.
    engine::Button* choice =
        kit::Button(meanings, "ButtonMeaning", kit::Words::None(), kit::LIGHT, CHOICE, nullptr);
    c->buttonMeaning = choice->GetObject();
    meanings->AddComponent<anim::SlideInObject>()->Direction = "b2t";
    meanings->GetComponent<anim::SlideInObject>()->Duration = 0.3f;
    meanings->SetActive(false);
    c->panelMeanings = meanings;

    // The kanji of the set.
    engine::Object* buttons = root->CreateChild("PanelButtonsWrapper");
    // Five kanji buttons fit the row: 5 x 160 + 4 x 24 = 896 of 940. A sixth would need 1080, so a
    // larger set calls for smaller buttons or a second row.
    games::PlaceTop(buttons, 0, 1400, {CONTENT_WIDTH, KANJI_BUTTON.y});
    kit::Row(buttons, {.spacing = 24, .align = engine::TextAnchor::MiddleCenter});
    engine::Button* perl =
        kit::Button(buttons, "ButtonPerl", kit::Words::None(), kit::PRIMARY, KANJI_BUTTON, nullptr);
    perl->GetObject()->Find("Text")->GetComponent<engine::Text>()->fontSize = 80;
    perl->GetObject()->AddComponent<anim::SparkBurst>();
    c->buttonPerl = perl->GetObject();
    c->panelButtonsWrapper = buttons;
    engine::Object* cover = root->CreateChild("PanelMeaningsCover");
    // Reaches 20 past the kanji row on every side: it starts at 1380 instead of 1400 and is 40
    // wider and higher. If the row is moved or resized, this has to follow. The colour is partly
    // transparent, so the kanji stay visible while covered.
    games::PlaceTop(cover, 0, 1380, {CONTENT_WIDTH + 40, KANJI_BUTTON.y + 40});
    cover->AddComponent<engine::Image>()->color = {0.094f, 0.114f, 0.165f, 0.75f};
    cover->SetActive(false);
    c->panelMeaningsCover = cover;

    // Combo and the answer marks.
    engine::Object* combo = root->CreateChild("PanelCombo");
    games::PlaceTop(combo, 300, 1620, {340, 120});
    c->textCombo = kit::Caption(combo, kit::Words::None(), kit::Type::Heading);
    c->textCombo->color = ColorManager::Primary;
    c->textCombo->alignment = engine::TextAnchor::MiddleCenter;
    // Two echoes of the combo text burst outwards one after the other: the first at once to 1.6,
    // the second after 0.1 to 2.2. The loop variable also picks which controller pointer receives
    // the text, 1 for textEmphasize1 and 2 for textEmphasize2.
    for (int i = 1; i <= 2; ++i) {
        engine::Object* emphasis = combo->CreateChild("TextEmphasize" + std::to_string(i));
        emphasis->rect.Stretch();
        auto* text = kit::Caption(emphasis, kit::Words::None(), kit::Type::Heading);
        text->color = ColorManager::Primary;
        text->alignment = engine::TextAnchor::MiddleCenter;
        auto* burst = emphasis->AddComponent<anim::BlashOutObject>();
        burst->blashScale = i == 1 ? 1.6f : 2.2f;
        burst->delay = i == 1 ? 0 : 0.1f;
        (i == 1 ? c->textEmphasize1 : c->textEmphasize2) = text;
    }
    combo->SetActive(false);
    c->panelCombo = combo;
    c->panelCorrect = Mark(root, "PanelCorrect", "○", ColorManager::Primary);
    c->panelIncorrect = Mark(root, "PanelIncorrect", "×", ColorManager::Danger);

    // The count-down before the first question.
    engine::Object* ready = kit::Panel(root, "PanelReady", kit::Shown::No);
    kit::Backdrop(ready, {0, 0, 0, 0.7f});
    engine::Object* readyCard =
        kit::Column(kit::Card(ready, "Card", {CONTENT_WIDTH, 760}, kit::Surface::Dialog),
                    {.spacing = kit::GAP, .padding = {60, 60, 70, 60}});
    kit::Label(readyCard, "TextIntroduce", kit::Words::Key("kanjimatching.info.introduce"), kit::Type::Body);
    kit::Label(readyCard, "TextReady", kit::Words::Key("kanjimatching.info.ready"), kit::Type::Body);
    // The starting text equals COUNTDOWNREADY_TIME; change both together, or the first number
    // shown will not match the count.
    c->textCountDown = kit::Label(readyCard, "TextCountDown", kit::Words::Plain("6"), kit::Type::Title, 160);
    c->textCountDown->fontSize = 120;
    c->textCountDown->color = ColorManager::Primary;
    kit::Button(readyCard, "ButtonSkipCountDown", kit::Words::Key("share.skip"), kit::PRIMARY,
                kit::BUTTON_SMALL, [c] { c->SkipCountDownReady(); });
    c->panelReady = ready;

    // The result.
    engine::Object* result = kit::Panel(root, "ResultPanel", kit::Shown::No);
    kit::Backdrop(result, {0, 0, 0, 0.7f});
    engine::Object* resultCard =
        kit::Column(kit::Card(result, "Card", {CONTENT_WIDTH, 1500}, kit::Surface::Dialog),
                    {.spacing = kit::GAP, .padding = {60, 60, 70, 60}});
    kit::Label(resultCard, "Title", kit::Words::Key("share.finished"), kit::Type::Heading);
    // The view is the fixed window that clips, the content the long list moved inside it. At the
    // height of 1000, 12 rows fit without scrolling: 12 x 70 + 11 x 10 = 950.
    engine::Object* view =
        kit::Grow(kit::Sized(resultCard->CreateChild("View"), {CONTENT_WIDTH - 120, 1000}));
    view->AddComponent<engine::RectMask>();
    engine::Object* content = view->CreateChild("ResultWordsScrollContent");
    // Anchored to the view's top edge with the pivot at the top, so the list grows downwards as
    // rows are added. The width follows the view, and the height of 0 is only a start that the
    // size fitter replaces.
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    content->rect.pivot = {0.5f, 1};
    content->rect.sizeDelta = {0, 0};
    kit::Column(content, {.spacing = 10});
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    view->AddComponent<engine::ScrollRect>()->content = content;
    // Pattern for one practised word: the word fills the row up to the last 80, which are kept for
    // the star text, so a long word cannot run under the stars' area. It stays off, since it holds
    // no word itself.
    engine::Object* row = kit::Sized(content->CreateChild("ResultTextPanel"), {CONTENT_WIDTH - 120, 70});
    engine::Object* rowWord = row->CreateChild("TextWord");
    rowWord->rect.SetAnchors({0, 0}, {1, 1}, {0, 0}, {-80, 0});
    kit::Caption(rowWord, kit::Words::None(), kit::Type::Body)->alignment = engine::TextAnchor::MiddleLeft;
    engine::Object* rowStar = row->CreateChild("TextStar");
    rowStar->rect.SetAnchors({1, 0}, {1, 1}, {-80, 0}, {0, 0});
    auto* star = kit::Caption(rowStar, kit::Words::None(), kit::Type::Body);
    star->color = ColorManager::Primary;
    star->alignment = engine::TextAnchor::MiddleRight;
    row->SetActive(false);
    c->resultTextPanel = row;
    c->resultWordsScrollContent = content;
    c->textResultEmpty = kit::Label(resultCard, "TextResultEmpty",
                                    kit::Words::Key("kanjimatching.info.resultempty"), kit::Type::Body)
                             ->GetObject();
    kit::Button(resultCard, "ButtonPlayAgain", kit::Words::Key("share.playagain"), kit::PRIMARY,
                kit::BUTTON_SMALL, [c] { c->PlayAgain(); });
    c->resultPanel = result;
    // A child of the result panel, not of the root, so it can be seen only while that panel is on.
    engine::Object* win = result->CreateChild("WinEffect");
    games::PlaceTop(win, 0, 120, {CONTENT_WIDTH, 160});
    auto* winText = kit::Caption(win, kit::Words::Key("share.victory"), kit::Type::Title);
    winText->color = ColorManager::Primary;
    winText->alignment = engine::TextAnchor::MiddleCenter;
    auto* burst = win->AddComponent<anim::BlashOutObject>();
    burst->originalScale = 1;
    burst->blashScale = 1.8f;
    burst->duration = 0.8f;
    burst->NeedDisable = true;
    win->SetActive(false);
    c->winEffect = win;

    // The last screen element the controller's header lists; from here on each of them has been
    // assigned. A new element in the header needs its own assignment in this function.
    c->topPanel =
        BuildInGameTopPanel(root, {"kanjimatching.game.help.total", "kanjimatching.game.help.scores",
                                   "kanjimatching.game.help.time", "kanjimatching.game.help.combo",
                                   "kanjimatching.game.help.question", "kanjimatching.game.help.step1",
                                   "kanjimatching.game.help.step2", "kanjimatching.game.help.step3"});
}
