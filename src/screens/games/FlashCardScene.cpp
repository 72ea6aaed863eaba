#include "core/ColorManager.h"
#include "localization/LanguageTranslator.h"
#include "screens/games/FlashCardGameController.h"
#include "screens/games/GamesLayout.h"
#include "screens/games/GamesScenes.h"
#include "shell/InGameTopPanel.h"
#include "shell/anim/SlideInObject.h"

namespace {

constexpr float CONTENT_WIDTH = 940;
constexpr engine::Vec2 CARD{940, 940};
constexpr engine::Vec2 WORD_ROW{880, 170};
constexpr engine::Vec2 SMALL_ICON{90, 90};

// The word-row template: hidden, reused for every row.
engine::Object* WordRowTemplate(engine::Object* parent) {
    engine::Object* row = kit::Card(parent, "WordRow", WORD_ROW, kit::Surface::Card, ColorManager::Secondary);
    engine::Object* word = row->CreateChild("TextWord");
    word->rect.SetAnchors({0, 0.5f}, {1, 1}, {30, 0}, {-330, -10});
    kit::Caption(word, kit::Words::None(), kit::Type::Lead)->alignment = engine::TextAnchor::MiddleLeft;
    engine::Object* meaning = row->CreateChild("TextMeaning");
    meaning->rect.SetAnchors({0, 0}, {1, 0.5f}, {30, 10}, {-330, 0});
    auto* meaningText = kit::Caption(meaning, kit::Words::None(), kit::Type::Body);
    meaningText->alignment = engine::TextAnchor::MiddleLeft;
    meaningText->fontSize = 30;
    meaningText->wrap = false;
    engine::Object* id = row->CreateChild("TextID");
    id->rect.Place({1, 1}, {-20, -8}, {120, 34});
    auto* idText = kit::Caption(id, kit::Words::None(), kit::Type::Body);
    idText->fontSize = 24;
    idText->color = ColorManager::Information;
    idText->alignment = engine::TextAnchor::UpperRight;
    engine::Object* idiom = row->CreateChild("MarkIdiom");
    idiom->rect.Place({1, 0}, {-20, 8}, {120, 34});
    auto* idiomText = kit::Caption(idiom, kit::Words::Plain("四字"), kit::Type::Body);
    idiomText->fontSize = 24;
    idiomText->color = ColorManager::Primary;
    idiomText->alignment = engine::TextAnchor::LowerRight;

    engine::Object* controls = row->CreateChild("Controls");
    controls->rect.Place({1, 0.5f}, {-20, -12}, {300, 100});
    engine::Toggle* check = games::CheckBox(controls, "Toggle", kit::Words::None(), {80, 80});
    check->GetObject()->rect.Place({0, 0.5f}, {0, 0}, {80, 80});
    engine::Button* bookmark =
        games::IconButton(controls, "ButtonBookmark", "B", ColorManager::Information, SMALL_ICON, nullptr);
    bookmark->GetObject()->rect.Place({0.5f, 0.5f}, {10, 0}, SMALL_ICON);
    engine::Button* second =
        games::IconButton(controls, "ButtonSecond", "", {0, 0, 0, 0}, SMALL_ICON, nullptr);
    second->GetObject()->rect.Place({1, 0.5f}, {0, 0}, SMALL_ICON);
    engine::Object* icons = second->GetObject()->Find("Icon");
    icons->SetName("IconNotLearn");
    icons->GetComponent<engine::Image>()->color = ColorManager::Danger;
    icons->Find("Glyph")->GetComponent<engine::Text>()->text = "-";
    engine::Object* again = second->GetObject()->CreateChild("IconLearnAgain");
    again->rect.Stretch();
    again->AddComponent<engine::Image>()->color = ColorManager::Primary;
    engine::Object* againGlyph = again->CreateChild("Glyph");
    againGlyph->rect.Stretch();
    auto* againText = kit::Caption(againGlyph, kit::Words::Plain("+"), kit::Type::Body);
    againText->alignment = engine::TextAnchor::MiddleCenter;
    againText->color = ColorManager::TextOnPrimary;
    again->SetActive(false);
    row->SetActive(false);
    return row;
}

}  // namespace

