/*
 * Builds a static screen from a full canvas colour and four centred lines of text, each line a
 * child object of the canvas with its own band of height.
 */
#include "app/HelloScene.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"

using engine::Color;
using engine::Object;
using engine::Text;
using engine::TextAnchor;

namespace {

// The anchors are fractions of the parent: each line spans 5% to 95% of the width and `bottom` to
// `top` of the height. The label starts white and is returned so that the caller can recolour it.
Text* AddLine(Object* parent, const char* name, const char* text, float bottom, float top, float size) {
    Object* o = parent->CreateChild(name);
    o->rect.SetAnchors({0.05f, bottom}, {0.95f, top});
    auto* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color{1, 1, 1, 1};
    return label;
}

}  // namespace

// The bands run down from 0.78 to 0.32 and do not overlap; keep that when adding a line.
void BuildHelloScene(engine::Scene& scene) {
    Object* canvas = scene.CreateRoot("Canvas");
    auto* background = canvas->AddComponent<engine::Image>();
    background->color = Color::FromBytes(24, 32, 56);
    background->raycastTarget = false;
    AddLine(canvas, "Title", "<b>Mirelo</b>", 0.62f, 0.78f, 150)->color = Color::FromBytes(255, 200, 80);
    AddLine(canvas, "Japanese", "毎日、漢字を学ぼう", 0.50f, 0.60f, 72);
    AddLine(canvas, "Vietnamese", "Học chữ Hán mỗi ngày", 0.40f, 0.50f, 64);
    AddLine(canvas, "English", "Learn kanji every day", 0.32f, 0.40f, 52)->color =
        Color::FromBytes(190, 200, 220);
}
