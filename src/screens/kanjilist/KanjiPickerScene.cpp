/*
 * Builds the kanji grid as a scroll view under one root object whose controller runs in "Select"
 * mode. The view's content object carries both the five-column layout and the paging component.
 * The controller gets that object and a function that makes one button, so no button is created
 * here.
 */
#include "screens/kanjilist/KanjiPickerScene.h"

#include <string>

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/kanjilist/KanjiListController.h"
#include "screens/kanjilist/KanjiListRules.h"
#include "shell/kit/Kit.h"
#include "shell/kit/PagedList.h"

namespace {

// Five buttons of 176 with four gaps of 12 take 928 units of width.
constexpr int COLUMNS = 5;
constexpr engine::Vec2 BUTTON{176, 190};
constexpr float GAP = 12;

engine::Text* Mark(engine::Object* parent, const std::string& name, engine::Vec2 min, engine::Vec2 max,
                   float size, engine::TextAnchor align, engine::Color colour) {
    engine::Object* o = parent->CreateChild(name);
    o->rect.SetAnchors(min, max, {12, 6}, {-12, -6});
    engine::Text* text = kit::Caption(o, kit::Words::None(), kit::Type::Small);
    text->fontSize = size;
    text->color = colour;
    text->alignment = align;
    return text;
}

// Passed to the controller as makeKanjiButton. The three texts start empty and are told apart by
// their child names, so a renamed child must be renamed wherever it is looked up.
engine::Button* PickerButton(engine::Object* parent, int index) {
    engine::Object* cell = kit::Card(parent, "ButtonKanji" + std::to_string(index), BUTTON,
                                     kit::Surface::Card, ColorManager::CellButtonNormal);
    Mark(cell, "Kanji", {0, 0.18f}, {1, 1}, 80, engine::TextAnchor::MiddleCenter, ColorManager::White);
    Mark(cell, "Grade", {0, 0.78f}, {1, 1}, 24, engine::TextAnchor::UpperLeft, ColorManager::Information);
    Mark(cell, "Level", {0, 0}, {1, 0.25f}, 24, engine::TextAnchor::LowerCenter, ColorManager::Information);
    return cell->AddComponent<engine::Button>();
}

}  // namespace

KanjiListController* BuildKanjiPicker(engine::Object* parent, engine::Vec2 size) {
    engine::Object* root = parent->CreateChild("KanjiPicker");
    root->rect.Stretch();
    auto* c = root->AddComponent<KanjiListController>();
    c->DisplayMode = "Select";
    engine::Object* content =
        kit::ScrollView(root, "ScrollKanji", size,
                        {.spacing = GAP, .padding = {0, 0, 6, 30}, .align = engine::TextAnchor::UpperLeft});
    content->GetComponent<kit::StackLayout>()->columns = COLUMNS;
    // Paging is set on the content object, and its page sizes come from the constants in
    // kanjilist.
    auto* pages = kit::PagedList::On(content);
    pages->pageSize = kanjilist::PAGE_BUTTONS;
    pages->firstPageSize = kanjilist::MAX_INIT_BUTTONS;
    pages->restJoins = kanjilist::REST_JOINS;
    pages->rowsPerFrame = 0;
    c->scrollViewContentKanji = content;
    c->makeKanjiButton = &PickerButton;
    return c;
}