void BuildFlashCardGame(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    root->AddComponent<LanguageTranslator>();
    auto* c = root->AddComponent<FlashCardGameController>();

    engine::Object* wrapper = root->CreateChild("PanelWrapper");
    wrapper->rect.Stretch();
    kit::OutOfStack(wrapper);
    c->panelWrapper = wrapper;

    c->textTitle =
        kit::Label(wrapper, "TextTitle", kit::Words::Plain("Kanji Flash Card"), kit::Type::Title, 90);
    c->textTitle->alignment = engine::TextAnchor::MiddleLeft;
    games::PlaceTop(c->textTitle->GetObject(), -60, 40, {CONTENT_WIDTH - 120, 90});

    c->currentWords = kit::Label(wrapper, "CurrentWords", kit::Words::Plain(" / "), kit::Type::Heading, 70);
    c->currentWords->alignment = engine::TextAnchor::MiddleLeft;
    games::PlaceTop(c->currentWords->GetObject(), -230, 190, {480, 70});
    c->toggleHideLeant =
        games::CheckBox(wrapper, "ToggleHideLeant", kit::Words::Key("flashcard.game.hidelearnt"), {460, 70});
    games::PlaceTop(c->toggleHideLeant->GetObject(), 240, 190, {460, 70});
    c->toggleHideLeant->onValueChanged.Add([c](bool) { c->ChangeHideLearnt(); });

    // The card: tap to turn it over.
    engine::Object* card = kit::Card(wrapper, "PanelQuestion", CARD, kit::Surface::Card);
    games::PlaceTop(card, 0, 300, CARD);
    card->AddComponent<engine::Button>()->onClick.Add([c] { c->SwitchCardDetail(); });
    c->panelQuestion = card;
    c->panelQuestionSlide = card->AddComponent<anim::SlideInObject>();
    c->panelQuestionSlide->IsHandleManually = true;
    c->panelQuestionSlide->Distance = 80;
    c->panelQuestionSlide->Duration = 0.4f;
    engine::Object* front = card->CreateChild("Question");
    front->rect.Stretch();
    c->question = kit::Caption(front, kit::Words::None(), kit::Type::Title);
    c->question->alignment = engine::TextAnchor::MiddleCenter;
    c->question->fontSize = 82;
    c->questionSlide = front->AddComponent<anim::SlideInObject>();
    c->questionSlide->IsHandleManually = true;
    c->questionSlide->Direction = "b2t";
    c->questionSlide->Distance = 40;
    c->questionSlide->Duration = 0.4f;
    engine::Object* back = card->CreateChild("Detail");
    back->rect.SetAnchors({0, 0}, {1, 1}, {60, 60}, {-60, -60});
    c->detail = kit::Caption(back, kit::Words::None(), kit::Type::Lead);
    c->detail->alignment = engine::TextAnchor::MiddleCenter;
    back->SetActive(false);

    // The word panel, in the card's place.
    engine::Object* words = kit::Card(wrapper, "PanelWord", CARD, kit::Surface::Card);
    games::PlaceTop(words, 0, 300, CARD);
    c->panelWord = words;
    engine::Object* view = words->CreateChild("View");
    view->rect.SetAnchors({0, 0}, {1, 1}, {30, 30}, {-30, -30});
    view->AddComponent<engine::RectMask>();
    engine::Object* container = view->CreateChild("Container");
    container->rect.anchorMin = {0, 1};
    container->rect.anchorMax = {1, 1};
    container->rect.pivot = {0.5f, 1};
    container->rect.sizeDelta = {0, 0};
    kit::Column(container, {.spacing = 16});
    container->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = container;
    c->panelWordScroll = scroll;
    c->panelWordContainer = container;
    c->wordRowTemplate = WordRowTemplate(words);
    words->SetActive(false);

    // Under the card: back, the words control (count / kanji), later and known.
    constexpr float CONTROLS_TOP = 1270;
    kit::Button(wrapper, "ButtonBack", kit::Words::Plain("<"), kit::SECONDARY, {150, 130},
                [c] { c->BackCard(); });
    games::PlaceTop(root->Find("PanelWrapper/ButtonBack"), -395, CONTROLS_TOP, {150, 130});
    engine::Button* expand = kit::Button(wrapper, "ButtonExpand", kit::Words::Plain("0/0"), kit::SECONDARY,
                                         {280, 130}, [c] { c->ExpandVocab(); });
    games::PlaceTop(expand->GetObject(), 0, CONTROLS_TOP, {280, 130});
    c->buttonExpand = expand->GetObject();
    c->textWordsCount = expand->GetObject()->Find("Text")->GetComponent<engine::Text>();
    engine::Button* collapse = kit::Button(wrapper, "ButtonCollapse", kit::Words::None(), kit::PRIMARY,
                                           {280, 130}, [c] { c->CollapseCurrentVocab(); });
    games::PlaceTop(collapse->GetObject(), 0, CONTROLS_TOP, {280, 130});
    c->buttonCollapse = collapse->GetObject();
    c->buttonCollapseLabel = collapse->GetObject()->Find("Text")->GetComponent<engine::Text>();
    collapse->GetObject()->SetActive(false);

    engine::Button* later = kit::Button(wrapper, "ButtonLater", kit::Words::Key("flashcard.game.later"),
                                        kit::SECONDARY, kit::BUTTON_HALF, [c] { c->SetLater(); });
    games::PlaceTop(later->GetObject(), -240, CONTROLS_TOP + 180, kit::BUTTON_HALF);
    engine::Button* known = kit::Button(wrapper, "ButtonKnown", kit::Words::Key("flashcard.game.known"),
                                        kit::PRIMARY, kit::BUTTON_HALF, [c] { c->Confirm(); });
    games::PlaceTop(known->GetObject(), 240, CONTROLS_TOP + 180, kit::BUTTON_HALF);

    // The result.
    engine::Object* result = kit::Panel(root, "ResultPanel", kit::Shown::No);
    kit::Backdrop(result, {0, 0, 0, 0.7f});
    engine::Object* resultCard = kit::Card(result, "Card", {CONTENT_WIDTH, 1400}, kit::Surface::Dialog);
    kit::Column(resultCard, {.spacing = kit::GAP, .padding = {60, 60, 70, 60}});
    kit::Label(resultCard, "Title", kit::Words::Key("share.finished"), kit::Type::Heading);
    engine::Object* resultView =
        kit::Grow(kit::Sized(resultCard->CreateChild("View"), {CONTENT_WIDTH - 120, 900}));
    resultView->AddComponent<engine::RectMask>();
    engine::Object* resultText = resultView->CreateChild("TextResult");
    resultText->rect.anchorMin = {0, 1};
    resultText->rect.anchorMax = {1, 1};
    resultText->rect.pivot = {0.5f, 1};
    resultText->rect.sizeDelta = {0, 0};
    c->textResult = kit::Caption(resultText, kit::Words::None(), kit::Type::Body);
    c->textResult->alignment = engine::TextAnchor::UpperLeft;
    resultText->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    resultView->AddComponent<engine::ScrollRect>()->content = resultText;
    kit::Button(resultCard, "ButtonPlayAgain", kit::Words::Key("share.playagain"), kit::PRIMARY,
                kit::BUTTON_SMALL, [c] { c->PlayAgain(); });
    c->resultPanel = result;

    c->topPanel = BuildInGameTopPanel(
        root,
        {"flashcard.game.help.total", "flashcard.game.help.learntvocab", "flashcard.game.help.showvocab",
         "flashcard.game.help.hidevocab", "flashcard.game.help.marklearned", "flashcard.game.help.hideword",
         "flashcard.game.help.previous", "flashcard.game.help.skip", "flashcard.game.help.later",
         "flashcard.game.help.hidelearnt", "flashcard.intro.learned"});
}
