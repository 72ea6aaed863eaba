#include "screens/kanjilist/KanjiPopupScenes.h"

#include <string>

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/kanjilist/PopupExampleController.h"
#include "screens/kanjilist/PopupKanjiDetailController.h"
#include "screens/kanjilist/PopupKanjiUnlockController.h"
#include "shell/PopupController.h"
#include "shell/kit/Kit.h"

namespace {

constexpr float CARD_WIDTH = 980;
constexpr float INNER = CARD_WIDTH - 2 * 40;
constexpr float KEY_WIDTH = 250;
constexpr engine::Vec2 SEGMENT{76, 22};
constexpr engine::Vec2 WORD_ROW{INNER, 150};
constexpr engine::Vec2 SMALL_BUTTON{290, 96};

// A hidden popup panel over the screen: a dim backdrop and a card with a column.
engine::Object* PopupCard(engine::Object* root, const std::string& name, engine::Vec2 size,
                          engine::Object** card) {
    engine::Object* panel = kit::Panel(root, name, kit::Shown::No);
    panel->AddComponent<PopupController>();
    panel->AddComponent<engine::Image>()->color = ColorManager::Dim;
    *card = kit::Column(kit::Card(panel, "Card", size, kit::Surface::Dialog, ColorManager::Card),
                        {.spacing = 14, .padding = {40, 40, 40, 40}});
    return panel;
}

engine::Button* CloseButton(engine::Object* card, engine::Object* panel) {
    engine::Object* close = kit::OutOfStack(
        kit::Button(card, "ButtonClose", kit::Words::Plain("✕"), kit::SECONDARY, {90, 90}, [panel] {
            panel->GetComponent<PopupController>()->ClosePopup();
        })->GetObject());
    close->rect.anchorMin = close->rect.anchorMax = {1, 1};
    close->rect.pivot = {1, 1};
    close->rect.anchoredPosition = {-20, -20};
    return close->GetComponent<engine::Button>();
}

engine::Text* White(engine::Text* text) {
    text->color = ColorManager::White;
    return text;
}

// A line "key: value" of the detail: the key translated, the value filled by the popup.
engine::Text* InfoLine(engine::Object* card, const std::string& name, const char* key, float height = 56) {
    engine::Object* line = kit::Row(kit::Sized(card->CreateChild(name), {INNER, height}),
                                    {.spacing = 10, .align = engine::TextAnchor::MiddleLeft});
    engine::Object* k = kit::Sized(line->CreateChild("Key"), {KEY_WIDTH, height});
    engine::Text* keyText = kit::Caption(k, kit::Words::Key(key), kit::Type::Small);
    keyText->alignment = engine::TextAnchor::MiddleLeft;
    engine::Object* v = kit::Sized(line->CreateChild("Value"), {INNER - KEY_WIDTH - 10, height});
    engine::Text* value = White(kit::Caption(v, kit::Words::None(), kit::Type::Body));
    value->alignment = engine::TextAnchor::MiddleLeft;
    value->fontSize = 34;
    return value;
}

engine::Text* RowLabel(engine::Object* row, const std::string& name, engine::Vec2 min, engine::Vec2 max,
                       float size, engine::TextAnchor align) {
    engine::Object* o = row->CreateChild(name);
    o->rect.SetAnchors(min, max, {20, 6}, {-20, -6});
    engine::Text* text = White(kit::Caption(o, kit::Words::None(), kit::Type::Small));
    text->fontSize = size;
    text->alignment = align;
    return text;
}

engine::Button* WordRow(engine::Object* parent) {
    engine::Object* row = kit::Card(parent, "Word" + std::to_string(parent->ChildCount()), WORD_ROW,
                                    kit::Surface::Card, engine::Color{1, 1, 1, 0.06f});
    auto* button = row->AddComponent<engine::Button>();
    RowLabel(row, "Word", {0, 0.45f}, {0.55f, 1}, 44, engine::TextAnchor::MiddleLeft);
    RowLabel(row, "Reading", {0.5f, 0.45f}, {0.8f, 1}, 28, engine::TextAnchor::MiddleLeft)->color =
        ColorManager::Information;
    RowLabel(row, "Meaning", {0, 0}, {0.85f, 0.5f}, 28, engine::TextAnchor::MiddleLeft);
    RowLabel(row, "Learnt", {0.7f, 0.5f}, {0.9f, 1}, 26, engine::TextAnchor::MiddleRight);
    engine::Object* idiom = row->CreateChild("Idiom");
    idiom->rect.SetAnchors({0, 1}, {0, 1}, {4, -34}, {14, -4});
    idiom->AddComponent<engine::Image>()->color = ColorManager::Primary;
    engine::Object* mark = row->CreateChild("Bookmark");
    mark->rect.SetAnchors({1, 0.5f}, {1, 0.5f}, {-90, -35}, {-20, 35});
    mark->AddComponent<engine::Image>()->color = ColorManager::Information;
    mark->AddComponent<engine::Button>();
    RowLabel(mark, "Icon", {0, 0}, {1, 1}, 34, engine::TextAnchor::MiddleCenter)->text = "★";
    return button;
}

engine::Object* Detail(engine::Object* root, engine::Object* unlockPanel, engine::Object* examplePanel) {
    engine::Object* card = nullptr;
    engine::Object* panel = PopupCard(root, "PopupKanjiDetail", {CARD_WIDTH, 1560}, &card);
    auto* d = panel->AddComponent<PopupKanjiDetailController>();
    CloseButton(card, panel);
    d->kanjiMain = White(kit::Label(card, "TextKanji", kit::Words::None(), kit::Type::Title, 190));
    d->kanjiMain->fontSize = 150;
    d->pronounce = InfoLine(card, "LinePronounce", "kanjilist.detail.pronounce", 80);
    d->meaning = InfoLine(card, "LineMeaning", "kanjilist.detail.meaning", 80);
    d->radical = InfoLine(card, "LineRadical", "kanjilist.detail.radical");
    d->stroke = InfoLine(card, "LineStroke", "kanjilist.detail.stroke");
    d->grade = InfoLine(card, "LineGrade", "kanjilist.detail.grade");
    d->level = InfoLine(card, "LineLevel", "kanjilist.detail.level");
    d->panelLevelBar = kit::Row(kit::Sized(card->CreateChild("PanelLevelBar"), {INNER, SEGMENT.y}),
                                {.spacing = 6, .align = engine::TextAnchor::MiddleCenter});
    for (int i = 0; i < 10; ++i)
        kit::Sized(d->panelLevelBar->CreateChild("Segment" + std::to_string(i)), SEGMENT)
            ->AddComponent<engine::Image>()
            ->color = ColorManager::LevelBarNormal;
    d->similarList = InfoLine(card, "LineSimilar", "kanjilist.detail.similar", 70);
    engine::Object* similarLine = d->similarList->GetObject()->Parent();
    d->similarList->GetObject()->GetComponent<engine::LayoutElement>()->preferredWidth =
        INNER - KEY_WIDTH - 120;
    d->openSimilarListButton =
        kit::Button(similarLine, "ButtonOpenSimilar", kit::Words::Plain("≫"), kit::SECONDARY, {90, 70}, [d] {
            d->OpenSimilarList();
        })->GetObject();

    engine::Object* actions = kit::Row(kit::Sized(card->CreateChild("Actions"), {INNER, SMALL_BUTTON.y}),
                                       {.spacing = 18, .align = engine::TextAnchor::MiddleCenter});
    d->unlockButton =
        kit::Button(actions, "ButtonUnlock", kit::Words::Key("kanjilist.unlock.unlockthiskanji"),
                    kit::PRIMARY, SMALL_BUTTON, [d] { d->ShowUnlockPanel(); })
            ->GetObject();
    d->resetButton = kit::Button(actions, "ButtonReset", kit::Words::Key("kanjilist.unlock.resetthiskanji"),
                                 kit::DANGER, SMALL_BUTTON, [d] { d->ResetKanji(); })
                         ->GetObject();
    d->buttonHideLearnt =
        kit::Button(actions, "ButtonHideLearnt", kit::Words::Key("kanjilist.detail.hidelearnt"),
                    kit::SECONDARY, SMALL_BUTTON, [d] { d->HideLearnt(); })
            ->GetObject();
    d->buttonShowLearnt =
        kit::Button(actions, "ButtonShowLearnt", kit::Words::Key("kanjilist.detail.showlearnt"),
                    kit::SECONDARY, SMALL_BUTTON, [d] { d->ShowLearnt(); })
            ->GetObject();
    for (engine::Object* b : {d->unlockButton, d->resetButton, d->buttonHideLearnt, d->buttonShowLearnt})
        if (engine::Object* text = b->Find("Text"))
            text->GetComponent<engine::Text>()->fontSize = 28;

    White(
        kit::Label(card, "TextPairList", kit::Words::Key("kanjilist.detail.pairlist"), kit::Type::Small, 44));
    d->pairListContainer = kit::ScrollView(card, "ScrollWords", {INNER, 560}, {.spacing = 10});
    d->makeWordRow = &WordRow;

    engine::Object* hint = kit::OutOfStack(kit::Card(panel, "PanelTutorialStep5", {CARD_WIDTH, 220},
                                                     kit::Surface::Card, ColorManager::DialogHint));
    hint->rect.anchorMin = hint->rect.anchorMax = {0.5f, 0};
    hint->rect.pivot = {0.5f, 0};
    hint->rect.anchoredPosition = {0, 40};
    engine::Object* hintText = hint->CreateChild("Text");
    hintText->rect.SetAnchors({0, 0}, {1, 1}, {40, 20}, {-40, -20});
    White(kit::Caption(hintText, kit::Words::Key("tutorial.step.5"), kit::Type::Intro));
    hint->GetComponent<engine::Image>()->raycastTarget = false;
    hint->SetActive(false);
    d->panelTutorialStep5 = hint;

    d->popupUnlock = unlockPanel;
    d->popupExample = examplePanel;
    return panel;
}

engine::Object* Unlock(engine::Object* root, engine::Object** confirm) {
    engine::Object* card = nullptr;
    engine::Object* panel = PopupCard(root, "PopupKanjiUnlock", {CARD_WIDTH, 900}, &card);
    auto* u = panel->AddComponent<PopupKanjiUnlockController>();
    CloseButton(card, panel);
    kit::Space(card, 60);
    White(kit::Label(card, "TextIntroduce", kit::Words::Key("kanjilist.unlock.introduce"), kit::Type::Body));
    u->unlockingKanji = White(kit::Label(card, "TextKanji", kit::Words::None(), kit::Type::Title, 200));
    u->unlockingKanji->fontSize = 150;
    White(kit::Label(card, "TextQuestion", kit::Words::Key("kanjilist.unlock.question"), kit::Type::Body));
    u->textInputAnswer =
        kit::Field(card, "InputAnswer", kit::Hint::Key("kanjilist.unlock.placeholder"), kit::Secret::No, 8);
    u->textInputAnswer->onValueChanged.Add([u](const std::string&) { u->CheckUnlockAnswer(); });
    kit::Space(card, 20);
    *confirm = kit::Button(card, "ButtonConfirmUnlock", kit::Words::Key("kanjilist.unlock.unlockthiskanji"),
                           kit::PRIMARY, kit::BUTTON_SMALL, {})
                   ->GetObject();
    (*confirm)->SetActive(false);
    u->buttonConfirmUnlock = *confirm;
    return panel;
}

engine::Object* Example(engine::Object* root) {
    engine::Object* card = nullptr;
    engine::Object* panel = PopupCard(root, "PopupExample", {CARD_WIDTH, 700}, &card);
    auto* e = panel->AddComponent<PopupExampleController>();
    CloseButton(card, panel);
    kit::Space(card, 60);
    e->exampleWord = White(kit::Label(card, "TextWord", kit::Words::None(), kit::Type::Title, 130));
    e->exampleWord->fontSize = 90;
    e->exampleMeaning = White(kit::Label(card, "TextMeaning", kit::Words::None(), kit::Type::Body));
    // The word records carry no example sentence: the area stays, empty.
    e->textExample = kit::Sized(card->CreateChild("TextExample"), {INNER, 200});
    kit::Caption(e->textExample, kit::Words::None(), kit::Type::Intro);
    return panel;
}

}  // namespace

engine::Object* BuildKanjiPopups(engine::Object* root) {
    engine::Object* confirm = nullptr;
    engine::Object* unlock = Unlock(root, &confirm);
    engine::Object* example = Example(root);
    engine::Object* detail = Detail(root, unlock, example);
    // Drawn above the detail popup, which opens them.
    unlock->SetAsLastSibling();
    example->SetAsLastSibling();
    auto* d = detail->GetComponent<PopupKanjiDetailController>();
    // The right answer goes on to the unlock road of the kanji the detail popup showed.
    confirm->GetComponent<engine::Button>()->onClick.Add([d, unlock] {
        unlock->GetComponent<PopupController>()->ClosePopup();
        d->UnlockSelectedKanji();
    });
    return detail;
}
